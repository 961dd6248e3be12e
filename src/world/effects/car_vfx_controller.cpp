/*
 * Runs a car's nitro and backfire effects. CarVFXController instantiates the nitro effects,
 * spreads them over exhausts and brake lights, and switches them each frame by the car's boost and
 * throttle. CarLodVFXController borrows backfire effects from a pool, plays them on the driving
 * controller's events, and hands its exhaust points to CarVFXController. Points and effects may
 * arrive in either order, because both Initialize and AdjustNosExhaustPoints end in PlaceFlames.
 */
#include "world/effects/car_vfx_controller.h"

#include "car/driving/game_play_car_controller.h"
#include "car/garage/data/visual_parts.h"
#include "platform/base/text.h"
#include "platform/particles/particle_system.h"
#include "platform/vehicle/vehicle_controller.h"
#include "world/data/effect_pools.h"

namespace NORV::Velkor {
namespace {

// Matches any direct child whose name contains the text. The result is a list of its own, so
// callers can add copies under the same parent while they walk it.
std::vector<Ref<SceneObject>> ChildrenNamed(const SceneObject& parent, std::string_view part) {
    std::vector<Ref<SceneObject>> children = parent.Children();
    std::erase_if(children,
                  [&](const Ref<SceneObject>& child) { return child->Name().find(part) == std::string::npos; });
    return children;
}

}  // namespace

void CarVFXController::OnStart() {
    Initialize();
    Hub().Part<GamePlayCarController>()->onVehicleEnableDisable.Add(this, &CarVFXController::OnVehicleEnableDisable);
}

void CarVFXController::Initialize() {
    for (const Ref<ParticleSystem>& old : std::exchange(m_NosFx, {})) old->Object().DestroyNow();
    for (const AssetReference& reference : Asset<GameplayVfxContainer>()->nosFxPrefab) {
        const Ref<SceneObject> effect = Instantiate(reference, ObjectRef());
        effect->SetLocalPosition({});
        m_NosFx.push_back(effect->GetComponent<ParticleSystem>());
        for (const Ref<SceneObject>& trail : ChildrenNamed(*effect, "Lights")) AdjustNosLightTrails(*trail);
    }
    PlaceFlames();
}

void CarVFXController::AdjustNosLightTrails(SceneObject& trail) {
    const auto brakeLights = Hub().carLightLocators.find(CarLightType::Brake);
    if (brakeLights == Hub().carLightLocators.end()) return;
    for (const Ref<SceneObject>& light : brakeLights->second) {
        // The trail serves as a template and only its copies are switched on. They share its
        // parent, so they go when Initialize destroys the effect.
        Copy(trail, {light->Position(), light->Rotation(), trail.Parent()})->SetActive(true);
    }
}

void CarVFXController::AdjustNosExhaustPoints(std::vector<Ref<SceneObject>> exhaustPoints) {
    m_ExhaustPoints = std::move(exhaustPoints);
    PlaceFlames();
}

void CarVFXController::PlaceFlames() {
    // Until an exhaust is known, the flames stay where their prefab has them.
    if (m_ExhaustPoints.empty() || !m_ExhaustPoints.front()) return;
    for (const Ref<SceneObject>& clone : std::exchange(m_ClonedFlames, {})) {
        // Clones hang under their effect, so Initialize may have destroyed them along with it;
        // hence the check.
        if (clone) clone->DestroyNow();
    }
    for (const Ref<ParticleSystem>& effect : m_NosFx) {
        for (const Ref<SceneObject>& flame : ChildrenNamed(effect->Object(), "Exhaust")) {
            flame->SetActive(true);
            // The original flame takes the first exhaust and clones take the others: three
            // exhausts need one move and two clones.
            flame->SetPose(m_ExhaustPoints.front()->Position(), m_ExhaustPoints.front()->Rotation());
            for (const Ref<SceneObject>& point : std::span(m_ExhaustPoints).subspan(1)) {
                const Ref<SceneObject> clone = Copy(*flame, {point->Position(), point->Rotation(), flame->Parent()});
                // The new name no longer contains "Exhaust", so the next PlaceFlames does not take
                // a clone for an original and multiply it.
                clone->SetName(ReplaceAll(flame->Name(), "Exhaust", "Cloned Ex"));
                m_ClonedFlames.push_back(clone);
            }
        }
    }
    // Flames that were made while the nitro is on have to start with it.
    ToggleNosParticles(m_NosActive);
}

void CarVFXController::SetNosActive(bool isActive) {
    m_NosActive = isActive;
    ToggleNosParticles(isActive);
}

void CarVFXController::ToggleNosParticles(bool isOn) {
    for (const Ref<ParticleSystem>& effect : m_NosFx) isOn ? effect->Play() : effect->Stop();
}

void CarVFXController::OnFrame() {
    const VehicleController& car = *Hub().carController;
    const bool starts = car.inputs.boost > 0 && car.applied.throttle > 0 && car.applied.boost > 0;
    // Between the two conditions the effect stays as it is: with boost held at 1, the applied
    // throttle at 0 and gas in the tank, neither holds, so a burning flame goes on.
    const bool stops =
        !starts && (car.inputs.boost < 1 || car.inputs.throttle < 0 || car.nitrous.tank <= Nitrous::EmptyTank);
    if (m_NosActive ? stops : starts) SetNosActive(starts);
}

void CarVFXController::OnVehicleEnableDisable(bool isEnabled) {
    SetEnabled(isEnabled);
    // A disabled component gets no more frames in which OnFrame could end the effect.
    if (m_NosActive) SetNosActive(false);
}

void CarLodVFXController::Initialize(CarProperties& car) {
    CarPartLodControllerBase::Initialize(car);
    const Ref<CarVFXController> effects = car.Part<CarVFXController>();
    if (!effects) return;

    const auto play = [this](Ref<ParticleSystem> ExhaustParticlesData::* effect) {
        return Action<>{this, [this, effect] {
                            // The list is read when the event fires, so pipes borrowed after the
                            // subscription are included, and after Release there is nothing to
                            // play.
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
        // When the pool runs out, the remaining pipes go without backfire, but still get their
        // nitro flames below.
        if (!pipe) break;
        pipe->SetParent(point, true);
        m_ExhaustPoolItems.push_back(pipe);
    }
    effects->AdjustNosExhaustPoints(carExhaustPoints);
}

void CarLodVFXController::Release() {
    // Emptying the list first means that a second Release returns nothing twice.
    for (const ExhaustParticlesPtr& pipe : std::exchange(m_ExhaustPoolItems, {})) {
        Asset<ExhaustParticleSystemPoolData>()->ReturnToPool(pipe);
    }
}

}  // namespace NORV::Velkor
