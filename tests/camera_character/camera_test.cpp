/*
 * Drives the gameplay and garage cameras through simulated frames and checks what the main camera
 * shows. Gameplay tests start from StartPlay, which seats the player in a car, and then act
 * through keys, touches or raised event assets. Results are read from the rig's own axes, from the
 * main camera's pose and lens, or from the active system and index. Camera behaviour is smoothed
 * over time, so the number of frames run between an action and its check is part of each test. The
 * last test uses no fixture and feeds the camera modules by hand.
 */
#include "platform/render/camera.h"
#include "camera_character/camera/camera_helpers.h"
#include "camera_character/camera/camera_modules.h"
#include "camera_character/camera/camera_orbits.h"
#include "camera_character/camera/free_look_modules.h"
#include "camera_character/player_fixture.h"
#include "car/garage/data/car_engine.h"
#include "car/garage/data/car_events.h"
#include "content/camera_character/camera_sets.h"
#include "core/data/game_state.h"
#include "gameplay/missions/data/challenge_events.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/scene/application.h"

namespace NORV::Velkor {
namespace {

using namespace Testing;

struct CameraTest : PlayerTest {
    // Looks the rig up by name on each call and dereferences the result at once, so it may only be
    // used while a scene containing "Chase Rig" is loaded.
    static FreeLookCamera& Chase() { return *Scenes::FindObject("Chase Rig")->GetComponent<FreeLookCamera>(); }
    static void PressCameraButton() { Asset(Events::ChangeGameplayCameraUI)->Raise(); }

