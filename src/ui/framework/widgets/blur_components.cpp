/*
 * Switches the blur source on for a short pass at each request and lets a helper repeat the
 * requests while a panel needs them. The two meet only in the BlurUI event, so neither holds a
 * reference to the other.
 */
#include "ui/framework/widgets/blur_components.h"

#include "ui/data/ui_events.h"

namespace NORV::Velkor {
namespace {

constexpr double PassSeconds = 0.1;
constexpr double OpeningSeconds = 1;
constexpr double LiveInterval = 0.06;

}  // namespace

void Velkor_BlurImageSource::OnCreate() {
    Asset(Events::BlurUI)->AddListener(this, &Velkor_BlurImageSource::OnBlurUiBackgroundEvent);
    OnBlurUiBackgroundEvent();
}

void Velkor_BlurImageSource::OnBlurUiBackgroundEvent() {
    SetEnabled(true);
    // Drops the pending switch-off, so requests at 0 and 0.06 seconds keep the source on until
    // about 0.16.
    m_Pass.Stop();
    m_Pass = CallAfter(PassSeconds, {this, [this] { SetEnabled(false); }});
}

void BlurImageHelper::OnEnable() {
    // `keepUpdating` takes precedence over `blurOnEnable`.
    if (keepUpdating || blurOnEnable) StartRoutine(keepUpdating ? BlurForEver() : BlurWhileOpening());
}

Routine BlurImageHelper::BlurWhileOpening() {
    for (double elapsed = 0; elapsed < OpeningSeconds; elapsed += Time::Delta()) {
        Asset(Events::BlurUI)->Raise();
        co_await NextFrame();
    }
}

Routine BlurImageHelper::BlurForEver() {
    // Runs until OnDisable stops it.
    for (;;) {
        co_await Seconds(LiveInterval);
        Asset(Events::BlurUI)->Raise();
    }
}

}  // namespace NORV::Velkor
