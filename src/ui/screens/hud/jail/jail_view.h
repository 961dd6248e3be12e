#pragma once

#include "core/data/scriptable_timer.h"
#include "platform/base/date_time.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/screens/hud/career/processing_hold.h"

namespace NORV {
class Image;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

/// The jailed drifter's sentence: the time left until release, and the way out through the lock game at the price of
/// the next try. The career group's jail clock opens it.
class JailView final : public VelkorBaseView {
public:
    static constexpr char JailTimerId[] = "DrifterInJailTimerId";

    Ref<Text> timerText;
    Ref<Text> priceText;
    Ref<Image> currencyImage;

    void PlayMiniGame();
    void CloseView() { Hide(false, false); }

protected:
    void OnViewShown() override;
    void OnViewHiding() override;

private:
    Routine Countdown(ScriptableTimer& timer);
    void ShowPrice();

    Asset<ScriptableTimerManager> m_TimerManager;
    RoutineHandle m_Countdown;
    ProcessingHold m_Spinner;
};

/// "Time : 00 H : 03 M : 59 S", with the letters smaller.
std::string JailCountdownText(TimeSpan left);

}  // namespace NORV::Velkor
