/*
 * Drives a simulated sedan over flat, tilted and rough ground and checks that speed, grip, drift,
 * damage, recording and camera stay within set ranges. A test calls Start for a fresh world with a
 * ground, a handling preset and a car, then steers the car either through Drive, which writes
 * inputs directly, or through key presses that the controller reads itself. The two ways are kept
 * apart because Drive marks the car as externally controlled. Helpers run frames until a speed, a
 * time or a condition is reached, and the measured result is compared with a tolerance. Speeds
 * from the controller are in km/h, those of the body in metres per second.
 */
#include <gtest/gtest.h>

#include "platform/base/random.h"
#include "platform/base/speed.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/scene/application.h"
#include "platform/vehicle/detachable_part.h"
#include "platform/vehicle/skid_marks.h"
#include "platform/vehicle/vehicle_ai_driver.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_recorder.h"
#include "platform/vehicle/vehicle_scene.h"
#include "platform/vehicle/vehicle_settings.h"
#include "support/frames.h"
#include "support/proving_ground.h"

namespace NORV {
namespace {

using namespace Testing;

// Holds the ground and car of the current world; both are replaced at each Start, so references
// taken from the earlier world must not be used after it.
class VehicleTest : public testing::Test {
protected:
    // May be called several times in one test, since it shuts the old application down first. The
    // preset is selected before the car is added, and settings that a test changes are written
    // after this call.
    void Start(std::string_view preset, Vector3 position = {}, Quaternion rotation = {}) {
        Application::Shutdown();
        ground = AddFlatGround();
        SelectPreset(preset);
        car = AddSedan(position, rotation);
    }

    // The inputs stay in force until the next call. A car driven this way is flagged as externally
    // controlled, which keeps the player's keys from replacing them.
    void Drive(VehicleInputs inputs) {
        car->isExternallyControlled = true;
        car->inputs = inputs;
    }

    double SecondsTo(float speed, double frameLength = FrameLength) {
        Drive({.throttle = 1});
        double time = 0;
        // Gives up after 60 simulated seconds, so a car that cannot reach the speed returns about
        // 60 and fails the caller's comparison instead of hanging.
        for (; car->Speed() < speed && time < 60; time += frameLength) Application::RunFrame(frameLength);
        return time;
    }

    /// In g, over a few seconds on a circle at about that speed.
    float CorneringGrip(float speed) {
        SecondsTo(speed);
        float total = 0;
        constexpr int Frames = 180;
        // The negative half lets the car settle into its circle; only the 180 frames from 0 on are
        // summed.
        for (int frame = -Frames; frame < Frames; ++frame) {
            // Holds the speed with the throttle alone: full at 4 km/h or more below the target,
            // half at 2 below, none at or above it.
            Drive({.throttle = Clamp01((speed - car->Speed()) / 4), .steer = 1});
            RunFrames();
            EXPECT_GT(car->Object().Up().y, 0.97f);
            // On a circle the sideways acceleration is yaw rate times speed. At 50 km/h, or 13.9
            // m/s, a yaw rate of 0.67 rad/s gives 9.3 m/s², about 0.95 g.
            if (frame >= 0) total += car->Body().AngularVelocity().y * KmhToMetresPerSecond(car->Speed());
        }
        // Gravity.y is negative, hence the sign.
        return total / Frames / -Physics::Gravity.y;
    }

    void DriveAtRandom(float seconds, const std::function<void()>& check = {}) {
        // The fixed seed gives the same inputs in every call, which the comparison of two runs
        // depends on.
        RandomGenerator random(7);
        for (float time = 0; time < seconds; time += 0.5f) {
            // A braced list is evaluated from left to right, so the random draws keep their order
            // with any compiler.
            Drive({random.Chance(0.75f) ? 1.0f : 0, random.Chance(0.1f) ? 1.0f : 0, random.Range(-1.0f, 1.0f),
                   random.Chance(0.1f) ? 1.0f : 0, random.Value()});
            // Five long frames of 0.1 s make up the half second for which one set of inputs is
            // held.
            for (int step = 0; step < 5; ++step) Application::RunFrame(0.1);
            if (check) check();
        }
    }

