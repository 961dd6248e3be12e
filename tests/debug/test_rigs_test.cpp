/*
 * Tests the helpers that debug scenes are built from: recorders, random drivers, a spline
 * follower, a scatterer, a cannon, a steering rig and sample analytics events. Most components are
 * stepped by calling Advance, Follow, Steer or RandomMove with a chosen time, which makes the
 * expected numbers exact. Frames are run only where physics or a vehicle needs them.
 */
#include <gtest/gtest.h>

#include "debug/rigs/random_drivers.h"
#include "debug/rigs/test_rigs.h"
#include "platform/scene/scene.h"
#include "support/frames.h"

namespace NORV::Velkor {
namespace {

using namespace Testing;

class RecorderTest : public testing::Test {
protected:
    Ref<RuntimeTransformRecorder> MakeRecorder(float fps) {
        target = SceneObject::Create("Target");
        const Ref<SceneObject> object = SceneObject::Create("Recorder", false);
        const Ref<RuntimeTransformRecorder> recorder = object->AddComponent<RuntimeTransformRecorder>();
        recorder->targetFps = fps;
        // The empty second entry must be passed over: a test expects a single track.
        recorder->objectsToRecord = {target, {}};
        object->SetActive(true);
        recorder->StartRecording();
        return recorder;
    }

    // Reads the first track, and throws if recording has not made one.
    std::vector<float> Times(const RuntimeTransformRecorder& recorder) {
        std::vector<float> times;
        for (const TransformKeyframe& keyframe : recorder.tracks.at(0).keyframes) times.push_back(keyframe.time);
        return times;
    }

    Ref<SceneObject> target;
};

TEST_F(RecorderTest, SamplesAtMostOnceAFrameAndCarriesTheRestOver) {
    const Ref<RuntimeTransformRecorder> recorder = MakeRecorder(10);
    ASSERT_EQ(recorder->tracks.size(), 1u);
    recorder->Advance(0.3f);  // three intervals in one frame
    EXPECT_EQ(Times(*recorder).size(), 1u);
    // The two intervals left over give one keyframe in each of the next two frames.
    recorder->Advance(0.01f);
    recorder->Advance(0.01f);
    EXPECT_EQ(Times(*recorder).size(), 3u);
    // 0.33 seconds have passed in all, so the next keyframe is not due before 0.4.
    recorder->Advance(0.01f);
    EXPECT_EQ(Times(*recorder).size(), 3u);
    // Keyframes carry the time they were due, 0.1, 0.2 and 0.3, not that of the frame that caught
    // up on them.
    EXPECT_FLOAT_EQ(Times(*recorder).front(), 0.1f);
    EXPECT_FLOAT_EQ(Times(*recorder).back(), 0.3f);
}

TEST_F(RecorderTest, ARateOfNothingSamplesOnceASecondAndPlaybackTakesTheEarlierOfTwo) {
    const Ref<RuntimeTransformRecorder> recorder = MakeRecorder(0);
    // A rate of 0 cannot be turned into an interval by division, so one second is used.
    EXPECT_FLOAT_EQ(recorder->timeBetweenFrames, 1);
    recorder->Advance(1);
    // Moved between the two samples: the keyframe at 1 holds the origin and the one at 2 holds x =
    // 5.
    target->SetLocalPosition({5, 0, 0});
    recorder->Advance(1);
    recorder->StopRecording();
    // Time after StopRecording adds no keyframe.
    recorder->Advance(1);
    EXPECT_EQ(Times(*recorder), (std::vector<float>{1, 2}));

    // 1.5 is as far from 1 as from 2, and the earlier keyframe wins. 1.6 is nearer to 2, and the
    // pose jumps there without blending.
    recorder->PlayBack(1.5f);
    EXPECT_EQ(target->LocalPosition(), Vector3(0, 0, 0));
    recorder->PlayBack(1.6f);
    EXPECT_EQ(target->LocalPosition(), Vector3(5, 0, 0));
    // A target that has gone is skipped.
    target->DestroyNow();
    recorder->PlayBack(1);
}

TEST(CharacterStressTestTest, RowsOfFiveCentredOnTheOrigin) {
    // Places are 3 apart, five to a row. Index 0 is two columns left of the middle, -2 * 3 = -6,
    // and seven characters make two rows, at z = -1.5 and 1.5.
    EXPECT_EQ(StressTestPlace(0, 7), Vector3(-6, 0, -1.5f));
    EXPECT_EQ(StressTestPlace(4, 7), Vector3(6, 0, -1.5f));
    // Index 6 is the second place of the second row, x = (1 - 2) * 3 = -3. A row that is not full
    // keeps its columns and is not centred anew.
    EXPECT_EQ(StressTestPlace(6, 7), Vector3(-3, 0, 1.5f));
    // Fifty make ten rows, so the last lies at (9 - 4.5) * 3 = 13.5.
    EXPECT_EQ(StressTestPlace(49, 50).z, 13.5f);
    EXPECT_EQ(LodSuffix(0), "_Lod0");
    EXPECT_EQ(LodSuffix(3), "_Lod3");
    // Levels run from 0 to 3; a higher one throws.
    EXPECT_THROW(LodSuffix(4), std::out_of_range);
}

TEST(RandomDriverTest, AJumpIsPressedForOneQueryOnly) {
    const Ref<SceneObject> object = SceneObject::Create("Avatar", false);
    const Ref<AVATAR_AIRandomDriver> driver = object->AddComponent<AVATAR_AIRandomDriver>();
    // A chance of 1 makes the jump certain, so the test does not depend on the random draw.
    driver->jumpChance = 1;
    driver->RandomMove(0);
    CharacterInput& input = *driver;
    EXPECT_TRUE(input.GetButton("Jump"));
    // Asking uses the press up, so the second query is false. GetButton above reads the button
    // without using it up.
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    EXPECT_FALSE(input.GetButtonDown("Jump"));
    EXPECT_FALSE(input.GetButton("Crouch"));
    EXPECT_EQ(input.GetAxis("Horizontal"), driver->moveInput.x);
    EXPECT_EQ(input.GetAxis("Mouse X"), 0);
    // Until the interval has run out, the input stays.
    const Vector2 before = driver->moveInput;
    driver->RandomMove(1);
    EXPECT_EQ(driver->moveInput, before);
    // 2.5 seconds have been passed in by now, yet this call still keeps the old input. The next
    // one draws anew even with 0 seconds, so the interval is checked before time is taken off.
    driver->RandomMove(1.5f);
    EXPECT_EQ(driver->moveInput, before);
    driver->RandomMove(0);
    EXPECT_NE(driver->moveInput, before);
}

}  // namespace
}  // namespace NORV::Velkor

