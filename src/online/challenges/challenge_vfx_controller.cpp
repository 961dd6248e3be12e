/*
 * Places a marker at the target of the local player's challenge when it starts and removes it when
 * the result comes. Markers are held by slot id in two maps: m_TargetPoints for those made from
 * the prefab, m_SlotWiseTargetPointObjects for those borrowed from the pool. Either way the new
 * marker is announced to the screens.
 */
#include "online/challenges/challenge_vfx_controller.h"

#include "car/driving/velkor_vehicle_camera.h"
#include "online/challenges/challenge_kinds.h"
#include "world/data/effect_pools.h"

namespace NORV::Velkor {

void ChallengeVfxController::OnCreate() {
    Asset<GamePlayChallengeStartEvent>()->AddListener(this, &ChallengeVfxController::OnChallengeStartEvent);
    Asset<OtherPlayerChallengeStartEvent>()->AddListener(this,
                                                         &ChallengeVfxController::OnOtherPlayerChallengeStartEvent);
    Asset<GamePlayChallengeCompleteEvent>()->AddListener(this, &ChallengeVfxController::OnChallengeResultEvent);
}

void ChallengeVfxController::OnDestroy() {
    Asset<GamePlayChallengeStartEvent>()->RemoveListeners(this);
    Asset<OtherPlayerChallengeStartEvent>()->RemoveListeners(this);
    Asset<GamePlayChallengeCompleteEvent>()->RemoveListeners(this);
}

void ChallengeVfxController::OnChallengeStartEvent(Ref<ChallengeMode> challenge) {
    if (!challenge) return;
    // Tested first and returned from, so this kind gets a pooled marker that hangs on its target
    // and does not reach the prefab branch below.
    if (const Ref<RandomPoint> random = challenge.As<RandomPoint>()) return SetTargetPoint(*random, random->endTarget);
    const Ref<TargetChallengeMode> race = challenge.As<TargetChallengeMode>();
    if (!race || !race->endTarget) return;
    // A reference into the map: the marker assigned to it below is thereby stored under the slot,
    // where the result event finds it.
    Ref<SceneObject>& marker = m_TargetPoints[race->slotId];
    // A later start of the same slot takes the place of the marker that it had.
    if (marker) marker->Destroy();
    marker = Instantiate(challengeTargetPrefab, Placement(race->endTarget));
    if (marker) AnnounceTarget(*race, marker);
}

void ChallengeVfxController::AnnounceTarget(ChallengeMode& challenge, const Ref<SceneObject>& marker) {
    // The screens point at the top of the marker's light shaft, which rises with the distance.
    const Ref<TargetPointVerticalShaft> shaft = marker->GetComponentInChildren<TargetPointVerticalShaft>();
    // A marker without a shaft serves as its own pointing target.
    Asset<VfxTargetPointCreatedEvent>()->Raise(
        {.challengeMode = &challenge, .targetPoint = marker, .uiTarget = shaft ? shaft->heightTarget : marker});
}

void ChallengeVfxController::SetTargetPoint(ChallengeMode& challenge, Ref<SceneObject> endTarget) {
    if (!endTarget || !challengeTargetPoolData) return;
    const Ref<SceneObject> marker = challengeTargetPoolData->GetFromPool();
    if (!marker) return;
    // The marker comes from the pool with an old pose. Parented and reset to the target's origin
    // first, it is switched on only once it is in place.
    marker->SetParent(endTarget, Keep::Local);
    marker->SetLocalPose({}, {});
    marker->SetActive(true);
    m_SlotWiseTargetPointObjects[challenge.slotId] = marker;
    AnnounceTarget(challenge, marker);
}

void ChallengeVfxController::OnChallengeResultEvent(const GameplayChallengeCompleteArgs& args) {
    if (!args.challengeMode) return;
    const int slot = args.challengeMode->slotId;
    if (const auto made = m_TargetPoints.find(slot); made != m_TargetPoints.end()) {
        if (made->second) made->second->Destroy();
        // Erased along with the marker, so a second result for the slot finds nothing to destroy.
        m_TargetPoints.erase(made);
    }
    if (const auto pooled = m_SlotWiseTargetPointObjects.find(slot); pooled != m_SlotWiseTargetPointObjects.end()) {
        // A borrowed marker goes back to the pool instead of being destroyed, and its entry is
        // dropped because the pool may lend it to another slot.
        if (challengeTargetPoolData) challengeTargetPoolData->ReturnToPool(pooled->second);
        m_SlotWiseTargetPointObjects.erase(pooled);
    }
}

}  // namespace NORV::Velkor