    Ref<BoxCollider> ground;
    Ref<VehicleController> car;
};

TEST_F(VehicleTest, StandsStillOnASlope) {
    for (const float heading : {0.0f, 60.0f}) {
        const Quaternion slope = Euler(10, 0, 0);
        // Turns the car about its own up axis first and then tilts it with the slope, so at 60
        // degrees it stands partly across the hill.
        Start("Arcade", {}, slope * Euler(0, heading, 0));
        // Rotates the ground about the origin rather than about its own centre 5 m below, which
        // keeps the surface passing under the car.
        ground->Object().SetPose(slope * Vector3(0, -5, 0), slope);
        Drive({.handbrake = 1});
        RunSeconds(3);
        const Vector3 parked = car->Object().Position();
        float fastest = 0;
        for (int frame = 0; frame < 30 * 60; ++frame) {
            RunFrames();
            // Tracks the peak over half a minute, because a car that trembles in place would pass
            // the distance check alone.
            fastest = std::max({fastest, Length(car->Body().Velocity()), Length(car->Body().AngularVelocity())});
        }
        EXPECT_LT(Distance(parked, car->Object().Position()), 0.01f);
        EXPECT_LT(fastest, 0.003f);
    }
}

TEST_F(VehicleTest, AcceleratesRunsStraightAndStops) {
    Start("Arcade");
    const double sprint = SecondsTo(100);
    EXPECT_NEAR(sprint, 7, 2);

    const Vector3 start = car->Object().Position();
    Drive({.brake = 0.9f});
    ASSERT_TRUE(RunUntil([&] { return car->Speed() < 1; }));
    // Accepts 35 to 50 m from 100 km/h down to almost nothing.
    EXPECT_NEAR(Distance(start, car->Object().Position()), 42.5f, 7.5f);

    Drive({.throttle = 1});
    RunSeconds(60);
    EXPECT_NEAR(car->Speed(), car->maxSpeed, car->maxSpeed * 0.05f);
    // The car set off along z from x = 0, so x is the sideways drift gathered over the whole run.
    EXPECT_LT(std::abs(car->Object().Position().x), 3);
}

TEST_F(VehicleTest, DrivesAlikeAtAnyFrameRateAndOnEveryRun) {
    Start("Arcade");
    const double slow = SecondsTo(100, 1.0 / 30);
    Start("Arcade");
    EXPECT_NEAR(SecondsTo(100, 1.0 / 120), slow, slow * 0.02);

    Start("Drift");
    DriveAtRandom(20);
    const Vector3 end = car->Body().Position();
    Start("Drift");
    DriveAtRandom(20);
    // Compared exactly, not within a tolerance: the same inputs from a fresh Start must give an
    // identical position, so no state may leak from one run to the next.
    EXPECT_EQ(car->Body().Position(), end);
}

TEST_F(VehicleTest, GripsOnAsphaltAndLessOnSand) {
    for (const float speed : {50.0f, 90.0f, 150.0f}) {
        Start("Arcade");
        EXPECT_NEAR(CorneringGrip(speed), 0.95f, 0.15f) << speed;
        EXPECT_FALSE(car->IsDrifting());
    }
    Start("Arcade");
    const double asphaltSprint = SecondsTo(80);
    Start("Arcade");
    // Index 4 is the sand of this test. It is set on the wheels directly, so the ground itself
    // need not change.
    for (const Ref<VehicleWheel>& wheel : car->wheels) wheel->groundIndex = 4;
    EXPECT_GT(SecondsTo(80), asphaltSprint * 1.25);
    EXPECT_LT(CorneringGrip(80), 0.7f);
}

TEST_F(VehicleTest, PullsAwayUpADune) {
    const Quaternion slope = Euler(-25, 0, 0);
    Start("Street", {}, slope);
    ground->Object().SetPose(slope * Vector3(0, -5, 0), slope);
    for (const Ref<VehicleWheel>& wheel : car->wheels) wheel->groundIndex = 4;
    RunSeconds(1);
    EXPECT_LT(SecondsTo(30), 8);
    // Rules out a car that gains its speed by sliding back down: it has to be more than 3 m
    // higher.
    EXPECT_GT(car->Object().Position().y, 3);
}

TEST_F(VehicleTest, KeysHoldSwingAndEndASlide) {
    for (const bool useHandbrake : {true, false}) {
        SCOPED_TRACE(useHandbrake ? "handbrake" : "flick");
        Start("Drift");
        KeyDriver driver(car);
        ASSERT_TRUE(driver.AccelerateTo(80));
        if (useHandbrake) {
            driver.TapHandbrake(1);
        } else {
            // A short steer to the left before the long one to the right throws the weight over
            // and starts the slide without the handbrake.
            driver.Hold(-1, 0.3f);
        }
        driver.Hold(1, 0.9f);
        // Holds the slide for 8 s to the right, then to the left. The drift angle has the opposite
        // sign to the key held, so multiplying by side makes one check serve both.
        for (const int side : {1, -1}) {
            const KeyDriver::Slide slide = driver.Hold(side, 8);
            EXPECT_GT(slide.least, 20);
            EXPECT_LT(slide.most, 50);
            EXPECT_TRUE(car->IsDrifting());
            EXPECT_LT(car->DriftAngle() * side, 0);
            EXPECT_NEAR(car->Speed(), 90, 35);
            // Gives the car time to swing across before the second slide is measured; otherwise
            // its least angle would include the passage through zero.
            if (side == 1) driver.Hold(-1, 1.5f);
        }
        driver.LetGo();
        RunSeconds(2);
        EXPECT_NEAR(NoseAngle(*car), 0, 2);
        EXPECT_NEAR(car->Body().AngularVelocity().y, 0, 0.05f);
        EXPECT_GT(SkidMarks::Get().MarkCount(), 500);
    }
}

TEST_F(VehicleTest, ATapOnlyChangesLaneInADriftCar) {
    Start("Drift");
    KeyDriver driver(car);
    ASSERT_TRUE(driver.AccelerateTo(140));
    EXPECT_LT(driver.Hold(1, 0.35f).most, 8);
    Press(Key::Right, false);
    // Expecting false here means that no drift began at any time in the 2 s after the key was let
    // go.
    EXPECT_FALSE(RunUntil([&] { return car->IsDrifting(); }, 2));
    EXPECT_GT(car->Object().Position().x, 3);
}

TEST_F(VehicleTest, ReversesFromAStandstillAndHoldsAManualGearOnTheLimiter) {
    Start("Arcade");
    Drive({.brake = 1});
    RunSeconds(3);
    // With the car at rest, holding the brake selects reverse and drives it backwards, along
    // negative z.
    EXPECT_EQ(car->gearbox.direction, -1);
    EXPECT_LT(car->Body().Velocity().z, -5);

    for (const bool useLimiter : {true, false}) {
        Start("Arcade");
        // Set after Start, so it applies to the world just built. With manual gears the engine
        // must run up to its limit in gear 0 instead of shifting.
        Asset<VehicleSettings>()->automaticGearbox = false;
        car->engine.useLimiter = useLimiter;
        Press(Key::Up);
        EXPECT_TRUE(RunUntil([&] { return car->engine.rpm >= car->engine.maxRpm; }, 6));
        // Within a second at full revs the fuel is cut if the limiter is on, and not at all if it
        // is off.
        EXPECT_EQ(RunUntil([&] { return car->engine.isFuelCut; }, 1), useLimiter);
        EXPECT_EQ(car->gearbox.gear, 0);
    }
}

TEST_F(VehicleTest, LandsADropAndDrivesOnWithAWheelGone) {
    Start("Drift", {0, 2, 0}, Euler(4, 0, 6));
    ASSERT_TRUE(RunUntil([&] { return car->IsGrounded(); }, 2));
    RunSeconds(0.2);
    // After the first contact the car has 0.2 s to settle; from then on it must neither bounce
    // above 0.3 m nor lean far over for 3 s.
    EXPECT_FALSE(RunUntil([&] { return car->Object().Position().y > 0.3f || car->Object().Up().y < 0.9f; }, 3));
    EXPECT_NEAR(car->Object().Position().y, 0, 0.01f);

    for (const int gone : {0, 3}) {
        Start("Drift");
        // Switches off one wheel at a time, from opposite ends of the list. SecondsTo returns
        // about 60 if the car never gets going, well over the limit.
        car->wheels[gone]->Object().SetActive(false);
        EXPECT_LT(SecondsTo(50), 15) << gone;
    }
}

TEST_F(VehicleTest, SurvivesTenMinutesOfRandomInputOnRoughGround) {
    Start("Drift", {0, 3, 0});
    // The flat ground has to go, or it would hold the car up wherever the mesh failed to.
    ground->Object().DestroyNow();
    constexpr uint32_t Side = 121;
    RandomGenerator random(3);
    std::vector<Vector3> points;
    std::vector<uint32_t> indices;
    for (uint32_t index = 0; index < Side * Side; ++index) {
        // The grid has 121 points a side, 5 m apart, so it spans -300 to 300 m. The subtraction
        // happens in floats, where the unsigned index cannot wrap below zero.
        const Vector2 at = (Vector2(index % Side, index / Side) - 60.0f) * 5.0f;
        // Bumps of up to 0.7 m, plus a rim that is 1 m high at 120 m from the centre and about 39
        // m at 300 m, which keeps the car in.
        points.emplace_back(at.x, random.Range(0.0f, 0.7f) + std::pow(Length(at) / 120, 4.0f), at.y);
        // The first column and the first row have no neighbour behind them, so no cell ends there.
        if (index % Side == 0 || index < Side) continue;
        // Two triangles fill the square between this point, the one before it and the two in the
        // previous row.
        indices.insert(indices.end(), {index, index - Side, index - 1, index - 1, index - Side, index - Side - 1});
    }
    SceneObject::Create("Rough")->AddComponent<MeshCollider>(CollisionMesh::Create(points, indices));
    car->nitrous.isEnabled = true;
    DriveAtRandom(600, [&] {
        const Vector3 center = car->Body().WorldCenterOfMass();
        ASSERT_TRUE(IsFinite(center) && IsFinite(car->Body().AngularVelocity()) && std::isfinite(car->engine.rpm));
        // Looks up for fixed geometry: finding some means the car has fallen through and the
        // ground is now above it.
        ASSERT_FALSE(Physics::Raycast(center, Axis::Up, 500, {.fixedOnly = true}));
        // Puts the car back in the middle when it is stuck or nearing the rim, so the ten minutes
        // are spent driving.
        if (car->Speed() < 5 || Length(center) > 230) car->Body().SetPose({0, 2, 0}, {});
    });
}

TEST_F(VehicleTest, AThinRailStopsACarAt300) {
    for (const float heading : {0.0f, 45.0f, 80.0f}) {
        Start("Arcade", {}, Euler(0, heading, 0));
        // A strip without thickness, 0.6 m high and 1800 m long. In 3 s the car covers at most
        // about 250 m, so it cannot get round an end.
        const std::vector<Vector3> rail{{-900, 0.3f, 12}, {900, 0.3f, 12}, {-900, 0.9f, 12}, {900, 0.9f, 12}};
        const std::vector<uint32_t> indices{0, 1, 2, 2, 1, 3};
        SceneObject::Create("Rail")->AddComponent<MeshCollider>(CollisionMesh::Create(rail, indices));
        // 300 km/h is about 83 m/s, more than a metre in a sixtieth of a second, so the car could
        // step across the rail if only overlaps were tested.
        car->Body().SetVelocity(car->Object().Forward() * KmhToMetresPerSecond(300));
        EXPECT_FALSE(RunUntil([&] { return car->Object().Position().z > 12; }, 3)) << heading;
        if (heading == 80) EXPECT_GT(car->Speed(), 150) << "a glancing blow must not stop the car";
    }
}

TEST_F(VehicleTest, ARecordingPlaysBackFromItsJson) {
    Start("Drift");
    const auto recorder = SceneObject::Create("Recorder")->AddComponent<VehicleDriveRecorder>();
    recorder->vehicle = car;
    recorder->Record();
    DriveAtRandom(5);
    recorder->Stop();
    const Vector3 end = car->Body().Position();

    // Passing the clip through text and back shows that everything playback needs is stored in it.
    recorder->clip = FromJson<VehicleClip>(ToJson(recorder->clip));
    // Nothing here returns the car to where the recording began, so Play has to do that for the
    // end points to match.
    recorder->Play();
    ASSERT_TRUE(RunUntil([&] { return recorder->GetMode() == VehicleDriveRecorder::Mode::Neutral; }, 6));
    EXPECT_LT(Distance(car->Body().Position(), end), 1);
    // DriveAtRandom had set the flag, and playback clears it when it ends.
    EXPECT_FALSE(car->isExternallyControlled);
}

TEST_F(VehicleTest, AComputerDriverBacksOffAWallAndReachesItsTarget) {
    Start("Arcade");
    // The block stands 3 m ahead, straight across the car's path, so driving forward alone cannot
    // succeed.
    AddBlock({0, 1, 3}, {4, 2, 1});
    const Ref<SceneObject> target = SceneObject::Create("Target");
    target->SetPosition({30, 0, 150});
    car->Object().AddComponent<VehicleAiDriver>()->targets = {target};
    ASSERT_TRUE(RunUntil([&] { return Distance(car->Object().Position(), target->Position()) < 15; }));
    // Arriving is not enough: the driver must also stop there and not roll out of range again.
    RunSeconds(5);
    EXPECT_LT(car->Speed(), 2);
    EXPECT_LT(Distance(car->Object().Position(), target->Position()), 15);
}

TEST_F(VehicleTest, APartSwingsFallsOffAndIsPutBack) {
    Start("Arcade");
    const Ref<SceneObject> door = car->Object().CreateChild("Door");
    door->SetLocalPosition({1, 1, 0});
    const auto part = door->AddComponent<DetachablePart>();
    part->joint->connectedBody = &car->Body();

    std::vector<DetachablePartState> states;
    part->stateChanged.Add(part, [&](DetachablePartState state) { states.push_back(state); });
    // The first knock only loosens the part, which stays attached and swings; the second, below,
    // breaks it off at once without waiting for a frame.
    part->TakeImpulse(8);
    RunSeconds(1);
    EXPECT_EQ(part->State(), DetachablePartState::Moving);
    EXPECT_GT(Angle(door->LocalRotation(), {}), 3);

    part->TakeImpulse(12);
    EXPECT_FALSE(door->Parent());
    RunSeconds(part->hideAfterSeconds + 0.1);
    EXPECT_FALSE(door->IsActive());

    // Undoes all of it: the part is shown again, back on the car at its old place and at full
    // strength.
    part->OnRepair();
    RunSeconds(1);
    EXPECT_TRUE(door->IsActive());
    EXPECT_EQ(door->LocalPosition(), Vector3(1, 1, 0));
    EXPECT_EQ(part->strength, 100);
    // Comparing the whole list also shows that a state is reported once per change, not on each
    // frame or knock.
    EXPECT_EQ(states,
              (std::vector{DetachablePartState::Moving, DetachablePartState::Broken, DetachablePartState::Locked}));
    // Pins the number, so reordering the enumerators fails here.
    EXPECT_EQ(static_cast<int>(DetachablePartState::Broken), 2);
}

/// Holds the car from outside, as a cut-scene does, whatever the player presses.
class Holder : public Component {
public:
    Ref<VehicleController> car;

private:
    // Writes what is applied to the car rather than inputs, so the player's throttle can still be
    // read there. It must be repeated each frame: once the component is disabled, the car drives
    // off.
    void OnFrame() override {
        car->applied.brake = 1;
        car->clutchInput = 1;
    }
};

TEST_F(VehicleTest, WhatTheGameWritesInAFrameWinsOverThePlayer) {
    Start("Arcade");
    const Ref<Holder> holder = SceneObject::Create("Holder")->AddComponent<Holder>();
    holder->car = car;
    Press(Key::Up);
    RunSeconds(3);
    EXPECT_LT(car->Speed(), 1);
    EXPECT_GT(car->inputs.throttle, 0.9f);
    holder->SetEnabled(false);
    RunSeconds(3);
    EXPECT_GT(car->Speed(), 20);
}

TEST_F(VehicleTest, APresetReachesTheCarsOnlyWhenSelected) {
    Start("Drift");
    RunSeconds(0.1);
    const Asset<VehicleSettings> settings;
    // A reference into the shared settings, so the writes below edit the preset itself while the
    // car keeps what it was given.
    HandlingPreset& drift = *settings->FindPreset("Drift");
    car->wheels[0]->keepsOwnFriction = true;
    car->wheels[0]->collider->sidewaysFriction.extremumValue = 0.5f;
    car->Body().linearDamping = 0.3f;
    car->Body().SetCenterOfMass({0, 0.3f, 0.2f});
    drift.sidewaysFriction.extremumValue = 1.7f;
    drift.angularDrag = 0.9f;
    drift.counterSteer = {0.1f, 0.2f};
    RunSeconds(0.5);
    // Half a second after the edit the car must still have its old values; selecting the preset
    // again is what passes them on.
    EXPECT_NE(car->Body().angularDamping, 0.9f);
    EXPECT_NE(car->wheels[1]->collider->sidewaysFriction.extremumValue, 1.7f);

    settings->SelectPreset(settings->PresetIndex("Drift"));
    RunSeconds(0.5);
    EXPECT_EQ(car->Body().angularDamping, 0.9f);
    // Wheel 0 keeps its own friction and wheel 1 takes the 1.7 from the preset.
    EXPECT_EQ(car->wheels[0]->collider->sidewaysFriction.extremumValue, 0.5f);
    EXPECT_EQ(car->wheels[1]->collider->sidewaysFriction.extremumValue, 1.7f);
    EXPECT_EQ(car->Handling().counterSteer, 0.2f);
    EXPECT_EQ(car->Body().linearDamping, 0.3f) << "the body's own settings are never overwritten";
    EXPECT_EQ(car->Body().CenterOfMass(), Vector3(0, 0.3f, 0.2f));
}

TEST_F(VehicleTest, OnScreenControlsCountOnlyWhileSwitchedOnAndHeld) {
    Start("Arcade");
    const Asset<VehicleSettings> settings;
    for (const bool useMobileControls : {false, true}) {
        settings->useMobileControls = useMobileControls;
        // Off, these values are ignored; on, the throttle passes as it is and the steering of -3
        // is limited to -1.
        settings->mobileInputs = {.throttle = 0.5f, .steer = -3};
        RunFrames();
        EXPECT_EQ(car->inputs.throttle, useMobileControls ? 0.5f : 0);
        EXPECT_EQ(car->inputs.steer, useMobileControls ? -1 : 0) << "steering arrives unclamped";
    }
    // Nothing wrote mobileInputs since the last frame, so they count for one frame only and a held
    // control must write them again each time.
    RunFrames();
    EXPECT_EQ(car->inputs.throttle, 0) << "a control that vanished while held lets go";
}

TEST_F(VehicleTest, SkidMarksCanBeSwitchedOff) {
    for (const bool useSkidMarks : {true, false}) {
        Start("Drift");
        // Has to be set before the handbrake turn, which would otherwise lay marks in both cases.
        Asset<VehicleSettings>()->useSkidMarks = useSkidMarks;
        SecondsTo(70);
        Drive({.steer = 1, .handbrake = 1});
        RunSeconds(1.5);
        EXPECT_EQ(SkidMarks::Get().MarkCount() > 20, useSkidMarks);
    }
}

TEST(Nitrous, DrainsWhileBoostingStopsNearEmptyAndRefillsAfterARest) {
    Nitrous nitrous;
    nitrous.isEnabled = true;
    nitrous.Step(true, 1);
    EXPECT_TRUE(nitrous.isBoosting);
    EXPECT_FLOAT_EQ(nitrous.tank, 75);
    // Three seconds of boosting are more than the tank holds, so it stops at EmptyTank although
    // the button stays down.
    for (int step = 0; step < 150; ++step) nitrous.Step(true, 0.02f);
    EXPECT_FALSE(nitrous.isBoosting);
    EXPECT_NEAR(nitrous.tank, Nitrous::EmptyTank, 0.01f);
    const float empty = nitrous.tank;
    nitrous.Step(false, 0.7f);
    EXPECT_EQ(nitrous.tank, empty) << "no refill within a second of the last boost";
    for (int step = 0; step < 100; ++step) nitrous.Step(false, 0.02f);
    // Boosting ended about 0.2 s before those 150 steps did. With the 0.7 s and these 2 s that
    // makes 2.9 s of rest, less the one-second wait: 1.9 s of refilling.
    EXPECT_NEAR(nitrous.tank, empty + 1.9f * nitrous.refillPerSecond, 0.5f);
    nitrous.isEnabled = false;
    nitrous.Step(true, 1);
    EXPECT_FALSE(nitrous.isBoosting);
}

TEST_F(VehicleTest, ItsWheelsAlignAndCarryItWithTheControllerOff) {
    Start("Arcade");
    car->SetEnabled(false);
    RunSeconds(3);
    float load = 0;
    for (const Ref<VehicleWheel>& wheel : car->wheels) {
        EXPECT_TRUE(wheel->IsAligned());
        ASSERT_TRUE(wheel->IsGrounded());
        const WheelHit& hit = *wheel->collider->GroundHit();
        EXPECT_EQ(hit.collider, ground);
        EXPECT_NEAR(hit.point.y, 0, 0.01f);
        load += hit.force;
    }
    // At rest the four wheels together carry the weight, mass times gravity, here to within 300 N.
    EXPECT_NEAR(load, car->Body().Mass() * -Physics::Gravity.y, 300) << "wheel forces are in newtons";
    EXPECT_NEAR(car->Object().Position().y, 0, 0.05f);
    EXPECT_GT(car->Object().Up().y, 0.99f);

    SkidMarks& marks = SkidMarks::Get();
    // Taken once and counted again after the marks are added, with no frame in between, so new
    // marks have to show up in this same mesh.
    const MeshPtr drawn = marks.GetComponent<MeshRenderer>()->mesh;
    EXPECT_EQ(drawn->TriangleCount(), 0) << "marks not yet laid are not drawn";
    // The -1 says there is no earlier mark to join; the next call passes this index to continue
    // the strip.
    const int first = marks.AddMark({0, 0, 0}, Axis::Up, 1, 0.2f, -1, 0);
    const int next = marks.AddMark({0, 0, 0.5f}, Axis::Up, 1, 0.2f, first, 0);
    EXPECT_NE(first, next);
    EXPECT_EQ(marks.MarkCount(), 2);
    EXPECT_NE(marks.AddMark({0, 0, 50}, Axis::Up, 1, 0.2f, next, 0), next) << "a far point starts a new strip";
    // Three marks of two triangles each.
    EXPECT_EQ(drawn->TriangleCount(), 6) << "a quad for each mark";
}

TEST_F(VehicleTest, TheCarCameraSwingsInBehindWhicheverSignItsDampingHas) {
    for (const float damping : {3.0f, -4.0f}) {
        Start("Arcade", {}, Euler(0, 90, 0));
        const Ref<VehicleCamera> camera = SceneObject::Create("Car camera")->AddComponent<VehicleCamera>();
        camera->rotationDamping = damping;
        RunFrames();
        const Vector3 behind = car->Object().Position() - car->Object().Forward() * camera->distance;
        // Multiplying by (1, 0, 1) drops the height, so only the place on the ground plane is
        // compared.
        EXPECT_LT(Distance(camera->Object().Position() * Vector3(1, 0, 1), behind * Vector3(1, 0, 1)), 0.5f);

        // Turns the car a quarter under the camera, which then has 3 s to come round to within
        // about 18 degrees of straight behind.
        car->Body().SetRotation(Euler(0, 180, 0));
        RunSeconds(3);
        const Vector3 toCar =
            Normalized(ProjectOnPlane(car->Object().Position() - camera->Object().Position(), Axis::Up));
        EXPECT_GT(Dot(toCar, car->Object().Forward()), 0.95f) << damping;
        // A negative damping used as it stands could make the smoothing grow instead of settle,
        // and the position with it.
        EXPECT_TRUE(IsFinite(camera->Object().Position()));
    }
    const Ref<VehicleCamera> camera = Asset<VehicleScene>()->playerCamera;
    camera->allowTop = false;
    camera->ChangeCamera();
    EXPECT_EQ(camera->mode, VehicleCameraMode::ThirdPerson) << "nothing else is available";
    camera->allowTop = true;
    camera->ChangeCamera();
    EXPECT_EQ(camera->mode, VehicleCameraMode::Top);
}

}  // namespace
}  // namespace NORV
