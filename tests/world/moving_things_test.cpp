/*
 * Simulates props, aircraft, drones and spline followers for some seconds and compares where they
 * end up with figures worked out by hand. Build makes an object from a content builder, and AddBox
 * supplies ground, obstacles and bodies. The drone tests steer through the input callbacks in the
 * shared DroneData asset, and the spline tests share one straight spline with unevenly spaced
 * knots.
 */
#include "content/world/flying_things.h"
#include "platform/base/random.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh.h"
#include "platform/spline/spline.h"
#include "support/frames.h"
#include "world/ambient/flyby_scheduler.h"
#include "world/data/drone_data.h"
#include "world/drone/drone_flight_controller.h"
#include "world/props/physical_prop.h"
#include "world/splines/spline_tools.h"
#include "world/splines/spline_train.h"

namespace NORV::Velkor {
namespace {

using Testing::RunSeconds;
using Testing::RunUntil;

// The object stays inactive until the builder has finished, so it is not activated half built.
Ref<SceneObject> Build(void (*builder)(SceneObject&)) {
    const Ref<SceneObject> object = SceneObject::Create("Built", false);
    builder(*object);
    object->SetActive(true);
    return object;
}

// Without a RigidBody the box is fixed scenery; callers that want it to move add one.
Ref<SceneObject> AddBox(Vector3 position, Vector3 size) {
    const Ref<SceneObject> box = SceneObject::Create("Box");
    box->SetPosition(position);
    box->AddComponent<BoxCollider>(size);
    return box;
}

TEST(PropTest, AKnockedPropGoesBackAfterFiveSecondsOutOfView) {
    const Ref<SceneObject> eye = SceneObject::Create("Camera");
    eye->SetPosition({0, 2, -40});
    eye->AddComponent<Camera>();
    AddBox({0, -1, 0}, {200, 2, 200});
    const Ref<SceneObject> prop = AddBox({0, 0.5f, 0}, Vector3(1));
    AddMesh(*prop, Mesh::Cube(), Materials::Lit());
    prop->AddComponent<RigidBody>(20);
    prop->AddComponent<PhysicalProp>();
    const Ref<SceneObject> car = AddBox({-3, 0.5f, 0}, Vector3(1));
    car->SetTag("Car");
    car->AddComponent<RigidBody>(1000)->SetVelocity({9, 0, 0});
    // Longer than the five seconds a prop waits, but the camera looks along +z from z = -40 and
    // has it in view, so it must not go back.
    RunSeconds(7);
    ASSERT_GT(prop->Position().x, 2) << "it stays where it fell while it is seen";
    car->DestroyNow();

    // Unseen for 4 s, glimpsed for 0.1 s, then unseen for 4.8 s. The glimpse restarts the wait, so
    // the prop is still away after 8.8 s in all and returns within the next 0.4 s, as 5.2 s passes
    // the limit.
    for (const auto& [heading, seconds] : {std::pair{180, 4.f}, {0, 0.1f}, {180, 4.8f}}) {
        eye->SetEulerAngles({0, heading, 0});
        RunSeconds(seconds);
    }
    EXPECT_GT(prop->Position().x, 2);
    RunSeconds(0.4);
    EXPECT_LT(Distance(prop->Position(), {0, 0.5f, 0}), 0.01f);
}

TEST(FlybyTest, AircraftStartFarAndHighAndBankIntoTheirTurns) {
    // A fixed seed makes the random wait, start and path the same in each run.
    Random::InitState(3);
    const Ref<FlybyScheduler> scheduler = Build(BuildFleet)->GetComponent<FlybyScheduler>();
    scheduler->playerCamera = SceneObject::Create("Camera");
    scheduler->planeList.resize(1);
    // With both chances at zero, neither the straight nor the curve path is drawn, which leaves a
    // flight with turns to bank into.
    scheduler->chanceStraight = scheduler->chanceCurve = 0;
    const Ref<FlybyMover> plane = scheduler->planeList[0].planeScript;

    ASSERT_TRUE(RunUntil([&] { return plane->IsFlying(); }, 91));
    EXPECT_GE(Time::Now(), 30);
    const Vector3 start = plane->Object().Position();
    EXPECT_NEAR(std::hypot(start.x, start.z), 1500, 5);
    EXPECT_THAT(start.y, testing::AllOf(testing::Ge(200), testing::Le(500)));
    float steepest = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Euler angles may read a bank of -20 as 340; DeltaAngle folds that back, so a lean to
            // either side counts as 20.
            steepest = std::max(steepest, std::abs(DeltaAngle(0, plane->Object().EulerAngles().z)));
            return !plane->Object().IsActive();
        },
        60));
    EXPECT_THAT(steepest, testing::AllOf(testing::Gt(15), testing::Le(60.01f)));
}

class DroneTest : public testing::Test {
protected:
    // Waits 1.5 s for the drone to settle, then measures for exactly one second, so the distance
    // moved is also the speed in metres per second.
    Vector3 SteadyVelocity() const {
        RunSeconds(1.5);
        const Vector3 before = drone->Position();
        RunSeconds(1);
        return drone->Position() - before;
    }

    Ref<SceneObject> drone = Build(BuildDrone);
    Ref<VirtualCameraBase> camera = drone->GetComponentInChildren<VirtualCameraBase>();
    DroneInputWrapper& input = Asset<DroneData>()->Value().droneInputWrapper;
};

