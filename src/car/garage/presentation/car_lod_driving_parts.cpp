#include "car/garage/presentation/car_lod_driving_parts.h"

#include "camera_character/character/driving_rig.h"
#include "car/damage/car_body_damage.h"
#include "car/damage/velkor_detachable_part.h"
#include "car/driving/game_play_car_controller.h"
#include "platform/particles/particle_system.h"
#include "world/data/effect_pools.h"
#include "world/effects/car_vfx_controller.h"

namespace NORV::Velkor {

void CarLodDamageController::Initialize(CarProperties& car) {
    CarPartLodControllerBase::Initialize(car);
    const Ref<CarDamageController> damage = car.Part<CarDamageController>();
    m_BodyDamage = damage ? damage->GetCarDamage<CarBodyDamage>() : nullptr;
    if (!m_BodyDamage) return;

    m_BodyDamage->AddMeshFilters(meshFilters);
    if (!car.IsMine()) m_BodyDamage->ExecuteAppliedBodyDamage();
}

void CarLodDamageController::Release() {
    if (m_BodyDamage) m_BodyDamage->RemoveMeshFilters(meshFilters);
}

void CarLodDetachablePartController::Initialize(CarProperties& car) {
    CarPartLodControllerBase::Initialize(car);
    for (const Ref<DetachablePartProxy>& proxy : detachablePartProxies) {
        for (const Ref<VelkorDetachablePart>& part : car.detachableParts) {
            if (part) proxy->Initialize(*part);
        }
    }
}

void CarLodDriverController::Initialize(CarProperties& car) {
    CarPartLodControllerBase::Initialize(car);
    if (const auto driver = car.Part<CarDriverController>()) driver->ToggleDriver(enableDriver);
}

void CarLodVFXController::Initialize(CarProperties& car) {
    CarPartLodControllerBase::Initialize(car);
    const Ref<CarVFXController> effects = car.Part<CarVFXController>();
    if (!effects) return;

    const auto play = [this](Ref<ParticleSystem> ExhaustParticlesData::* effect) {
        return Action<>{this, [this, effect] {
                            for (const ExhaustParticlesPtr& pipe : m_ExhaustPoolItems) {
                                if (const Ref<ParticleSystem>& particles = (*pipe).*effect) particles->Play();
                            }
                        }};
    };
    GamePlayCarController& driving = *car.Part<GamePlayCarController>();
    driving.onLimiterBackFireAction.Add(play(&ExhaustParticlesData::limiterParticle));
    driving.onBackFireBurbleAction.Add(play(&ExhaustParticlesData::burbleParticle));
    driving.onBackFireXBangAction.Add(play(&ExhaustParticlesData::backFireParticle));

    for (const Ref<SceneObject>& point : carExhaustPoints) {
        const ExhaustParticlesPtr pipe = Asset<ExhaustParticleSystemPoolData>()->GetFromPool();
        if (!pipe) break;
        pipe->SetParent(point, true);
        m_ExhaustPoolItems.push_back(pipe);
    }
    effects->AdjustNosExhaustPoints(carExhaustPoints);
}

void CarLodVFXController::Release() {
    for (const ExhaustParticlesPtr& pipe : std::exchange(m_ExhaustPoolItems, {})) {
        Asset<ExhaustParticleSystemPoolData>()->ReturnToPool(pipe);
    }
}

}  // namespace NORV::Velkor
