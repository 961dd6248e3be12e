#pragma once

#include "core/data/scriptable_timer.h"
#include "platform/canvas/text.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/screens/progression/progression_views.h"

namespace NORV::Velkor {

class DailyLoginContentHandler;
class DailyMissionContentHandler;
class TabGroupHandler;

/// The daily calendar on a screen of its own, counting down to the end of its period.
class NewDailyLoginView final : public VelkorBaseView {
public:
    Ref<DailyLoginContentHandler> dailyLoginHandler;

    void OnBack();

protected:
    void OnViewShown() override;

private:
    void CalculateHoursRemainingInDay();
    void OnDayEnds(std::string timerId, ScriptableTimer& timer);
    Routine StartTimerUntilDayEnds();
};

/// Today's activities: the daily missions and the calendar, in tabs that share one countdown.
class MissionView final : public VelkorBaseView {
public:
    Ref<Text> viewTitle;
    Ref<SceneObject> dailyMissionsBtn;
    /// One title key for each tab, in tab order.
    std::vector<std::string> contentTitle;
    Ref<DailyLoginContentHandler> dailyLoginHandler;
    Ref<DailyMissionContentHandler> dailyMissionHandler;
    Ref<TabGroupHandler> tabGroupHandler;
    /// By tab index: the page that the tab shows and the mark that pulses when it is chosen.
    std::vector<Ref<SceneObject>> tabPages, selectedTabTransforms;

    void OnBack();
    void OnSideBarChange(int index);

protected:
    void OnViewShown() override;
    void OnViewHidden() override;
    void OnViewCreate() override;

private:
    void CalculateHoursRemainingInDay();
    void OnDayEnds(std::string timerId, ScriptableTimer& timer);
    Routine StartTimerUntilDayEnds();

    int m_SelectedTabIndex = 0;
    RoutineHandle m_Countdown;
};

}  // namespace NORV::Velkor
