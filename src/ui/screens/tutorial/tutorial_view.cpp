/*
 * Shows the overlay of the running tutorial step: its panel, the typed dialogue, the blocker that
 * holds back touches and the skip button. OnDataShowing stores the step and fills its panel, and
 * OnDataShown then makes it visible using the flags the first call left, so the two must run in
 * that order. Tutorial events cover what happens between two showings: a passage to another scene,
 * an action taken, a completed step. OnFrame keeps the blocker, the first car hint and the name
 * prompt in line with what is on screen. Typing, the delayed continue and the drift meter run as
 * tasks, which are stopped when the view is destroyed.
 */
#include "ui/screens/tutorial/tutorial_view.h"

#include <array>
#include <cmath>
#include <limits>

#include "core/base/localization_util.h"
#include "core/data/player_config.h"
#include "core/utility/user_input_util.h"
#include "gameplay/tutorial/steps/career_steps.h"
#include "gameplay/tutorial/steps/cut_sequence_steps.h"
#include "gameplay/tutorial/steps/drifter_career_steps.h"
#include "gameplay/tutorial/steps/engine_steps.h"
#include "gameplay/tutorial/steps/first_drive_steps.h"
#include "gameplay/tutorial/steps/message_steps.h"
#include "gameplay/tutorial/steps/screen_steps.h"
#include "gameplay/tutorial/tutorial_manager.h"
#include "gameplay/tutorial/velkor_tutorial_manager.h"
#include "platform/audio/audio.h"
#include "platform/base/text.h"
#include "platform/base/text_format.h"
#include "platform/localization/count.h"
#include "platform/localization/localization.h"
#include "platform/scene/time.h"
#include "social/data/profile_events.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/screens/tutorial/tutorial_interactive_item.h"
#include "ui/shell/choose_name_view.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

// The pace of a line without a voice, so 40 characters take 2 seconds. A voiced line gets its pace
// from its own length in time.
constexpr double DialogueSecondsPerCharacter = 0.05;
constexpr double PauseAfterLineSeconds = 0.5;
constexpr double ContinueAfterSkippedDialogueSeconds = 1;
constexpr double DriftMonitorSeconds = 0.2;
// Both ends are allowed and the length is counted in UTF-16 units: 3 and 16 pass, 2 and 17 do not.
constexpr int MinNameLength = 3;
constexpr int MaxNameLength = 16;

/// Steps that take the player between the garage and play and show nothing of their own. Until the loading screen
/// covers the screens and the next step shows itself, the screens they leave must not be touched.
constexpr std::array<std::string_view, 6> PassageSteps{"WaitForGameStateLoadingStep", "ReturnToGarageStep",
                                                       "StartDrifterCareerStep",      "DrifterPerformDriftingWithNpc",
                                                       "StartGamePlayStep",           "PoliceStartGameplayStep"};

// Matches the exact type only, so a step of a derived class gives null. Where a whole family of
// steps shares a branch, as with CutSequenceStep, the callers use dynamic_cast instead.
template <class T>
const T* As(const TutorialStep& step) {
    return step.GetType() == TypeId::Of<T>() ? static_cast<const T*>(&step) : nullptr;
}

/// A line without a voice has the scale -1.
bool HasVoice(const DialogueInfo& line) {
    // Compares with -1 under a small tolerance, since the scale is a float. A scale of -1 differs
    // by 0, below 0.000001, and has no voice; -0.99 differs by 0.01 and has one.
    const float scale = line.dialogueScale;
    return !(std::abs(scale + 1) <
             std::max(0.000001f * std::max(std::abs(scale), 1.0f), std::numeric_limits<float>::min() * 8));
}

/// One entry for each character, as the typing shows them.
std::vector<std::string> Characters(std::string_view text) {
    // Splits by code point and not by byte, so a letter of several UTF-8 bytes is never cut in
    // half while it is typed.
    std::vector<std::string> characters;
    for (const char32_t character : ToUtf32(text)) characters.push_back(ToUtf8(std::u32string_view(&character, 1)));
    return characters;
}

