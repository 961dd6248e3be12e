/*
 * Adds to a car's hub what it needs to be driven and damaged. AddDriving prepares the rigid body
 * and colliders, builds the vehicle from the wheel colliders and their models, and then adds the
 * controllers, effects, sound and damage. MakeDetachable is a separate step for single attach
 * points and records each loose part in the hub. All of them read one tuning record, which is
 * loaded from JSON on first use.
 */
#include "content/driving/played_car.h"

#include "car/damage/car_body_damage.h"
#include "car/damage/velkor_detachable_part.h"
#include "car/data/car_layers.h"
#include "car/driving/car_behaviour_controller.h"
#include "car/driving/car_drift_calculation_controller.h"
#include "car/driving/game_play_car_controller.h"
#include "car/driving/near_miss.h"
#include "car/driving/nitro_controller.h"
#include "car/driving/velkor_vehicle_camera.h"
#include "car/garage/data/car_configuration.h"
#include "content/audio/game_sounds.h"
#include "content/world/car_effects.h"
#include "platform/base/json_record.h"
#include "platform/physics/collider.h"
#include "platform/vehicle/vehicle_controller.h"

namespace NORV::Velkor {
namespace {

struct LoosePartTuning {
    float strength = 0;
    float loosePoint = 0;
    Vector3 randomAnchorAxes;
    JointAngleAxis jointAngleAxis = JointAngleAxis::X;
    float swingAngle = 0;
};
// The list names the fields that the JSON record carries, so a new value has to be added both to
// the struct and here.
DEFINE_JSON(LoosePartTuning, (), (strength, loosePoint, randomAnchorAxes, jointAngleAxis, swingAngle));

struct PlayedCarTuning {
    /// Of the centre of mass: above the hubs, and ahead of the middle between the axles.
    float centerOfMassHeight = 0;
    float centerOfMassLead = 0;
    float linearDamping = 0;
    float bodyFriction = 0;
    float bodyBounciness = 0;
    float passByWidth = 0;
    float wheelDamageRadius = 0;
    float dentDepthMultiplier = 0;
    float deepestDent = 0;
    Vector2 scrapeBrushRange;
    Vector2 scrapeIntensityRange;
    Vector2 crashShakeSeconds;
    // Decides which pieces can come loose: MakeDetachable leaves a type without an entry fixed.
    OrderedMap<CarVisualPartType, LoosePartTuning> looseParts;
};
DEFINE_JSON(PlayedCarTuning, (),
            (centerOfMassHeight, centerOfMassLead, linearDamping, bodyFriction, bodyBounciness, passByWidth,
             wheelDamageRadius, dentDepthMultiplier, deepestDent, scrapeBrushRange, scrapeIntensityRange,
             crashShakeSeconds, looseParts));

const PlayedCarTuning& Tuning() {
    // Loaded once, at the first call; the references handed out stay valid because the record
    // lives as long as the program.
    static const auto tuning = LoadTuning<PlayedCarTuning>("tuning/played_car.json");
    return tuning;
}

void AddVehicle(CarProperties& hub, const std::vector<Ref<SceneObject>>& wheelModels) {
    SceneObject& root = hub.Object();
    const CarConfiguration& car = *hub.carConfiguration;
    // The hub keeps the same controller, so that the other parts of the car can reach it through
    // the hub.
    const Ref<VehicleController> vehicle = hub.carController = root.AddComponent<VehicleController>();
    vehicle->maxSpeed = car.defaultSpeed;
    vehicle->engine.maxTorque = car.defaultEngineTorque;
    vehicle->hoodCamera = hub.Settings().cameraProperties.interiorCameraPoint;

    Vector3 middle;
    for (size_t index = 0; index < hub.wheelColliders.size(); ++index) {
        const Ref<WheelCollider> collider = hub.wheelColliders[index];
        const Ref<VehicleWheel> wheel = collider->Object().GetOrAddComponent<VehicleWheel>();
        wheel->collider = collider;
        // Models and colliders are paired by index alone. Too few models throw here, but a wrong
        // order would go unnoticed and put models on the wrong wheels.
        wheel->model = wheelModels.at(index);
        vehicle->wheels.push_back(wheel);
        // The wheel's height at half of its suspension travel: with a centre at 0 and a travel of
        // 0.2 it hangs at -0.1.
        const float hang = collider->center.y - collider->suspensionDistance / 2;
        // Each wheel adds its share of the mean. Local positions are used, so the result is in the
        // car's frame only while the wheel objects are direct children of the root.
        middle += (collider->Object().LocalPosition() + Axis::Up * hang) / float(hub.wheelColliders.size());
    }
    vehicle->centerOfMass = root.CreateChild("Centre Of Mass");
    // The tuned offsets start from the mean of the hubs: height goes along y, lead along z towards
    // the nose.
    vehicle->centerOfMass->SetLocalPosition(middle +
                                            Vector3(0, Tuning().centerOfMassHeight, Tuning().centerOfMassLead));

    const Vector3 size = hub.Settings().cameraProperties.carDimensions;
    vehicle->wheelCamera = root.CreateChild("Wheel Camera");
    // Just outside the left flank: a car 1.8 wide puts the camera at x = -0.9 - 0.35 = -1.25,
    // slightly above and behind the middle of the wheels.
    vehicle->wheelCamera->SetLocalPose({-size.x / 2 - 0.35f, middle.y + 0.25f, middle.z - 0.4f}, Euler(2, 4, 0));
}

void PrepareBody(CarProperties& hub) {
    SceneObject& root = hub.Object();
    // The rigid body has to be on the root already; it is used without a check.
    root.GetComponent<RigidBody>()->linearDamping = Tuning().linearDamping;
    root.SetTag(CarTags::Car);
    root.SetLayer(Layers::Named(CarLayers::Vehicle));
    // One material is shared by all the colliders found below, so changing it later changes the
    // grip of the whole body.
    const auto paint = std::make_shared<PhysicsMaterial>(
        PhysicsMaterial{"CarBodyPhysics", Tuning().bodyFriction, Tuning().bodyBounciness});
    for (const Ref<Collider>& collider : root.GetComponentsInChildren<Collider>()) {
        collider->material = paint;
        collider->Object().SetTag(CarTags::Car);
        // Colliders take the root's layer, which is why the root's own layer is set before this
        // loop.
        collider->Object().SetLayer(root.Layer());
    }
}

}  // namespace

void AddDriving(CarProperties& hub, const std::vector<Ref<SceneObject>>& wheelModels) {
    SceneObject& root = hub.Object();
    PrepareBody(hub);
    AddVehicle(hub, wheelModels);
    root.AddComponent<GamePlayCarController>()->carRpmSimulator = std::make_unique<RealisticCarRpmSimulator>();
    root.AddComponent<CarBehaviourController>();
    root.AddComponent<CarDriftCalculationController>();
    root.AddComponent<NitroController>();
    root.AddComponent<CarMissionController>();
    AddCarEffects(hub);
    AddCarAudio(hub);
    root.AddComponent<CarCollisionCameraRigImpulse>()->minMaxRangeOfDuration = Tuning().crashShakeSeconds;

    const Ref<CarPassByController> passBy = root.AddComponent<CarPassByController>();
    passBy->boxColliderMultiplier = Tuning().passByWidth;
    // Ground and loose parts are excluded, so that neither counts as something the car passes.
    passBy->excludeLayer = Layers::Mask({CarLayers::Ground, CarLayers::DetachablePart});

    const Ref<CarDamageController> damage = root.AddComponent<CarDamageController>();
    CarBodyDamage& body = damage->AddDamageComponent<CarBodyDamage>();
    body.deformation.damageMultiplier = Tuning().dentDepthMultiplier;
    body.deformation.maximumDamage = Tuning().deepestDent;
    body.carBodyDent.bodyDentBrushSizeRange = Tuning().scrapeBrushRange;
    body.carBodyDent.bodyDentIntensityRange = Tuning().scrapeIntensityRange;
    damage->AddDamageComponent<CarPartDamage>();
    damage->AddDamageComponent<CarWheelDamage>().wheelDamageRadius = Tuning().wheelDamageRadius;
}

Ref<VelkorDetachablePart> MakeDetachable(CarProperties& hub, SceneObject& attachPoint, CarVisualPartType type) {
    const auto found = Tuning().looseParts.find(type);
    // Returns before anything is added, so the attach point is untouched and the caller has to
    // expect an empty reference.
    if (found == Tuning().looseParts.end()) return {};
    const LoosePartTuning& tuning = found->second;
    const Ref<VelkorDetachablePart> part = attachPoint.AddComponent<VelkorDetachablePart>();
    part->strength = tuning.strength;
    part->loosePoint = tuning.loosePoint;
    part->randomAnchorAxes = tuning.randomAnchorAxes;
    part->jointAngleAxis = tuning.jointAngleAxis;
    part->swingAngle = tuning.swingAngle;
    hub.detachableParts.push_back(part);
    return part;
}

}  // namespace NORV::Velkor
