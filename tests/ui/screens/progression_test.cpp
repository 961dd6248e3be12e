#include "core/data/variables.h"
#include "economy/data/daily_login_data.h"
#include "gameplay/missions/data/mission_data.h"
#include "gameplay/missions/data/missions.h"
#include "support/game_fixture.h"
#include "ui/screens/progression/daily_login_panel.h"
#include "ui/screens/progression/daily_missions.h"
#include "ui/screens/progression/mission_reward_cell.h"
#include "ui/screens/progression/progression_screens.h"
#include "ui/shell/main_ui_manager.h"

namespace NORV::Velkor {
namespace {

class ProgressionScreens : public Testing::GameTest {
protected:
    void SetUp() override {
        Play(
            "include steps/sign_in.scenario\nwait view HomeView\nwait gone SceneLoaderView\n"
            "include steps/choose_drifter.scenario");
    }
};

TEST(ProgressionCountdowns, ShowDaysOnlyOnTheCalendar) {
    const TimeSpan calendar = TimeSpan::FromDays(1) + TimeSpan::FromHours(2) + TimeSpan::FromMinutes(3);
    EXPECT_EQ(FormatPeriodLeft(calendar), "01D 02H 03MIN");
    EXPECT_EQ(FormatHoursLeft(TimeSpan::FromDays(1) + TimeSpan::FromMinutes(30)), "00H 30MIN");
    EXPECT_EQ(FormatPeriodLeft(TimeSpan::FromSeconds(-5)), "00D 00H 00MIN");
}

TEST_F(ProgressionScreens, TheDayCountdownIsSharedAndStartsAgainForTheNextPeriod) {
    DailyLoginConfig& config = Asset<DailyLoginRewardScriptableData>()->Value();
    config.onBoardingConfig.isOnBoardingStarting = false;
    const auto now = [] { return Asset<DateTimeVariable>()->Value().ToLocalTime(); };
    const Asset<ScriptableTimerManager> timers;
    timers->DisposeTimer(DailyLoginContentHandler::DayTimerId);

    config.calendarWeek.weekExpireTime = now().AddSeconds(2);
    ScriptableTimer& first = DailyLoginContentHandler::DayEndTimer();
    ASSERT_TRUE(first.IsRunning());
    config.calendarWeek.weekExpireTime = now().AddHours(5);
    EXPECT_EQ(&DailyLoginContentHandler::DayEndTimer(), &first) << "a running countdown is reused, not restarted";
    EXPECT_LE(first.GetTimeSpan(), TimeSpan::FromSeconds(2));

    // Once it has run out, its id is still taken; the next period must get a countdown all the same.
    Play("wait 3");
    ASSERT_FALSE(first.IsRunning());
    ASSERT_TRUE(timers->HasTimer(DailyLoginContentHandler::DayTimerId));
    const ScriptableTimer& next = DailyLoginContentHandler::DayEndTimer();
    EXPECT_TRUE(next.IsRunning());
    EXPECT_GT(next.GetTimeSpan(), TimeSpan::FromHours(4));
}

TEST_F(ProgressionScreens, ARecycledRowShowsItsOwnExperienceAndTheBonusCountsLateFinishes) {
    Play("tap Missions\nwait view MissionView\nwait 1");
    MissionView& view = *MainUI()->GetView<MissionView>();
    DailyMissionContentHandler& list = *view.dailyMissionHandler;
    const MissionList rows = list.Rows();
    ASSERT_GE(rows.size(), 4u);
    ASSERT_NE(rows[1]->Xp(), rows[2]->Xp());

    const Ref<DailyMissionContentItem> row = list.GetComponentInChildren<DailyMissionContentItem>();
    ASSERT_TRUE(row);
    row->InitializingItem(rows[1], 1);
    row->InitializingItem(rows[2], 2);
    EXPECT_EQ(row->spawnedRewardItems.front()->rewardValueText->GetText(), std::to_string(rows[2]->Xp()));

    BonusDailyMissionItem& bonus = *list.bonusDailyMissionItem;
    const int regular = static_cast<int>(rows.size()) - 1;
    EXPECT_EQ(bonus.Markers(), regular);
    const int lit = bonus.LitMarkers();
    const MissionPtr open = rows.back();
    ASSERT_FALSE(open->IsMissionComplete());
    open->SetByMissionState({.missionName = open->ClassName(), .isComplete = true});
    list.InitializeLoopVertical();
    EXPECT_EQ(bonus.LitMarkers(), lit + 1) << "a mission finished after the first showing lights a marker";
    EXPECT_EQ(bonus.Markers(), regular);
}

TEST_F(ProgressionScreens, ClaimedDailyMissionsGoLastInTheirOrder) {
    MissionList daily = Asset<MissionScriptableData>()->Missions(MissionScriptableData::DailyMission);
    ASSERT_GE(daily.size(), 4u);
    daily[0]->SetByMissionState({.missionName = daily[0]->ClassName(), .isClaimed = true});
    const DailyMissionRows rows = SplitDailyMissions(daily);
    ASSERT_TRUE(rows.bonus);
    EXPECT_EQ(rows.regular.back(), daily[0]);
    EXPECT_EQ(rows.regular.front(), daily[1]);
    EXPECT_EQ(rows.regular.size(), daily.size() - 1);
}

}  // namespace
}  // namespace NORV::Velkor
