#pragma once

// Marks the end target of the local player's challenge while it runs. A street or climbing race gets a marker of its
// own on its target; a random point takes a marker from a pool. Either has a light shaft whose top the screens point
// at, and is announced on VfxTargetPointCreatedEvent. A drift-points contest has no target and gets nothing.

#include <map>

#include "gameplay/missions/data/challenge_events.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {

class GameObjectPoolData;

class ChallengeVfxController : public Component {
public:
    AssetReference challengeTargetPrefab;
    Ref<GameObjectPoolData> challengeTargetPoolData;

    void SetTargetPoint(ChallengeMode& challenge, Ref<SceneObject> endTarget);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnChallengeStartEvent(Ref<ChallengeMode> challenge);
    void OnOtherPlayerChallengeStartEvent(const ChallengeStartedViewArgs& args) {}
    void OnChallengeResultEvent(const GameplayChallengeCompleteArgs& args);
    void AnnounceTarget(ChallengeMode& challenge, const Ref<SceneObject>& marker);

    /// By slot id.
    std::map<int, Ref<SceneObject>> m_SlotWiseTargetPointObjects;
    std::map<int, Ref<SceneObject>> m_TargetPoints;
};

}  // namespace NORV::Velkor