std::string WithPlayerName(const std::string& key) {
    return Localized(key, ShownPlayerName(Asset<PlayerConfigScriptableData>()->Value().playerName));
}

}  // namespace

void TutorialView::OnViewCreate() {
    m_Events->ExecutedTutorialStep.Add(this, &TutorialView::OnStepExecuted);
    m_Events->ActionTakenInTutorialStep.Add(this, &TutorialView::OnActionTaken);
    m_Events->CompletedTutorialStep.Add(this, &TutorialView::OnStepCompleted);
    m_Events->AllTutorialCompleted.Add(this, &TutorialView::HideOverlay);
}

void TutorialView::OnDestroy() {
    // The tasks write to the view's widgets, so they end before the base class tears down its
    // part.
    StopDialogue();
    m_DriftMonitor.Stop();
    VelkorDataView::OnDestroy();
}

bool TutorialView::OnDataShowing(const TutorialViewData& data) {
    // Stored before the check below, so that declining the skip prompt acts on the step that
    // arrived while it was open.
    m_TutorialStep = data.tutorialStep;
    if (!m_TutorialStep || m_IsConfirmingSkip) return false;
    TutorialStep& step = *m_TutorialStep;

    // The step's own panel keeps its state here; OnDataShown turns it on once it has been filled.
    for (auto& [type, panel] : tutorialStepViews) {
        if (type != step.GetType() && panel.root) panel.root->SetActive(false);
    }
    // FillPanel sets the flag for some steps only. Without this reset the others would inherit the
    // answer of the step before.
    m_HidesSkipButton = false;
    m_IsPanelHidden = false;
    // The step that now shows itself ends the passage. If the passage completes later,
    // OnStepCompleted no longer finds it here and leaves this step's blocker alone.
    m_Passage = nullptr;
    FillPanel(step, data, m_HidesSkipButton);
    ArrangeForScreen(*this, step);
    return true;
}

void TutorialView::OnDataShown(const TutorialViewData& data) {
    TutorialStep& step = *data.tutorialStep;
    const bool hideSkipButton = m_HidesSkipButton;
    TutorialPanel* panel = VisiblePanelOf(step);
    if (panel) {
        panel->root->SetActive(true);
        // OnActionTaken may have faded this panel to 0, which would leave it active but invisible.
        if (const Ref<CanvasGroup> group = panel->root->GetComponent<CanvasGroup>()) group->SetAlpha(1);
    }
    m_IsPointing = panel && panel->pointsAtControl;
    // A panel that points at a control blocks touches only while some interactive item is shown.
    // With a count of 0 the blocker would shut the player in with nothing to press. A panel that
    // does not point blocks whatever the count.
    blocker->SetActive(panel && panel->blocksTouches && (!m_IsPointing || TutorialInteractiveItem::ShownCount() > 0));

    const std::string name = step.GetType().Name();
    Log::Info("Showing tutorial view for step: {}, shouldHideSkipButton: {}", name, hideSkipButton);
    if (As<EnterYourNameStep>(step)) {
        Log::Error("Hiding skip button for EnterYourNameStep");
        SetSkipButton(false);
    } else {
        Log::Error("Setting skip button active for step: {}", name);
        SetSkipButton(true);
    }
    // Either side can hide the button: the state just set above, or the flag that FillPanel left.
    SetSkipButton(skipButton->Object().IsActive() && !hideSkipButton);
    Log::Info("Final skip button state for step: {} isActive: {}", name, skipButton->Object().IsActive());
    // A step may be shown while the player is still being asked for a name. It is filled but kept
    // hidden, and WaitsForTheName brings it back when the question is gone.
    if (m_IsWaitingForName) {
        HidePanelOf(step);
        SetSkipButton(false);
    }
}

