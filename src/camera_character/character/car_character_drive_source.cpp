/*
 * Hands a car over to a character and takes it back. EnterVehicle pins the body while the driver
 * climbs in, EnteredVehicle frees it and enables control, and the call after the physics step
 * starts the steering that OnFrame passes to wheel and driver. ExitVehicle undoes this and gives
 * the colliders materials for a parked car. The two seating methods only pick a place and mark
 * nothing as taken.
 */
#include "camera_character/character/car_character_drive_source.h"

#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/character/driving_rig.h"
#include "car/car_properties.h"
#include "car/driving/game_play_car_controller.h"
#include "car/garage/data/car_configuration.h"
#include "platform/physics/rigid_body.h"

namespace NORV::Velkor {

Ref<CarProperties> CarCharacterDriveSource::GetCarProperties() const {
    return GetComponent<CarProperties>();
}

Ref<SceneObject> CarCharacterDriveSource::DriverLocation() const {
    return GetCarProperties()->Settings().carDriverRigData.seatingTransform;
}

void CarCharacterDriveSource::OnStart() {
    GatherColliders();
    if (!GetCarProperties()->carController) {
        Log::Error("Error: The drive source must be attached to a vehicle with the car controller attached to it.");
    }
}

void CarCharacterDriveSource::GatherColliders() {
    // Gathers once, though both OnStart and EnterVehicle call it. A second pass after an exit
    // would record the parked car's copies as the driving materials.
    if (!m_Colliders.empty()) return;
    // Wheels have no shape that a character could touch.
    const CarProperties& hub = *GetCarProperties();
    m_Colliders = {hub.mainCollider};
    std::ranges::copy(hub.doorColliders, std::back_inserter(m_Colliders));
    std::ranges::copy(hub.partsColliders, std::back_inserter(m_Colliders));
    m_Colliders.push_back(hub.chassisCollider);
    // Parts that a car lacks are dropped before the loop below dereferences the rest.
    std::erase(m_Colliders, nullptr);
    for (const Ref<Collider>& collider : m_Colliders) {
        // A collider without a material is not recorded, so entering and leaving never touch it.
        if (collider->material) m_DrivingMaterials.emplace_back(collider, collider->material);
    }
}

void CarCharacterDriveSource::EnterVehicle(VehicleDrive& drive) {
    GatherColliders();
    // Stays kinematic until EnteredVehicle, so that physics can't move the car under the climbing
    // driver.
    GetCarProperties()->Body()->SetKinematic(true);
    m_VehicleDrive = &drive;
    drive.DrivingRigController()->carProperties = GetCarProperties();
}

void CarCharacterDriveSource::EnteredVehicle(VehicleDrive&) {
    GetCarProperties()->Body()->SetKinematic(false);
    if (const auto car = GetComponent<GamePlayCarController>()) car->EnableVehicle();
    for (const auto& [collider, material] : m_DrivingMaterials) {
        if (collider) collider->material = material;
    }
}

void CarCharacterDriveSource::ExitVehicle(VehicleDrive&) {
    m_IsDriving = false;
    // A drive that is broken off while the driver climbs in must not leave the car pinned.
    if (m_VehicleDrive && m_VehicleDrive->State() == DriveState::Enter) GetCarProperties()->Body()->SetKinematic(false);
    if (const auto car = GetComponent<GamePlayCarController>()) car->DisableVehicle();
    // The copies are built from the recorded materials, not the current ones, so a repeated exit
    // gives the same result. Name and friction are kept, so lookups by material name still work.
    for (const auto& [collider, material] : m_DrivingMaterials) {
        if (collider)
            collider->material =
                std::make_shared<PhysicsMaterial>(PhysicsMaterial{material->name, material->friction, 0});
    }
}

void CarCharacterDriveSource::OnFrame() {
    if (!m_IsDriving || !m_VehicleDrive) return;
    const CarProperties& hub = *GetCarProperties();
    // Smoothing starts from the last frame's angle. Wheel and rig get the same result, which keeps
    // the driver's hands on the wheel.
    m_SmoothTargetSteerAngle = FollowSteering(
        m_SmoothTargetSteerAngle, hub, m_VehicleDrive->DriveRigData()->maxSteeringAngle, steeringSmoothingFactor);
    SetWheelAngle(*hub.steeringWheelLocator, m_SmoothTargetSteerAngle);
    m_VehicleDrive->DrivingRigController()->SetSteerAngle(m_SmoothTargetSteerAngle);
}

// The pointer leads into the car's own list, so it holds only as long as that list isn't resized.
CarHangoutRigData* CarCharacterDriveSource::ValidateHangoutSeating() {
    std::vector<CarHangoutRigData>& rigs = GetCarProperties()->state.carHangoutRigsData;
    const auto free = std::ranges::find(rigs, false, &CarHangoutRigData::isOccupied);
    return free == rigs.end() ? nullptr : &*free;
}

std::optional<HangoutSeat> CarCharacterDriveSource::ValidateHangoutSeating(bool isDrifterArrested) {
    CarProperties& hub = *GetCarProperties();
    const std::vector<CharacterSeatData>& seats = hub.carConfiguration->characterCarRigData.seatRigsData;
    if (seats.empty()) return {};
    const int last = static_cast<int>(seats.size()) - 1;
    // An arrested drifter gets the last seat without a look at its occupancy.
    if (isDrifterArrested) {
        Log::Info("Arrested drifter assigned to last seat index: {0}", last);
        return HangoutSeat{&seats[last], last};
    }
    // In a police car with four seats, where seat 0 is the driver's and 1 is taken, this returns
    // seat 2. If 2 is taken as well the result is empty, because seat 3 is reserved. Another car
    // would give seat 3.
    for (int index = 0; index <= last; ++index) {
        if (hub.state.isPolice && index == last) {
            Log::Info("{0} seat skipped (Last seat reserved)", index);
        } else if (seats[index].Find(CharacterRigType::Driving) || hub.state.seatOccupancyStatus[index]) {
            Log::Info("{0} seat skipped (Driving or Occupied)", index);
        } else {
            return HangoutSeat{&seats[index], index};
        }
    }
    return {};
}

}  // namespace NORV::Velkor