#include "debug/rigs/scene_tools.h"
#include "platform/spline/spline.h"

namespace NORV::Velkor {
namespace {

TEST(SceneToolsTest, AFollowerThatDoesNotLoopStopsWhereItWasAtTheEnd) {
    const Ref<SceneObject> track = SceneObject::Create("Track");
    const Ref<SplineContainer> spline = track->AddComponent<SplineContainer>();
    spline->SetKnots({{0, 0, 0}, {0, 0, 10}}, false);
    const Ref<SplineFollower> follower = SceneObject::Create("Follower")->AddComponent<SplineFollower>();
    follower->spline = spline;
    follower->splineLength = spline->Length();
    follower->speed = 4;
    // 4 a second for 2 seconds is 8 of the 10 units.
    follower->Follow(2);
    EXPECT_NEAR(follower->Object().Position().z, 8, 0.05f);
    // Another second would lead to 12, past the end. Progress is set to 1, but the object is not
    // moved in that step and stays at 8.
    follower->Follow(1);
    EXPECT_NEAR(follower->Object().Position().z, 8, 0.05f);
    EXPECT_EQ(follower->progress, 1);

    follower->loop = true;
    follower->progress = 0.9f;
    // 0.9 + 4 * 0.5 / 10 = 1.1, which wraps round to 0.1 and puts the follower at z = 1.
    follower->Follow(0.5f);
    EXPECT_NEAR(follower->progress, 0.1f, 1e-4f);
    EXPECT_NEAR(follower->Object().Position().z, 1, 0.05f);

    LogCapture log;
    follower->spline = {};
    follower->Follow(1);
    EXPECT_TRUE(log.Contains("Spline is not assigned."));
}

TEST(SceneToolsTest, ScatteringWalksBothWaysAndNothingWithoutALength) {
    const Ref<SceneObject> parent = SceneObject::Create("Cliffs");
    const Ref<SceneObject> source = parent->CreateChild("Cliff", ObjectBuilder([](SceneObject&) {}));
    const Ref<CliffScatterAlong> scatter = parent->AddComponent<CliffScatterAlong>();
    scatter->objectsToCopy = {source};
    // With no length set there is nothing to fill, so no copies are made.
    EXPECT_TRUE(scatter->Scatter().empty());
    scatter->length = 50;
    const std::vector<Ref<SceneObject>> placed = scatter->Scatter();
    ASSERT_GE(placed.size(), 6u);
    float nearest = 1e9f, farthest = -1e9f;
    for (const Ref<SceneObject>& copy : placed) {
        EXPECT_EQ(copy->Parent(), parent);
        nearest = std::min(nearest, copy->Position().z);
        farthest = std::max(farthest, copy->Position().z);
    }
    // Copies reach beyond 30 on both sides, so the 50 is walked in each direction; split in two it
    // would end at 25.
    EXPECT_LT(nearest, -30);
    EXPECT_GT(farthest, 30);
    // A TalkCommand made with no arguments has no value to give and throws when asked.
    EXPECT_THROW(TalkCommand().GetValue(), std::logic_error);
}

}  // namespace
}  // namespace NORV::Velkor

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/window.h"
#include "support/proving_ground.h"

