/*
 * Checks the daily login, mission, career and leaderboard screens, mostly in a running game with a
 * signed-in player who has chosen the drifter. Tests change shared assets, mission objects or the
 * back end's players first, then open a screen by script and compare its texts and rows with
 * values worked out from the same data or clock. That order matters for the leaderboards, whose
 * players must exist before the screen fetches them. Texts that are refreshed at intervals are
 * compared with a small allowance for lag. The formatting and date helpers are also called
 * directly with fixed times.
 */
#include <gmock/gmock.h>

#include "apps/game_host.h"
#include "core/data/variables.h"
#include "driver/driver.h"
#include "economy/data/daily_login_data.h"
#include "gameplay/missions/data/mission_data.h"
#include "gameplay/missions/data/missions.h"
#include "local_services/backend/backend_server.h"
#include "local_services/backend/player.h"
#include "local_services/service_host.h"
#include "support/game_fixture.h"
#include "ui/framework/widgets/time_left.h"
#include "ui/screens/career/career_screens.h"
#include "ui/screens/progression/daily_login_panel.h"
#include "ui/screens/progression/daily_missions.h"
#include "ui/screens/progression/leaderboard.h"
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
    // Hours are not folded into days here: a day and 30 minutes stay 24H 30MIN.
    EXPECT_EQ(FormatHoursLeft(TimeSpan::FromDays(1) + TimeSpan::FromMinutes(30)), "24H 30MIN");
    // A period already over reads as zero in each field, not as a negative time.
    EXPECT_EQ(FormatPeriodLeft(TimeSpan::FromSeconds(-5)), "00D 00H 00MIN");
}

TEST_F(ProgressionScreens, TheDayCountdownIsSharedAndStartsAgainForTheNextPeriod) {
    DailyLoginConfig& config = Asset<DailyLoginRewardScriptableData>()->Value();
    config.onBoardingConfig.isOnBoardingStarting = false;
    const auto now = [] { return Asset<DateTimeVariable>()->Value().ToLocalTime(); };
    const Asset<ScriptableTimerManager> timers;
    // A countdown may already be running under this id, and a running one is reused. Disposing of
    // it makes the next call start from the end time set below.
    timers->DisposeTimer(DailyLoginContentHandler::DayTimerId);

    config.calendarWeek.weekExpireTime = now().AddSeconds(2);
    ScriptableTimer& first = DailyLoginContentHandler::DayEndTimer();
    ASSERT_TRUE(first.IsRunning());
    config.calendarWeek.weekExpireTime = now().AddHours(5);
    EXPECT_EQ(&DailyLoginContentHandler::DayEndTimer(), &first) << "a running countdown is reused, not restarted";
    // The end time is now five hours off, yet the countdown still has at most its first two
    // seconds, so the new end was not taken up.
    EXPECT_LE(first.GetTimeSpan(), TimeSpan::FromSeconds(2));

    // Once it has run out, its id is still taken; the next period must get a countdown all the same.
    Play("wait 3");
    ASSERT_FALSE(first.IsRunning());
    ASSERT_TRUE(timers->HasTimer(DailyLoginContentHandler::DayTimerId));
    const ScriptableTimer& next = DailyLoginContentHandler::DayEndTimer();
    EXPECT_TRUE(next.IsRunning());
    // About five hours remain, which shows that the new countdown took the later end time and not
    // the one that ran out.
    EXPECT_GT(next.GetTimeSpan(), TimeSpan::FromHours(4));
}

TEST_F(ProgressionScreens, ARecycledRowShowsItsOwnExperienceAndTheBonusCountsLateFinishes) {
    Play("tap Missions\nwait view MissionView\nwait 1");
    MissionView& view = *MainUI()->GetView<MissionView>();
    DailyMissionContentHandler& list = *view.dailyMissionHandler;
    const MissionList rows = list.Rows();
    ASSERT_GE(rows.size(), 4u);
    // With equal experience, a text left over from the first mission would pass unnoticed.
    ASSERT_NE(rows[1]->Xp(), rows[2]->Xp());

    const Ref<DailyMissionContentItem> row = list.GetComponentInChildren<DailyMissionContentItem>();
    ASSERT_TRUE(row);
    // Filling one row twice does what recycling does when the list scrolls; the second mission
    // must replace the rewards of the first.
    row->InitializingItem(rows[1], 1);
    row->InitializingItem(rows[2], 2);
    EXPECT_EQ(row->spawnedRewardItems.front()->rewardValueText->GetText(), std::to_string(rows[2]->Xp()));

    BonusDailyMissionItem& bonus = *list.bonusDailyMissionItem;
    // One of the rows is the bonus mission itself, which has no marker: four rows make three
    // markers.
    const int regular = static_cast<int>(rows.size()) - 1;
    EXPECT_EQ(bonus.Markers(), regular);
    // Counted beforehand, so the test does not depend on how many missions are complete already.
    const int lit = bonus.LitMarkers();
    const MissionPtr open = rows.back();
    // A mission that was complete already would have its marker lit, and the count below could not
    // rise.
    ASSERT_FALSE(open->IsMissionComplete());
    open->SetByMissionState({.missionName = open->ClassName(), .isComplete = true});
    // The mission was changed directly, so the list is set up again to make the bonus row count
    // its markers anew.
    list.InitializeLoopVertical();
    EXPECT_EQ(bonus.LitMarkers(), lit + 1) << "a mission finished after the first showing lights a marker";
    EXPECT_EQ(bonus.Markers(), regular);
}

