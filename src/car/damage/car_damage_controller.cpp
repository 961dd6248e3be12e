/*
 * Decides which contacts hurt the player's own car and passes them to every registered kind of
 * damage, two of which, parts and wheels, are implemented here. OnStart gives each kind the hub,
 * which has to happen before the first Damage or Repair. A contact goes to the hub's listeners
 * first, then through the layer, tag and speed filters, and reaches the kinds as a scaled impulse
 * with one world point. Repair runs through the same kinds and then announces itself to missions
 * and listeners.
 */
#include "car/damage/car_damage_controller.h"

#include "car/damage/velkor_detachable_part.h"
#include "car/data/car_layers.h"
#include "car/data/driving_events.h"
#include "gameplay/missions/data/mission.h"
#include "gameplay/missions/data/mission_actions.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/vehicle/vehicle_controller.h"

namespace NORV::Velkor {
namespace {

constexpr float MinRelativeSpeed = 5;
// A contact impulse of 20000 reaches the kinds of damage as 2.
constexpr float ImpulseUnit = 10000;
/// How near a part without a shape must be.
constexpr float BarePartReach = 1;
constexpr float FullWheelHealth = 100;
// At a multiplier of 1, an impulse of 2 costs 60 health, so a second such hit takes the wheel off.
constexpr float WheelHealthPerImpulse = 30;
constexpr float LooseWheelMass = 20;

/// What is drawn of the wheel, as a new object that rolls away.
void ThrowLooseWheel(SceneObject& model, const RigidBody& car) {
    // Built from copies, so the car keeps its own model, which Repair brings back with the wheel.
    const Ref<SceneObject> wheel = SceneObject::Create(model.Name());
    wheel->SetLayer(Layers::Named(CarLayers::DetachablePart));
    wheel->SetPose(model.Position(), model.Rotation());
    for (const Ref<MeshRenderer>& original : model.GetComponentsInChildren<MeshRenderer>()) {
        if (!original->mesh || !original->IsEnabled() || original->shadowsOnly) continue;
        const Ref<SceneObject> piece = wheel->CreateChild(original->Object().Name());
        piece->SetPose(original->Object().Position(), original->Object().Rotation());
        // The new wheel is not under the car, so each piece needs the full world scale that it had
        // there.
        piece->SetLocalScale(original->Object().WorldScale());
        AddMesh(*piece, original->ShapedMesh(), MaterialPtr())->materials = original->materials;
    }
    const Ref<MeshRenderer> largest = LargestMesh(*wheel);
    // Nothing visible was copied, so there is no shape for a collider and the empty object is
    // removed.
    if (!largest) return wheel->Destroy();
    AddDebrisCollider(*largest);
    const Ref<RigidBody> body = wheel->AddComponent<RigidBody>(LooseWheelMass);
    body->angularDamping = 0.4f;
    // Keeps the car's speed at that point and adds 3 units of speed away from the car's position,
    // so the wheel parts from the body.
    body->SetVelocity(car.VelocityAt(model.Position()) + Normalized(model.Position() - car.Position()) * 3.0f);
}

}  // namespace

void CarDamageController::OnStart() {
    if (Hub().IsMine()) {
        Hub().carController->useOwnDamage = false;
        Asset(Events::RepairCar)->AddListener(this, [this] { m_CanRepair = true; });
    }
    // Runs for other players' cars as well, since the damage that their owners report needs the
    // hub too.
    for (const auto& kind : m_DamageComponents) kind->Initialize(Hub());
}

void CarDamageController::OnFrame() {
    // Reading the flag also clears it, so several repair events before one frame cause a single
    // repair.
    if (!std::exchange(m_CanRepair, false)) return;
    Log::Info("Repairing car...");
    Repair();
}

ICarDamage* CarDamageController::Find(const std::type_info& type) const {
    const auto found = std::ranges::find_if(m_DamageComponents, [&](const auto& kind) { return IsA(*kind, type); });
    return found == m_DamageComponents.end() ? nullptr : found->get();
}

void CarDamageController::OnContactBegin(const Contact& contact) {
    if (!Hub().IsMine()) return;
    Hub().onContactBegin(contact);
    if (!contact.object || !Layers::Contains(damageFilter, contact.object->Layer())) return;
    // The test for points must precede the loop below, which reads the first one.
    if (contact.object->Tag() == CarTags::IgnoreDamage || contact.points.empty()) return;
    if (Length(contact.relativeVelocity) < MinRelativeSpeed) return;
    for (const auto& kind : m_DamageComponents) {
        kind->Damage(Length(contact.impulse) / ImpulseUnit, contact.points.front().position);
    }
}

void CarDamageController::Repair() {
    // The kinds go first, so whoever listens to the mission report or carRepairedAction finds the
    // car already repaired.
    for (const auto& kind : m_DamageComponents) kind->Repair();
    ReportMissionActions<RepairCarMissionAction>();
    carRepairedAction();
}

void CarDamageController::SetAdditionalStrengthPercentage(float bodyPercentage, float wheelPercentage) {
    if (const auto parts = GetCarDamage<CarPartDamage>()) parts->SetAdditionalStrengthPercentage(bodyPercentage);
    if (const auto wheels = GetCarDamage<CarWheelDamage>()) wheels->SetAdditionalStrengthPercentage(wheelPercentage);
}

void CarPartDamage::Initialize(CarProperties& hub) {
    m_CarProperties = &hub;
    for (const Ref<VelkorDetachablePart>& part : hub.detachableParts) m_Parts.push_back({part, part->strength});
}

void CarPartDamage::Damage(float impulse, Vector3 worldPoint) {
    for (const auto& [part, originalStrength] : m_Parts) {
        if (!part || !part->Object().IsActive()) continue;
        // A part without a mesh is measured from its position and takes the whole impulse, with no
        // falloff and no carDamagedAction.
        if (!LargestMesh(part->Object())) {
            if (Distance(part->Object().Position(), worldPoint) < BarePartReach) part->TakeImpulse(impulse);
            continue;
        }
        const float distance = part->DistanceTo(worldPoint);
        if (distance > partDamageRadius) continue;
        m_CarProperties->Part<CarDamageController>()->carDamagedAction();
        // The effect fades with distance: at 0.2 from the part and a radius of 0.5, 60 percent is
        // left, so an impulse of 2 counts as 1.2.
        part->TakeImpulse(partDamageMultiplier * impulse * (1 - Clamp01(distance / partDamageRadius)));
    }
}

void CarPartDamage::Repair() {
    for (const auto& [part, originalStrength] : m_Parts) {
        if (!part) continue;
        part->OnRepair();
        part->strength = originalStrength;
    }
}

void CarPartDamage::SetAdditionalStrengthPercentage(float percentage) {
    for (auto& [part, originalStrength] : m_Parts) {
        // The raised strength also becomes the one that Repair restores. 10 percent turns 50 into
        // 55, and a further call builds on that.
        if (part) originalStrength = part->strength *= 1 + percentage / 100;
    }
}

void CarWheelDamage::Initialize(CarProperties& hub) {
    m_CarProperties = &hub;
    // Health is matched to wheels by index, so the vehicle's wheel list must keep its order and
    // size after this.
    m_WheelsHealth.assign(hub.carController->wheels.size(), FullWheelHealth);
}

void CarWheelDamage::Damage(float impulse, Vector3 worldPoint) {
    for (size_t index = 0; index < m_WheelsHealth.size(); ++index) {
        const VehicleWheel& wheel = *m_CarProperties->carController->wheels[index];
        // A wheel that is off is inactive; skipping it keeps it from being thrown again before a
        // repair.
        if (!wheel.Object().IsActive()) continue;
        if (Distance(wheel.collider->WorldBounds().ClosestPoint(worldPoint), worldPoint) >= wheelDamageRadius) continue;
        float& health = m_WheelsHealth[index];
        health = Clamp(health - wheelDamageMultiplier * WheelHealthPerImpulse * impulse, 0, FullWheelHealth);
        if (health <= 0) DetachWheel(index);
    }
}

void CarWheelDamage::DetachWheel(size_t index) {
    m_CarProperties->Part<CarDamageController>()->carDamagedAction();
    VehicleController& vehicle = *m_CarProperties->carController;
    const VehicleWheel& wheel = *vehicle.wheels[index];
    if (wheel.model) ThrowLooseWheel(*wheel.model, vehicle.Body());
    wheel.Object().SetActive(false);
    vehicle.aidActivity.isStabilityControlBroken = true;
    ReportMissionActions<DestroyTireMissionAction>();
}

void CarWheelDamage::Repair() {
    VehicleController& vehicle = *m_CarProperties->carController;
    // Wheels that never came off go through this as well, which inflates their tyres again.
    for (const Ref<VehicleWheel>& wheel : vehicle.wheels) {
        wheel->Object().SetActive(true);
        wheel->Inflate();
    }
    vehicle.aidActivity.isStabilityControlBroken = false;
    std::ranges::fill(m_WheelsHealth, FullWheelHealth);
}

void CarWheelDamage::SetAdditionalStrengthPercentage(float percentage) {
    // Lowers the damage taken and leaves health as it is: 20 percent makes the multiplier 0.8, and
    // a second call with 20 makes it 0.64.
    wheelDamageMultiplier *= 1 - percentage / 100;
}

}  // namespace NORV::Velkor