// Returns whether the name question is open, and changes the overlay only on the frame where it
// opens or closes. On other frames it leaves by the first return, so it does not undo what other
// methods have set since.
bool TutorialView::WaitsForTheName() {
    const bool isNameAsked = ViewManagerOf(ViewLayer::Global)->IsShowing<ChooseNameView>();
    if (isNameAsked == m_IsWaitingForName) return isNameAsked;
    // Recorded even when there is no step to hide, because OnDataShown reads it for the next one.
    m_IsWaitingForName = isNameAsked;
    if (!m_TutorialStep || m_TutorialStep->IsStepCompleted()) return isNameAsked;
    if (isNameAsked) {
        HidePanelOf(*m_TutorialStep);
        SetSkipButton(false);
    } else {
        RestorePanel();
        // The flag from FillPanel decides, so a step that hides its skip button does not gain one
        // after the question closes.
        SetSkipButton(!m_HidesSkipButton);
    }
    return isNameAsked;
}

// Finds the one thing that keeps the player from claiming the reward of type `claimType`; an empty
// result means no hint. Take steps A, B and a claim on B: off the path the hint leads to the path.
// On it, A completed but unclaimed gives a hint that names A, and A already claimed gives none.
std::string WhatComesBeforeTheClaim(const std::vector<CareerOnBoardingStep>& steps, const std::string& claimType,
                                    bool isOnThePath) {
    const auto claim = std::ranges::find_if(
        steps, [&](const CareerOnBoardingStep& step) { return step && step->ActionType() == claimType; });
    // Nothing is left to say when the list has no such step or its reward has been claimed.
    if (claim == steps.end() || (*claim)->isClaimed) return {};
    if (!isOnThePath) return Localized("Tutorial First Car On Path");
    // The test for the first step must come before std::prev below, which may not be called on the
    // beginning of the list.
    if (claim == steps.begin() || (*claim)->isCompleted) return {};
    // A step opens once the one before it has been claimed; the career choice, once a career is chosen.
    const CareerOnBoardingRewardAction& before = **std::prev(claim);
    if (before.isClaimed) return {};
    // The career choice is the only uncompleted step that gets a hint, so it is tested before the
    // general case drops the rest.
    if (dynamic_cast<const SecondCareerOnBoardingAction*>(&before) && !before.isCompleted)
        return Localized("Tutorial First Car Choose Career");
    if (!before.isCompleted) return {};
    return LocalizedDynamic("Tutorial First Car Claim Before", Localize::GetLocalize(before.titleLocalize));
}

void TutorialView::ShowFirstCarHint(const PressClaimCareerProgressPathStep& step) {
    // The career's own screens, where he chooses, need no word from here.
    const TutorialScreensState& screens = *Asset<TutorialScreensState>();
    const bool isOnThePath = screens.hasProgressPathView();
    const std::string hint =
        isOnThePath || screens.isHomeViewShown()
            ? WhatComesBeforeTheClaim(
                  Asset<CareerOnBoardingRewardScriptableData>()->Value().gameOnBoardingConfig.onBoardingActions,
                  step.ProgressPathActionType(), isOnThePath)
            : std::string();
    // This runs on every frame while the claim step is active, so text and visibility are written
    // only when they change. An empty hint leaves the old text in place and just hides the object.
    if (!hint.empty() && firstCarHintText->GetText() != hint) firstCarHintText->SetText(hint);
    if (firstCarHint->IsActiveSelf() != !hint.empty()) firstCarHint->SetActive(!hint.empty());
}

void TutorialView::OnFrame() {
    // While the name is asked, the hint and the blocker stay as they are.
    if (WaitsForTheName()) return;
    if (const auto* claim = m_TutorialStep && !m_TutorialStep->IsStepCompleted()
                                ? dynamic_cast<const PressClaimCareerProgressPathStep*>(m_TutorialStep.Get())
                                : nullptr) {
        ShowFirstCarHint(*claim);
    } else if (firstCarHint->IsActiveSelf()) {
        firstCarHint->SetActive(false);
    }
    // The highlighted control comes and goes with its screen: the player may have left it before the step began.
    if (!m_IsPointing || m_IsConfirmingSkip || !m_TutorialStep || m_TutorialStep->IsStepCompleted()) return;
    // Checked again on each frame, because the count changes as screens open and close without any
    // tutorial event.
    blocker->SetActive(TutorialInteractiveItem::ShownCount() > 0);
}

