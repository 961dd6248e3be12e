/*
 * Turns a wheel's slip into particles of the ground beneath it. OnStart takes an effect for each
 * ground material from the pools and hangs it at the foot of the wheel; every physics step then
 * smooths the slip and lets only the matching effect emit.
 */
#include "world/effects/skid_fx_controller.h"

#include "platform/vehicle/vehicle_settings.h"
#include "platform/vehicle/vehicle_wheel.h"
#include "world/effects/particles_group.h"
#include "world/pools/pool_system_manager.h"

namespace NORV::Velkor {

float CalculateTireIntensity(float intensity, float slip, float riseRate) {
    constexpr float FadeRate = 0.75f;
    // With a step of 0.02 and no slip, an intensity of 1 falls to 0.985.
    return slip > intensity ? Lerp(intensity, slip, Time::Delta() * riseRate)
                            : Lerp(intensity, 0, Time::Delta() * FadeRate);
}

void SkidFxController::OnStart() {
    m_Wheel = GetComponent<VehicleWheel>();
    const Ref<PoolSystemManager> pools = PoolSystemManager::Instance();
    if (!pools) return;
    for (const GroundMaterial& ground : Asset<GroundMaterials>()->entries) {
        const Ref<SceneObject> effect =
            pools->SpawnFromPool(ground.particleTemplate, Object().Position(), Object().Rotation());
        // Pushed even when empty, so that a slot's number stays equal to its ground index.
        m_WheelFxContainers.push_back(effect ? effect->GetComponent<ParticlesGroup>() : nullptr);
        if (!m_WheelFxContainers.back()) continue;
        effect->SetParent(ObjectRef(), Keep::Local);
        effect->SetLocalPose(Axis::Down * m_Wheel->collider->radius, {});
    }
}

int SkidFxController::GroundIndex() const {
    const std::optional<WheelHit>& hit = m_Wheel->collider->GroundHit();
    // No slot has the number -1, so in the air every effect is told to stop emitting.
    return hit && hit->point != Vector3(0) && hit->collider ? m_Wheel->groundIndex : -1;
}

void SkidFxController::OnPhysicsStep() {
    m_FinalSlip = CalculateTireIntensity(m_FinalSlip, m_Wheel->TotalSlip(), 1);
    UpdateParticles(GroundIndex(), m_FinalSlip);
}

void SkidFxController::UpdateParticles(int groundIndex, float slip) {
    UpdateGroundEffects(m_WheelFxContainers, groundIndex, slip);
}

}  // namespace NORV::Velkor
