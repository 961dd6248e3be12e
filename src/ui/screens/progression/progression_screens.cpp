/*
 * Drives two screens that show the time left on a shared day-end timer. Showing either one hands
 * the timer to its content handlers, starts a once-a-second refresh routine and listens for the
 * timer's completion, which starts the cycle again if the view is still open. MissionView also
 * switches tab pages and keeps the chosen tab between showings.
 */
#include "ui/screens/progression/progression_screens.h"

#include "camera_character/data/camera_data.h"
#include "core/base/localization_util.h"
#include "gameplay/missions/data/mission_data.h"
#include "platform/tween/transform_tweens.h"
#include "ui/framework/views/ui_manager.h"
#include "ui/framework/widgets/tab_group_handler.h"
#include "ui/screens/home/home_views.h"
#include "ui/screens/progression/daily_login_panel.h"
#include "ui/screens/progression/daily_missions.h"

namespace NORV::Velkor {

void NewDailyLoginView::OnViewShown() {
    CalculateHoursRemainingInDay();
}

void NewDailyLoginView::CalculateHoursRemainingInDay() {
    ScriptableTimer& timer = DailyLoginContentHandler::DayEndTimer();
    dailyLoginHandler->SetResetTime(timer);
    Log::Info("end time {0}",
              DailyLoginContentHandler::PeriodEnd(Asset<DailyLoginRewardScriptableData>()->Value()).ToString());
    StartRoutine(StartTimerUntilDayEnds(), "StartTimerUntilDayEnds");
    timer.TimerCompleteEvent().Add(this, &NewDailyLoginView::OnDayEnds);
}

// Checks before it waits, so an expired timer ends the routine at once. With 2.5 seconds left it
// refreshes three times, then stops. The timer is fetched again after each wait, so no reference
// is held across the suspension.
Routine NewDailyLoginView::StartTimerUntilDayEnds() {
    for (;;) {
        const ScriptableTimer& timer = DailyLoginContentHandler::DayEndTimer();
        if (timer.GetTimeSpan() <= TimeSpan::Zero()) co_return;
        co_await Seconds(1);
        dailyLoginHandler->SetResetTime(DailyLoginContentHandler::DayEndTimer());
    }
}

// A completion that arrives while the view is closed is ignored; the next OnViewShown starts the
// countdown.
void NewDailyLoginView::OnDayEnds(std::string, ScriptableTimer&) {
    if (IsOpen()) CalculateHoursRemainingInDay();
}

void NewDailyLoginView::OnBack() {
    ContextUIManager()->ShowView<HomeView>();
    Hide(false, false);
}

void MissionView::OnViewCreate() {
    tabGroupHandler->onTabSelect.Add(this, &MissionView::OnSideBarChange);
}

void MissionView::OnViewShown() {
    Asset(Events::LobbyCamera)->Raise(false);
    dailyMissionsBtn->SetActive(Asset<MissionScriptableData>()->Value().contains(MissionScriptableData::DailyMission));
    tabGroupHandler->OnSelectTab(m_SelectedTabIndex);
    CalculateHoursRemainingInDay();
}

// Undoes OnViewShown: the lobby camera event is raised with the opposite value and the countdown
// stops.
void MissionView::OnViewHidden() {
    Asset(Events::LobbyCamera)->Raise(true);
    m_Countdown.Stop();
}

void MissionView::OnBack() {
    ContextUIManager()->ShowView<HomeView>();
    Hide(false, false);
}

void MissionView::OnSideBarChange(int index) {
    // An index without a title is rejected before anything changes, so the page and the remembered
    // tab stay as they were.
    if (index < 0 || index >= std::ssize(contentTitle)) return Log::Error("Not found index :: {0}", index);
    viewTitle->SetText(Localized(contentTitle[index]));
    for (int page = 0; page < std::ssize(tabPages); ++page) tabPages[page]->SetActive(page == index);
    if (index < std::ssize(selectedTabTransforms)) {
        const Ref<SceneObject> pulse = selectedTabTransforms[index];
        // Yoyo returns to the scale it started from, so the mark is reset first. Four loops of
        // 0.25 seconds run 1, 1.2, 1, 1.2, 1 in one second.
        pulse->SetLocalScale(Vector3(1));
        Tweens::Scale(pulse, 1.2f, 0.25f).SetEase(Ease::InOutSine).SetLoops(4, LoopType::Yoyo);
    }
    m_SelectedTabIndex = index;
}

void MissionView::CalculateHoursRemainingInDay() {
    ScriptableTimer& timer = DailyLoginContentHandler::DayEndTimer();
    dailyMissionHandler->SetResetTime(timer);
    dailyLoginHandler->SetResetTime(timer);
    // Stopping the old routine first keeps one countdown running when OnDayEnds restarts it in an
    // open view.
    m_Countdown.Stop();
    m_Countdown = StartRoutine(StartTimerUntilDayEnds(), "StartTimerUntilDayEnds");
    timer.TimerCompleteEvent().Add(this, &MissionView::OnDayEnds);
}

Routine MissionView::StartTimerUntilDayEnds() {
    for (;;) {
        const ScriptableTimer& timer = DailyLoginContentHandler::DayEndTimer();
        if (timer.GetTimeSpan() <= TimeSpan::Zero()) co_return;
        co_await Seconds(1);
        dailyMissionHandler->SetResetTime(DailyLoginContentHandler::DayEndTimer());
        dailyLoginHandler->SetResetTime(DailyLoginContentHandler::DayEndTimer());
    }
}

void MissionView::OnDayEnds(std::string, ScriptableTimer&) {
    if (IsOpen()) CalculateHoursRemainingInDay();
}

}  // namespace NORV::Velkor
