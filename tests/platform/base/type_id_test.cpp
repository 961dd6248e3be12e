/*
 * Checks that an id taken from an object names its dynamic class, not the static type of the
 * reference, and that ids compare, print with dots for colons and serve as keys of a hash map.
 */
#include "platform/base/type_id.h"

#include <gtest/gtest.h>

#include <unordered_map>

namespace NORV::Velkor {

struct GarageView {
    virtual ~GarageView() = default;
};
struct PaintView : GarageView {};

TEST(TypeId, NamesTheExactClassAndServesAsAKey) {
    const GarageView& view = PaintView();
    EXPECT_EQ(TypeId::OfObject(view), TypeId::Of<PaintView>());
    EXPECT_NE(TypeId::OfObject(view), TypeId::Of<GarageView>());
    EXPECT_EQ(TypeId::Of<PaintView>().Name(), "PaintView");
    EXPECT_EQ(TypeId::Of<PaintView>().FullName(), "NORV.Velkor.PaintView");
    // An id made from nothing is false and has an empty name.
    EXPECT_FALSE(TypeId());
    EXPECT_EQ(TypeId().Name(), "");

    std::unordered_map<TypeId, int> shown{{TypeId::Of<GarageView>(), 1}, {TypeId::Of<PaintView>(), 2}};
    EXPECT_EQ(shown.at(TypeId::OfObject(view)), 2);
}

}  // namespace NORV::Velkor
