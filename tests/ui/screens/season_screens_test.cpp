/*
 * Tests the spin wheel and the season pass, first as plain arithmetic and then in the running
 * game. Plain tests feed fixed numbers to the wheel's positions and the season's countdown. The
 * fixture tests sign in, and where they alter the account or the display options they reopen the
 * game so that it starts from them. A short script then taps and waits, and the test reads the
 * scene's objects or shared assets. That order matters, as a view has to be shown and settled
 * before its rectangles and texts are read.
 */
#include <gtest/gtest.h>

#include "economy/data/reward_event_data.h"
#include "economy/data/spin_wheel_functions.h"
#include "local_services/backend/player.h"
#include "platform/canvas/scroll_view.h"
#include "platform/scene/scene.h"
#include "support/progression_fixture.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/season_pass/old_season_pass_view.h"
#include "ui/screens/season_pass/season_pass_common.h"
#include "ui/screens/season_pass/season_pass_view.h"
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
    // Entry i stands at (16 - i) / 16, so the position falls as the index rises: entry 3 is at
    // 13/16.
    EXPECT_FLOAT_EQ(wheel.Element(1), 15.0f / 16);
    EXPECT_FLOAT_EQ(wheel.Element(3), 13.0f / 16);
    EXPECT_FLOAT_EQ(wheel.Element(7), 9.0f / 16);
    // The last copy begins at entry 3 * 4 = 12, so prize 2 is entry 14 and lies at (16 - 14) / 16.
    EXPECT_FLOAT_EQ(wheel.Target(2), 2.0f / 16);
    // A prize that is not on the wheel counts as index -1.
    EXPECT_FLOAT_EQ(wheel.Target(-1), wheel.Element(11));
    // After a spin the wheel rests on the same prize in the first copy.
    EXPECT_FLOAT_EQ(wheel.Resting(wheel.Target(2)), wheel.Element(2));
    // Prize 0 stops at entry 12, which is 4/16. The expected rest is not entry 0 at 16/16 but the
    // same prize one copy on, entry 4 at 12/16.
    EXPECT_FLOAT_EQ(wheel.Resting(wheel.Target(0)), wheel.Element(4));
    EXPECT_FLOAT_EQ(wheel.Resting(wheel.Target(-1)), wheel.Element(3));
    // Here -1 is a position below zero and not a prize index as in Target; the result is still a
    // place where an entry stands.
    EXPECT_FLOAT_EQ(wheel.Resting(-1), wheel.Element(1));
}

TEST(SeasonCountdownTest, DaysTakeAsManyDigitsAsTheyNeedAndAnEndedSeasonShowsZeros) {
    const auto left = [](int days, int hours, int minutes, int seconds) {
        return TimeSpan::FromDays(days) + TimeSpan::FromHours(hours) + TimeSpan::FromMinutes(minutes) +
               TimeSpan::FromSeconds(seconds);
    };
    EXPECT_EQ(FormatSeasonCountdown(left(12, 5, 3, 9)), "12:05:03:09");
    // Two digits are a minimum for the days, not a limit: 100 days are neither cut nor turned into
    // another unit.
    EXPECT_EQ(FormatSeasonCountdown(left(100, 5, 3, 9)), "100:05:03:09");
    EXPECT_EQ(FormatSeasonCountdown(-TimeSpan::FromSeconds(5)), "00:00:00:00");
}

using SpinWheelScreenTest = ProgressionTest;

