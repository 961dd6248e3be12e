/*
 * Swaps a character's emote by its id: the clip loads asynchronously, goes into the animator slot
 * for its mask and is started by a trigger. While it plays, the animator's weights are copied to
 * the IK in each frame if the configuration asks for that. The previous emote is wound down by a
 * delayed task that overlaps with the newer one, so the task checks what the newer one uses before
 * it resets anything.
 */
#include "camera_character/character/character_emote_controller.h"

#include "camera_character/character/character_rigs.h"
#include "camera_character/data/character_parameters.h"

namespace NORV::Velkor {

void CharacterEmoteController::SetEmoteId(std::string emoteId) {
    if (emoteId == m_EmoteId) return;
    if (!m_EmoteId.empty()) {
        // OnFrame dereferences the configuration while this flag is set, so it is cleared before
        // the configuration can become null.
        m_IsEmotePlaying = false;
        if (!m_EmoteOperationHandle.IsDone()) m_EmoteOperationHandle.Release();
        StartTask(this, Dispose(m_EmoteId, std::exchange(m_EmoteOperationHandle, {})));
    }
    m_EmoteId = std::move(emoteId);
    m_EmoteConfiguration = m_CharacterEmoteConfiguration->GetEmoteConfiguration(m_EmoteId);
    if (!m_EmoteConfiguration) return;
    m_EmoteOperationHandle =
        Catalogue::LoadAsync<AnimationClip>(this, m_EmoteConfiguration->animationClipAssetReference);
    m_EmoteOperationHandle.OnCompleted({this, &CharacterEmoteController::OnClipLoaded});
}

void CharacterEmoteController::OnClipLoaded(const AssetHandle<AnimationClip>& load) {
    if (!load.Succeeded()) return;
    // The clip goes in before the trigger, so that the emote starts with it.
    characterAnimator->OverrideClip(EmoteSlotName(m_EmoteConfiguration->mask), load.Result());
    characterAnimator->SetTrigger(AnimatorParameters::EmotePlay);
    m_IsEmotePlaying = true;
}

Routine CharacterEmoteController::Dispose(std::string emoteId, AssetHandle<AnimationClip> load) {
    co_await Seconds(EmoteDisposalSeconds);
    load.Release();
    // A newer emote keeps the weights and the slot that it uses.
    const EmoteConfiguration* newer = m_EmoteConfiguration;
    if (characterIKController && !(newer && newer->applyRuntimeWeight)) characterIKController->ResetEmoteWeights();
    const EmoteConfiguration* old = m_CharacterEmoteConfiguration->GetEmoteConfiguration(emoteId);
    if (old && !(newer && newer->mask == old->mask)) characterAnimator->OverrideClip(EmoteSlotName(old->mask), nullptr);
}

void CharacterEmoteController::OnFrame() {
    if (m_IsEmotePlaying && characterIKController && m_EmoteConfiguration->applyRuntimeWeight) {
        characterIKController->FollowEmoteWeights(*characterAnimator);
    }
}

}  // namespace NORV::Velkor
