/*
 * Plays the show and hide animations of a view and tells the view when each has ended. There are
 * three ways: a routine that sets the alpha every frame, a tween on the alpha, and a preset with
 * separate in and out tweens. Init must run before a start, because it stores the view that the
 * others report to.
 */
#include "ui/framework/views/view_animation.h"

#include "platform/canvas/canvas.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/views/base_view.h"

namespace NORV {

void ViewAnimationAddOn::Init(BaseView& view) {
    baseView = &view;
}

void FadeAnimationAddOn::Start(bool show) {
    // Without this an earlier fade would go on writing the alpha against the new one, and would
    // report its own end.
    m_Fade.Stop();
    m_Fade = baseView->StartRoutine(Fade(show));
}

Routine FadeAnimationAddOn::Fade(bool show) {
    for (float progress = 0; progress < 1; progress += Time::UnscaledDelta() / speed) {
        canvasGroup->SetAlpha(show ? progress : 1 - progress);
        co_await NextFrame();
    }
    // The loop ends once progress reaches 1, before writing that value. With a speed of 0.2 and
    // frames of 0.05 seconds it writes progress 0, 0.25, 0.5 and 0.75, and this line sets the
    // exact end.
    canvasGroup->SetAlpha(show ? 1 : 0);
    show ? baseView->OnShowAnimationOver() : baseView->OnHideAnimationOver();
}

void TweenFadeAnimationAddOn::StartShowAnimation() {
    FadeTo(1, {baseView, &BaseView::OnShowAnimationOver});
}

void TweenFadeAnimationAddOn::StartHideAnimation() {
    FadeTo(0, {baseView, &BaseView::OnHideAnimationOver});
}

void TweenFadeAnimationAddOn::FadeTo(float alpha, Action<> done) {
    m_Fade.Kill();
    const auto setAlpha = [group = canvasGroup](float value) { group->SetAlpha(value); };
    m_Fade =
        Tweens::Value(canvasGroup, canvasGroup->Alpha(), alpha, speed, setAlpha).SetUnscaledTime().OnComplete(done);
}

void UiTweenAnimationAddOn::Init(BaseView& view) {
    ViewAnimationAddOn::Init(view);
    // Picks the event that marks the end of a direction: the group's, if the preset plays a group
    // and that direction has its group event enabled, otherwise the preset's own. The choice is
    // made once, in Init, so later changes to these settings do not move the listener.
    const auto completionOf = [this](UITweenDataPreset& direction) -> Multicast<>& {
        const bool waitsForGroup = uiTween->PlaysGroup() && direction.enableGroupEvent;
        return waitsForGroup ? direction.onGroupCompleteEvent : direction.onCompleteEvent;
    };
    completionOf(uiTween->inTween).Add(this, &UiTweenAnimationAddOn::OnShowAnimationOver);
    completionOf(uiTween->outTween).Add(this, &UiTweenAnimationAddOn::OnHideAnimationOver);
}

void UiTweenAnimationAddOn::StartShowAnimation() {
    baseView->SetIsAnimationPlaying(true);
    uiTween->PlayTweenIn();
}

void UiTweenAnimationAddOn::StartHideAnimation() {
    baseView->SetIsAnimationPlaying(true);
    uiTween->PlayTweenOut();
}

void UiTweenAnimationAddOn::OnShowAnimationOver() {
    // Cleared first, so that code run from the view's end hook already finds the animation
    // finished.
    baseView->SetIsAnimationPlaying(false);
    baseView->OnShowAnimationOver();
}

void UiTweenAnimationAddOn::OnHideAnimationOver() {
    baseView->SetIsAnimationPlaying(false);
    baseView->OnHideAnimationOver();
}

}  // namespace NORV
