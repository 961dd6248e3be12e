#include <gtest/gtest.h>

#include "ui/screens/offers/shop_offers.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

TEST(OfferScrollTarget, ScrollsOnlyWhenTheCardsOverflow) {
    // Four cards of 300 with gaps of 20 in a content of 1220 and a viewport of 620: 600 to scroll.
    EXPECT_FLOAT_EQ(*OfferScrollTarget(0, 4, 300, 20, 1220, 620), 0);
    EXPECT_FLOAT_EQ(*OfferScrollTarget(1, 4, 300, 20, 1220, 620), 320.0f / 600);
    EXPECT_FLOAT_EQ(*OfferScrollTarget(3, 4, 300, 20, 1220, 620), 1);
    // Positions beyond the strip are taken as its ends.
    EXPECT_FLOAT_EQ(*OfferScrollTarget(9, 4, 300, 20, 1220, 620), 1);
    EXPECT_FLOAT_EQ(*OfferScrollTarget(-2, 4, 300, 20, 1220, 620), 0);
    // Every card in view, exactly or with room to spare, or no card at all: nothing to scroll, and no division by zero.
    EXPECT_FALSE(OfferScrollTarget(1, 2, 300, 20, 620, 620));
    EXPECT_FALSE(OfferScrollTarget(1, 2, 300, 20, 620, 900));
    EXPECT_FALSE(OfferScrollTarget(0, 0, 300, 20, 0, 620));
}

TEST(OfferTimeLeft, ShowsDaysHoursAndMinutesAndStopsAtZero) {
    const DateTime now(2026, 5, 1, 10, 0, 0);
    EXPECT_EQ(FormatOfferTimeLeft(now.AddHours(53.5), now), "2D:5H:30M");
    EXPECT_EQ(FormatOfferTimeLeft(now.AddHours(0.25), now), "0D:0H:15M");
    EXPECT_EQ(FormatOfferTimeLeft(now.AddHours(-3), now), "0D:0H:0M");
}

}  // namespace
}  // namespace NORV::Testing
