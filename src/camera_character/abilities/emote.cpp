/*
 * Plays an emote in stages: a request looks up its configuration and starts the ability, the clip
 * loads in the background, and its arrival sets the animator going. Stopping only sends the
 * animator out of the emote; a timer then releases the clip, rig and configuration and invokes
 * onEmoteOver. A new emote cuts that wait short, because both would share the same fields.
 */
#include "camera_character/abilities/emote.h"

#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/vehicle_hangout.h"
#include "camera_character/character/character_emote_controller.h"
#include "camera_character/character/character_rigs.h"
#include "camera_character/data/character_parameters.h"
#include "gameplay/missions/data/mission_actions.h"
#include "platform/character/stock_abilities.h"

namespace NORV::Velkor {

void Emote::OnCreate() {
    const auto onRequest = [this](const std::string& emoteId) {
        // Requests by event reach only a controllable character; a direct call to PlayEmote has no
        // such check.
        if (dynamic_cast<CharacterLocomotionController&>(Locomotion()).isControllable) PlayEmote(emoteId);
    };
    const auto onClipEnd = [this] {
        // A looping clip comes to its end on each round, so the timer set in OnClipLoaded ends it
        // instead.
        if (m_IsEmotePlaying && !m_EmoteConfiguration->isLooping) OnEmoteEnd();
    };
    m_PlayCharacterEmoteEvent->AddListener(this, onRequest);
    CharacterEvents::Of(Object()).Register(AnimationEvents::EmoteEnd, {this, onClipEnd});
}

// ShouldStopActiveAbility asks this too, so a height change already under way is stopped as well.
bool Emote::ShouldBlockAbilityStart(const Ability& starting) const {
    return IsA<HeightChange>(starting);
}

Ref<CharacterRigController> Emote::RigOf(EmoteCategory category) const {
    const Ref<VehicleHangout> hangout = Locomotion().GetAbility<VehicleHangout>();
    if (!hangout || category == EmoteCategory::FreeRoam) return {};
    // The three hangout categories have the numbers of their rig types.
    return hangout->characterRigComponentData->Find(static_cast<CharacterRigType>(category));
}

void Emote::PlayEmote(const std::string& emoteId) {
    const EmoteConfiguration* configuration = m_CharacterEmoteConfiguration->GetEmoteConfiguration(emoteId);
    // An unknown id leaves the current emote playing.
    if (!configuration) return;
    OnEmoteEnd();
    // The timer may come from the stop above or from an earlier emote. The old clip is cleared
    // now, while m_EmoteConfiguration still tells its slot; left to run, the timer would clear the
    // new emote. The replaced emote does not invoke onEmoteOver.
    if (m_Disposal) {
        m_Disposal.Stop();
        Dispose();
    }
    // Set before StartAbility, since CanStartAbility refuses without a configuration.
    m_EmoteConfiguration = configuration;
    m_CurrentRigController = RigOf(configuration->category);
    StartAbility();
}

void Emote::AbilityStarted() {
    m_EmoteId = m_EmoteConfiguration->emoteId;
    m_EmoteOperationHandle =
        Catalogue::LoadAsync<AnimationClip>(this, m_EmoteConfiguration->animationClipAssetReference);
    m_EmoteOperationHandle.OnCompleted({this, &Emote::OnClipLoaded});
}

void Emote::OnClipLoaded(const AssetHandle<AnimationClip>& load) {
    // The ability may have ended while the clip was loading.
    if (!IsActive()) return;
    if (!load.Succeeded()) return OnEmoteEnd();
    const EmoteConfiguration& emote = *m_EmoteConfiguration;
    if (emote.category == EmoteCategory::HangoutOnWindow || emote.category == EmoteCategory::HangoutOutOfWindow) {
        ReportMissionActions<DanceWithOtherPlayerMissionAction>(1);
    }

    Animator& animator = Monitor().GetAnimator();
    // The clip must be in its slot before the trigger fires.
    animator.OverrideClip(EmoteSlotName(emote.mask), load.Result());
    animator.SetInteger(AnimatorParameters::EmoteLayerIndex, static_cast<int>(emote.mask));
    animator.SetTrigger(AnimatorParameters::EmotePlay);
    m_IsEmotePlaying = true;
    if (emote.isLooping) m_LoopTimer = CallAfter(emote.loopDuration, {this, &Emote::OnEmoteEnd});
    if (m_CurrentRigController && emote.applyRuntimeWeight) m_UpdateWeightsRoutine = StartTask(this, FeedWeights());
}

// Goes on after the emote has stopped, until Dispose ends it, so the rig follows the animator's
// weights on the way out too.
Routine Emote::FeedWeights() {
    while (m_CurrentRigController) {
        m_CurrentRigController->FollowEmoteWeights(Monitor().GetAnimator());
        co_await NextFrame();
    }
}

void Emote::AbilityStopped(bool) {
    m_IsEmotePlaying = false;
    m_LoopTimer.Stop();
    Monitor().GetAnimator().SetInteger(AnimatorParameters::EmoteLayerIndex, 0);
    const auto finish = [this] {
        Dispose();
        onEmoteOver.Invoke();
    };
    // The clip stays in its slot during the delay, while the animator leaves the emote. EmoteId
    // keeps its value until then, though IsEmotePlaying is already false.
    m_Disposal = CallAfter(EmoteDisposalSeconds, {this, finish});
}

// The order matters: the rig is reset before its reference is dropped, and the slot name is read
// before the configuration is cleared.
void Emote::Dispose() {
    m_EmoteOperationHandle.Release();
    if (m_UpdateWeightsRoutine) {
        m_UpdateWeightsRoutine.Stop();
        m_CurrentRigController->ResetEmoteWeights();
    }
    m_CurrentRigController = {};
    Monitor().GetAnimator().OverrideClip(EmoteSlotName(m_EmoteConfiguration->mask), nullptr);
    m_EmoteConfiguration = nullptr;
    m_EmoteId.clear();
}

}  // namespace NORV::Velkor
