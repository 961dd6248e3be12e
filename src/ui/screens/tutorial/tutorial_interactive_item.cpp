/*
 * Lights a real control while a tutorial step aimed at it runs, and puts it back afterwards. The
 * tutorial's events, or OnEnable for a control that appears late, lead to TutorialStepExecuted,
 * which hooks the button and calls ActivateItem; completion leads to DeActivateItem, which undoes
 * both. A press goes to the step and may then advance the tutorial. A static count shared by all
 * items follows how many are lit and visible. The derived items add their own conditions and
 * effects round these same calls.
 */
#include "ui/screens/tutorial/tutorial_interactive_item.h"

#include <algorithm>

#include "gameplay/tutorial/steps/career_steps.h"
#include "gameplay/tutorial/steps/engine_steps.h"
#include "gameplay/tutorial/velkor_tutorial_manager.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/controls.h"

namespace NORV::Velkor {
namespace {

/// Above the overlay's layer, so that the control stays pressable.
constexpr int LiftedSortingOrder = 12;
constexpr float BlinkAlpha = 0.75f;
constexpr float PulseScale = 1.1f;
// One way only: with the yoyo, a full blink or pulse takes one second.
constexpr float AnimationSeconds = 0.5f;

}  // namespace

bool TutorialInteractiveItem::IsActive() const {
    // The canvas outlives the activation, so its enabled state tells whether the item is lit, not
    // its existence.
    return m_Canvas && m_Canvas->IsEnabled();
}

void TutorialInteractiveItem::OnCreate() {
    if (!tutorialButton) tutorialButton = Object().GetComponent<Button>();
    // The event passes a reference, the method takes a pointer because OnEnable may have no step
    // to give.
    m_Events->ExecutedTutorialStep.Add(this, [this](TutorialStep& step) { TutorialStepExecuted(&step); });
    m_Events->CompletedTutorialStep.Add(this, &TutorialInteractiveItem::CompletedTutorialStep);
    m_Events->AllTutorialCompleted.Add(this, &TutorialInteractiveItem::DeActivateItem);
}

void TutorialInteractiveItem::Count(bool isShown) {
    isShown = isShown && IsActive() && Object().IsActive();
    // Changes the total only when this item's own state flips, so repeated calls are harmless: a
    // lit item that is disabled takes 3 to 2, and a later DeActivateItem leaves it at 2.
    if (isShown != m_IsCounted) s_ShownCount += isShown ? 1 : -1;
    m_IsCounted = isShown;
}

void TutorialInteractiveItem::OnDestroy() {
    // The count is static and outlives the item, so its share must be given back here.
    Count(false);
    m_Events->ExecutedTutorialStep.RemoveAll(this);
    m_Events->CompletedTutorialStep.RemoveAll(this);
    m_Events->AllTutorialCompleted.RemoveAll(this);
}

void TutorialInteractiveItem::OnEnable() {
    // An item enabled after its step began has missed the event, so it asks for the running step.
    if (const Ref<VelkorTutorialManager> manager = GetManager<VelkorTutorialManager>())
        TutorialStepExecuted(manager->GetActiveTutorialStep());
}

bool TutorialInteractiveItem::IsTarget(const TutorialStep& step) const {
    // Compares the name of the step's own class; a base class in the list does not match its
    // derived steps.
    return std::ranges::find(tutorialStepType, step.GetType().Name()) != tutorialStepType.end();
}

void TutorialInteractiveItem::TutorialStepExecuted(TutorialStep* step) {
    if (!step || !IsTarget(*step)) return;
    // Once only, however often the item is enabled while its step runs: each press is reported once.
    if (tutorialButton && !std::exchange(m_IsClickHandlerAdded, true))
        tutorialButton->onClick.Add(this, &TutorialInteractiveItem::OnInteractWithTutorial);
    m_TutorialStep = step;
    ActivateItem();
}

void TutorialInteractiveItem::CompletedTutorialStep(TutorialStep& step) {
    if (IsTarget(step)) DeActivateItem();
}

void TutorialInteractiveItem::OnInteractWithTutorial() {
    if (!m_TutorialStep) return;
    // The action may complete the step, and DeActivateItem then clears m_TutorialStep; this copy
    // keeps the step at hand for the checks below.
    const Ref<TutorialStep> step = m_TutorialStep;
    step->ActionTakenInTutorialStep();
    // A step that the action has already completed or left must not be advanced a second time.
    if (!completeOnPress || !step || !step->IsActiveStep() || step->IsStepCompleted()) return;
    if (const Ref<VelkorTutorialManager> manager = GetManager<VelkorTutorialManager>())
        manager->UpdateTutorialStep(*step);
}

void TutorialInteractiveItem::ActivateItem() {
    // Kept from one activation to the next: a destroyed one would linger to the end of the frame, in which the
    // following step of the same control may already have begun.
    if (!m_Canvas) {
        m_Canvas = Object().GetOrAddComponent<Canvas>();
        m_Canvas->SetSortingOrder(LiftedSortingOrder);
    }
    m_Canvas->SetEnabled(true);
    // Only after the canvas is enabled, because Count asks IsActive.
    Count(true);
    if (performBlinking && !m_FadeTween.IsActive()) {
        m_CanvasGroup = Object().GetComponent<CanvasGroup>();
        // Remembers whether the group is ours, so that DeActivateItem destroys only one that was
        // added here.
        m_CanvasGroupAdded = !m_CanvasGroup;
        if (!m_CanvasGroup) m_CanvasGroup = Object().AddComponent<CanvasGroup>();
        m_CanvasGroup->SetAlpha(1);
        const Ref<CanvasGroup> group = m_CanvasGroup;
        m_FadeTween = Tweens::Value(this, 1.0f, BlinkAlpha, AnimationSeconds,
                                    [group](float alpha) {
                                        if (group) group->SetAlpha(alpha);
                                    })
                          .SetEase(Ease::InOutSine)
                          .SetLoops(-1, LoopType::Yoyo);
    }
    if (performScaling && !m_ScaleTween.IsActive()) {
        // The pulse is relative to the control's own scale: 2 swings between 2 and 2.2.
        const Vector3 from = Object().LocalScale();
        m_ScaleTween = Tweens::Value(this, from, from * PulseScale, AnimationSeconds,
                                     [this](const Vector3& scale) { Object().SetLocalScale(scale); })
                           .SetEase(Ease::InOutSine)
                           .SetLoops(-1, LoopType::Yoyo);
    }
}

// Also called when the whole tutorial completes, on items that were never lit, so each undo first
// checks that there is something to undo.
void TutorialInteractiveItem::DeActivateItem() {
    if (m_Canvas) m_Canvas->SetEnabled(false);
    Count(false);
    if (m_FadeTween.IsActive()) {
        m_FadeTween.Rewind();
        m_FadeTween.Kill();
    }
    if (m_CanvasGroupAdded && m_CanvasGroup) m_CanvasGroup->Destroy();
    m_CanvasGroup = nullptr;
    m_CanvasGroupAdded = false;
    if (m_ScaleTween.IsActive()) {
        // Rewind before Kill, which would leave the scale where it stood. Stopped at 1.07, the
        // control would start its next pulse from there and grow to 1.177.
        m_ScaleTween.Rewind();
        m_ScaleTween.Kill();
    }
    if (tutorialButton && std::exchange(m_IsClickHandlerAdded, false))
        tutorialButton->onClick.Remove(this, &TutorialInteractiveItem::OnInteractWithTutorial);
    m_TutorialStep = nullptr;
}

void UpgradeEngineDetailsItem::ActivateItem() {
    TutorialInteractiveItem::ActivateItem();
    // While this is off, the base's click handler gets no presses from the button either.
    if (tutorialButton) tutorialButton->SetInteractable(false);
    if (itemToggle) itemToggle->SetInteractable(false);
}

void UpgradeEngineDetailsItem::DeActivateItem() {
    TutorialInteractiveItem::DeActivateItem();
    if (tutorialButton) tutorialButton->SetInteractable(true);
    if (itemToggle) itemToggle->SetInteractable(true);
}

void UpgradeEngineInteractiveItem::TutorialStepExecuted(TutorialStep* step) {
    TutorialInteractiveItem::TutorialStepExecuted(step);
    // The base returns silently for steps of other controls, so the target is tested again before
    // an outcome is forced.
    const auto* lesson = step && IsTarget(*step) ? dynamic_cast<const UpgradeEngineStep*>(step) : nullptr;
    if (!lesson) return;
    if (lesson->IsSuccessEngine()) {
        if (setEngineSuccess) setEngineSuccess();
    } else if (lesson->IsFailEngine()) {
        if (setEngineFailure) setEngineFailure();
    }
}

void UpgradeEngineInteractiveItem::CompletedTutorialStep(TutorialStep& step) {
    TutorialInteractiveItem::CompletedTutorialStep(step);
    // Depends on the class of the step alone, not on IsTarget.
    if (dynamic_cast<const UpgradeEngineStep*>(&step) && resetToDefault) resetToDefault();
}

void CareerProgressPathInteractiveItem::TutorialStepExecuted(TutorialStep* step) {
    // The cast of a null step is null too, so this also covers having no step.
    const auto* claim = dynamic_cast<const PressClaimCareerProgressPathStep*>(step);
    // Tested before the base is called, since every claim on the path may list the same step class
    // and only the matching node may light up.
    if (!claim || !actionTypeOfPath || claim->ProgressPathActionType() != actionTypeOfPath()) return;
    TutorialInteractiveItem::TutorialStepExecuted(step);
}

}  // namespace NORV::Velkor