// Writes the step's texts into its panel and starts what belongs to it, such as dialogue or the
// drift meter. The police steps get the first try; if they take the step, nothing below runs.
// `hideSkipButton` is changed only by the branches that decide on it, so the caller sets it
// beforehand.
void TutorialView::FillPanel(TutorialStep& step, const TutorialViewData& data, bool& hideSkipButton) {
    if (FillPolicePanel(step, hideSkipButton)) return;
    TutorialPanel* panel = PanelOf(step);
    // Does nothing for a step without a panel and skips a missing title or message, so the
    // branches below need no checks of their own.
    const auto set = [panel](const std::string& title, const std::string& message) {
        if (!panel) return;
        if (panel->title) panel->title->SetText(title);
        if (panel->message) panel->message->SetText(message);
    };

    if (const auto* popup = As<PopupMessageStep>(step)) {
        set(Localized(popup->PopupTitle()), WithPlayerName(popup->PopupMessage()));
    } else if (const auto* welcome = As<WelcomeMessageStep>(step)) {
        set(Localized(welcome->PopupTitle()), WithPlayerName(welcome->PopupMessage()));
    } else if (const auto* praise = As<AppreciationMessageStep>(step)) {
        set({}, WithPlayerName(praise->Message()));
        hideSkipButton = praise->ShouldHideSkipButton();
    } else if (const auto* speed = As<GainSpeedStep>(step)) {
        set(Localized(speed->GainSpeedTitle()), speed->GainSpeedMessage());
    } else if (const auto* drift = As<DriftPointStep>(step)) {
        set(LocalizedDynamic("Earn Drift Point", LocalizedCount(drift->MaxDriftPoints(), "Count Drift Point")),
            drift->DriftMessageThird());
        ShowDriftProgress(*drift);
        showDriftPopup->SetActive(data.isShowDriftPointPopup);
        driftPopupText->SetText(Localized(drift->DriftMessageFirst()));
        // The pause menu is locked through the lesson, so Skip is the one way on for whoever cannot drift yet.
        hideSkipButton = false;
        // The same step can be shown again while its monitor runs; a second task would only repeat
        // the work of the first.
        if (!m_DriftMonitor.IsRunning()) m_DriftMonitor = StartTask(this, MonitorDriftPoints(&step));
    } else if (const auto* back = As<PressBackButtonStep>(step)) {
        set(Localized(back->StepTitle()), Localized(back->StepMessage()));
    } else if (const auto* steer = As<PressLeftRightButtonStep>(step)) {
        set(Localized(steer->StepTitle()), Localized(steer->StepMessage()));
    } else if (const auto* gallery = As<PressCarGalleryStep>(step)) {
        set(Localized(gallery->StepTitle()), Localized(gallery->StepMessage()));
    } else if (const auto* play = As<PressPlayGameStep>(step)) {
        set(Localized(play->StepTitle()), Localized(play->StepMessage()));
    } else if (const auto* careerPlay = As<CareerPressPlayGameStep>(step)) {
        set(Localized(careerPlay->StepTitle()), Localized(careerPlay->StepMessage()));
        hideSkipButton = true;
    } else if (const auto* detail = dynamic_cast<const EngineDetailStep*>(&step);
               detail && !As<PressEngineSliderLevelStep>(step)) {
        set(Localized(detail->DetailTitle()), Localized(detail->DetailMessage()));
    } else if (As<PressEngineSliderLevelStep>(step)) {
        set(Localized("Press on Level 1 Item"), Localized("Press on Level 1 Item Message"));
    } else if (const auto* upgrade = As<UpgradeEngineStep>(step)) {
        set(Localized(upgrade->TutorialTitle()), Localized(upgrade->TutorialMessage()));
    } else if (As<WaitTimeToExecuteUpgradeEngine>(step) || As<PressClaimCareerProgressPathStep>(step) ||
               As<WaitForClaimingRandomCarStep>(step)) {
        hideSkipButton = true;
    } else if (As<EnterYourNameStep>(step)) {
        hideSkipButton = true;
        // OnUpdateName locks these controls when a name is sent and a successful answer leaves
        // them locked, so each showing opens them anew.
        SetNameControlsInteractable(true);
        nameRules->SetText(Localized("Player name Rules Message"));
    } else if (const auto* exit = As<HighlightEnterExitButton>(step)) {
        set({}, Localized(exit->StepTitle()));
    } else if (const auto* toCar = As<DrifterCareerStep02>(step)) {
        set({}, Localized(toCar->StepTitle()));
    } else if (const auto* cut = dynamic_cast<const CutSequenceStep*>(&step)) {
        // A playing cut scene with lines starts its dialogue, one without lines clears the old
        // text, and one that is not playing leaves the text untouched.
        if (cut->IsCutScenePlaying() && !cut->dialogues.empty()) {
            SetPortrait(cut->dialogues.front().character);
            ShowDialogue(cut->dialogues, true);
        } else if (cut->IsCutScenePlaying()) {
            characterInfoText->SetText("");
        }
    } else if (auto* dialogue = const_cast<CharacterDialogueStep*>(As<CharacterDialogueStep>(step))) {
        if (!dialogue->dialogues.empty()) SetPortrait(dialogue->dialogues.front().character);
        // Showing the step again while its lines are being typed must not start them from the
        // first line.
        if (dialogue->shouldPlayDialogue && !m_DialogueCoroutine.IsRunning()) ShowDialogue(dialogue->dialogues);
        hideSkipButton = !dialogue->shouldShowSkipButton;
    }
}

