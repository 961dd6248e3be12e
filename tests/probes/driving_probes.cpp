// The player's car in play: what it is doing, and lines that set up a situation for it.

#include "camera_character/abilities/character_locomotion_controller.h"
#include "car/damage/car_body_damage.h"
#include "car/damage/velkor_detachable_part.h"
#include "car/data/drift_data.h"
#include "car/data/nitro_data.h"
#include "car/garage/presentation/car_light_controller.h"
#include "car/garage/presentation/car_lod_instruments.h"
#include "core/data/player_actor_data.h"
#include "core/data/scene_flow.h"
#include "driver/driver.h"
#include "gameplay/career/data/career_data.h"
#include "platform/base/plane_geometry.h"
#include "platform/base/speed.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/vehicle/skid_marks.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"
#include "probes/probes.h"
#include "world/data/road_finder_data.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

// Needs the gameplay car to exist: the reference is followed without a test, so the probes and
// commands that go through here are for use once play has begun.
CarProperties& Car() {
    return *Asset<PlayerActorData>()->Value().gameplayCar;
}

// Asks for more than Car() does: the car must have its controller as well.
VehicleController& Vehicle() {
    return *Car().carController;
}

/// Does something, and waits for the loading screen's signal.
void UntilLoaded(Driver& driver, const AssetKey<SimpleScriptableEvent>& request) {
    // The listener is added before the request is raised, because a loading that completes during
    // Raise would otherwise go unnoticed and the wait would have nothing to end it. The flag is
    // captured by reference, so the listener is of use only while this call lasts.
    Owner waiter;
    bool isLoaded = false;
    Asset(Events::SceneLoadingComplete)->AddListener(&waiter, [&] { isLoaded = true; });
    Asset(request)->Raise();
    driver.WaitUntil([&] { return isLoaded; }, "the scene");
}

// These commands act on the game and then step it or wait where the effect takes time, so that the
// scenario's next line meets the result.
void AddDrivingCommands(Driver& driver) {
    driver.AddCommand("play career", [&driver](const Words& words) {
        const CareerType career = ParseEnum<CareerType>(words.Text(0)).value();
        const Asset<CareerData> data;
        // The callback handed over is empty; the command learns of the change by watching the
        // active career instead.
        data->onCareerSelection(career, {ApplicationOwner(), [] {}});
        driver.WaitUntil([&] { return data->GetActiveCareerType() == career; }, "the career");
        // The wait ends as soon as the data names the new career, and these steps give the rest of
        // the game time to follow.
        driver.Step(30);
    });
    driver.AddCommand("play start", [&driver](const Words&) { UntilLoaded(driver, Events::PlayGame); });
    driver.AddCommand("play leave", [&driver](const Words&) { UntilLoaded(driver, Events::ReturnToGarage); });
    // X Z HEADING [KM/H], on ground that is loaded.
    driver.AddCommand("car place", [&driver](const Words& words) {
        // The ray starts 30 above the car's present height and is 100 long, so it finds ground
        // from 30 above to 70 below that height. With the car at height 5 it runs from 35 down to
        // -65.
        const Vector3 above(words.Number(0), Car().Object().Position().y + 30, words.Number(1));
        const auto ground = Physics::Raycast(above, Axis::Down, 100, {Layers::Mask({"Ground"})});
        // This comes before the body is touched, so a failed placing leaves the car where it was.
        if (!ground) throw ScenarioFailure("there is no ground there");
        RigidBody& body = Vehicle().Body();
        body.SetPose(ground->point, Euler(0, words.Number(2), 0));
        // The forward direction is read after the pose is set; read earlier, it would be the old
        // heading and the car would start off sideways. Without a fourth number the speed is 0.
        body.SetVelocity(Car().Object().Forward() *
                         (words.Count() > 3 ? KmhToMetresPerSecond(float(words.Number(3))) : 0));
        // Clears the spin that the car had before, which would otherwise turn it away from the
        // heading just given.
        body.SetAngularVelocity({});
        driver.Step(2);
    });
    // YAW PITCH: a camera of its own that stands close by the car; without arguments, the game's again.
    driver.AddCommand("car look", [](const Words& words) {
        constexpr char Name[] = "Bystander";
        // The earlier camera goes first, so repeated calls never pile up cameras. With no
        // arguments this removal is the whole command.
        if (const Ref<SceneObject> earlier = Scenes::FindObject(Name)) earlier->DestroyNow();
        if (words.Count() == 0) return;
        const Ref<SceneObject> eye = Car().Object().CreateChild(Name);
        // The place is local to the car, as the camera is its child, so it travels along. With yaw
        // and pitch 0 it stands 7 ahead of the car and 0.6 up, looking back at a point 0.6 above
        // the car's origin.
        eye->SetLocalPosition(Euler(-words.Number(1), words.Number(0), 0) * Axis::Forward * 7.0f + Axis::Up * 0.6f);
        eye->LookAt(Car().Object().TransformPoint(Axis::Up * 0.6f));
        Camera& camera = *eye->AddComponent<Camera>();
        camera.fieldOfView = 32;
        camera.depth = 100;
    });
}

