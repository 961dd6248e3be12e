#pragma once

#include "camera_character/data/character_events.h"
#include "camera_character/data/emote_configuration.h"
#include "platform/animation/animator_controller.h"
#include "platform/character/ability.h"

namespace NORV::Velkor {

class CharacterRigController;

/// Plays an emote on the player's character, on foot or as a passenger. A new one takes over from one that plays.
class Emote : public Ability {
public:
    /// A moment after an emote has ended, when the character is back in its pose.
    Multicast<> onEmoteOver;

    void PlayEmote(const std::string& emoteId);
    void OnEmoteEnd() { StopAbility(true); }
    /// Empty when there is none.
    const std::string& EmoteId() const { return m_EmoteId; }
    bool IsEmotePlaying() const { return m_IsEmotePlaying; }

    bool IsConcurrent() const override { return true; }
    bool CanStartAbility() override { return m_EmoteConfiguration != nullptr; }
    bool ShouldBlockAbilityStart(const Ability& starting) const override;
    bool ShouldStopActiveAbility(const Ability& active) const override { return ShouldBlockAbilityStart(active); }

protected:
    void OnCreate() override;
    void AbilityStarted() override;
    void AbilityStopped(bool force) override;

private:
    Ref<CharacterRigController> RigOf(EmoteCategory category) const;
    void OnClipLoaded(const AssetHandle<AnimationClip>& load);
    Routine FeedWeights();
    void Dispose();

    Asset<CharacterEmoteConfiguration> m_CharacterEmoteConfiguration;
    Asset<StringScriptableEvent> m_PlayCharacterEmoteEvent{Events::PlayCharacterEmote};
    const EmoteConfiguration* m_EmoteConfiguration = nullptr;
    AssetHandle<AnimationClip> m_EmoteOperationHandle;
    Ref<CharacterRigController> m_CurrentRigController;
    RoutineHandle m_UpdateWeightsRoutine;
    RoutineHandle m_LoopTimer;
    RoutineHandle m_Disposal;
    std::string m_EmoteId;
    bool m_IsEmotePlaying = false;
};

}  // namespace NORV::Velkor