    // Simulates one finger sliding sideways for ten frames, so the total travel is ten times the
    // argument: 20 gives 200 pixels, 0.8 gives 8.
    void Drag(float pixelsPerFrame) {
        Vector2 finger(500, 500);
        Input::Inject::PointerDown(0, finger);
        for (int frame = 0; frame < 10; ++frame) {
            // A frame passes before each move, so the press is seen on its own before the finger
            // first shifts.
            RunFrames();
            Input::Inject::PointerMove(0, finger += Vector2(pixelsPerFrame, 0));
        }
        // The finger variable was advanced in place by the moves, so the release happens where the
        // drag ended and adds no jump.
        Input::Inject::PointerUp(0, finger);
        RunFrames(2);
    }
};

TEST_F(CameraTest, PlayStartsOnTheChaseCameraHeldBehindTheStandingCar) {
    StartPlay();
    EXPECT_EQ(cameras->ActiveCameraIndex(), CarCameraIndex::Chase);
    EXPECT_NEAR(View().Position().x, 0, 0.01f);
    EXPECT_NEAR(View().Position().z, -car->Settings().cameraProperties.cameraOffsetConfig.z, 0.2f);

    // Shortly after the start a turned axis is put back to zero within one frame. Two seconds
    // later the same 90 degrees survives three seconds beside a standing car, and only driving off
    // brings it back behind.
    Chase().horizontal.value = 90;
    RunFrames();
    EXPECT_EQ(Chase().horizontal.value, 0);
    RunSeconds(2);
    Chase().horizontal.value = 90;
    RunSeconds(3);
    EXPECT_NEAR(Chase().horizontal.value, 90, 1);
    Press(Key::Up);
    RunSeconds(6);
    EXPECT_NEAR(Chase().horizontal.value, 0, 1);
}

TEST_F(CameraTest, TheButtonWrapsAndTheInteriorViewShowsOnlyTheArms) {
    StartPlay();
    // Joins the names without a separator, so a second visible mesh would lengthen the string and
    // fail the equality checks.
    const auto shownMeshes = [&] {
        std::string names;
        for (const auto& mesh : player->GetComponentsInChildren<SkinnedMeshRenderer>()) names += mesh->Object().Name();
        return names;
    };
    // An index past the end is clamped to the last camera, which sets up the wrap: the next press
    // has to land on 0.
    cameras->ChangeCamera(99);
    EXPECT_EQ(cameras->ActiveCameraIndex(), std::ssize(cameras->cameraEntities[CameraSystemType::Car]) - 1);
    PressCameraButton();
    EXPECT_EQ(cameras->ActiveCameraIndex(), 0);
    PressCameraButton();
    EXPECT_EQ(shownMeshes(), "default-character_Hands");

    Tap(Key::E);
    EXPECT_EQ(cameras->ActiveCameraSystem(), CameraSystemType::Character);
    EXPECT_EQ(shownMeshes(), "default-character_Body");
    // Getting back in has to restore the camera that was active before leaving the car, not the
    // first or the chase one.
    Tap(Key::E);
    EXPECT_EQ(cameras->ActiveCameraIndex(), CarCameraIndex::Interior);
    EXPECT_EQ(shownMeshes(), "default-character_Hands");
}

TEST_F(CameraTest, TheLensWidensSmoothlyWithSpeedAndRollsWithTheDrift) {
    StartPlay();
    SelectPreset("Drift");
    Press(Key::Up);
    const float atRest = Camera::Main()->fieldOfView;
    for (int frame = 0; frame < 400; ++frame) {
        const float before = Camera::Main()->fieldOfView;
        RunFrames();
        // Limits the change per frame rather than the total: 400 frames at up to 0.1 degrees leave
        // ample room for the 4 degrees demanded below, while a sudden jump fails at once.
        ASSERT_NEAR(Camera::Main()->fieldOfView, before, 0.1f);
    }
    EXPECT_GT(Camera::Main()->fieldOfView, atRest + 4);

    KeyDriver driver(car->carController);
    std::vector<float> rolls;
    for (const int side : {1, -1}) {
        ASSERT_TRUE(driver.AccelerateTo(90));
        driver.TapHandbrake(side);
        driver.Hold(side, 1.5f);
        // DeltaAngle turns an Euler angle such as 350 into -10, so left and right rolls get
        // opposite signs.
        rolls.push_back(DeltaAngle(0, View().EulerAngles().z));
        driver.LetGo();
        RunSeconds(2);
    }
    // The product is below -1 only if the rolls have opposite signs and are large enough: 2 and
    // -1.5 give -3 and pass, 0.5 and -0.5 give -0.25 and fail.
    EXPECT_LT(rolls[0] * rolls[1], -1);
}

TEST_F(CameraTest, TheWholeCarStaysInViewThroughASpinWithoutJudderAtAnyFrameRate) {
    StartPlay();
    for (const double rate : {30, 60, 144}) {
        // Each rate starts from the same pose and speed, so the runs differ only in their frame
        // length.
        car->Body()->SetPose({}, {});
        car->Body()->SetVelocity({0, 0, 35});
        RunSeconds(0.7);
        float lastDistance = Distance(View().Position(), car->Object().Position());
        for (int frame = 0; frame < rate * 1.6; ++frame) {
            // The spin is set again each frame so that tyre forces cannot slow it during the 1.6
            // seconds.
            car->Body()->SetAngularVelocity({0, 4, 0});
            Application::RunFrame(1 / rate);
            const float distance = Distance(View().Position(), car->Object().Position());
            // The tolerance shrinks with the frame time, 0.05 at 30 frames per second and 0.025 at
            // 60, so the same limit of 1.5 units per second holds at each rate. The exchange
            // stores the new distance while handing back the previous one.
            ASSERT_NEAR(distance, std::exchange(lastDistance, distance), 1.5 / rate) << rate;
            ASSERT_GT(View().Position().y, 0.3f);
            // Corners of the car's footprint: 0.9 and 2.3 are half the 1.8 width and 4.6 length
            // that the fixture gives its car.
            for (const Vector3& corner : {Vector3(-0.9f, 0.2f, -2.3f), Vector3(0.9f, 0.2f, -2.3f),
                                          Vector3(-0.9f, 0.2f, 2.3f), Vector3(0.9f, 0.2f, 2.3f)}) {
                // The extra parentheses keep the preprocessor from splitting the braced Rect at
                // its commas into several macro arguments.
                ASSERT_TRUE((Rect{0, 0, 1, 1}.Contains(
                    Camera::Main()->WorldToViewportPoint(car->Object().TransformPoint(corner)))))
                    << rate;
            }
        }
        car->Body()->SetAngularVelocity({});
    }
}

TEST_F(CameraTest, RisingGroundLiftsTheCameraAndAWallPullsItIn) {
    StartPlay();
    const Ref<BoxCollider> bank = AddBlock({0, 0, -9}, {10, 0.2f, 12}, Euler(38, 0, 0));
    bank->Object().SetPosition({0, 3.2f, -7.5f});
    RunSeconds(0.5);
    // A free line upwards means the camera has been raised above the slope instead of being left
    // underneath it.
    EXPECT_FALSE(Physics::Raycast(View().Position(), Axis::Up, 10));
    // The bank has to go first, or it could still be what moves the camera in the wall check.
    bank->Object().DestroyNow();
    AddBlock({0, 5, -4}, {10, 10, 0.5f});
    RunFrames(2);
    // The wall is 0.5 thick and centred on z = -4, so its face towards the car lies at -3.75 and
    // the camera has to be in front of it.
    EXPECT_GT(View().Position().z, -3.75f);
}

TEST_F(CameraTest, OnlyARealDragOnTheCameraAreaOrbits) {
    StartPlay();
    Drag(20);
    // The first drag came before this toggle and the next one is only 8 pixels long; neither may
    // leave the axis turned.
    Asset(Events::CameraTouchToggle)->Raise(true);
    Drag(0.8f);
    EXPECT_EQ(Chase().horizontal.value, 0);
    Drag(20);
    EXPECT_GT(Chase().horizontal.value, 20);
}

TEST_F(CameraTest, TheDroneParksTheCarAndHoldsTheCharacterUntilItIsClosed) {
    StartPlay();
    Press(Key::Up);
    RunSeconds(2);
    Asset(Events::DroneStatusChanged)->Raise(true);
    // Taken before another frame runs, because the car is still rolling with the character in it
    // and the drone's place is relative to him at this moment.
    const Vector3 expected = player->Object().Position() + Vector3(0, 3, -5);
    const Ref<SceneObject> drone = Scenes::FindObject("Drone");
    EXPECT_LT(Distance(drone->Position(), expected), 0.05f);
    RunFrames();
    EXPECT_LT(Distance(View().Position(), drone->GetComponentInChildren<VirtualCamera>()->Object().Position()), 0.01f);
    Press(Key::Up, false);
    EXPECT_TRUE(RunUntil([&] { return car->carController->Speed() < 1; }, 5));
    Asset(Events::DroneStatusChanged)->Raise(false);
    EXPECT_TRUE(car->carController->canControl);
    EXPECT_EQ(cameras->ActiveCameraSystem(), CameraSystemType::Car);

    Tap(Key::E);
    const Vector3 standing = player->Object().Position();
    Asset(Events::DroneStatusChanged)->Raise(true);
    // The key stays down from here on, so the same input must do nothing while the drone is open
    // and move him once it is closed.
    Press(Key::W);
    RunSeconds(1);
    EXPECT_LT(Distance(player->Object().Position(), standing), 0.05f);
    Asset(Events::DroneStatusChanged)->Raise(false);
    RunSeconds(1);
    EXPECT_GT(Distance(player->Object().Position(), standing), 2);
    // Closing the drone gives back only the control that was in use: he is on foot, so the car
    // must stay locked.
    EXPECT_FALSE(car->carController->canControl);
}

TEST_F(CameraTest, AChallengeOpensOnTheSideViewAndSwingsBehindDuringTheCountdown) {
    StartPlay();
    cameras->ChangeCamera(0);
    ChallengeMode challenge;
    // The event carries the address of a local object, whose countdown callback is then invoked
    // directly by the test.
    Asset<GamePlayChallengeStartEvent>()->Raise(&challenge);
    RunSeconds(3);
    // Packs three unrelated rig values into one vector to compare them exactly in a single check.
    EXPECT_EQ(Vector3(Chase().horizontal.value, Chase().vertical.value, Chase().lens.dutch), Vector3(160, 0.25f, -12));
    EXPECT_GT(View().Position().z, 3);
    challenge.onCountDownStart();
    RunSeconds(2);
    // The swing from 160 to 0 takes about four seconds, so 80 is its halfway value after two. The
    // further 2.1 seconds run just past its end.
    EXPECT_NEAR(Chase().horizontal.value, 80, 2);
    RunSeconds(2.1);
    EXPECT_NEAR(Chase().horizontal.value, 0, 0.01f);
    EXPECT_NEAR(Chase().vertical.value, 0.5f, 0.01f);
}

TEST_F(CameraTest, ACutSequenceStartsFromTheChaseViewAndReturnsToIt) {
    StartPlay();
    const Vector3 chaseView = View().Position();
    const auto shot = SceneObject::Create("Shot")->AddComponent<VirtualCamera>();
    shot->Object().AddComponent<CopyCameraRigCameraToVirtualCamera>()->targetCamera = shot;
    Asset(Events::CutSequenceMessage)->Raise(CutSequenceMessages::CameraStarted);
    RunFrames(3);
    EXPECT_EQ(cameras->ActiveCameraSystem(), CameraSystemType::CutScene);
    // The shot's camera was never positioned by the test, so staying within 0.05 of the earlier
    // view shows that the rig's pose was copied to it.
    EXPECT_LT(Distance(View().Position(), chaseView), 0.05f);
    Asset(Events::CutSequenceMessage)->Raise(CutSequenceMessages::CameraEnded);
    EXPECT_EQ(cameras->ActiveCameraIndex(), CarCameraIndex::Chase);
}

TEST_F(CameraTest, TheInspectViewBorrowsTheControls) {
    StartPlay();
    cameras->editorInspectCamera.cameraEntity->ToggleCamera(true);
    // No frame runs between the toggles and their checks, so control has to change hands inside
    // the call itself.
    EXPECT_FALSE(car->carController->canControl);
    cameras->editorInspectCamera.cameraEntity->ToggleCamera(false);
    EXPECT_TRUE(car->carController->canControl);
}

TEST_F(CameraTest, EveryViewOfPlayKeepsTheWidthOfSixteenByNineOnASquarerScreen) {
    // Resizes the screen, lets the cameras react and returns the tangent of half the horizontal
    // view. The lens angle is vertical, hence the multiplication by the aspect ratio.
    const auto halfWidth = [](Vector2 screen) {
        Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        RunFrames(2);
        return std::tan(Camera::Main()->fieldOfView / 2 * DegToRad) * screen.x / screen.y;
    };
    const auto halfHeight = [] { return std::tan(Camera::Main()->fieldOfView / 2 * DegToRad); };
    // The entries build on each other in this order: the tap leaves the car, and the drone is then
    // opened on foot. The lambdas run only after StartPlay below has filled the fixture.
    const std::pair<const char*, std::function<void()>> views[] = {
        {"chase", [] {}},
        {"third person", [&] { cameras->ChangeCamera(0); }},
        {"on foot", [&] { Tap(Key::E); }},
        {"drone", [] { Asset(Events::DroneStatusChanged)->Raise(true); }},
    };
    StartPlay();
    for (const auto& [name, show] : views) {
        show();
        RunSeconds(1.5);
        // Declarators are evaluated from left to right, so the screen is already 1280 by 720 when
        // the half height is read.
        const float wide = halfWidth({1280, 720}), shown = halfHeight();
        // Going from 16:9 to 4:3 divides the aspect by 1.333, so the vertical tangent has to grow
        // by that factor to keep the width. A wider screen must leave the height as it was.
        EXPECT_NEAR(halfWidth({1024, 768}), wide, 1e-3f) << name;
        EXPECT_GT(halfHeight(), shown + 0.05f) << name;
        halfWidth({2400, 1080});
        EXPECT_NEAR(halfHeight(), shown, 1e-4f) << name;
    }
    // The screen size is global state, so it is put back for whatever runs next.
    Screen::SetSize(1280, 720);
}

TEST_F(CameraTest, TheGarageLensMovesToTheSegmentOfTheCarOnShowInASecond) {
    Scenes::Build("Garage", AddGarageCamera, LoadSceneMode::Single);
    RunFrames();
    const float sedan = Camera::Main()->fieldOfView;
    model.carSegment = Asset(CarSegments::Suv).Get();
    // Created inactive, because the object only has to carry the configuration that the event's
    // listener reads.
    const auto hub = SceneObject::Create("Shown", false)->AddComponent<CarProperties>();
    hub->carConfiguration = &model;
    Asset(Events::GarageCarSpawnComplete)->Raise(hub->ObjectRef());
    const float suv =
        Scenes::FindFirst<CameraRigFreeLookOrbitGarage>()->GetCameraConfig(model.carSegment)->cameraFov[1];
    RunSeconds(0.5);
    // Half a second in, the lens must be at the midpoint of both angles, which an eased follow
    // would generally miss. At 1.1 seconds it must match the target.
    EXPECT_NEAR(Camera::Main()->fieldOfView, (sedan + suv) / 2, 0.1f);
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(Camera::Main()->fieldOfView, suv);
}

TEST_F(CameraTest, AnEarlierOverlayCameraJoinsTheStackOnceAtTheNextChangeOfState) {
    const auto overlay = SceneObject::Create("Overlay")->AddComponent<Camera>();
    overlay->isOverlay = true;
    overlay->Object().AddComponent<CameraStackingHelper>();
    Scenes::Build("Garage", AddGarageCamera);
    // The second raise checks that joining is not repeated: the stack has to equal a list with
    // exactly one overlay.
    for (int change = 0; change < 2; ++change) Asset<GameStateScriptableEvent>()->Raise(GameState::Garage);
    EXPECT_EQ(Camera::Main()->stack, std::vector{overlay});
}

TEST(CameraModules, MapTheTelemetryOntoTheirRanges) {
    FreeLookCamera& rig = *SceneObject::Create("Rig")->AddComponent<FreeLookCamera>();
    CustomCameraComponents modules;
    auto& orbit = modules.Add<FreeLookOrbitComponent>();
    orbit.targetOffset = 20;
    auto& filter = modules.Add<FreeLookHeadingVelocityModule>();
    filter.targetVelocityRange = {0, 5};
    auto& aim = modules.Add<FreeLookLookAtOffsetModule>();
    aim.maxOffset = {0, 1, 0};
    auto& noise = modules.Add<FreeLookNoiseModule>();
    noise.minMaxAmplitude = {0.1f, 0.3f};
    for (CameraComponentBase* module : std::array<CameraComponentBase*, 4>{&orbit, &filter, &aim, &noise}) {
        module->blendingMode = module == &noise ? BlendingMode::Additive : BlendingMode::Override;
        // The range runs downwards from 200 to 0, and the speed of 100 set below lies exactly in
        // its middle.
        module->minMaxSpeedRange = {200, 0};
        module->smoothTime = 0.1f;
    }
    Asset<CarTelemetryData>()->Value().carSpeed = 100;
    // A second car must not take the first one's offsets for the rig's own.
    for (int car = 0; car < 2; ++car) {
        modules.Initialize(rig, {.cameraOffsetConfig = {0, 3, -6}});
        for (int frame = 0; frame < 60; ++frame) {
            RunFrames();
            // The modules sit in a plain local object that no scene updates, so the test calls
            // them after each frame. Sixty rounds let the 0.1 second smoothing settle.
            modules.Update();
        }
    }
    EXPECT_NEAR(rig.orbits[0].height, 3.3f, 0.001f);
    EXPECT_EQ(rig.orbits[0].radius, 6);
    // A whole number is expected here, although the middle of the 0 to 5 range is 2.5.
    EXPECT_EQ(rig.velocityFilterStrength, 2);
    EXPECT_NEAR(rig.rigs[0].composer.trackedObjectOffset.y, 0.25f, 0.001f);
    EXPECT_EQ(rig.rigs[0].noise.amplitudeGain, 0.3f);
}

}  // namespace
}  // namespace NORV::Velkor