TEST_F(ProgressionScreens, TheCareerMissionsCountDownToTheDaysEndAsEveryOtherTimeLeft) {
    Play("tap Career\nwait view CareerProgressView\nwait 1.5");
    // Read before the clock, so the text can be behind the time taken next but not ahead of it.
    const std::string shown = MainUI()->GetView<CareerProgressView>()->resetMissionTimerText->GetText();
    const DateTime now = Asset<DateTimeVariable>()->Value().ToLocalTime();
    // The day is taken to end at 23:59:59, one second before midnight.
    const DateTime dayEnd = now.Date().AddSeconds(24 * 60 * 60 - 1);
    // The routine writes once a second, so the text may be up to a second behind the clock.
    std::vector<std::string> expected;
    // An older text shows more time left, so the lag is added: 10 seconds left now may still be
    // shown as 11 or 12.
    for (int behind : {0, 1, 2})
        expected.push_back(FormatTimeLeft(dayEnd - now + TimeSpan::FromSeconds(behind), TimeFields::HoursMinutesSeconds,
                                          TimeForm::SmallLetters));
    EXPECT_THAT(expected, testing::Contains(shown));
}

TEST_F(ProgressionScreens, TheMissionCountdownEndsAtTheNextLocalMidnightWhereTheMissionsAreReplaced) {
    const DateTime evening = DateTime(2026, 12, 30).AddHours(23).AddMinutes(57).AddSeconds(25);
    // From 23:57:25 to midnight are 2 minutes and 35 seconds.
    EXPECT_EQ(DailyMissionsResetIn(evening), TimeSpan::FromMinutes(2) + TimeSpan::FromSeconds(35));
    // Exactly at midnight a whole day is left, not zero.
    EXPECT_EQ(DailyMissionsResetIn(DateTime(2026, 12, 30)), TimeSpan::FromDays(1));

    // The calendar's week runs on for days; the missions' countdown does not follow it, before or after a day.
    const auto expectShownToMidnight = [] {
        const TimeSpan left = DailyMissionsResetIn(Asset<DateTimeVariable>()->Value().ToLocalTime());
        const std::string& shown = MainUI()->GetView<MissionView>()->dailyMissionHandler->resetTime->GetText();
        // The text may be up to a refresh behind.
        EXPECT_TRUE(shown == FormatHoursLeft(left) || shown == FormatHoursLeft(left + TimeSpan::FromMinutes(1)))
            << shown << " for " << FormatHoursLeft(left);
    };
    Play("tap Missions\nwait view MissionView\nwait 1.5");
    expectShownToMidnight();
    // 25 hours cross a midnight and also change the hour of day. At 10:00 the text is 14H 00MIN;
    // afterwards, at 11:00 the next day, it must be 13H 00MIN. A countdown to the old midnight
    // would have run out.
    Play("clock +25h\nwait 1.5");
    expectShownToMidnight();
}

TEST_F(ProgressionScreens, ClaimedDailyMissionsGoLastInTheirOrder) {
    MissionList daily = Asset<MissionScriptableData>()->Missions(MissionScriptableData::DailyMission);
    ASSERT_GE(daily.size(), 4u);
    // The first mission is claimed, so it has to move behind the others while the second moves up
    // to the front.
    daily[0]->SetByMissionState({.missionName = daily[0]->ClassName(), .isClaimed = true});
    const DailyMissionRows rows = SplitDailyMissions(daily);
    ASSERT_TRUE(rows.bonus);
    EXPECT_EQ(rows.regular.back(), daily[0]);
    EXPECT_EQ(rows.regular.front(), daily[1]);
    // The bonus mission is split off into its own field, hence one regular row fewer than there
    // are missions.
    EXPECT_EQ(rows.regular.size(), daily.size() - 1);
}

class LeaderboardScreen : public ProgressionScreens {
protected:
    /// Other players, each with this statistic at its place's score.
    void AddPlayers(const std::string& statistic, int count) {
        GetDriver().Game().Services()->Backend().Arrange([&](const LocalServices::Realm& realm) {
            // Counts from 1, so that name and score go together and the last player leads: of 30,
            // Rider30 has 1030 points and comes first.
            for (int index = 1; index <= count; ++index) {
                LocalServices::Player player = LocalServices::Player::Create(realm);
                player.SetDisplayName("Rider" + std::to_string(index));
                player.SetStatistic(statistic, 1000 + index);
            }
        });
    }
    // Looked up on each call instead of being kept, as the tests leave the screen and come back.
    LeaderboardView& View() { return *MainUI()->GetView<LeaderboardView>(); }
    LeaderboardContentHandler& List() { return *View().leaderboardContentHandler; }
};