// Gives null both for a step without an entry and for an entry without a root, so callers may use
// `root` of the result unchecked.
TutorialPanel* TutorialView::PanelOf(const TutorialStep& step) {
    const auto panel = tutorialStepViews.find(step.GetType());
    return panel != tutorialStepViews.end() && panel->second.root ? &panel->second : nullptr;
}

// Pointing ends in any case, or OnFrame could turn the blocker on again. The blocker itself is
// released only if the step has a panel; a passage without one keeps its blocker.
void TutorialView::HidePanelOf(const TutorialStep& step) {
    m_IsPointing = false;
    if (TutorialPanel* panel = PanelOf(step)) {
        panel->root->SetActive(false);
        blocker->SetActive(false);
    }
}

// The panel that may be shown now, or null. PanelOf, by contrast, ignores visibility and serves
// for filling and hiding.
TutorialPanel* TutorialView::VisiblePanelOf(const TutorialStep& step) {
    if (m_IsPanelHidden) return nullptr;
    // A cut sequence's lines show only while it plays.
    if (const auto* cut = dynamic_cast<const CutSequenceStep*>(&step); cut && !cut->IsCutScenePlaying()) return nullptr;
    return PanelOf(step);
}

void TutorialView::RestorePanel() {
    if (TutorialPanel* panel = m_TutorialStep ? VisiblePanelOf(*m_TutorialStep) : nullptr) {
        panel->root->SetActive(true);
        // Set before the blocker, whose condition reads it.
        m_IsPointing = panel->pointsAtControl;
        blocker->SetActive(panel->blocksTouches && (!m_IsPointing || TutorialInteractiveItem::ShownCount() > 0));
    }
}

void TutorialView::SetSkipButton(bool isActive) {
    skipButton->Object().SetActive(isActive);
    if (isActive) skipButton->Object().Parent()->SetAsLastSibling();
}

void TutorialView::SetPortrait(DialogueCharacter character) {
    const auto sprite = dialogueCharacterSprites.find(character);
    // A character without a sprite clears the image, so the portrait of the previous speaker does
    // not stay.
    characterDialogueImage->SetSprite(sprite != dialogueCharacterSprites.end() ? sprite->second : nullptr);
}

