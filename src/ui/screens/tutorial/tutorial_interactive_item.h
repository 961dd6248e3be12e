#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gameplay/tutorial/data/tutorial.h"
#include "platform/scene/component.h"
#include "platform/tween/tween.h"

namespace NORV {
class Button;
class Toggle;
class Canvas;
class CanvasGroup;
class PointerRaycastTarget;
}  // namespace NORV

namespace NORV::Velkor {

/// On a real control of another screen. While a step of one of its classes runs, it lifts the control above the
/// tutorial's overlay, so that it alone can be pressed, makes it blink or pulse, and tells the step of the press.
class TutorialInteractiveItem : public Component {
public:
    Ref<Button> tutorialButton;
    /// Names of the step classes for which this control is the target.
    std::vector<std::string> tutorialStepType;
    /// A press also hands the step its progress, which completes the steps that only point at something.
    bool completeOnPress = true;
    bool performBlinking = true;
    bool performScaling = false;

    virtual void TutorialStepExecuted(TutorialStep* step);
    virtual void CompletedTutorialStep(TutorialStep& step);
    virtual void ActivateItem();
    virtual void DeActivateItem();
    void OnInteractWithTutorial();

    bool IsActive() const;
    /// How many controls stand lit on the screens now shown.
    static int ShownCount() { return s_ShownCount; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override { Count(false); }
    void OnDestroy() override;

    bool IsTarget(const TutorialStep& step) const;

    Ref<TutorialStep> m_TutorialStep;

private:
    void Count(bool isShown);

    static inline int s_ShownCount = 0;
    bool m_IsCounted = false;
    Ref<Canvas> m_Canvas;
    Ref<CanvasGroup> m_CanvasGroup;
    bool m_CanvasGroupAdded = false;
    bool m_IsClickHandlerAdded = false;
    Tween m_FadeTween, m_ScaleTween;
    Asset<TutorialEvents> m_Events;
};

/// A part of the engine screen that a lesson explains. Its controls wait while it is lit.
class UpgradeEngineDetailsItem final : public TutorialInteractiveItem {
public:
    Ref<Toggle> itemToggle;

    void ActivateItem() override;
    void DeActivateItem() override;
};

/// The engine screen's upgrade button: the running lesson forces the outcome of the next attempt, and the screen
/// returns to rest when the lesson ends.
class UpgradeEngineInteractiveItem final : public TutorialInteractiveItem {
public:
    Action<> setEngineSuccess, setEngineFailure, resetToDefault;

    void TutorialStepExecuted(TutorialStep* step) override;
    void CompletedTutorialStep(TutorialStep& step) override;
};

/// A claim on the career path: lit only for the claim step that names its node's onboarding step.
class CareerProgressPathInteractiveItem final : public TutorialInteractiveItem {
public:
    /// The `type` of the node's onboarding step.
    std::function<std::string()> actionTypeOfPath;

    void TutorialStepExecuted(TutorialStep* step) override;
};

}  // namespace NORV::Velkor
