#pragma once

/// An arrested drifter walks in front of the police. On each device the local character leads the other's puppet.

#include "camera_character/data/remote_character.h"
#include "gameplay/career/data/career_data.h"
#include "platform/character/ability.h"

namespace NORV {
class CapsuleCollider;
}

namespace NORV::Velkor {

class CharacterLocomotionController;

/// On the drifter's device: he is moved to where the network says the police is pushing him.
class DrifterArrested : public Ability {
public:
    void Arrested(Ref<SceneObject> police);
    void Release();
    Ref<SceneObject> TargetCharacter() const { return m_TargetCharacter; }
    Ref<IRemoteCharacter> TargetRemoteCharacter() const { return m_RemotePolice; }

    bool IsConcurrent() const override { return true; }
    bool CanStartAbility() override { return bool(m_TargetCharacter); }
    bool CanStopAbility(bool force) override { return force || !m_TargetCharacter; }
    bool ShouldStopActiveAbility(const Ability& active) const override;

protected:
    void AbilityStarted() override;
    void AbilityStopped(bool force) override;
    void Update() override;
    void UpdatePosition() override;
    void UpdateRotation() override;
    void OnDestroy() override;

private:
    Pose PolicePose() const;

    Ref<SceneObject> m_TargetCharacter;
    Ref<IRemoteCharacter> m_RemotePolice;
    Ref<SceneObject> m_PoliceReferenceTransform;
    Ref<SceneObject> m_ArrestedTransform;
};

/// On the police's device: the drifter is carried along.
class PoliceArrest : public Ability {
public:
    PoliceArrest();

    /// The trigger around the held drifter.
    Ref<CapsuleCollider> arrestCollider;

    void Arrest(Ref<SceneObject> drifter);
    void Release();
    Ref<SceneObject> TargetCharacter() const { return m_TargetCharacter; }
    Ref<IRemoteCharacter> TargetRemoteCharacter() const { return m_RemoteDrifter; }

    bool IsConcurrent() const override { return true; }
    bool CanStartAbility() override { return bool(m_TargetCharacter); }
    bool CanStopAbility(bool force) override { return force || !m_TargetCharacter; }
    bool ShouldBlockAbilityStart(const Ability& starting) const override;

protected:
    void OnCreate() override;
    void AbilityStarted() override;
    void AbilityStopped(bool force) override;
    void Update() override;

private:
    Routine WidenArrestCollider();
    void HoldLocalDrifter();

    Ref<SceneObject> m_TargetCharacter;
    Ref<IRemoteCharacter> m_RemoteDrifter;
    Ref<CharacterLocomotionController> m_LocalDrifter;
    Ref<SceneObject> m_ArrestTransform;
    Vector3 m_ArrestColliderOriginalCenter;
    float m_ArrestColliderOriginalHeight = 0;
};

/// On a police character: tells the career, through `nearbyDetectedPlayers`, which drifters are close enough to check.
class DetectPlayerAbility : public Ability {
public:
    /// Gives the other players' characters in the nearest network cell, in any order.
    using NearCharacters = Func<std::vector<Ref<IRemoteCharacter>>>;

    explicit DetectPlayerAbility(NearCharacters nearCharacters, float detectionRange = 4, float checkInterval = 1);

    bool IsConcurrent() const override { return true; }

protected:
    void Update() override;

private:
    void Detect();
    bool IsPlayerWanted(const std::string& backendId) const;

    NearCharacters m_NearCharacters;
    float m_DetectionRange;
    float m_CheckInterval;
    float m_CheckTimer = 0;
    Asset<CareerData> m_CareerData;
    std::vector<NearbyPlayerData> m_DetectedPlayers;
};

}  // namespace NORV::Velkor
