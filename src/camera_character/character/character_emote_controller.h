#pragma once

#include "camera_character/data/emote_configuration.h"
#include "platform/animation/animator.h"

namespace NORV::Velkor {

class CharacterIKController;

/// How long an emote's clip is kept after its end, while the animator blends out of it.
inline constexpr float EmoteDisposalSeconds = 0.7f;

/// Plays the emote that the network reports for another player's character.
class CharacterEmoteController : public Component {
public:
    Ref<Animator> characterAnimator;
    /// May be absent.
    Ref<CharacterIKController> characterIKController;

    const std::string& EmoteId() const { return m_EmoteId; }
    /// The empty text ends the emote.
    void SetEmoteId(std::string emoteId);
    bool IsEmotePlaying() const { return m_IsEmotePlaying; }

private:
    void OnFrame() override;
    void OnClipLoaded(const AssetHandle<AnimationClip>& load);
    Routine Dispose(std::string emoteId, AssetHandle<AnimationClip> load);

    Asset<CharacterEmoteConfiguration> m_CharacterEmoteConfiguration;
    /// Null while the id names none.
    const EmoteConfiguration* m_EmoteConfiguration = nullptr;
    AssetHandle<AnimationClip> m_EmoteOperationHandle;
    std::string m_EmoteId;
    bool m_IsEmotePlaying = false;
};

}  // namespace NORV::Velkor
