/*
 * Drives a simulated car by key presses and checks the rules of play built on top of its physics:
 * drift scoring, driving modes, nitro, righting, engine sounds' triggers, passing by and ground
 * lookup. Results are read from the hub, the car and shared assets such as the drift and nitro
 * data, while listeners count the events raised on the way. Those assets and the stored
 * preferences live outside the car, so what a test needs in them is set before Spawn. Most waits
 * use RunUntil, which gives up after its time limit and returns false, so a wait that must fail is
 * a check as well.
 */
#include "car/car_utility.h"
#include "car/data/driving_events.h"
#include "car/data/nitro_data.h"
#include "car/driving/car_behaviour_mode_blender.h"
#include "car/driving/car_drift_calculation_controller.h"
#include "car/driving/drift_assists.h"
#include "car/driving/game_play_car_controller.h"
#include "car/driving/near_miss.h"
#include "car/driving/played_car_fixture.h"
#include "car/driving/terrain_material_manager.h"
#include "car/garage/presentation/car_lod_instruments.h"
#include "platform/base/preferences.h"
#include "platform/base/random.h"
#include "platform/base/speed.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/vehicle/vehicle_settings.h"

namespace NORV::Velkor {
namespace {

using namespace Testing;

class DrivingTest : public PlayedCarTest {
protected:
    // Drift results are written to the preferences, so what an earlier test stored would otherwise
    // count in the next.
    DrivingTest() { Preferences::DeleteAll(); }