TEST_F(LeaderboardScreen, TheTopTwentyFiveStandOnThePodiumAndBelowItAndComeBackFreshOnTheNextVisit) {
    // Thirty players are more than the 25 places shown, so the limit itself is tested.
    AddPlayers("Total Drift Points", 30);
    Play(
        "tap Leaderboard\nwait view LeaderboardView\nwait gone ProcessingView\n"
        "tap \"Leaderboard Total Drift\"\nwait gone ProcessingView\nwait 0.5");
    EXPECT_EQ(View().CurrentLeaderboard(), "Total Drift Points");
    EXPECT_EQ(List().Rows().size(), 22u) << "25 fetched, three of them on the podium";
    EXPECT_EQ(List().topLeaderboardPlayer[0]->rank->GetText(), "1");
    EXPECT_EQ(List().topLeaderboardPlayer[0]->playerName->GetText(), "Rider30");
    EXPECT_FALSE(List().noMoreData->IsActiveSelf());

    // Another leaderboard refills the rows from the top.
    Play("tap \"Leaderboard Drifters\"\nwait gone ProcessingView\nwait 0.5");
    // The added players have no score here, so rows that remained would be those of the
    // leaderboard before.
    EXPECT_TRUE(List().Rows().empty());
    Play("tap \"Leaderboard Total Drift\"\nwait gone ProcessingView\nwait 0.5");
    // Rider30, Rider29 and Rider28 stand on the podium, so the first row below it is the fourth
    // place.
    EXPECT_EQ(List().Rows().front().playerName, "Rider27");

    // Leaving empties the cache; the same leaderboard on the next visit shows what is fetched then.
    Play(
        "tap Back\nwait view HomeView\ntap Leaderboard\nwait view LeaderboardView\nwait gone ProcessingView\nwait 0.5");
    // No leaderboard button was tapped on this visit: the last choice is remembered even though
    // the cached rows are not.
    EXPECT_EQ(View().CurrentLeaderboard(), "Total Drift Points");
    EXPECT_EQ(List().Rows().size(), 22u);
    EXPECT_EQ(List().topLeaderboardPlayer[2]->playerName->GetText(), "Rider28");

    for (const auto& [rank, text] : {std::pair{1, "1st"}, {2, "2nd"}, {3, "3rd"}, {11, "11"}, {12, "12"}}) {
        EXPECT_EQ(PlaceText(rank), text);
    }
}

TEST_F(LeaderboardScreen, APagedLeaderboardAsksForPagesUpToTwentyFive) {
    AddPlayers("StreetRace", 30);
    std::vector<std::pair<uint32_t, uint32_t>> asked;
    // Declared after the list and so destroyed before it, as the handler writes to the list by
    // reference.
    Owner listener;
    Asset<LeaderboardData>()->getLeaderboardV2RequestAction.Add(&listener, [&](const GetLeaderboardV2Request& request) {
        asked.emplace_back(request.startingPosition, request.pageSize);
    });
    Play(
        "tap Leaderboard\nwait view LeaderboardView\nwait gone ProcessingView\n"
        "tap \"Leaderboard Challenges\"\nwait gone ProcessingView\nwait 0.5");
    ASSERT_TRUE(View().IsPaged());
    // The first page brings ten players, and three of them go to the podium.
    EXPECT_EQ(List().Rows().size(), 7u);
    EXPECT_TRUE(List().CanFetchMore());
    // The limit of three turns keeps a list that always claims to have more from looping forever;
    // the checks below then fail instead.
    for (int page = 0; page < 3 && List().CanFetchMore(); ++page) {
        List().AddData();
        Play("wait gone ProcessingView\nwait 0.5");
    }
    // Positions count from 1. The last request asks for five, since 10 + 10 + 5 makes 25.
    const std::vector<std::pair<uint32_t, uint32_t>> expected{{1, 10}, {11, 10}, {21, 5}};
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(List().Rows().size(), 22u);
    EXPECT_FALSE(List().CanFetchMore()) << "no loader cell after 25";
}

/// Ids are sixteen hexadecimal digits drawn at random; D is the widest of them, and the places above the fourth are
/// the widest numbers.
TEST_F(LeaderboardScreen, APlayersDetailsHoldTheWidestIdAtTheNarrowestAndWidestScreens) {
    for (const char* language : {"en", "ar"}) {
        for (const auto [width, height] : {std::pair{1024, 768}, {2400, 1080}}) {
            options.language = language;
            options.width = width;
            options.height = height;
            // The options are set first because Restart starts the game anew with them.
            Restart();
            Play(
                "wait view HomeView\nwait gone SceneLoaderView\ntap Leaderboard\nwait view LeaderboardView\n"
                "wait gone ProcessingView");
            for (const int rank : {2, 25}) {
                const LeaderboardPlayerConfig entry{
                    .rank = rank, .playerName = "Rider", .playerScore = 88888, .backendID = "DDDDDDDDDDDDDDDD"};
                // The entry is handed straight to the panel, so the widest values need not come
                // from the back end.
                View().leaderboardProfileDetails->SetProfileDetails(entry, "DrifterRank", false);
                Play("wait 0.5\nexpect fits");
            }
        }
    }
}

}  // namespace
}  // namespace NORV::Velkor
