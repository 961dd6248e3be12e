/*
 * Puts the words of the police lessons into their panels, choosing by the class of the step. Most
 * lessons only set a title and a message; the arrest lesson speaks through the dialogue instead,
 * and the wait for the session's end only hides the skip button.
 */
#include "gameplay/tutorial/steps/police_arrest_steps.h"
#include "platform/localization/localization.h"
#include "ui/screens/tutorial/tutorial_view.h"

namespace NORV::Velkor {

// Returns false for a step that is not a police lesson, leaving it to the caller. hideSkipButton
// is only ever set to true here, so the caller must give it its starting value.
bool TutorialView::FillPolicePanel(TutorialStep& step, bool& hideSkipButton) {
    TutorialPanel* panel = PanelOf(step);
    const auto set = [panel](const std::string& titleKey, const std::string& messageKey) {
        if (!panel) return;
        if (panel->title) {
            // An empty key hides the title, so that no blank line stands above the message.
            panel->title->SetText(titleKey.empty() ? std::string() : Localized(titleKey));
            panel->title->Object().SetActive(!titleKey.empty());
        }
        if (panel->message) panel->message->SetText(Localized(messageKey));
    };

    const TypeId type = step.GetType();
    if (type == TypeId::Of<DetectDrifterStep>()) {
        set("Tutorial Police Detect Title", "Tutorial Police Detect Message");
    } else if (type == TypeId::Of<AskForIdStep>()) {
        set({}, static_cast<const AskForIdStep&>(step).StepTitle());
    } else if (type == TypeId::Of<MakeDrifterSitInCarStep>()) {
        set({}, static_cast<const MakeDrifterSitInCarStep&>(step).StepTitle());
    } else if (type == TypeId::Of<EscortDrifterToPrisonStep>()) {
        set("Tutorial Police Station Title", "Tutorial Police Station Message");
    } else if (type == TypeId::Of<EscortDrifterToJailCellStep>()) {
        set("Tutorial Police Cell Title", "Tutorial Police Cell Message");
    } else if (type == TypeId::Of<WaitForSessionEndStep>()) {
        hideSkipButton = true;
    } else if (type == TypeId::Of<ArrestDrifterStep>()) {
        // GetType has just matched this very class, which is what makes the static cast valid.
        auto& arrest = static_cast<ArrestDrifterStep&>(step);
        if (!arrest.dialogues.empty()) SetPortrait(arrest.dialogues.front().character);
        // Once read, the dialogue goes and leaves the licence to the player.
        if (arrest.shouldHideDialogueView) {
            m_IsPanelHidden = true;
            if (panel) panel->root->SetActive(false);
        } else if (!m_DialogueCoroutine.IsRunning()) {
            // Started only when no dialogue is running, so filling the panel again does not
            // restart the lines.
            ShowDialogue(arrest.dialogues);
        }
    } else {
        return false;
    }
    return true;
}

}  // namespace NORV::Velkor