    DriftData& Drift() { return Asset<DriftDataVariable>()->Value(); }
    NitroState& Nitro() { return Asset<NitroData>()->Value(); }
};

TEST_F(DrivingTest, ADriftScoresByItsAngleAndIsKeptAfterTwoStraightSeconds) {
    Spawn();
    StartDrift(1);
    const float before = Drift().driftPoints;
    const KeyDriver::Slide slide = driver->Hold(1, 8);
    EXPECT_GT(slide.least, 20);
    EXPECT_LT(slide.most, 50);
    // Works out to 300 points, give or take 61, for the 8 s. The points from getting into the
    // slide are subtracted through the earlier reading.
    EXPECT_NEAR(Drift().driftPoints - before, 8 * 15 * 2.5f, 8 * 15 * 0.5f + 1);
    EXPECT_EQ(Drift().totalNumberOfDrift, 1);

    Press(Key::Right, false);
    // The progress falls below 1 once the car runs straight, which marks the start of the two
    // seconds measured below.
    ASSERT_TRUE(RunUntil([&] { return Drift().holdTimeProgress < 1; }, 3));
    const double straightSince = Time::Now();
    ASSERT_TRUE(RunUntil([&] { return !hub->IsDrifting(); }, 3));
    EXPECT_NEAR(Time::Now() - straightSince, 2, 0.05);
    EXPECT_NEAR(DriftDataVariable::DriftPointsPref(), Drift().driftPoints, 1.5f);
    // The 8 s held and the 2 s of straight running already count as drift time; getting into the
    // slide supplies the rest.
    EXPECT_GE(Preferences::GetUInt("HourlyTotalDriftTime"), 11);
}

TEST_F(DrivingTest, SandACrashOrSlowingDownTakeTheDriftBack) {
    Spawn();
    std::vector<float> kept;
    // Notes the points of each slide that runs out by itself, for comparison with the stored list
    // at the end.
    Asset(Events::DriftLost)->AddListener(ApplicationOwner(), [&] { kept.push_back(Drift().driftSessionPoints); });
    const std::function<void()> mishaps[] = {
        [&] { ground->material = PhysicsMaterial::Named("DesertPhysics"); },
        [&] { AddBlock(car->Object().Position() + Axis::Up * 1.8f, Vector3(1)); },
        [&] { car->Body().SetVelocity(car->Body().Velocity() * 0.1f); },
    };
    for (const auto& mishap : mishaps) {
        StartDrift(2);
        ASSERT_GT(Drift().driftPoints, 30);
        mishap();
        ASSERT_TRUE(RunUntil([&] { return !hub->IsDrifting(); }, 0.5));
        // The frame that ended it scores nothing either.
        EXPECT_EQ(Drift().driftPoints, 0);
        EXPECT_EQ(Drift().driftSessionPoints, 0);
        // The asphalt has to be back before the next round, or no drift could start there.
        ground->material = PhysicsMaterial::Named("AsphaltPhysics");
        // Even with the ground restored, no new drift may begin for 1.9 s after a cancelled one.
        EXPECT_FALSE(RunUntil([&] { return hub->IsDrifting(); }, 1.9));
        driver->LetGo();
        RunSeconds(5);
        // Clears what slides after the mishap may have scored, so the next round's check of more
        // than 30 points sees only its own.
        Drift().driftPoints = Drift().driftSessionPoints = 0;
    }
    // Three rounds of more than 30 points each make over 90: cancelling a drift does not take its
    // points out of this total.
    EXPECT_GT(Drift().persistenceDriftPoint, 90);
    // None of them was kept: what waits for the leaderboards, and the best drift, are the slides that ran out after.
    RunSeconds(2.5);
    const std::vector<float> stored = CarDriftCalculationController::SuccessfulDriftPoints();
    EXPECT_EQ(stored, kept);
    // The best drift is held without its fraction, so 41.7 counts as 41. The empty case is split
    // off because max needs at least one element.
    EXPECT_EQ(Drift().lastUpdatedSuccessfulDriftPoint,
              stored.empty() ? 0 : static_cast<uint32_t>(std::ranges::max(stored)));

    // A knock with no drift running takes nothing back.
    int cancels = 0;
    Asset(Events::DriftCanceled)->AddListener(ApplicationOwner(), [&] { ++cancels; });
    // With a drift running, the knock would rightly cancel it and the count below would mean
    // nothing.
    ASSERT_FALSE(hub->IsDrifting());
    Crash(15);
    EXPECT_EQ(cancels, 0);
}

TEST_F(DrivingTest, ASlideThatACrashBeganIsNoDriftAndTheNextTouchCancelsNothing) {
    Spawn();
    int starts = 0, cancels = 0;
    Asset(Events::DriftStart)->AddListener(ApplicationOwner(), [&] { ++starts; });
    Asset(Events::DriftCanceled)->AddListener(ApplicationOwner(), [&] { ++cancels; });
    // Into a rail along the road at 90 km/h: the car bounces off it into a slip, and scrapes along it.
    const Ref<BoxCollider> rail = AddBlock({2.5f, 0.5f, 60}, {0.3f, 1, 140});
    car->Body().SetPose({}, Euler(0, 45, 0));
    car->Body().SetVelocity(Euler(0, 45, 0) * Axis::Forward * KmhToMetresPerSecond(90));
    bool hasSlid = false;
    for (int frame = 0; frame < 180; ++frame) {
        RunFrames(1);
        // Asks the car controller and not the hub: the first reports the bare slide, the second
        // only what counts as a drift. Each frame is checked, as the slip may be short.
        hasSlid = hasSlid || hub->carController->IsDrifting();
    }
    // Without a real slide the zero counts below would prove nothing.
    ASSERT_TRUE(hasSlid);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(Drift().driftPoints, 0);

    // A slide of the driver's own after it is a drift.
    rail->Object().DestroyNow();
    car->Body().SetPose({}, {});
    car->Body().SetVelocity({});
    RunSeconds(1);
    StartDrift(1);
    EXPECT_EQ(starts, 1);
}

TEST_F(DrivingTest, LeavingInMidDriftKeepsItsPointsBesideEarlierOnes) {
    // Written after the constructor has emptied the preferences and before Spawn, so it stands for
    // an earlier drift.
    Preferences::SetString(DriftData::SuccessfulDriftPointsKey, "[7]");
    Spawn();
    StartDrift(2);
    // Read before the car is destroyed, since ending the car in mid drift must store just these
    // points behind the 7.
    const float points = Drift().driftSessionPoints;
    car->Object().DestroyNow();
    RunSeconds(3);
    EXPECT_EQ(CarDriftCalculationController::SuccessfulDriftPoints(), (std::vector{7.0f, points}));
}

TEST_F(DrivingTest, ThePoliceModeGripsUntilTheHandbrakeIsPulled) {
    Spawn(CareerType::Police);
    ASSERT_TRUE(driver->AccelerateTo(100));
    EXPECT_LT(driver->Hold(1, 3).most, 8);
    // Turning rate times speed is the sideways acceleration. At 100 km/h, or 27.8 m/s, it takes
    // about 0.29 rad/s to pass 8, so a car that merely ploughs straight on fails although its
    // angle is small.
    EXPECT_GT(car->Body().AngularVelocity().y * KmhToMetresPerSecond(car->Speed()), 8);
    EXPECT_LT(driver->Hold(-1, 3).most, 8);

    driver->TapHandbrake(1);
    // Gives the slide one second to build up, because the next line judges the smallest angle of
    // its whole stretch.
    driver->Hold(1, 1);
    EXPECT_GT(driver->Hold(1, 3).least, 20);
    driver->LetGo();
    RunSeconds(2);
    EXPECT_FALSE(car->IsDrifting());
}

TEST_F(DrivingTest, AFullSpinDoublesTheEngineOnlyWhileTailFirst) {
    Spawn();
    ASSERT_TRUE(driver->AccelerateTo(110));
    Press(Key::Right);
    Press(Key::Space);
    ASSERT_TRUE(RunUntil([&] { return hub->state.carFaceAgainstVelocity < -0.5f; }, 2));
    Press(Key::Space, false);
    // The plain torque is 400, so more than 600 can only come from the boost. It must be back at
    // 400 once the nose leads again, while the drift itself goes on.
    EXPECT_TRUE(RunUntil([&] { return car->engine.maxTorque > 600; }, 1));
    EXPECT_EQ(Drift().multiplier, 5);
    ASSERT_TRUE(RunUntil([&] { return hub->state.carFaceAgainstVelocity > 0.9f; }, 2));
    EXPECT_EQ(car->engine.maxTorque, 400);
    EXPECT_TRUE(hub->IsDrifting());
}

TEST_F(DrivingTest, TheBlendFollowsItsTablesInSteps) {
    Spawn();
    // Pairs of a speed and a blend in percent. Each expected value below is that of the last entry
    // not above the speed, from the first table while speeding up and from the second while
    // slowing down.
    configuration.increasingSpeedBlendFactors = {{40, 55}, {60, 100}};
    configuration.reducingSpeedBlendFactors = {{20, 0}, {40, 80}};
    CarBehaviourModeBlender blender;
    blender.Initialize(*hub, "Street", "Drift", 120, 10);
    const struct {
        float speed, blend;
        bool slides;
    } steps[] = {{38, 0, false},   {43, 0.55f, false}, {50, 0.55f, false}, {63, 1, true},
                 {43, 0.8f, true}, {23, 0, false},     {43, 0.55f, false}};
    for (const auto& step : steps) {
        car->Body().SetVelocity(Axis::Forward * KmhToMetresPerSecond(step.speed));
        // Lets the new speed reach the car's own reading. The speeds keep a few km/h from the
        // entries, so a small loss in these frames changes nothing.
        RunFrames(3);
        blender.Update();
        EXPECT_FLOAT_EQ(blender.Blend01(), step.blend) << step.speed;
        EXPECT_EQ(Asset<VehicleSettings>()->SelectedPreset()->slide.slidingFriction, step.slides) << step.speed;
    }
}

TEST_F(DrivingTest, OnePressOfNitroUsesOneItemAndRunsTheTankDown) {
    Nitro().enableNitroSystem = true;
    Nitro().availableNitroCount = 3;
    Spawn();
    int used = 0;
    Asset(Events::ConsumeNitro)->AddListener(ApplicationOwner(), [&](int count) { used += count; });
    const auto tap = [] {
        Press(Key::LeftShift);
        // The key is down for four frames only, yet one such tap has to empty the tank.
        RunFrames(4);
        Press(Key::LeftShift, false);
    };
    Press(Key::Up);
    tap();
    EXPECT_EQ(car->nitrous.tank, 100) << "too slow for nitro";

    ASSERT_TRUE(driver->AccelerateTo(60));
    // With the throttle released, the climb to over 140 must come from the nitro.
    driver->LetGo();
    tap();
    // The top speed rises from 180 to 216 while the nitro runs and must be back at 180 after the
    // cool-down has begun.
    EXPECT_FLOAT_EQ(car->maxSpeed, 180 * 1.2f);
    ASSERT_TRUE(RunUntil([&] { return Nitro().isNitroCooldown; }, 5));
    EXPECT_LE(car->nitrous.tank, 5);
    EXPECT_GT(car->Speed(), 140);

    RunSeconds(4);
    EXPECT_FLOAT_EQ(car->maxSpeed, 180);
    const float tank = car->nitrous.tank;
    tap();
    // The tank refills in these frames; a working key would drain it instead.
    EXPECT_GT(car->nitrous.tank, tank) << "the key must not work during the cool-down";
    EXPECT_EQ(used, 1);
    car->Object().DestroyNow();
    // The flag lives in the shared asset and outlasts the car, so destroying the car has to clear
    // it at once. The ten seconds after that give leftover timers the chance to run.
    EXPECT_FALSE(Nitro().isNitroCooldown);
    RunSeconds(10);
}

TEST_F(DrivingTest, ReverseIsHeldNear40AndAnUpturnedCarIsRighted) {
    Spawn();
    Press(Key::Down);
    RunSeconds(8);
    EXPECT_NEAR(car->Speed(), 40, 3);
    // The torque is untouched, so the reverse speed is not held by weakening the engine.
    EXPECT_EQ(car->engine.maxTorque, 400);
    driver->LetGo();

    for (const float roll : {180.0f, 90.0f}) {
        car->Body().SetVelocity({});
        // The height fits the roll, so that the car starts near the ground whether it lies on its
        // roof or on its side.
        car->Body().SetPose({0, roll == 90 ? 0.92f : 1.4f, 0}, Euler(0, 70, roll));
        // An upward part of 0.99 means within about 8 degrees of level.
        EXPECT_TRUE(RunUntil([&] { return car->Object().Up().y > 0.99f; }, 1.6));
        RunSeconds(2);
        EXPECT_NEAR(car->Object().EulerAngles().y, 70, 3);
        EXPECT_NEAR(car->Object().Position().y, 0, 0.03f);
    }
    Asset(Events::ResetCar)->Raise();
    // No frame runs in between: the reset moves the body immediately, before gravity can act.
    EXPECT_NEAR(car->Body().Position().y, 2, 0.01f);
}

TEST_F(DrivingTest, ALeftCarStopsAndFreezesFarFromTheCameraUntilItsGroundIsBack) {
    Spawn();
    // Made inactive so that the camera is already marked as the main one when it first wakes.
    const Ref<SceneObject> eye = SceneObject::Create("Eye", false);
    eye->AddComponent<Camera>()->isMain = true;
    eye->SetActive(true);
    ASSERT_TRUE(driver->AccelerateTo(50));
    hub->Part<GamePlayCarController>()->DisableVehicle();
    RunSeconds(2);
    EXPECT_LT(car->Speed(), 0.1f);

    eye->SetPosition({500, 0, 0});
    // The car must have frozen before the ground goes, or it would fall.
    RunFrames(2);
    ground->SetEnabled(false);
    eye->SetPosition({});
    hub->Part<GamePlayCarController>()->EnableVehicle();
    RunSeconds(1);
    // Near the camera and enabled again, the car still stays frozen for want of ground below it.
    // The drift afterwards shows that it is released once the ground returns.
    EXPECT_TRUE(car->Body().IsKinematic());
    ground->SetEnabled(true);
    StartDrift(1);
    EXPECT_TRUE(hub->IsDrifting());
}

TEST_F(DrivingTest, BothRpmSimulatorsBounceOnTheLimiterAndBackfire) {
    Spawn();
    // Without automatic shifts the car stays in its gear and the revs stay at the limiter.
    Asset<VehicleSettings>()->automaticGearbox = false;
    GamePlayCarController& controller = *hub->Part<GamePlayCarController>();
    int limiterBangs = 0;
    int liftBangs = 0;
    controller.onLimiterBackFireAction.Add(ApplicationOwner(), [&] { ++limiterBangs; });
    controller.onBackFireXBangAction.Add(ApplicationOwner(), [&] { ++liftBangs; });
    for (const bool isRealistic : {true, false}) {
        for (const RpmLimiterType type : {RpmLimiterType::RpmBased, RpmLimiterType::CurveBase}) {
            SCOPED_TRACE(fmt::format("{} {}", isRealistic, static_cast<int>(type)));
            if (isRealistic) {
                controller.SetRealisticRpmSimulator();
            } else {
                controller.carRpmSimulator = std::make_unique<StandardCarRpmSimulator>();
                controller.carRpmSimulator->Initialize(controller, *car);
            }
            // Set after the simulator is chosen, because a new simulator object would not carry
            // the value over.
            controller.carRpmSimulator->rpmLimiterType = type;
            car->engine.useLimiter = isRealistic && type == RpmLimiterType::RpmBased;
            Press(Key::Up);
            RunSeconds(4);
            // Clears the bangs of the run-up, so that only those at the steady limiter are
            // counted.
            limiterBangs = liftBangs = 0;
            // Starts with the bounds reversed, so the first reading sets both. Here x is the
            // lowest rpm and y the highest.
            Vector2 range(Infinity, 0);
            for (int frame = 0; frame < 240; ++frame) {
                RunFrames();
                range = {std::min(range.x, controller.EngineRpm()), std::max(range.y, controller.EngineRpm())};
            }
            EXPECT_GT(range.x, 6200);
            EXPECT_GT(range.y - range.x, 20);
            // Three of the four combinations bang on the limiter; the standard simulator with the
            // rpm-based type does not.
            EXPECT_EQ(limiterBangs > 0, isRealistic || type == RpmLimiterType::CurveBase);
            Press(Key::Up, false);
            RunSeconds(4);
            EXPECT_EQ(liftBangs, 1);
            EXPECT_EQ(controller.Load(), -1);
        }
    }
}

TEST_F(DrivingTest, OnlyTaggedThingsBesideTheCarArePassedBy) {
    Spawn();
    int passes = 0;
    hub->Part<CarPassByController>()->carPassByAction.Add(ApplicationOwner(), [&] { ++passes; });
    // Only the first post counts: the second stands as close but has no tag, and the third is
    // tagged but too far to the side.
    for (const auto& [x, tag] : {std::pair(1.8f, "GamePlayObstacles"), {-1.8f, ""}, {3.5f, "GamePlayObstacles"}}) {
        SceneObject& post = AddBlock({x, 1, 30}, {0.3f, 2, 0.3f})->Object();
        post.SetLayer(Layers::Default);
        post.SetTag(tag);
    }
    ASSERT_TRUE(driver->AccelerateTo(90));
    EXPECT_EQ(passes, 1);
}

TEST_F(DrivingTest, TheAssistsCounterSteer) {
    Spawn();
    car->Object().AddComponent<ClassicDrift>();
    StartDrift(2);
    // Counter-steering is the nose angle as a share of 90 degrees, turned round: 36 degrees give
    // -0.4.
    EXPECT_NEAR(car->counterSteerInput, -NoseAngle(*car) / 90, 0.03f);

    // The first assist must go before the second comes, or both would steer the same car.
    car->GetComponent<ClassicDrift>()->DestroyNow();
    const Ref<ArcadeDrift> assist = car->Object().AddComponent<ArcadeDrift>();
    assist->ControlSteerAngle = true;
    driver->Hold(1, 1);
    // With the key up, the steering angle comes from the assist alone. The check for less than -5
    // makes sure that there is an angle to correct.
    Press(Key::Right, false);
    RunSeconds(0.4);
    EXPECT_LT(assist->VelocityAngle(), -5);
    EXPECT_NEAR(car->wheels[0]->collider->steerAngle, assist->VelocityAngle() * assist->HelpSteerPower, 1);
}

TEST_F(DrivingTest, TheMeasuredHeightIsWhereTheCarRestsWhateverItsHeading) {
    Spawn();
    configuration.customizedTireSettings.tireOuterDiameter = 28;
    // The wheels already exist, so they get the new radius by hand. The measurement and the
    // physics then agree on the same tyre.
    for (const auto& wheel : hub->wheelColliders) wheel->radius = configuration.customizedTireSettings.Radius();
    car->Body().SetRotation(Euler(0, 90, 0));
    RunSeconds(2);
    Quaternion pitch;
    EXPECT_NEAR(CarUtility::GetCarYPosition(*hub, pitch), car->Object().Position().y, 0.005f);
}

TEST_F(DrivingTest, UnnamedGroundIsLookedUpInTheTiledGrid) {
    const Ref<TerrainMaterialManager> terrain = SceneObject::Create("Terrain")->AddComponent<TerrainMaterialManager>();
    terrain->worldUV = true;
    // The 64 ids form 8 by 8 cells of 128 in a tile of 1024. The point (130, 10) lies in column 1
    // of row 0, which is index 1.
    terrain->materialIdsWorldUV.assign(64, 12);
    terrain->materialIdsWorldUV[1] = 2;
    EXPECT_EQ(terrain->GetGroundId({130, 0, 10}), 2);
    // One tile to the left and one ahead is the same cell. The negative coordinate, -894, has to
    // wrap to 130.
    EXPECT_EQ(terrain->GetGroundId({130 - 1024, 0, 1034}), 2);

    Spawn();
    // Without a material the ground has no name, so the surface type must come from the ids in the
    // grid.
    ground->material = nullptr;
    RunSeconds(0.5);
    EXPECT_EQ(hub->state.currentSurfaceType, SurfaceType::SandHard);
}

// Only the finer models have a shaking engine, and the quality decides which are built: what the game draws from its
// dice, such as where the car starts, must come out the same with or without one.
TEST_F(DrivingTest, AShakingEngineLeavesTheGamesDiceAlone) {
    Spawn();
    const auto nextDrawAfterASecond = [](const std::function<void()>& start) {
        // The same seed before each run makes the next draw depend only on how many were taken.
        // Seeding comes before the start, so draws made while initializing count too.
        Random::InitState(17);
        start();
        RunSeconds(1);
        return Random::Shared().NextBits();
    };
    const uint32_t withoutEngine = nextDrawAfterASecond([] {});

    const Ref<SceneObject> model = hub->Object().CreateChild("Engine");
    const Ref<CarLodEngineVFXController> engine = model->AddComponent<CarLodEngineVFXController>();
    engine->engineTransform = model->CreateChild("Block");
    engine->timingBeltMesh = model->CreateChild("Belt")->AddComponent<MeshRenderer>();
    const uint32_t withEngine = nextDrawAfterASecond([&] { engine->Initialize(*hub); });

    EXPECT_EQ(withEngine, withoutEngine);
    // Proves that the engine did shake; one that stood still would leave the dice alone as well.
    EXPECT_NE(engine->engineTransform->LocalEulerAngles().z, 0);
}

}  // namespace
}  // namespace NORV::Velkor
