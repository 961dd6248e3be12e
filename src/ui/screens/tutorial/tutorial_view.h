#pragma once

#include <map>

#include "gameplay/career/data/career_on_boarding_data.h"
#include "gameplay/tutorial/data/tutorial.h"
#include "ui/framework/kit/kit.h"
#include "ui/framework/views/velkor_base_view.h"

namespace NORV::Velkor {

class DriftPointStep;
class PressClaimCareerProgressPathStep;
class VelkorTutorialManager;

/// What the player must do to reach the claim of the career path's step of type `claimType`, in his language: on the
/// path, choose his career or claim the step before it; on the home screen, open the path. Blank once that claim is
/// taken, while the path shows it open, or while it waits on nothing that the player can do.
std::string WhatComesBeforeTheClaim(const std::vector<CareerOnBoardingStep>& steps, const std::string& claimType,
                                    bool isOnThePath);

/// One panel of the overlay; each step class that shows one has its own.
struct TutorialPanel {
    Ref<SceneObject> root;
    Ref<Text> title, message;
    /// A panel that only points at a control of the screen below lets the rest of that screen be seen; one that
    /// asks for the player's attention darkens it.
    bool blocksTouches = true;
    /// The panel asks for a press on a highlighted control. Away from the control's screen it darkens nothing, so
    /// that the player can find his way back to it.
    bool pointsAtControl = false;
};

/// The layer through which the tutorial speaks: the running step's panel, typed character dialogue, the player's
/// name, and "skip". The step's class chooses what it shows; only highlighted controls stand above it.
class TutorialView final : public VelkorDataView<TutorialViewData> {
public:
    /// Darkens and stops touches behind a blocking panel.
    Ref<SceneObject> blocker;
    Ref<Button> skipButton;
    std::map<TypeId, TutorialPanel> tutorialStepViews;

    Ref<Image> characterDialogueImage;
    Ref<Text> characterInfoText;
    std::map<DialogueCharacter, SpritePtr> dialogueCharacterSprites;

    Ref<InputField> enterPlayerName;
    Ref<Button> updatePlayerNameButton;
    Ref<Text> nameRules;

    /// Shown over a cut sequence, beside its lines.
    Ref<SceneObject> skipCutSceneButton;

    /// On the career path, while the step before the first car's keeps its claim shut: what to do first.
    Ref<SceneObject> firstCarHint;
    Ref<Text> firstCarHintText;

    /// The lesson's progress: a bar to watch, not a control, so it has no knob and never looks switched off.
    Ref<Image> driftPointBar;
    Ref<SceneObject> showDriftPopup;
    Ref<Text> driftPopupText;

    /// Over a cut sequence the last line stays until the sequence ends, and the sequence may be cut short.
    void ShowDialogue(std::vector<DialogueInfo> dialogues, bool isOverCutScene = false);

    void OnTabContinue();
    void OnSkipDialogue();
    /// Ends the cut sequence that the running step plays.
    void OnSkipCutScene();
    void OnSkipBtnClick();
    void OnSkipTutorial();
    void OnUpdateName();

    const TutorialStep* CurrentStep() const { return m_TutorialStep.Get(); }
    bool IsTypingDialogue() const { return m_DialogueCoroutine.IsRunning(); }

protected:
    void OnViewCreate() override;
    /// A step arriving while the player is asked whether to skip waits behind the question.
    bool OnDataShowing(const TutorialViewData& data) override;
    void OnDataShown(const TutorialViewData& data) override;
    void OnFrame() override;

private:
    void OnDestroy() override;

    void FillPanel(TutorialStep& step, const TutorialViewData& data, bool& hideSkipButton);
    /// Shows the first car's hint while the career path is open and its words say something.
    void ShowFirstCarHint(const PressClaimCareerProgressPathStep& step);
    /// The police lessons' panels; false for a step of another class.
    bool FillPolicePanel(TutorialStep& step, bool& hideSkipButton);
    TutorialPanel* PanelOf(const TutorialStep& step);
    /// The panel that the step shows of itself now; none for a step that hides it, or a cut sequence not playing.
    TutorialPanel* VisiblePanelOf(const TutorialStep& step);
    void HidePanelOf(const TutorialStep& step);
    /// Shows the running step's panel and its blocker again after a popup that it waited behind.
    void RestorePanel();
    /// Keeps the step's panel out of sight while the account's name is asked over it; true while it is.
    bool WaitsForTheName();
    void SetSkipButton(bool isActive);
    void SetPortrait(DialogueCharacter character);
    void HideOverlay();
    Routine TypeTextAndPlayDialogueCombined(std::vector<DialogueInfo> lines);
    Routine MonitorDriftPoints(Ref<TutorialStep> step);
    void ShowDriftProgress(const DriftPointStep& lesson);
    void StopDialogue();
    void SetNameControlsInteractable(bool isInteractable);

    void OnStepExecuted(TutorialStep& step);
    void OnActionTaken(TutorialStep& step);
    void OnStepCompleted(TutorialStep& step);
    void OnPlayerNameUpdated(const struct UpdatePlayerNameResponseArgs& answer);

    Ref<TutorialStep> m_TutorialStep;
    RoutineHandle m_DialogueCoroutine;
    RoutineHandle m_DriftMonitor;
    RoutineHandle m_DelayedContinue;
    std::optional<DialogueInfo> m_CurrentDialogue;
    bool m_IsDialogueAudioAvailable = false;
    /// The lines are spoken over a cut sequence, whose own end ends the step.
    bool m_IsCutSceneDialogue = false;
    bool m_IsListeningToName = false;
    /// While the player is asked whether to skip, a step that shows itself again stays behind the question.
    bool m_IsConfirmingSkip = false;
    /// The account's name is asked over the home screen, a popup of its own: the step's panel waits beneath it.
    bool m_IsWaitingForName = false;
    /// What the step's panel asked for, between the two halves of its showing.
    bool m_HidesSkipButton = false;
    /// Set while filling, for a step that shows nothing more of its panel.
    bool m_IsPanelHidden = false;
    /// The running step's panel points at a control that has not been pressed yet.
    bool m_IsPointing = false;
    /// The step that takes the player between the garage and play, while the blocker covers the screens for it.
    Ref<TutorialStep> m_Passage;
    Asset<TutorialEvents> m_Events;
};

void BuildTutorialView(TutorialView& view, Kit::Screen screen);
/// Puts the skip button, and the panels that stand beside the HUD, where the screen beneath the step leaves room.
void ArrangeForScreen(TutorialView& view, const TutorialStep& step);

}  // namespace NORV::Velkor
