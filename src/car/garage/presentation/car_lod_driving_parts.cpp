/*
 * Lends a newly loaded model's meshes to the car's body damage until release, and introduces its
 * detachable-part proxies to the car's detachable parts.
 */
#include "car/garage/presentation/car_lod_driving_parts.h"

#include "car/damage/car_body_damage.h"
#include "car/damage/velkor_detachable_part.h"

namespace NORV::Velkor {

void CarLodDamageController::Initialize(CarProperties& car) {
    CarPartLodControllerBase::Initialize(car);
    const Ref<CarDamageController> damage = car.Part<CarDamageController>();
    m_BodyDamage = damage ? damage->GetCarDamage<CarBodyDamage>() : nullptr;
    if (!m_BodyDamage) return;

    m_BodyDamage->AddMeshFilters(meshFilters);
    // Must follow AddMeshFilters, so that the new meshes are registered by the time the applied
    // damage runs.
    if (!car.IsMine()) m_BodyDamage->ExecuteAppliedBodyDamage();
}

void CarLodDamageController::Release() {
    if (m_BodyDamage) m_BodyDamage->RemoveMeshFilters(meshFilters);
}

void CarLodDetachablePartController::Initialize(CarProperties& car) {
    CarPartLodControllerBase::Initialize(car);
    for (const Ref<DetachablePartProxy>& proxy : detachablePartProxies) {
        for (const Ref<VelkorDetachablePart>& part : car.detachableParts) {
            // Each proxy is offered every part that still exists; no matching is done here.
            if (part) proxy->Initialize(*part);
        }
    }
}

}  // namespace NORV::Velkor