TEST_F(SpinWheelScreenTest, ATicketPaysForASpinThatTheCoinsCouldNot) {
    // With one prize on the wheel the outcome is known, and as it is not coins, the balance later
    // shows what was paid.
    SignIn(ParseJson(R"({"SpinWheelData": {"items": ["wheel-nitro-2"], "weights": [1]}})"));
    OnServer([](LocalServices::Player& player) {
        // The day's free spin is taken, so the next costs 50 coins, which the player lacks.
        const SpinWheelDayTally tally{.Spin = 1, .Date = Clock::UtcNow().ToString(Constant::SpinWheelDatePattern)};
        player.Write(LocalServices::DataKind::Server, Constant::UserDataSpinWheel, tally);
        player.Write(LocalServices::DataKind::User, Constant::UserDataSpinWheel, tally);
        player.Take(Constant::CoinItemId, player.Amount(Constant::CoinItemId) - 10);
        player.Grant("spin-ticket", 1);
    });
    // The account was changed behind the running game; reopening makes it load the new tally and
    // balance.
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

TEST_F(SpinWheelScreenTest, ASpinShortOfCoinsLeadsToTheRoadThatEarnsThemAndNotToTheStore) {
    SignIn();
    OnServer([](LocalServices::Player& player) {
        const SpinWheelDayTally tally{.Spin = 1, .Date = Clock::UtcNow().ToString(Constant::SpinWheelDatePattern)};
        player.Write(LocalServices::DataKind::Server, Constant::UserDataSpinWheel, tally);
        player.Write(LocalServices::DataKind::User, Constant::UserDataSpinWheel, tally);
        player.Take(Constant::CoinItemId, player.Amount(Constant::CoinItemId) - 10);
    });
    Reopen();
    Play("wait view HomeView\nwait gone SceneLoaderView\ntap SpinWheel\nwait view SpinWheelView\nwait 0.5");
    Play("tap SpinButton\nwait text \"Not Enough Coins Message\"\ntap \"Not Now\"\nwait gone MessageView");
    EXPECT_EQ(GetDriver().ReadProbe("coins"), 10);
    EXPECT_FALSE(Asset<SpinWheelData>()->Value().isFreeSpin);
}

TEST_F(SpinWheelScreenTest, InArabicThePrizesCountInTheDigitsOfEveryOtherScreen) {
    options.language = "ar";
    SignIn();
    Play("wait view HomeView\nwait gone SceneLoaderView\ntap SpinWheel\nwait view SpinWheelView\nwait 0.5");
    // U+0660 to U+0669 and U+06F0 to U+06F9, as UTF-8.
    const auto hasEasternDigit = [](std::string_view text) {
        // Written as at + 1 < size so that an empty text ends the loop at once; size() - 1 would
        // wrap round to a huge number.
        for (size_t at = 0; at + 1 < text.size(); ++at) {
            // char may be signed, and a byte such as 0xD9 would then compare as a negative number
            // and match nothing.
            const auto lead = uint8_t(text[at]), next = uint8_t(text[at + 1]);
            if ((lead == 0xD9 && next >= 0xA0 && next <= 0xA9) || (lead == 0xDB && next >= 0xB0 && next <= 0xB9))
                return true;
        }
        return false;
    };
    int numbered = 0;
    for (const Ref<SpinWheelItem>& item : Scenes::FindAll<SpinWheelItem>()) {
        for (const Ref<Text>& text : {item->itemText, item->itemWinText}) {
            EXPECT_FALSE(hasEasternDigit(text->GetText())) << text->GetText();
            // Adds one for a text that holds a digit, however many it has. The total shows below
            // that the loop met real numbers, since a wheel without items would pass the check
            // above.
            numbered += std::ranges::any_of(text->GetText(), [](char c) { return c >= '0' && c <= '9'; });
        }
    }
    EXPECT_GT(numbered, 0) << "the wheel has prizes that count";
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
            // Checked before the next line follows both pointers; a failure ends the whole test,
            // so the message names the round.
            ASSERT_TRUE(handler && handler->SelectedOldPassItem()) << language << " " << width;
            EXPECT_EQ(handler->SelectedItemIndex(), handler->SelectedOldPassItem()->SeasonPassTierConfig()->tierIndex);
        }
    }
}

/// At the smallest size every tier of the track holds its number and lock, so the first starts whole at the track's
/// near edge, and the button that buys tiers, over the track, hides no tier's number or lock.
TEST_F(SeasonPassScreenTest, EachTierHoldsItsNumberAndLockAndTheBuyButtonHidesNone) {
    SignIn();
    for (const char* language : {"en", "ar"}) {
        options.language = language;
        options.width = 1280;
        options.height = 720;
        Reopen();
        Play("wait view HomeView\nwait gone SceneLoaderView");
        ViewManagerOf(ViewLayer::Main)->ShowView<SeasonPassView>();
        Play("wait view SeasonPassView\nwait 1");
        const Ref<FollowUIRect> buyTier = Scenes::FindFirst<FollowUIRect>();
        ASSERT_TRUE(buyTier && buyTier->TargetRect() && buyTier->Object().ChildCount() == 1) << language;
        const Rect button = RectTransform::Of(*buyTier->Object().Children().front()).WorldRect();
        const Rect track = RectTransform::Of(Scenes::FindFirst<SeasonPassHandler>()->Object()).WorldRect();
        for (const Ref<SeasonPassItem>& item : Scenes::FindAll<SeasonPassItem>()) {
            const Rect cell = RectTransform::Of(item->Object()).WorldRect();
            const std::string tier = language + (" tier " + item->itemNumber->GetText());
            for (SceneObject* part : {item->unlockedRectItem.Get(), &item->itemNumber->Object()}) {
                const Rect shown = RectTransform::Of(*part).WorldRect();
                EXPECT_TRUE(shown.x >= cell.x - 1 && shown.Max().x <= cell.Max().x + 1) << tier;
                // A tier scrolled partly past the track's left edge may be cut there, so the check
                // is kept to tiers that start at or after that edge, give or take one unit.
                if (cell.x >= track.x - 1) EXPECT_GE(shown.x, track.x - 1) << tier;
                // An inactive part is not drawn, so the button cannot hide it.
                if (part->IsActive()) EXPECT_FALSE(shown.Overlaps(button)) << tier;
            }
        }
    }
}

}  // namespace
}  // namespace NORV::Testing
