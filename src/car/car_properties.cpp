/*
 * Gathers the components on a car's root into a list searched by type, hands the hub to those that
 * are a CarComponent, and answers questions about the car from its parts and state. OnCreate fills
 * the list from what is already there, and later parts join through RegisterPart. Lookups give
 * null or false when the part they need is absent.
 */
#include "car/car_properties.h"

#include "car/audio/police_siren.h"
#include "car/driving/car_drift_calculation_controller.h"
#include "car/garage/data/car_configuration.h"
#include "car/garage/presentation/police_car_controller.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_settings.h"

namespace NORV::Velkor {
namespace {

GroundMaterial* FindGroundMaterial(std::string_view name) {
    static const Asset<GroundMaterials> table;
    // Searched from the back, so the last of several entries with the same name wins.
    const auto found = std::ranges::find(table->entries.rbegin(), table->entries.rend(), name, &GroundMaterial::name);
    return found == table->entries.rend() ? nullptr : &*found;
}

}  // namespace

void CarProperties::OnCreate() {
    m_Body = GetComponent<RigidBody>();
    for (Component* part : Object().ComponentList()) RegisterPart(*part);
    // carConfiguration is read without a check, so the template has to fill it before creation.
    state.isPolice = carConfiguration->carCareerType == CareerType::Police || carConfiguration->secretPoliceEnable;
}

void CarProperties::RegisterPart(Component& part) {
    m_Parts.emplace_back(part.GetType(), &part);
    // A part that is no CarComponent is still listed and can be found, but gets no hub.
    if (auto* user = dynamic_cast<CarComponent*>(&part)) user->m_CarProperties = this;
}

Component* CarProperties::FindPart(TypeId type) const {
    for (const auto& [partType, part] : m_Parts) {
        // Entries are not removed, so emptied ones are passed over; a replacement registered later
        // is then found.
        if (partType == type && part) return part.Get();
    }
    return nullptr;
}

bool CarProperties::IsInDesert() const {
    return state.currentSurfaceType == SurfaceType::Sand || state.currentSurfaceType == SurfaceType::SandHard;
}

bool CarProperties::IsDrifting() const {
    const Ref<CarDriftCalculationController> scoring = Part<CarDriftCalculationController>();
    return scoring && scoring->IsDrifting();
}

Ref<PoliceSiren> CarProperties::GetPoliceSiren() const {
    const Ref<PoliceCarController> police = Part<PoliceCarController>();
    return police && police->LightSet() ? police->LightSet()->GetComponent<PoliceSiren>() : nullptr;
}

GroundMaterial* CarProperties::AsphaltMaterial() const {
    return FindGroundMaterial("AsphaltPhysics");
}

GroundMaterial* CarProperties::DesertMaterial() const {
    return FindGroundMaterial("DesertPhysics");
}

void CarProperties::ConfigureCameraProperties() {
    const Vector3 size = m_Settings.cameraProperties.carDimensions;
    // For a car 1.5 high and 5 long, boxiness is (0.3 - 0.2) * 2 = 0.2 and tallness is 0.25. The
    // offset is then 1.5 + 0.1875 + 0.2 = 1.8875 high and 5 + 1.125 + 0.4 = 6.525 long. The length
    // must not be zero.
    const float boxiness = Clamp01((size.y / size.z - 0.2f) * 2);
    const float tallness = Clamp01((size.y - 1) * 0.5f);
    m_Settings.cameraProperties.cameraOffsetConfig = {size.x, size.y + 0.25f * (1 - tallness) + 0.25f * (1 - boxiness),
                                                      size.z + 1.5f * (1 - tallness) + 2 * boxiness};
    VehicleTpsCameraConfig& thirdPerson = m_Settings.cameraProperties.vehicleTpsCameraConfig;
    // Uses the offset computed above, and needs cameraTarget to be set already. A target 0.5 ahead
    // of the origin shortens 6.525 to 6.025.
    thirdPerson.cameraDistance =
        m_Settings.cameraProperties.cameraOffsetConfig.z - m_Settings.cameraProperties.cameraTarget->LocalPosition().z;
    thirdPerson.cameraHeight = size.y;
}

}  // namespace NORV::Velkor
