// Where the marker of a challenge's target goes on the screen, and how it writes the distance.

#include <gtest/gtest.h>

#include "platform/localization/localization.h"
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

// With no camera transform, a title of 0.4 by 0.2 screen halves around (0, 0.1) spans pixels 768 to 1152 across and
// 540 to 648 up; the marker, 100 by 80 pixels, would stand over it at the middle of the screen.
TEST(ChallengeTargetMarker, StandsAboveAGatesTitleThatItWouldCoverOrElseBelowIt) {
    const std::array<Vector3, 4> title{Vector3(-0.2f, 0, 0), Vector3(-0.2f, 0.2f, 0), Vector3(0.2f, 0.2f, 0),
                                       Vector3(0.2f, 0, 0)};
    const auto placed = [&](float targetY, std::vector<std::array<Vector3, 4>> titles) {
        SnapItemWithChallengeTargetJob job{.targetPosition = {0, targetY - 2, 0},
                                           .screenResolution = {1920, 1080},
                                           .keepClearOf = std::move(titles),
                                           .itemSize = {100, 80}};
        job.Execute();
        return job.resultPosition;
    };
    EXPECT_EQ(placed(0.1f, {}), Vector2(960, 594));
    const Vector2 above = placed(0.1f, {title});
    EXPECT_EQ(above.x, 960);
    EXPECT_NEAR(above.y, 648 + 12 + 40, 0.01f) << "its foot clear of the title's top";
    // Near the top, a title leaves no room above it.
    std::array<Vector3, 4> high = title;
    for (Vector3& corner : high) corner.y += 0.7f;
    EXPECT_NEAR(placed(0.8f, {high}).y, 918 - 12 - 40, 0.01f);
    // A title that the marker leaves clear moves nothing.
    EXPECT_EQ(placed(-0.5f, {title}), Vector2(960, 270));
}

// On a wide screen the step above a gate's title took the marker up into the HUD's top row, over the ping and under
// the most-wanted button; past the screen's top its upper half lay there too.
TEST(ChallengeTargetMarker, KeepsBelowTheHudsTopRowWhereverItStands) {
    const std::array<Vector3, 4> title{Vector3(-0.2f, 0.55f, 0), Vector3(-0.2f, 0.75f, 0), Vector3(0.2f, 0.75f, 0),
                                       Vector3(0.2f, 0.55f, 0)};
    const auto placed = [&](Vector3 target, std::vector<std::array<Vector3, 4>> titles) {
        SnapItemWithChallengeTargetJob job{.targetPosition = target - Vector3(0, 2, 0),
                                           .screenResolution = {1920, 1080},
                                           .topReserved = 150,
                                           .keepClearOf = std::move(titles),
                                           .itemSize = {100, 80}};
        job.Execute();
        return job.resultPosition;
    };
    constexpr float Highest = 1080 - 150 - 40;
    EXPECT_NEAR(placed({-0.1f, 5, 0}, {}).y, Highest, 0.01f) << "past the top";
    EXPECT_NEAR(placed({0.3f, 0.9f, 0}, {}).y, Highest, 0.01f) << "its point under the top row";
    // The title spans 837 to 945 pixels up: no room above it under the row, so below it.
    EXPECT_NEAR(placed({0, 0.65f, 0}, {title}).y, 837 - 12 - 40, 0.01f);
    // Lower down nothing moves.
    EXPECT_NEAR(placed({0, 0, 0}, {}).y, 540, 0.01f);
}

// From the start the finish gate's titles, 300 m off, are a few pixels high around the very point the marker shows; the
// step below them took the marker's distance down over the player's own car.
TEST(ChallengeTargetMarker, LiesOverATitleTooFarOffToRead) {
    const auto title = [](float height) {
        const float top = 0.1f + height / 540;
        return std::array<Vector3, 4>{Vector3(-0.01f, 0.1f, 0), Vector3(-0.01f, top, 0), Vector3(0.01f, top, 0),
                                      Vector3(0.01f, 0.1f, 0)};
    };
    const auto placed = [&](float titleHeight) {
        SnapItemWithChallengeTargetJob job{.targetPosition = {0, 0.1f - 2, 0},
                                           .screenResolution = {1920, 1080},
                                           .keepClearOf = {title(titleHeight)},
                                           .readableHeight = 20,
                                           .itemSize = {100, 80}};
        job.Execute();
        return job.resultPosition.y;
    };
    EXPECT_NEAR(placed(6), 594, 0.01f);
    EXPECT_NEAR(placed(30), 594 + 30 + 12 + 40, 0.01f) << "a title that can be read is still stepped off";
}

TEST(ChallengeTargetMarker, WritesWholeMetresInTwoDigitsAtLeastInThePlayersLanguage) {
    EXPECT_EQ(ChallengeTargetDistanceText(7.4f), "07 m");
    EXPECT_EQ(ChallengeTargetDistanceText(123.6f), "124 m");
    EXPECT_EQ(ChallengeTargetDistanceText(0.2f), "00 m");
    // An Arabic screen wrote the metres with a Latin letter.
    Localization::SetLanguage(Localization::Arabic);
    EXPECT_EQ(ChallengeTargetDistanceText(7.4f), "07 م");
    Localization::SetLanguage(Localization::English);
}

}  // namespace
}  // namespace NORV::Velkor