// Replaces whatever dialogue is running. The cut scene flag must be set before the task starts,
// since the task reads it at its end to decide whether to move the tutorial on.
void TutorialView::ShowDialogue(std::vector<DialogueInfo> dialogues, bool isOverCutScene) {
    m_IsCutSceneDialogue = isOverCutScene;
    skipCutSceneButton->SetActive(isOverCutScene);
    m_IsDialogueAudioAvailable = false;
    m_CurrentDialogue.reset();
    m_DialogueCoroutine.Stop();
    m_DialogueCoroutine = StartTask(this, TypeTextAndPlayDialogueCombined(std::move(dialogues)));
}

// Types the lines one after another, waiting for each voice to end before the next line. The lines
// are taken by value, so they live in the coroutine and stay valid across its waits, whatever
// happens to the step they came from.
Routine TutorialView::TypeTextAndPlayDialogueCombined(std::vector<DialogueInfo> lines) {
    for (const DialogueInfo& line : lines) {
        m_IsDialogueAudioAvailable = false;
        // Kept so that OnSkipDialogue can show this line in full when the typing is cut short.
        m_CurrentDialogue = line;
        characterInfoText->SetText("");
        SetPortrait(line.character);

        const std::string full = Localized(line.dialogue);
        const std::vector<std::string> characters = Characters(full);
        // At least 1, because a voiced line with empty text would otherwise divide by zero.
        const size_t total = std::max<size_t>(characters.size(), 1);
        double perCharacter = DialogueSecondsPerCharacter;
        EventInstance voice;
        if (HasVoice(line) && !line.dialogueEvent.empty()) {
            // Spreads the typing over the length of the voice: 6 seconds for 60 characters gives
            // 0.1 seconds each.
            perCharacter = line.dialogueTime / static_cast<double>(total);
            voice = Audio::CreateInstance(EventReference(line.dialogueEvent));
            voice.SetParameter("Language", Localization::LanguageCode() == Localization::Arabic ? 1 : 0);
            voice.SetParameter("Scale", line.dialogueScale);
            voice.Start();
            m_IsDialogueAudioAvailable = true;
        }

        // Arabic is typed a line at a time, so that the shaping of each finished line stays put.
        if (Localization::LanguageCode() == Localization::Arabic) {
            // Holds the finished lines, while `shown` below grows letter by letter for the current
            // one; the widget gets both joined.
            std::string typed;
            for (const std::string& part : Split(full, '\n')) {
                const std::vector<std::string> letters = Characters(part);
                std::string shown;
                for (const std::string& letter : letters) {
                    shown += letter;
                    characterInfoText->SetText(typed + shown);
                    co_await RealSeconds(perCharacter);
                }
                typed += part + "\n";
            }
        } else {
            std::string shown;
            for (const std::string& letter : characters) {
                shown += letter;
                characterInfoText->SetText(shown);
                co_await RealSeconds(perCharacter);
            }
        }
        if (m_IsDialogueAudioAvailable) {
            // The text may be complete before the voice is, and the next line must not talk over
            // this one.
            co_await While([voice] { return voice.GetPlaybackState() != PlaybackState::Stopped; });
            voice.Stop(StopMode::AllowFadeOut);
            if (line.autoDisposeAudio) voice.Release();
        }
        co_await RealSeconds(PauseAfterLineSeconds);
    }
    m_CurrentDialogue.reset();
    // Ordinary dialogue moves the tutorial on once its last line is done. Lines over a cut scene
    // do not, as they only accompany it.
    if (!m_IsCutSceneDialogue) OnTabContinue();
}

void TutorialView::OnTabContinue() {
    if (const Ref<VelkorTutorialManager> manager = GetManager<VelkorTutorialManager>(); manager && m_TutorialStep)
        manager->UpdateTutorialStep(*m_TutorialStep);
}