TEST_F(DroneTest, FliesClimbsDescendsZoomsAndLooksWithinItsLimits) {
    input.moveInput({0, 1});
    input.throttleInput(1);
    EXPECT_LT(Distance(SteadyVelocity(), {0, 15, 7}), 0.2f);
    input.throttleInput(-1);
    EXPECT_NEAR(SteadyVelocity().y, -7.5f, 0.2f);
    input.cameraZoom(0.5f);
    EXPECT_FLOAT_EQ(camera->lens.fieldOfView, 42.5f);

    input.rollInput(-300);
    input.yawInput(10);
    RunSeconds(1);
    // The input of -300 asks for far more than the camera may tilt, so the tilt stops at 60
    // degrees. Yaw is checked on the drone, since it turns the whole body and not just the camera.
    EXPECT_NEAR(camera->Object().EulerAngles().x, 60, 0.5f);
    EXPECT_GT(drone->EulerAngles().y, 10);
}

TEST_F(DroneTest, StopsBeforeObstaclesAndWarnsOnceAtTheEdgeOfItsBox) {
    AddBox({0, 0, 11}, {10, 10, 2});
    input.moveInput({0, 1});
    RunSeconds(3);
    // The near face of the box is at z = 11 - 1 = 10, and the drone halts 3 m before it, at z = 7.
    EXPECT_NEAR(drone->Position().z, 10 - 0.5f - 2.5f, 0.15f);

    int warnings = 0;
    Asset<DroneData>()->droneNearToBoundRange.Add(drone, [&] { ++warnings; });
    input.throttleInput(1);
    // At 15 m/s the 60 m ceiling is reached after about four seconds. The throttle stays pressed
    // for the rest of the six, which must neither lift the drone further nor repeat the warning.
    RunSeconds(6);
    EXPECT_EQ(drone->Position().y, 60);
    EXPECT_EQ(warnings, 1);
}

class SplineToolTest : public testing::Test {
protected:
    // The knots split the 100 m into 40 and 60, so spacing by knots and spacing by length give
    // different places: a quarter of the way is z = 20 by knots but z = 25 by length.
    SplineToolTest() { spline->SetKnots({{0, 0, 0}, {0, 0, 40}, {0, 0, 100}}, false); }

    Ref<SceneObject> root = SceneObject::Create("Spline");
    Ref<SplineContainer> spline = root->AddComponent<SplineContainer>();
};

TEST_F(SplineToolTest, ATrainTurnsRoundWithItsFollowerAtAnOffset) {
    const auto follower = SceneObject::Create("Wagon")->AddComponent<SplineTrain>();
    follower->leader = SceneObject::Create("Engine")->AddComponent<SplineTrain>();
    follower->localOffset = {2, 0, -5};
    follower->leader->splineContainer = spline;
    follower->leader->loopMode = SplineTrain::LoopMode::PingPong;
    follower->leader->maxSpeed = 60;
    RunSeconds(2);
    // In 2 s at 60 m/s the leader covers 120 m of a 100 m line: to the end and 20 m back, so z =
    // 80. The follower keeps its offset in world axes on the way back, not mirrored by the turn.
    EXPECT_NEAR(follower->leader->Object().Position().z, 80, 1.1f);
    EXPECT_LT(Distance(follower->Object().Position() - follower->leader->Object().Position(), {2, 0, -5}), 1.1f);
}

TEST_F(SplineToolTest, PropsAndLinesAreSpacedByLengthAndSetOnTheGround) {
    AddBox({0, -4, 50}, {10, 2, 200});
    Catalogue::RegisterTemplate("Cone", [](SceneObject& cone) { AddMesh(cone, Mesh::Cube(), nullptr); });
    const auto spawner = root->AddComponent<SplinePropSpawner>();
    spawner->splineContainer = spline;
    spawner->propPrefabs = {"Cone"};
    spawner->SpawnPropsAlongSpline();
    spawner->numberOfProps = 5;
    // A second spawn replaces the props of the first, so exactly five children remain.
    spawner->SpawnPropsAlongSpline();
    EXPECT_EQ(root->ChildCount(), 5);

    const auto helper = root->AddComponent<SplinePropSpawnerExportHelper>();
    helper->splineSpawner = spawner;
    helper->groundLayer = Layers::Everything;
    const auto exporter = root->AddComponent<SplineObjectExporter>();
    exporter->fixPositionOnExport = true;
    EXPECT_NEAR(exporter->ExportSplineObjects()->Position().z, 50, 0.01f);
    // Five props over 100 m stand 25 m apart, so the second is at z = 25. The export has lowered
    // it to y = -3, the top of a box centred at -4 and 2 high.
    EXPECT_LT(Distance(spawner->instances[1]->Position(), {0, -3, 25}), 0.05f);

    const auto line = root->AddComponent<SplineLineRenderer>();
    line->splineContainer = spline;
    line->lineRenderer = root->AddComponent<LineRenderer>();
    line->startOffset = 0.25f;
    line->endOffset = 0.75f;
    line->spacing = 10;
    line->SetLineRendererPoints();
    // From 25 m to 75 m at a spacing of 10 there are five gaps and so six points, both ends
    // included.
    ASSERT_EQ(line->lineRenderer->points.size(), 6u);
    EXPECT_NEAR(line->lineRenderer->points.back().z, 75, 0.05f);
}

}  // namespace
}  // namespace NORV::Velkor
