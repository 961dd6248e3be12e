/*
 * Decides whether the signed-in player still has to be asked for a name, and runs the popup that
 * asks. A confirmed name is tidied and checked here, then raised as an event; the reply comes back
 * through another event, which either closes the popup or unlocks it for another try. The waiting
 * flag and the reply listener go together: both are set before the request and both are dropped by
 * the answer or by hiding.
 */
#include "ui/shell/choose_name_view.h"

#include "backend/data/linked_accounts.h"
#include "core/data/player_config.h"
#include "core/utility/user_input_util.h"
#include "gameplay/tutorial/steps/screen_steps.h"
#include "gameplay/tutorial/velkor_tutorial_manager.h"
#include "platform/canvas/input_field.h"
#include "social/data/profile_events.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {

namespace {

/// Whether a tutorial that asks the player's name has yet to ask it.
bool IsNameStepAhead() {
    const Ref<VelkorTutorialManager> tutorials = GetManager<VelkorTutorialManager>();
    if (!tutorials || tutorials->disableTutorials) return false;
    // A finished tutorial is passed over whole, even if its name step was never completed, since
    // it will not ask any more.
    for (const auto& tutorial : tutorials->Tutorials()) {
        if (tutorial->IsTutorialCompleted()) continue;
        for (const auto& step : tutorial->TutorialSteps()) {
            if (dynamic_cast<const EnterYourNameStep*>(step.get()) && !step->IsStepCompleted()) return true;
        }
    }
    return false;
}

}  // namespace

// The tutorial scan stands last, so it runs just for an e-mail player who is still unnamed. With
// no tutorial manager, or with tutorials disabled, no step counts as ahead and the popup is
// wanted.
bool WantsAccountName() {
    return Asset(SelectedPlayerProfile)->Value() == static_cast<int>(ProfileType::Email) &&
           Asset<PlayerConfigScriptableData>()->Value().playerName == Constant::UnnamedPlayer && !IsNameStepAhead();
}

void ChooseNameView::OnViewShown() {
    nameField->SetText({});
    SetInteractable(true);
}

void ChooseNameView::OnViewHidden() {
    // The exchange clears the flag and tells whether a listener is still attached, so hiding after
    // an answer does not remove it twice.
    if (std::exchange(m_IsWaiting, false))
        Asset<UpdatePlayerNameResponseEvent>()->RemoveListener(this, &ChooseNameView::OnNameAnswered);
}

void ChooseNameView::OnConfirm() {
    if (m_IsWaiting) return;
    const std::string name = UserInputUtil::ReCorrectText(nameField->GetText());
    if (const std::optional<std::string_view> warning = PlayerNameWarning(name))
        return GlobalUI()->ShowToastMessageView(std::string(*warning), MessageType::Warning);
    SetInteractable(false);
    // Flag and listener are in place before the request is raised, so that an answer given within
    // the Raise call is not missed.
    m_IsWaiting = true;
    Asset<UpdatePlayerNameResponseEvent>()->AddListener(this, &ChooseNameView::OnNameAnswered);
    Asset(Events::RequestToUpdatePlayerName)->Raise(name);
}

void ChooseNameView::OnNameAnswered(const UpdatePlayerNameResponseArgs& answer) {
    m_IsWaiting = false;
    Asset<UpdatePlayerNameResponseEvent>()->RemoveListener(this, &ChooseNameView::OnNameAnswered);
    if (!answer.isSuccess) {
        // A name taken already, or no answer at all: the player is told why and tries again.
        GlobalUI()->ShowToastMessageView(answer.message, MessageType::Error);
        return SetInteractable(true);
    }
    Hide(false, false);
}

void ChooseNameView::SetInteractable(bool isInteractable) {
    nameField->SetInteractable(isInteractable);
    confirmButton->SetInteractable(isInteractable);
}

}  // namespace NORV::Velkor
