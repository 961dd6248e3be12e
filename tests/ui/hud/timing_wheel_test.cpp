/*
 * Checks the wheel's arithmetic on its static functions, then plays whole games by running frames
 * until the pointer stands where the tap is wanted. StartGame asks for the speed through a
 * callback in the config, and the game runs once that is answered. The wheels live in the
 * persistent scene, so each test destroys its own.
 */
#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "support/frames.h"
#include "ui/screens/hud/jail/timing_wheel_controller.h"

namespace NORV::Velkor {
namespace {

using Testing::RunFrames;

TEST(TimingWheel, ATapCountsInsideTheArcTheShortWayRoundAndOnItsEdge) {
    struct Row {
        float pointer, centre, half;
        bool hit;
    };
    // 5 against 350 is 15 degrees across the zero, not 345. 30 against 10 is exactly the
    // half-width of 20 and still a hit, 30.5 is not.
    for (const Row& row : {Row{5, 350, 20, true}, Row{350, 5, 20, true}, Row{30, 10, 20, true},
                           Row{30.5f, 10, 20, false}, Row{180, 0, 20, false}, Row{0, 0, 0, true}}) {
        EXPECT_EQ(TimingWheelController::IsHit(row.pointer, row.centre, row.half), row.hit)
            << row.pointer << " against " << row.centre << " ± " << row.half;
    }
    // The sign gives the direction: from 5 to 350 the short way goes back.
    EXPECT_FLOAT_EQ(TimingWheelController::AngularDistance(5, 350), -15);
}

TEST(TimingWheel, AMissTakesTimeOnlyAboveTheFloorAndTheFifthHitWins) {
    TimingWheelConfig config{.successThreshold = 5,
                             .timeLimitSeconds = 30,
                             .missTapSpeedIncrease = 1.5f,
                             .missTapTimerReduction = 5,
                             .missTapTimerMinLimit = 10};
    EXPECT_FLOAT_EQ(TimingWheelController::TimeAfterMiss(20, config), 15);
    // At the floor of 10 a miss costs nothing; above it the full 5 seconds go, even if that ends
    // below the floor.
    EXPECT_FLOAT_EQ(TimingWheelController::TimeAfterMiss(10, config), 10);
    EXPECT_FLOAT_EQ(TimingWheelController::TimeAfterMiss(12, config), 7) << "one reduction may cross the floor";

    const Ref<TimingWheelController> wheel = Scenes::Persistent()->Add<TimingWheelController>();
    // Answers at once, so the game is running when StartGame returns: 10 turns of 360 degrees in
    // 60 seconds are 60 degrees a second.
    config.OnGetCircleSpeed = {wheel, [](Action<float> answer) { answer(10); }};
    wheel->StartGame(config);
    ASSERT_TRUE(wheel->IsRunning());
    EXPECT_FLOAT_EQ(wheel->DegreesPerSecond(), 60) << "ten turns a minute";

    // A miss: the pointer is put opposite the arc by waiting until it is.
    while (TimingWheelController::IsHit(wheel->PointerAngle(), wheel->TargetCenterAngle(), wheel->TargetHalfAngle()) ||
           std::abs(TimingWheelController::AngularDistance(wheel->PointerAngle(), wheel->TargetCenterAngle())) < 90)
        RunFrames(1);
    const float before = wheel->RemainingTime();
    wheel->OnTap();
    // 60 * 1.5, the config's increase for a miss.
    EXPECT_FLOAT_EQ(wheel->DegreesPerSecond(), 90);
    EXPECT_NEAR(wheel->RemainingTime(), before - 5, 1e-3);

    for (int hit = 1; hit <= 5; ++hit) {
        while (
            !TimingWheelController::IsHit(wheel->PointerAngle(), wheel->TargetCenterAngle(), wheel->TargetHalfAngle()))
            RunFrames(1);
        wheel->OnTap();
        EXPECT_EQ(wheel->Hits(), hit);
        // The fifth hit reaches successThreshold and ends the game.
        EXPECT_EQ(wheel->IsRunning(), hit < 5);
    }
    wheel->Object().DestroyNow();
}

TEST(TimingWheel, WithoutAnAnswerForTheSpeedTheGameNeverRuns) {
    const Ref<TimingWheelController> wheel = Scenes::Persistent()->Add<TimingWheelController>();
    // The default config has no callback for the speed, so a tap must count for nothing.
    wheel->StartGame(TimingWheelConfig{});
    RunFrames(3);
    EXPECT_FALSE(wheel->IsRunning());
    wheel->OnTap();
    EXPECT_EQ(wheel->Hits(), 0);
    wheel->Object().DestroyNow();
}

}  // namespace
}  // namespace NORV::Velkor
