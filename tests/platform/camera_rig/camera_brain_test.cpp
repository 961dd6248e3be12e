/*
 * Drives a camera brain through whole frames and reads the result from the position of the screen
 * object that carries it. Each rig circles a shared target at the origin with radius 5, so an
 * angle translates directly into a position. The cases cover blending, the choice of the active
 * camera and impulses, then the aspect that shots are composed for. The last one checks the field
 * of view arithmetic without a scene.
 */
#include "platform/camera_rig/camera_brain.h"

#include <gtest/gtest.h>

#include "platform/camera_rig/free_look_camera.h"
#include "platform/render/camera.h"
#include "support/frames.h"

namespace NORV {
namespace {

using Testing::RunFrames;
using Testing::RunSeconds;

struct CameraBrainTest : testing::Test {
    CameraBrainTest() {
        screen->AddComponent<Camera>();
        brain = screen->AddComponent<CameraBrain>();
        brain->defaultBlendSeconds = 1;
    }

    Ref<FreeLookCamera> AddOrbit(float angle) {
        const auto rig = SceneObject::Create("Orbit")->AddComponent<FreeLookCamera>();
        rig->follow = rig->lookAt = target;
        rig->horizontal.value = angle;
        rig->orbits[1] = {0, 5};
        return rig;
    }

    Ref<SceneObject> screen = SceneObject::Create("Screen");
    Ref<SceneObject> target = SceneObject::Create("Target");
    Ref<CameraBrain> brain;
};

TEST_F(CameraBrainTest, ABlendGoesRoundTheTargetAndAnInvalidStateCutsItShort) {
    AddOrbit(0);
    RunFrames();
    EXPECT_LT(Distance(screen->Position(), {0, 0, -5}), 0.001f);
    const auto opposite = AddOrbit(170);
    // Half of the one second blend leads to 85 degrees, where x is -5 sin 85, about -4.98. A
    // straight line between the two positions would pass close to the target and fail the length
    // check.
    RunSeconds(0.5);
    EXPECT_NEAR(Length(screen->Position()), 5, 0.01f);
    EXPECT_NEAR(screen->Position().x, -5, 0.1f);
    opposite->previousStateIsValid = false;
    RunFrames();
    EXPECT_GT(screen->Position().z, 4.9f);
}

TEST_F(CameraBrainTest, PriorityOutranksActivationAndAnOverrideOutranksBoth) {
    const auto important = AddOrbit(0);
    important->priority = 20;
    const auto shot = AddOrbit(90);
    RunFrames();
    EXPECT_EQ(brain->ActiveCamera(), important);
    shot->Object().SetActive(false);
    // The shot's object is off by now, so only the override at full weight can bring the view to
    // its 90 degrees.
    brain->SetOverride({}, shot, 1);
    RunFrames();
    EXPECT_NEAR(screen->Position().x, -5, 0.001f);
}

TEST_F(CameraBrainTest, AnImpulseShakesThePictureAndLeavesNoTrace) {
    AddOrbit(0);
    ImpulseDefinition().Emit({}, {0, 100, 0});
    RunFrames(2);
    EXPECT_GT(screen->Position().y, 0.05f);
    EXPECT_LT(screen->Position().y, ImpulseDefinition().maxAmplitude);
    RunSeconds(0.4);
    EXPECT_NEAR(screen->Position().y, 0, 1e-5f);
}

TEST_F(CameraBrainTest, ShotsAreComposedForThePictureThatABrainKeepsOnASquarerScreen) {
    RunFrames();
    const float screen = CameraRigs::Aspect();
    brain->narrowestAspect = screen + 1;
    EXPECT_FLOAT_EQ(CameraRigs::Aspect(), screen + 1);
    brain->narrowestAspect = screen - 1;
    EXPECT_FLOAT_EQ(CameraRigs::Aspect(), screen);
}

TEST(FieldOfViewKeepingWidth, ANarrowScreenWidensToTheWidthOfTheNarrowestShapeAndOthersKeepTheirs) {
    constexpr float Wide = 16.f / 9;
    const auto halfWidth = [](float fieldOfView, float aspect) {
        return std::tan(fieldOfView / 2 * DegToRad) * aspect;
    };
    // The half width tan(15) * 16/9 is 0.476; divided by 4/3 it gives an angle of about 39.3
    // degrees.
    const float narrow = FieldOfViewKeepingWidth(30, 4.f / 3, Wide);
    EXPECT_GT(narrow, 30);
    EXPECT_NEAR(halfWidth(narrow, 4.f / 3), halfWidth(30, Wide), 1e-5f);
    EXPECT_NEAR(halfWidth(FieldOfViewKeepingWidth(90, 1, Wide), 1), halfWidth(90, Wide), 1e-5f);
    for (const auto& [aspect, narrowest] : {std::pair{Wide, Wide}, {21.f / 9, Wide}, {4.f / 3, 0.f}, {0.f, Wide}}) {
        EXPECT_EQ(FieldOfViewKeepingWidth(30, aspect, narrowest), 30) << aspect << " " << narrowest;
    }
}

}  // namespace
}  // namespace NORV
