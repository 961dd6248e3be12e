#include <gtest/gtest.h>

#include "economy/data/reward_event_data.h"
#include "economy/data/spin_wheel_functions.h"
#include "local_services/backend/player.h"
#include "platform/scene/scene.h"
#include "support/progression_fixture.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/season_pass/old_season_pass_view.h"
#include "ui/screens/season_pass/season_pass_common.h"
#include "ui/screens/season_pass/season_pass_views.h"
#include "ui/screens/spin_wheel/spin_wheel_view.h"
#include "ui/screens/spin_wheel/spin_wheel_views.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

TEST(WheelPositionsTest, EntriesStandOneStepApartAndThePrizeSettlesInTheLastCopy) {
    // Four prizes in four copies: 16 steps and 17 entries.
    const WheelPositions wheel{.prizes = 4};
    EXPECT_EQ(wheel.Steps(), 16);
    EXPECT_FLOAT_EQ(wheel.Element(1), 15.0f / 16);
    EXPECT_FLOAT_EQ(wheel.Element(3), 13.0f / 16);
    EXPECT_FLOAT_EQ(wheel.Element(7), 9.0f / 16);
    EXPECT_FLOAT_EQ(wheel.Target(2), 2.0f / 16);
    // A prize that is not on the wheel counts as index -1.
    EXPECT_FLOAT_EQ(wheel.Target(-1), wheel.Element(11));
}

TEST(SeasonCountdownTest, DaysTakeAsManyDigitsAsTheyNeedAndAnEndedSeasonShowsZeros) {
    const auto left = [](int days, int hours, int minutes, int seconds) {
        return TimeSpan::FromDays(days) + TimeSpan::FromHours(hours) + TimeSpan::FromMinutes(minutes) +
               TimeSpan::FromSeconds(seconds);
    };
    EXPECT_EQ(FormatSeasonCountdown(left(12, 5, 3, 9)), "12:05:03:09");
    EXPECT_EQ(FormatSeasonCountdown(left(100, 5, 3, 9)), "100:05:03:09");
    EXPECT_EQ(FormatSeasonCountdown(-TimeSpan::FromSeconds(5)), "00:00:00:00");
}

using SpinWheelScreenTest = ProgressionTest;

TEST_F(SpinWheelScreenTest, ATicketPaysForASpinThatTheCoinsCouldNot) {
    SignIn(ParseJson(R"({"SpinWheelData": {"items": ["wheel-nitro-2"], "weights": [1]}})"));
    OnServer([](LocalServices::Player& player) {
        // The day's free spin is taken, so the next costs 50 coins, which the player lacks.
        const SpinWheelDayTally tally{.Spin = 1, .Date = Clock::UtcNow().ToString(Constant::SpinWheelDatePattern)};
        player.Write(LocalServices::DataKind::Server, Constant::UserDataSpinWheel, tally);
        player.Write(LocalServices::DataKind::User, Constant::UserDataSpinWheel, tally);
        player.Take(Constant::CoinItemId, player.Amount(Constant::CoinItemId) - 10);
        player.Grant("spin-ticket", 1);
    });
    Reopen();
    Play("wait view HomeView\nwait gone SceneLoaderView");
    ViewManagerOf(ViewLayer::Main)->ShowView<SpinWheelView>();
    Play(
        "wait view SpinWheelView\nwait 0.5\ntap SpinButton\nwait probe wheel.spinning\ntap SkipButton\n"
        "wait view RewardView\nexpect coins == 10");
    EXPECT_EQ(Asset<SpinWheelData>()->Value().currentWheelSpinCount, 1);
    EXPECT_FALSE(Asset<SpinWheelData>()->Value().isFreeSpin);
    ExpectInStepWithServer();
}

using SeasonPassScreenTest = ProgressionTest;

/// No screen leads to the single-track layout, so it is opened here, at the three sizes and in both languages.
TEST_F(SeasonPassScreenTest, TheSingleTrackLayoutFitsAndShowsTheChosenTiersReward) {
    SignIn();
    for (const char* language : {"en", "ar"}) {
        for (const auto [width, height] : {std::pair{1920, 1080}, {2400, 1080}, {1440, 1080}}) {
            options.language = language;
            options.width = width;
            options.height = height;
            Reopen();
            Play("wait view HomeView\nwait gone SceneLoaderView");
            ViewManagerOf(ViewLayer::Main)->ShowView<OldSeasonPassView>();
            Play("wait view OldSeasonPassView\nwait 0.5\nexpect fits\ntap Tier\nwait 0.3\nexpect fits");
            const auto* handler = Scenes::FindFirst<OldSeasonPassHandler>().Get();
            ASSERT_TRUE(handler && handler->SelectedOldPassItem()) << language << " " << width;
            EXPECT_EQ(handler->SelectedItemIndex(), handler->SelectedOldPassItem()->SeasonPassTierConfig()->tierIndex);
        }
    }
}

}  // namespace
}  // namespace NORV::Testing
