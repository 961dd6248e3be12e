/*
 * Checks a road network laid from one straight two-lane road, 100 long, by asking about points
 * beside it and past its ends.
 */
#include <gtest/gtest.h>

#include "content/world/road_network.h"

namespace NORV::Velkor {
namespace {

TEST(RoadNetwork, PavingCoversWhatLiesWellInsideItsEdgesAndNothingBeyondASquareCutEnd) {
    MapDesign design;
    design.roads.push_back({.points = {{0, 0}, {0, 100}}, .lanes = 2});
    const RoadNetwork roads(design);
    const float halfWidth = roads.Roads().front().HalfWidth();
    // The margin narrows the paving from its long sides only: a point 0.5 inside the end stays
    // covered, though 0.5 is less than 2.
    constexpr float Margin = 2;
    const struct {
        Vector2 point;
        bool isCovered;
    } cases[] = {
        {{0, 50}, true},
        {{halfWidth - Margin - 0.5f, 50}, true},
        {{halfWidth - Margin + 0.5f, 50}, false},
        {{-halfWidth - 1, 50}, false},
        {{0, 0.5f}, true},
        {{0, -3}, false},
        {{0, 103}, false},
    };
    for (const auto& [point, isCovered] : cases) {
        EXPECT_EQ(roads.Covers(point, Margin), isCovered) << point.x << ", " << point.y;
    }
    EXPECT_LT(roads.Clearance({0, -3}), 0) << "whereas the road's clearance rounds its ends";
}

}  // namespace
}  // namespace NORV::Velkor