namespace NORV::Velkor {
namespace {

TEST(DamageTestCannonTest, FiresFromWhatThePointerHitsOrFiveMetresAhead) {
    Catalogue::RegisterTemplate("Test/Projectile", [](SceneObject& object) {
        object.AddComponent<SphereCollider>(0.1f);
        object.AddComponent<RigidBody>(5);
    });
    const Ref<DamageTestCannon> cannon = SceneObject::Create("Cannon")->AddComponent<DamageTestCannon>();
    // Without a camera and a template there is nothing to fire, and the result is empty.
    EXPECT_FALSE(cannon->FireAt({0, 0}));
    const Ref<SceneObject> eye = SceneObject::Create("Eye");
    cannon->shootCamera = eye->AddComponent<Camera>();
    cannon->projectileTemplate = "Test/Projectile";
    AddBlock({0, 0, 20}, {40, 40, 1});
    // Lets the new block take its place in the physics world before the pointer ray is cast.
    RunFrames(1);

    const Vector2 middle = Vector2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) * 0.5f;
    const Ref<SceneObject> shot = cannon->FireAt(middle);
    ASSERT_TRUE(shot);
    // The block is 1 thick around z = 20, so its near face is at 19.5; the projectile starts 0.2
    // in front of it.
    EXPECT_NEAR(cannon->lastSpawnPoint.z, 19.5f - 0.2f, 0.01f);
    const Ref<RigidBody> body = shot->GetComponent<RigidBody>();
    // The cannon sets the mass itself, whatever the template's body was built with.
    EXPECT_EQ(body->Mass(), 1);
    EXPECT_NEAR(body->Velocity().z, 30, 0.01f);

    // Facing away from the block the ray hits nothing, so the shot starts 5 in front of the
    // camera, at z = -5.
    eye->SetEulerAngles({0, 180, 0});
    cannon->FireAt(middle);
    EXPECT_NEAR(cannon->lastSpawnPoint.z, -5, 0.01f);
}

}  // namespace
}  // namespace NORV::Velkor

