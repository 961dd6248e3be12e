// Where the marker of a challenge's target goes on the screen, and how it writes the distance.

#include <gtest/gtest.h>

#include "ui/screens/hud/markers/challenge_target_ui_item.h"

namespace NORV::Velkor {
namespace {

/// With no camera transform, a point's x and y are its place on the screen from -1 to 1, once the 2 m are taken off.
Vector2 Placed(Vector3 point, float w = 1) {
    Matrix4 projection{1};
    projection[3][3] = w;
    SnapItemWithChallengeTargetJob job{.targetPosition = point - Vector3(0, 2, 0),
                                       .cameraProjectionMatrix = projection,
                                       .screenResolution = {1920, 1080}};
    job.Execute();
    return job.resultPosition;
}

TEST(ChallengeTargetMarker, StaysOnItsPointOnTheScreenAndElseOnTheBorderTowardsIt) {
    EXPECT_EQ(Placed({0.5f, 0, 0}), Vector2(1440, 540));
    // 200 pixels beyond the right edge, half-way up.
    const Vector2 right = Placed({2120 / 960.f - 1, 0, 0});
    EXPECT_NEAR(right.x, 1820, 0.01f);
    EXPECT_NEAR(right.y, 540, 0.01f);
    // Far above the screen and a little to the left: on the top margin, towards it.
    const Vector2 top = Placed({-0.1f, 5, 0});
    EXPECT_NEAR(top.y, 1030, 0.01f);
    EXPECT_LT(top.x, 960);
    EXPECT_GT(top.x, 100);
}

TEST(ChallengeTargetMarker, ATargetBehindTheCameraShowsNearTheBottomOnItsOwnSide) {
    // The projection mirrors a point behind the camera; the marker takes it back.
    const Vector2 behind = Placed({0.5f, 0, 0}, -1);
    EXPECT_NEAR(behind.x, 1440, 0.01f);
    EXPECT_NEAR(behind.y, 54, 0.01f);
    EXPECT_NEAR(Placed({-1.5f, 0, 0}, -1).x, 100, 0.01f);
}

TEST(ChallengeTargetMarker, WritesWholeMetresInTwoDigitsAtLeast) {
    EXPECT_EQ(ChallengeTargetDistanceText(7.4f), "07 m");
    EXPECT_EQ(ChallengeTargetDistanceText(123.6f), "124 m");
    EXPECT_EQ(ChallengeTargetDistanceText(0.2f), "00 m");
}

}  // namespace
}  // namespace NORV::Velkor