// Ends the whole dialogue and not just the current line: that line appears in full and the
// remaining ones are dropped.
void TutorialView::OnSkipDialogue() {
    if (!m_DialogueCoroutine.IsRunning()) return;
    // Stopped before the full text is set, or the typing would overwrite it with its next letter.
    m_DialogueCoroutine.Stop();
    if (m_CurrentDialogue) characterInfoText->SetText(Localized(m_CurrentDialogue->dialogue));
    m_CurrentDialogue.reset();
    // An earlier delayed continue must not fire next to the new one.
    m_DelayedContinue.Stop();
    if (m_IsCutSceneDialogue) return;
    // Leaves the full line readable for a moment. The task is kept in a member so that
    // StopDialogue can cancel it if the step is left within that second.
    m_DelayedContinue = StartTask(this, RoutineFrom([this]() -> Routine {
                                      co_await RealSeconds(ContinueAfterSkippedDialogueSeconds);
                                      OnTabContinue();
                                  }));
}

void TutorialView::OnSkipCutScene() {
    const auto* cut = m_TutorialStep ? dynamic_cast<const CutSequenceStep*>(m_TutorialStep.Get()) : nullptr;
    if (!cut) return;
    // The typing ends before the cut scene is skipped, so that it does not run on into whatever
    // the skip brings up.
    StopDialogue();
    const_cast<CutSequenceStep*>(cut)->SkipCutScene();
}

void TutorialView::OnSkipBtnClick() {
    if (m_TutorialStep) HidePanelOf(*m_TutorialStep);
    SetSkipButton(false);
    // While this is set, OnDataShowing refuses new data and OnFrame leaves the blocker alone, so
    // nothing reappears beneath the prompt. Both answers clear it.
    m_IsConfirmingSkip = true;
    const auto onDeclined = [this] {
        m_IsConfirmingSkip = false;
        // The step may have been completed while the prompt was open; its panel must then stay
        // hidden.
        if (!m_TutorialStep || m_TutorialStep->IsStepCompleted()) return;
        RestorePanel();
        SetSkipButton(true);
    };
    GlobalUI()->ShowMessageView(PromptType::ConfirmationPrompt, MessageType::Notification, Localized("Skip Tutorial"),
                                Localized("Are you sure you want to skip tutorial"),
                                {this, &TutorialView::OnSkipTutorial}, {this, onDeclined});
}

void TutorialView::OnSkipTutorial() {
    m_IsConfirmingSkip = false;
    // Puts time back to normal speed, whatever scale the interrupted step was running under.
    Time::SetScale(1);
    StopDialogue();
    // The skip may start the next tutorial at once, whose first step shows this view again: it must stay shown.
    HideOverlay();
    Asset(Events::SkipTutorial)->Raise();
}

// Stops the typing and the delayed continue together. With only the first stopped, the continue
// could still move the tutorial on after the player has left the dialogue.
void TutorialView::StopDialogue() {
    m_DialogueCoroutine.Stop();
    m_DelayedContinue.Stop();
    m_CurrentDialogue.reset();
}

void TutorialView::HideOverlay() {
    m_DriftMonitor.Stop();
    // Both a skip and the end of the whole tutorial lead here, so the view may already be closed.
    if (IsOpen()) Hide(false, false);
}

void TutorialView::OnUpdateName() {
    const std::string name = UserInputUtil::ReCorrectText(enterPlayerName->GetText());
    const int length = Utf16Length(name);
    // Tested before the length, because five spaces would pass as a name of length 5.
    if (IsBlank(name)) {
        return GlobalUI()->ShowToastMessageView("Please ensure the player's name is not empty or only spaces.",
                                                MessageType::Warning);
    }
    if (length < MinNameLength || length > MaxNameLength) {
        return GlobalUI()->ShowToastMessageView("Player name Rules Message", MessageType::Warning);
    }
    // Locked until the answer arrives, so that the name cannot be sent twice. A failed answer
    // unlocks them in OnPlayerNameUpdated.
    SetNameControlsInteractable(false);
    // The exchange gives the old value and sets the flag in one go, so only the first attempt adds
    // the listener. After a failed answer it is still registered, and a second one would report
    // each answer twice.
    if (!std::exchange(m_IsListeningToName, true))
        Asset<UpdatePlayerNameResponseEvent>()->AddListener(this, &TutorialView::OnPlayerNameUpdated);
    // This step only carries the name to the manager and lives until the function returns; it is
    // not the step on display.
    EnterYourNameStep named;
    named.playerName = name;
    if (const Ref<VelkorTutorialManager> manager = GetManager<VelkorTutorialManager>())
        manager->UpdateTutorialStep(named);
}