namespace NORV::Velkor {
namespace {

TEST(DrivingRigTestTest, TheSliderTurnsTheWheelFromOneLockToTheOtherAndEasesTowardsIt) {
    // The angle is (1 - 2 * slider) * 360: 0 gives one lock, 0.5 the middle, 1 the other. A slider
    // of 2 is held at 1.
    for (const auto& [slider, angle] : std::vector<std::pair<float, float>>{{0, 360}, {0.5f, 0}, {1, -360}, {2, -360}})
        EXPECT_EQ(DrivingRigTest::TargetAngle(slider, 360), angle) << slider;
    const Ref<SceneObject> object = SceneObject::Create("Rig", false);
    const Ref<DrivingRigTest> rig = object->AddComponent<DrivingRigTest>();
    rig->carDriverRigData.steeringTransform = SceneObject::Create("Wheel");
    rig->carDriverRigData.steeringTransform->SetLocalEulerAngles({10, 20, 0});
    rig->carDriverRigData.maxSteeringAngle = 90;
    // The target is 90, and a step of 0.1 seconds covers half the way from 0, which gives 45.
    rig->Steer(0, 0.1f);
    EXPECT_FLOAT_EQ(rig->m_SmoothSteerAngle, 45);
    // Steering changes z alone; the tilt the wheel was mounted with, 10 and 20, has to survive.
    const Vector3 angles = rig->carDriverRigData.steeringTransform->LocalEulerAngles();
    EXPECT_NEAR(angles.x, 10, 1e-3f);
    EXPECT_NEAR(angles.y, 20, 1e-3f);
    EXPECT_NEAR(angles.z, 45, 1e-3f);
}

}  // namespace
}  // namespace NORV::Velkor

#include "debug/rigs/analytics_event_tester.h"
#include "services/data/analytics_log_event.h"

namespace NORV::Velkor {
namespace {

TEST(AnalyticsEventTesterTest, TheFirstFiveCarryTheGroupAndAllAValueOfTwentyEach) {
    // The value is the event's number times 20, so event 2 carries 40.
    const LogEventRequest grouped = CloudAnalyticsEventTester::TestEvent(2);
    EXPECT_EQ(grouped.eventName, "debug_test_event_2");
    EXPECT_EQ(grouped.GetStringParameterValue("Group"), CloudAnalyticsEventTester::GroupName);
    EXPECT_EQ(grouped.GetIntParameterValue("Value"), 40);
    // Counting starts at 0, so number 5 is the first without the group: its value, 100, is the one
    // parameter left.
    const LogEventRequest plain = CloudAnalyticsEventTester::TestEvent(5);
    ASSERT_EQ(plain.analyticsParameters.size(), 1u);
    EXPECT_EQ(plain.GetIntParameterValue("Value"), 100);
}

}  // namespace
}  // namespace NORV::Velkor

#include "platform/base/files.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_recorder.h"

namespace NORV::Velkor {
namespace {

TEST(VehicleRecoderHelperTest, PlaysAKeptRunFromItsFirstPoseAndNothingWithoutOne) {
    TemporaryFolder folder;
    // Set before anything is loaded, because the clip names below are relative to this folder.
    Files::SetDataFolder(folder.Path());
    AddFlatGround();
    const Ref<VehicleController> car = BuildSedan({0, 1, 0}, {});
    car->Object().SetActive(true);
    RunFrames(1);
    const Ref<VehicleDriveRecorder> recorder = car->Object().AddComponent<VehicleDriveRecorder>();
    recorder->vehicle = car;
    const Ref<VehicleRecoderHelper> helper = car->Object().AddComponent<VehicleRecoderHelper>();
    helper->recorder = recorder;
    helper->clipResource = "runs/none.json";
    // A clip that does not exist gives false and leaves the recorder as it was, in neutral.
    EXPECT_FALSE(helper->LoadAndPlay());
    EXPECT_EQ(recorder->GetMode(), VehicleDriveRecorder::Mode::Neutral);

    VehicleClip clip{.recordName = "Straight"};
    for (int step = 0; step < 50; ++step) {
        // The three lists grow together, so every step has its input, its pose and its motion. The
        // poses start at z = 20, far from where the car was built.
        clip.inputs.push_back({.throttle = 1});
        clip.transforms.push_back({{0, 0.6f, 20 + step * 0.2f}, {}});
        clip.rigids.push_back({{0, 0, 10}, {}});
    }
    Files::WriteAtomically(folder.Path() / "runs" / "straight.json", ToJson(clip));
    helper->clipResource = "runs/straight.json";
    ASSERT_TRUE(helper->LoadAndPlay());
    EXPECT_EQ(recorder->GetMode(), VehicleDriveRecorder::Mode::Play);
    // No frame has run since LoadAndPlay, so the car is put on the first pose within the call.
    EXPECT_NEAR(car->Body().Position().z, 20, 0.01f);
    // While a run plays, the car is marked as controlled from outside.
    EXPECT_TRUE(car->isExternallyControlled);
}

}  // namespace
}  // namespace NORV::Velkor
