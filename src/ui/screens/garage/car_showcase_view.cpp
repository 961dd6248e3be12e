/*
 * Runs the showcase in two steps: the sweep is requested when the data is shown, then the name
 * plate appears, on a tap or at the timeline's end, whichever is first. Naming the car starts a
 * timer that closes the view, and a further tap closes it sooner. Hiding stops the timer and the
 * sweep, brings the character back and runs the caller's callback.
 */
#include "ui/screens/garage/car_showcase_view.h"

#include "platform/audio/audio.h"
#include "ui/data/garage_events.h"
#include "ui/data/interface_sounds.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/views/view_registry.h"
#include "ui/screens/garage/car_details.h"

namespace NORV::Velkor {
namespace {

constexpr float NamePlateSeconds = 3;

}  // namespace

void CarShowcaseView::OnViewCreate() {
    Asset(Events::CarShowcaseTimelineFinished)->AddListener(this, &CarShowcaseView::OnCarShowcaseFinished);
}

bool CarShowcaseView::OnDataShowing(const CarShowcaseViewData& data) {
    // The view can be shown again, so the flag and both panels go back to their state before the
    // naming.
    m_IsNamed = false;
    for (const Ref<UITweenPreset>& panel : {carDetailTween, tapToContinueTween}) {
        panel->Object().SetActive(false);
        panel->SetStateOut();
    }
    return true;
}

void CarShowcaseView::OnDataShown(const CarShowcaseViewData& data) {
    // Kept until OnViewHidden, which runs it last.
    m_HideViewCallback = HideCallback();
    Audio::PlayOneShot(InterfaceSounds::Purchase);
    Asset<CarShowcaseScriptableEvent>()->Raise(data.carConfiguration);
    Asset(Events::ToggleCharacterVisual)->Raise(false);
}

void CarShowcaseView::OnTap() {
    if (m_IsNamed) return OnBack();
    ShowNamePlate();
}

void CarShowcaseView::OnCarShowcaseFinished() {
    // The timeline may end after a tap has already named the car; naming it again would replay the
    // panels and start a second timer.
    if (!IsOpen() || m_IsNamed) return;
    ShowNamePlate();
}

void CarShowcaseView::ShowNamePlate() {
    m_IsNamed = true;
    for (const Ref<UITweenPreset>& panel : {carDetailTween, tapToContinueTween}) {
        panel->Object().SetActive(true);
        panel->PlayTweenIn();
    }
    carInformationItemRect->UpdateCarData(ViewData()->carConfiguration);
    Audio::PlayOneShot(InterfaceSounds::Reward);
    // Counts from the naming, not from the opening, so the plate stays for three seconds however
    // long the sweep took.
    m_CloseDelay = Tweens::DelayedCall(NamePlateSeconds, {this, &CarShowcaseView::OnBack});
}

void CarShowcaseView::OnViewHiding() {
    // Otherwise the delayed OnBack could still fire after a tap had closed the view, and hide a
    // later showing.
    m_CloseDelay.Kill();
}

void CarShowcaseView::OnViewHidden() {
    Asset(Events::StopCarShowcase)->Raise();
    Asset(Events::ToggleCharacterVisual)->Raise(true);
    for (const Ref<UITweenPreset>& panel : {carDetailTween, tapToContinueTween}) {
        // Panels are inactive if the view closes before the car is named, and then have nothing to
        // slide out.
        if (panel->Object().IsActive()) panel->PlayTweenOut();
    }
    // The member is emptied before the call, so a callback that opens this view again can store a
    // new one without losing it.
    std::exchange(m_HideViewCallback, {})();
}

void BuildCarShowcaseView(CarShowcaseView& view, Kit::Screen screen) {
    screen.EdgeShade();
    screen.Spacer();
    const auto panel = screen.Panel().Named("NewCar").Width(Kit::Measure::Panel).AlignSelf(Align::Centre);
    panel.Pad(Kit::Space::Wide, Kit::Space::Normal).Spacing(Kit::Space::Tight).Section("Garage New Car");
    view.carInformationItemRect = AddNamePlate(panel);
    view.carDetailTween = AddSlidingPanel(panel.Object());
    view.tapToContinueTween = AddSlidingPanel(screen.Caption("Garage Tap To Continue").Centred().Object());
    screen.TouchArea({&view, &CarShowcaseView::OnTap}).Named("Continue");
}

}  // namespace NORV::Velkor
