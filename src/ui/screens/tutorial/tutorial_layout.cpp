#include "gameplay/tutorial/steps/career_steps.h"
#include "gameplay/tutorial/steps/cut_sequence_steps.h"
#include "gameplay/tutorial/steps/drifter_career_steps.h"
#include "gameplay/tutorial/steps/drifter_chase_steps.h"
#include "gameplay/tutorial/steps/engine_steps.h"
#include "gameplay/tutorial/steps/first_drive_steps.h"
#include "gameplay/tutorial/steps/message_steps.h"
#include "gameplay/tutorial/steps/police_arrest_steps.h"
#include "gameplay/tutorial/steps/screen_steps.h"
#include "platform/scene/catalogue.h"
#include "ui/framework/views/view_registry.h"
#include "ui/screens/tutorial/tutorial_view.h"
#include "ui/screens/workshop/workshop_views.h"

namespace NORV::Velkor {
namespace {

using namespace Kit;

/// Where a panel stands, and whether it darkens the screen and takes its touches.
enum class PanelKind { Message, Hint, Note, Lesson };

/// Above the views of its layer, beneath the controls that a step lifts.
constexpr int OverlaySortingOrder = 11;
constexpr float HintMargin = Space::Edge * 3;
constexpr float LessonMargin = Space::Edge * 7;
/// From the bottom: above the home screen's row of buttons, and under the career path's steps.
constexpr float FirstCarHintMargin = 208;
/// In play: on the right, below the HUD's buttons (three rows of them for the police) and above the boost.
constexpr Vector2 PlaySkipMargin{Space::Edge, Space::Edge * 8};
/// In the garage: below the counters, above the offers that the home screen keeps beneath them.
constexpr Vector2 GarageSkipMargin{Space::Edge, Space::Edge * 3 + Space::Normal};
/// On the engine screen, whose right-hand side holds the chance, the insurance and the price that its lessons
/// explain, the corner beneath the level strip is free.
constexpr Vector2 EngineSkipMargin{Space::Edge};

/// The lessons taught on the engine screen.
bool IsEngineLesson(TypeId type) {
    for (const TypeId lesson : {TypeId::Of<PressEngineSliderLevelStep>(), TypeId::Of<DetailOfUpgradeEngineStep>(),
                                TypeId::Of<DetailOfUpgradePriceStep>(), TypeId::Of<DetailsOfUpgradePercentageStep>(),
                                TypeId::Of<DetailsOfFailStackStep>(), TypeId::Of<DetailsOfInsuranceStep>(),
                                TypeId::Of<UpgradeEngineStep>()}) {
        if (type == lesson) return true;
    }
    return false;
}

/// Whether the engine screen is up, also for the steps that follow its lessons there, such as the praise after a
/// failure.
bool IsEngineScreenShowing() {
    const Ref<UIManager> main = ViewManagerOf(ViewLayer::Main);
    return main && main->IsShowing<EngineUpgradeView>();
}

/// A panel whose step gives it no title, so that its words are not pushed down by an empty line.
void WithoutTitle(TutorialPanel& panel) {
    panel.title->Object().SetActive(false);
    panel.title = {};
}

template <class Step>
TutorialPanel& AddPanel(TutorialView& view, Screen screen, PanelKind kind) {
    TutorialPanel& panel = view.tutorialStepViews[TypeId::Of<Step>()];
    const std::string name = std::string(TypeId::Of<Step>().Name()) + "Panel";
    panel.blocksTouches = kind != PanelKind::Lesson;
    panel.pointsAtControl = kind == PanelKind::Hint;
    if (kind == PanelKind::Message) {
        const Box root = screen.At(Anchor::Centre).Named(name);
        const auto card = root.Card().Width(Measure::Panel).Centred();
        card.Emblem("sports_motorsports");
        panel.title = card.Title();
        panel.message = card.Paragraph().Centred();
        card.PrimaryButton("Tutorial Continue", {&view, &TutorialView::OnTabContinue}, "arrow_forward")
            .Named("TutorialContinue");
        panel.root = root;
    } else {
        // In the garage below the top bar; in play below the drift score, so that both stay in view.
        // Narrow enough in the garage to stay between the columns of the home and engine screens.
        const bool isGarage = kind != PanelKind::Lesson;
        const Box root = screen.At(Anchor::Top, isGarage ? HintMargin : LessonMargin).Named(name);
        const auto card = root.Panel().Width(Measure::Panel).Centred();
        panel.title = card.Heading().Centred().Shadowed();
        panel.message = card.Paragraph().Centred();
        // A note about a part of the screen, read and tapped away.
        if (kind == PanelKind::Note) {
            card.PrimaryButton("Tutorial Continue", {&view, &TutorialView::OnTabContinue}, "arrow_forward")
                .Named("TutorialContinue");
        }
        // The screen below stays usable round it; a note keeps its own button.
        root.Object().AddComponent<CanvasGroup>()->SetBlocksRaycasts(kind == PanelKind::Note);
        panel.root = root;
    }
    panel.root->SetActive(false);
    return panel;
}

/// The lessons that stand beside the HUD on the left, between the minimap and the steering buttons, where they leave
/// the car and the people, and the markers over them, in view: the drift lesson, which grows with its progress and
/// its hint, and the police lessons, which point at the street ahead and at the markers over people.
bool StandsBesideHud(TypeId type) {
    for (const TypeId lesson : {TypeId::Of<DriftPointStep>(), TypeId::Of<DetectDrifterStep>(),
                                TypeId::Of<AskForIdStep>(), TypeId::Of<MakeDrifterSitInCarStep>(),
                                TypeId::Of<EscortDrifterToPrisonStep>(), TypeId::Of<EscortDrifterToJailCellStep>()}) {
        if (type == lesson) return true;
    }
    return false;
}

void AddDialoguePanel(TutorialView& view, Screen screen) {
    TutorialPanel& panel = view.tutorialStepViews[TypeId::Of<CharacterDialogueStep>()];
    const Box root = screen.At(Anchor::Bottom).Named("CharacterDialoguePanel");
    const auto card = root.Panel().AsRow(Space::Roomy).Width(Measure::Wide);
    view.characterDialogueImage = card.Avatar(Size::Large).Named("Portrait");
    view.characterInfoText = card.Paragraph().Grow().Lines(4).Named("DialogueText");
    card.TouchArea({&view, &TutorialView::OnSkipDialogue}).Named("DialogueTap");
    view.skipCutSceneButton =
        &card.TextButton("Skip Cut Scene", {&view, &TutorialView::OnSkipCutScene}).Named("SkipCutScene").Object();
    view.skipCutSceneButton->SetActive(false);
    panel.root = root;
    panel.root->SetActive(false);
    // The cut sequences speak through the same panel.
    for (const TypeId cut : {TypeId::Of<DrifterCopShowcaseStep>(), TypeId::Of<DrifterCopChaseStep>(),
                             TypeId::Of<DrifterSafeHouseCutSqeuenceStep>(), TypeId::Of<DriftingCutSequenceStep>()})
        view.tutorialStepViews[cut] = panel;
}

void AddNamePanel(TutorialView& view, Screen screen) {
    TutorialPanel& panel = view.tutorialStepViews[TypeId::Of<EnterYourNameStep>()];
    const Box root = screen.At(Anchor::Centre).Named("EnterYourNamePanel");
    const auto card = root.Card().Width(Measure::Panel).Centred();
    card.Emblem("badge");
    panel.title = card.Title("Tutorial Enter Name Title");
    view.enterPlayerName = card.TextField("Enter Your Name", "person").Named("PlayerNameField");
    view.nameRules = card.Caption().Centred().Lines(2);
    view.updatePlayerNameButton =
        card.PrimaryButton("Tutorial Confirm Name", {&view, &TutorialView::OnUpdateName}, "check").Named("ConfirmName");
    panel.root = root;
    panel.root->SetActive(false);
}

void AddDriftPanel(TutorialView& view, Screen screen) {
    TutorialPanel& panel = AddPanel<DriftPointStep>(view, screen, PanelKind::Lesson);
    const Box card = Box(*panel.message->Object().Parent());
    view.driftPointBar = card.ProgressBar().Named("DriftPointBar");
    const auto popup = card.Pill().Named("DriftPopup").Hidden();
    view.showDriftPopup = popup;
    view.driftPopupText = popup.Strong().Tinted(Palette::Accent);
}

}  // namespace

void BuildTutorialView(TutorialView& view, Screen screen) {
    screen.Add<Canvas>()->SetSortingOrder(OverlaySortingOrder);
    view.blocker = screen.Scrim().Named("TutorialBlocker");
    // Only the highlighted career card is to be pressed; the step itself shows nothing.
    view.tutorialStepViews[TypeId::Of<WaitForSelectCareerStep>()] = {
        .root = &screen.Child("WaitForSelectCareerStepPanel").Hidden().Object(), .pointsAtControl = true};
    // The same for the first car's claim on the career path, and while the car is brought out and shown.
    const Box claimRoot = screen.Child("PressClaimCareerProgressPathStepPanel").Hidden();
    view.tutorialStepViews[TypeId::Of<PressClaimCareerProgressPathStep>()] = {.root = &claimRoot.Object(),
                                                                              .pointsAtControl = true};
    // Until an earlier step opens the first car's claim, a hint under the path's steps says what to do first; the
    // path stays usable round it.
    const Box firstCarHint = screen.At(Anchor::Bottom, FirstCarHintMargin).Named("FirstCarHint").Hidden();
    firstCarHint.Object().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    const auto hintCard = firstCarHint.Panel().Width(Measure::Panel).Centred().Row(Space::Normal);
    hintCard.Icon("lightbulb", Size::Medium).Tinted(Palette::Accent);
    view.firstCarHint = firstCarHint;
    view.firstCarHintText = hintCard.Paragraph().Grow().Named("FirstCarHintText");
    view.tutorialStepViews[TypeId::Of<WaitForClaimingRandomCarStep>()] = {
        .root = &screen.Child("WaitForClaimingRandomCarStepPanel").Hidden().Object(), .blocksTouches = false};

    AddPanel<WelcomeMessageStep>(view, screen, PanelKind::Message);
    AddPanel<PopupMessageStep>(view, screen, PanelKind::Message);
    AddPanel<PressBackButtonStep>(view, screen, PanelKind::Hint);
    AddPanel<PressCarGalleryStep>(view, screen, PanelKind::Hint);
    AddPanel<PressPlayGameStep>(view, screen, PanelKind::Hint);
    AddPanel<CareerPressPlayGameStep>(view, screen, PanelKind::Hint);
    AddPanel<PressUpgradeEngineButtonStep>(view, screen, PanelKind::Hint);
    AddPanel<PressEngineSliderLevelStep>(view, screen, PanelKind::Hint);
    AddPanel<DetailOfUpgradeEngineStep>(view, screen, PanelKind::Note);
    AddPanel<DetailOfUpgradePriceStep>(view, screen, PanelKind::Note);
    AddPanel<DetailsOfUpgradePercentageStep>(view, screen, PanelKind::Note);
    AddPanel<DetailsOfFailStackStep>(view, screen, PanelKind::Note);
    AddPanel<DetailsOfInsuranceStep>(view, screen, PanelKind::Note);
    AddPanel<UpgradeEngineStep>(view, screen, PanelKind::Hint);
    AddPanel<GainSpeedStep>(view, screen, PanelKind::Lesson);
    AddPanel<PressLeftRightButtonStep>(view, screen, PanelKind::Lesson);
    WithoutTitle(AddPanel<HighlightEnterExitButton>(view, screen, PanelKind::Lesson));
    WithoutTitle(AddPanel<DrifterCareerStep02>(view, screen, PanelKind::Lesson));
    AddDriftPanel(view, screen);
    AddDialoguePanel(view, screen);
    AddPanel<DetectDrifterStep>(view, screen, PanelKind::Lesson);
    AddPanel<AskForIdStep>(view, screen, PanelKind::Lesson);
    AddPanel<MakeDrifterSitInCarStep>(view, screen, PanelKind::Lesson);
    AddPanel<EscortDrifterToPrisonStep>(view, screen, PanelKind::Lesson);
    AddPanel<EscortDrifterToJailCellStep>(view, screen, PanelKind::Lesson);
    // The officer talks the player through the licence in the dialogue's own panel.
    view.tutorialStepViews[TypeId::Of<ArrestDrifterStep>()] =
        view.tutorialStepViews.at(TypeId::Of<CharacterDialogueStep>());
    AddNamePanel(view, screen);
    {
        TutorialPanel& praise = AddPanel<AppreciationMessageStep>(view, screen, PanelKind::Message);
        praise.blocksTouches = true;
        WithoutTitle(praise);
    }

    view.dialogueCharacterSprites = {
        {DialogueCharacter::Drifter, Catalogue::Load<Sprite>("Tutorial/Portrait/Drifter")},
        {DialogueCharacter::Police, Catalogue::Load<Sprite>("Tutorial/Portrait/Police")},
    };
    view.skipButton = screen.At(Anchor::TopEnd)
                          .Pinned(Anchor::TopEnd, GarageSkipMargin)
                          .Button("Skip Tutorial", {&view, &TutorialView::OnSkipBtnClick}, "skip_next")
                          .Named("SkipTutorial");
}

void ArrangeForScreen(TutorialView& view, const TutorialStep& step) {
    const bool isInPlay = view.ContextUIManager() && view.ContextUIManager() == ViewManagerOf(ViewLayer::Gameplay);
    // The HUD keeps its order in both languages, so what stands beside it keeps to the same side too.
    const bool isMirrored = RectTransform::Of(view.Object()).IsMirrored();
    Anchor anchor = Anchor::TopEnd;
    Vector2 margin = GarageSkipMargin;
    if (isInPlay) {
        anchor = isMirrored ? Anchor::TopStart : Anchor::TopEnd;
        margin = PlaySkipMargin;
    } else if (IsEngineLesson(step.GetType()) || IsEngineScreenShowing()) {
        anchor = Anchor::BottomStart;
        margin = EngineSkipMargin;
    }
    Piece<SceneObject>(*view.skipButton->Object().Parent()).Pinned(anchor, margin);

    if (isInPlay && StandsBesideHud(step.GetType())) {
        if (const Ref<SceneObject>& panel = view.tutorialStepViews.at(step.GetType()).root)
            Piece<SceneObject>(*panel).Pinned(isMirrored ? Anchor::End : Anchor::Start, {Space::Edge, 0});
    }
}

}  // namespace NORV::Velkor
