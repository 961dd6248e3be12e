#pragma once

// How a view comes and goes. Starting one direction abandons the other, whose end is then never reported.

#include "platform/scene/routine.h"
#include "platform/tween/tween.h"

namespace NORV {

class BaseView;
class CanvasGroup;
class UITweenPreset;

class ViewAnimationAddOn : public Owner {
public:
    virtual ~ViewAnimationAddOn() = default;

    virtual void Init(BaseView& view);
    /// Each ends in the view's OnShowAnimationOver or OnHideAnimationOver.
    virtual void StartShowAnimation() = 0;
    virtual void StartHideAnimation() = 0;

protected:
    Ref<BaseView> baseView;
};

/// Fades all the way, whatever the alpha was.
class FadeAnimationAddOn final : public ViewAnimationAddOn {
public:
    /// `speed` is the fade's length in seconds.
    FadeAnimationAddOn(Ref<CanvasGroup> canvasGroup, float speed) : canvasGroup(canvasGroup), speed(speed) {}

    void StartShowAnimation() override { Start(true); }
    void StartHideAnimation() override { Start(false); }

    Ref<CanvasGroup> canvasGroup;
    float speed;

private:
    void Start(bool show);
    Routine Fade(bool show);

    RoutineHandle m_Fade;
};

/// Fades from the alpha that the view has.
class TweenFadeAnimationAddOn final : public ViewAnimationAddOn {
public:
    TweenFadeAnimationAddOn(Ref<CanvasGroup> canvasGroup, float speed) : canvasGroup(canvasGroup), speed(speed) {}

    void StartShowAnimation() override;
    void StartHideAnimation() override;

    Ref<CanvasGroup> canvasGroup;
    float speed;

private:
    void FadeTo(float alpha, Action<> done);

    Tween m_Fade;
};

/// Plays a preset's in and out tweens.
class UiTweenAnimationAddOn final : public ViewAnimationAddOn {
public:
    explicit UiTweenAnimationAddOn(Ref<UITweenPreset> uiTween) : uiTween(uiTween) {}

    void Init(BaseView& view) override;
    void StartShowAnimation() override;
    void StartHideAnimation() override;

    Ref<UITweenPreset> uiTween;

private:
    void OnShowAnimationOver();
    void OnHideAnimationOver();
};

}  // namespace NORV