// A success ends the listening. A failure keeps it, shows the reason and opens the controls for
// another try.
void TutorialView::OnPlayerNameUpdated(const UpdatePlayerNameResponseArgs& answer) {
    if (answer.isSuccess) {
        m_IsListeningToName = false;
        Asset<UpdatePlayerNameResponseEvent>()->RemoveListener(this, &TutorialView::OnPlayerNameUpdated);
        return;
    }
    GlobalUI()->ShowToastMessageView(answer.message, MessageType::Error);
    SetNameControlsInteractable(true);
}

void TutorialView::SetNameControlsInteractable(bool isInteractable) {
    enterPlayerName->SetInteractable(isInteractable);
    updatePlayerNameButton->SetInteractable(isInteractable);
}

void TutorialView::ShowDriftProgress(const DriftPointStep& lesson) {
    const float goal = lesson.MaxDriftPoints();
    // The bar takes a share of the goal: 30 of 120 points fill 0.25. A goal of 0 gives an empty
    // bar instead of a division by zero.
    driftPointBar->SetFillAmount(goal > 0 ? lesson.CurrentDriftPoints() / goal : 0);
}

// Redraws the drift bar every 0.2 seconds until the step is completed or its goal is reached.
Routine TutorialView::MonitorDriftPoints(Ref<TutorialStep> step) {
    while (step && !step->IsStepCompleted()) {
        co_await RealSeconds(DriftMonitorSeconds);
        // Tested again because the wait lies between the loop's check and this use.
        if (!step) co_return;
        const auto* drift = As<DriftPointStep>(*step);
        if (!drift) co_return;
        // Drawn before the goal is tested, so the last update shows the bar full.
        ShowDriftProgress(*drift);
        if (drift->CurrentDriftPoints() >= drift->MaxDriftPoints()) co_return;
    }
}

// Reacts only to the passage steps, recognised by type name. It clears all panels and blocks
// touches until the next step shows itself or the passage completes.
void TutorialView::OnStepExecuted(TutorialStep& step) {
    if (std::ranges::find(PassageSteps, std::string_view(step.GetType().Name())) == PassageSteps.end()) return;
    // Remembered so that OnStepCompleted lifts the blocker for this very step and no other.
    m_Passage = &step;
    m_IsPointing = false;
    for (auto& [type, panel] : tutorialStepViews) {
        if (panel.root) panel.root->SetActive(false);
    }
    blocker->SetActive(true);
    // Should the passage fail, the player can still leave the tutorial.
    SetSkipButton(true);
}

void TutorialView::OnActionTaken(TutorialStep& step) {
    // The player has done what the panel asked: it fades, and the screens that follow are free to use.
    if (TutorialPanel* panel = PanelOf(step); panel && panel->root->IsActive()) {
        // Made invisible and not inactive; OnStepCompleted later turns the panel off and restores
        // its alpha.
        if (const Ref<CanvasGroup> group = panel->root->GetComponent<CanvasGroup>()) group->SetAlpha(0);
        blocker->SetActive(false);
    }
    m_IsPointing = false;
    SetSkipButton(false);
}

void TutorialView::OnStepCompleted(TutorialStep& step) {
    // True only if no other step has shown itself since the passage began; otherwise the blocker
    // belongs to that step.
    if (m_Passage.Get() == &step) {
        m_Passage = nullptr;
        blocker->SetActive(false);
    }
    // The panel is turned off before its alpha returns to 1 below. In the other order a faded
    // panel could become visible again.
    HidePanelOf(step);
    if (TutorialPanel* panel = PanelOf(step)) {
        if (const Ref<CanvasGroup> group = panel->root->GetComponent<CanvasGroup>()) group->SetAlpha(1);
    }
}

}  // namespace NORV::Velkor