void AddCarProbes(Driver& driver) {
    driver.AddProbe("car.speed", [] { return Vehicle().Speed(); });
    // The sign is dropped, so slides to either side read alike: a DriftAngle of -0.5 gives 45.
    driver.AddProbe("car.angle", [] { return std::abs(Vehicle().DriftAngle()) * 90; });
    // The gear counts from 0, hence the 1 added, and the direction gives the sign: gear 0 reads 1
    // with direction 1, -1 with direction -1, and 0 with direction 0.
    driver.AddProbe("car.gear", [] { return Vehicle().gearbox.direction * (Vehicle().gearbox.gear + 1); });
    driver.AddProbe("car.x", [] { return Car().Object().Position().x; });
    driver.AddProbe("car.z", [] { return Car().Object().Position().z; });
    driver.AddProbe("car.heading", [] { return DeltaAngle(0, Car().Object().EulerAngles().y); });
    driver.AddProbe("car.grounded", [] { return Vehicle().IsGrounded(); });
    driver.AddProbe("car.surface", [] { return EnumName(Car().state.currentSurfaceType); });
    // The character is asked, not the car, since the car can stand there with nobody in it.
    driver.AddProbe("car.driven", [] {
        return Asset<PlayerActorData>()
            ->Value()
            .gameplayCharacter->GetComponent<CharacterLocomotionController>()
            ->IsInVehicle();
    });
    driver.AddProbe("car.brake_lamps", [] { return Car().Part<CarLightController>()->BrakeLightOn(); });
    driver.AddProbe("car.reverse_lamps", [] { return Car().Part<CarLightController>()->ReverseLightOn(); });
    // Degrees by which the rev counter's needle stands off its rest.
    driver.AddProbe("car.rpm_needle", [] {
        const DashboardDial& dial = Car().GetComponentInChildren<CarLodDashboardController>()->rpmDashboardDial;
        return Angle(dial.originalRotation, dial.needleTransform->LocalRotation());
    });
    driver.AddProbe("car.marks", [] { return Asset<VehicleScene>()->skidMarks->MarkCount(); });
    driver.AddProbe("car.dents", [] {
        return Car().Part<CarDamageController>()->GetCarDamage<CarBodyDamage>()->AppliedDamageMeshRequests().size();
    });
    driver.AddProbe("car.loose_parts", [] {
        // Any state but Locked counts as loose.
        return std::ranges::count_if(Car().detachableParts,
                                     [](const auto& part) { return part->State() != DetachablePartState::Locked; });
    });
    driver.AddProbe("nitro.boosting", [] { return Vehicle().nitrous.isBoosting; });
    driver.AddProbe("nitro.cooling", [] { return Asset<NitroData>()->Value().isNitroCooldown; });
    driver.AddProbe("nitro.items", [] { return Asset<NitroData>()->Value().availableNitroCount; });
    // Metres to the middle of the nearest lane, and degrees between the car's heading and the lane's way.
    const auto nearestLane = [] {
        // The lane search is a function held by the road data and may be unset. That case gives no
        // lane, just as a search without a result does.
        const Asset<RoadFinderData> roads;
        const Vector3 position = Car().Object().Position();
        return roads->nearestLane ? roads->nearestLane(position, Car().Object().EulerAngles().y) : std::nullopt;
    };
    driver.AddProbe("car.lane_distance", [nearestLane] {
        const auto lane = nearestLane();
        // Distances are not negative, so -1 can only mean that no lane was found.
        return lane ? glm::distance(OnGround(lane->position), OnGround(Car().Object().Position())) : -1.f;
    });
    driver.AddProbe("car.lane_angle", [nearestLane] {
        const auto lane = nearestLane();
        // The sign is dropped, so the angle does not tell to which side the car points; -1 again
        // means no lane.
        return lane ? std::abs(DeltaAngle(Car().Object().EulerAngles().y, lane->heading)) : -1.f;
    });
    driver.AddProbe("drift.active", [] { return Car().IsDrifting(); });
    driver.AddProbe("drift.points", [] { return Asset<DriftDataVariable>()->Value().driftPoints; });
}

}  // namespace

// Both halves only register with the driver, so this can run before there is a car.
void AddDrivingProbes(Driver& driver) {
    AddDrivingCommands(driver);
    AddCarProbes(driver);
}

}  // namespace NORV::Testing
