#pragma once

#include <map>

#include "core/base/velkor_behaviour.h"
#include "core/data/sound_assets.h"
#include "platform/character/character_events.h"
#include "platform/scene/layers.h"

namespace NORV {
class CharacterLocomotion;
}

namespace NORV::Velkor {

inline constexpr char SurfaceTypeParameter[] = "Surface Type";

/// A walking character's steps, jumps and landings.
class CharacterAudioController : public VelkorBehaviour {
public:
    Ref<CharacterLocomotion> characterLocomotionController;
    /// Steps sound on the clips' events, and otherwise when a ray from a foot meets the ground.
    bool footAudioOnAnimationEvent = true;
    /// Left, then right.
    std::vector<Ref<SceneObject>> footTransforms;
    float raycastDistance = 0.1f;
    float raycastOffset = 0.05f;
    LayerMask groundLayer = 0;
    std::optional<SoundBank> footStepBank;
    SoundEvent footStepsEvent, jumpStartEvent, landEvent;
    /// By the name of the ground's physics material.
    std::map<std::string, int> surfaceTypeMap;

protected:
    void OnStart() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void OnPhysicsStep() override;
    void ReadSurface();
    void ListenToFeet();
    void OnFootPlaced();
    void OnJump();
    void OnGrounded(const CharacterEventArgs& event);
    void PlayOnSurface(const SoundEvent& sound) const;

    std::vector<bool> m_PreviousFootGroundedState;
    int m_CurrentSurfaceType = 0;
    bool m_IsJumped = false;
};

}  // namespace NORV::Velkor
