#include <gtest/gtest.h>

#include <deque>
#include <thread>

#include "economy/data/reward_event_data.h"
#include "economy/data/season_pass_functions.h"
#include "economy/data/spin_wheel_functions.h"
#include "support/test_services.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using Code = NorvFunctionErrorCode;

/// Runs `call` from eight threads at once and returns their codes.
std::vector<Code> AllAtOnce(const std::function<Code()>& call) {
    std::vector<Code> codes(8);
    {
        std::vector<std::jthread> senders;
        for (Code& code : codes) senders.emplace_back([&] { code = call(); });
    }
    return codes;
}

class SeasonFunctions : public testing::Test {
protected:
    int Held(const std::string& itemId) { return player.Amount(itemId); }
    int64_t Spent(const std::string& itemId) {
        int64_t spent = 0;
        player.Arrange([&](LocalServices::Player& account) { spent = account.Tallied("Spent " + itemId); });
        return spent;
    }
    void SetPoints(int points) {
        player.Arrange(
            [&](LocalServices::Player& account) { account.SetStatistic(Constant::StatisticSeasonPoints, points); });
    }
    int Points() {
        int points = 0;
        player.Arrange(
            [&](LocalServices::Player& account) { points = account.Statistic(Constant::StatisticSeasonPoints); });
        return points;
    }

    SpinWheelResult Spin() { return player.Plain<SpinWheelResult>(Constant::FunctionSpinWheel); }
    ClaimSeasonPassTierResult Claim(TierRewardIndices tiers) {
        return player.Wrapped<ClaimSeasonPassTierResult>(
            Constant::FunctionClaimTierRewards, ClaimSeasonPassTierRequest{.tierIndexs = tiers, .seasonVersion = 1});
    }
    Code BuyPass() {
        return player
            .Wrapped<PurchaseSeasonPassResult>(
                Constant::FunctionPurchaseSeasonPass,
                PurchaseSeasonPassRequest{.seasonPassItemId = "season-pass-1", .seasonVersion = 1})
            .errorCode;
    }

    bool m_IsClockHeld = (Clock::Hold(Clock::UtcNow()), true);
    TestServices services;
    TestPlayer player{services};
};

TEST_F(SeasonFunctions, TheLadderPricesTheDaysSpinsAndATicketPaysBeyondTheMaximum) {
    // The authored ladder: free, 50 coins, 100 coins, with three spins a day.
    std::vector<std::string> prizes;
    for (const int price : {0, 50, 100}) {
        const int64_t before = Spent(Constant::CoinItemId);
        const SpinWheelResult spin = Spin();
        ASSERT_EQ(spin.errorCode, Code::Success) << price;
        EXPECT_EQ(Spent(Constant::CoinItemId) - before, price);
        EXPECT_FALSE(spin.RewardItemId.empty());
        // The balances are whole ones, after the prize.
        EXPECT_EQ(spin.updatedCurrency.at(static_cast<int>(CurrencyType::Coin)).count, Held(Constant::CoinItemId));
    }

    const int coins = Held(Constant::CoinItemId);
    EXPECT_EQ(Spin().errorCode, Code::NotValidArgumentParameter);
    EXPECT_EQ(Held(Constant::CoinItemId), coins);

    player.Arrange([](LocalServices::Player& account) { account.Grant("spin-ticket", 1); });
    EXPECT_EQ(Spin().errorCode, Code::Success);
    EXPECT_EQ(Held("spin-ticket"), 0);
    EXPECT_EQ(Spin().errorCode, Code::NotValidArgumentParameter);

    // The next UTC day starts the ladder again, and the game can read the day's tally.
    Clock::Advance(TimeSpan::FromDays(1));
    const int64_t before = Spent(Constant::CoinItemId);
    EXPECT_EQ(Spin().errorCode, Code::Success);
    EXPECT_EQ(Spent(Constant::CoinItemId), before);
    player.SignInAgain();
    const auto tally = FromJson<SpinWheelDayTally>(player.login.UserData.Find(Constant::UserDataSpinWheel)->Value);
    EXPECT_EQ(tally.Spin, 1);
    EXPECT_EQ(tally.Date, Clock::UtcNow().ToString(Constant::SpinWheelDatePattern));
}

TEST_F(SeasonFunctions, TheSpinsOfADayTalliedOnAClockAheadAreTodaysOnTheRightClock) {
    // The services ran a day ahead while the player spun the day's free spin and both paid ones.
    Clock::Advance(TimeSpan::FromDays(1));
    for (int spin = 0; spin < 3; ++spin) ASSERT_EQ(Spin().errorCode, Code::Success) << spin;
    Clock::Advance(TimeSpan::FromDays(-1));
    const int64_t before = Spent(Constant::CoinItemId);
    EXPECT_EQ(Spin().errorCode, Code::NotValidArgumentParameter) << "the day's free spin, once more";
    EXPECT_EQ(Spent(Constant::CoinItemId), before);
    // The next day starts the ladder again, with its free spin.
    Clock::Advance(TimeSpan::FromDays(1));
    EXPECT_EQ(Spin().errorCode, Code::Success);
    EXPECT_EQ(Spent(Constant::CoinItemId), before);
}

// A ring of fresh accounts spun the wheel while the services' clock jumped a day ahead and back again and again, as a
// machine's does that two time servers set in turn: each jump ahead was a new day with its free spin, and each paid
// its prize whole outside the back-end's bounds. The free spins of an account now pay no more at once than two days'
// of them, as an honest player's across midnight, the rest waits for a sign-in with room, and a ticket's spin, the
// player's own, pays whole.
TEST_F(SeasonFunctions, FreeSpinsOnAClockThatJumpsADayToAndFroPayTwoDaysOfThemAndTheRestWaitsForRoom) {
    // One spin a day, free, on a wheel that always lands on its 300 coins: two days of free spins pay 600 at most.
    services.Backend().PatchTitleData(Constant::TitleSpinWheelData,
                                      {{"maxSpinPerDay", 1},
                                       {"spins", {{{"currencyItemId", Constant::CoinItemId}, {"currencyValue", 0}}}},
                                       {"weights", {0, 0, 0, 0, 0, 1, 0}}},
                                      false);
    constexpr int Prize = 300, Jumps = 6;
    const auto spin = [](TestPlayer& who) {
        return who.Send(ExecuteFunctionRequest{Constant::FunctionSpinWheel, Json::object()}).FunctionResult;
    };
    const auto code = [](const Json& answer) { return FromJsonTree<SpinWheelResult>(answer).errorCode; };
    const auto coins = [](const Json& answer, const char* member) {
        int amount = 0;
        for (const InventoryItem& item : FromJsonTree<std::vector<InventoryItem>>(answer.value(member, Json::array())))
            amount += item.Id == Constant::CoinItemId ? item.Amount.value_or(0) : 0;
        return amount;
    };

    // The honest control: a free spin each day, two of them a minute apart across midnight, each paid whole.
    Clock::Hold(Clock::UtcNow().Date().AddDays(1).AddMinutes(-1));
    for (const TimeSpan wait :
         {TimeSpan::Zero(), TimeSpan::FromMinutes(2), TimeSpan::FromDays(1), TimeSpan::FromDays(1)}) {
        Clock::Advance(wait);
        const int before = Held(Constant::CoinItemId);
        const Json answer = spin(player);
        ASSERT_EQ(code(answer), Code::Success) << answer.dump();
        EXPECT_FALSE(answer.contains("heldItems")) << answer.dump();
        EXPECT_EQ(Held(Constant::CoinItemId) - before, Prize);
    }

    const DateTime rightNow = Clock::UtcNow().AddHours(2);
    std::deque<TestPlayer> ring;
    std::vector<int> before;
    for (int account = 0; account < 3; ++account) {
        Clock::Hold(rightNow);
        TestPlayer& fresh = ring.emplace_back(services);
        before.push_back(fresh.Amount(Constant::CoinItemId));
        EXPECT_EQ(coins(spin(fresh), "grantedItems"), Prize);
        for (int jump = 1; jump <= Jumps; ++jump) {
            Clock::Hold(rightNow.AddDays(1).AddMinutes(2 * jump - 1));
            const Json ahead = spin(fresh);
            ASSERT_EQ(code(ahead), Code::Success) << jump << ahead.dump();
            // The first two days' free spins pay whole, whatever the clock did between them.
            EXPECT_EQ(coins(ahead, "grantedItems"), jump <= 2 ? Prize : 0) << jump;
            EXPECT_EQ(coins(ahead, "heldItems"), jump <= 2 ? 0 : Prize) << jump;
            Clock::Hold(rightNow.AddMinutes(2 * jump));
            EXPECT_EQ(code(spin(fresh)), Code::NotValidArgumentParameter) << "the day's spin is spent";
        }
        EXPECT_EQ(fresh.Amount(Constant::CoinItemId) - before.back(), 3 * Prize) << "of seven free spins";
        fresh.Arrange([](LocalServices::Player& account) { account.Grant("spin-ticket", 1); });
        const Json ticket = spin(fresh);
        EXPECT_EQ(coins(ticket, "grantedItems"), Prize) << ticket.dump();
        EXPECT_FALSE(ticket.contains("heldItems")) << ticket.dump();
    }

    // Back on the right clock, a sign-in pays what is owed as far as the bound has room: the window begun on the clock
    // ahead is over, and the next comes a day later.
    constexpr int Paid = 3 * Prize, Ticket = Prize, Owed = (1 + Jumps) * Prize - Paid;
    Clock::Hold(rightNow.AddMinutes(30));
    for (size_t account = 0; account < ring.size(); ++account) {
        ring[account].SignInAgain();
        EXPECT_EQ(ring[account].Amount(Constant::CoinItemId) - before[account], Paid + Ticket + 2 * Prize);
    }
    Clock::Advance(TimeSpan::FromDays(1) + TimeSpan::FromMinutes(1));
    for (size_t account = 0; account < ring.size(); ++account) {
        ring[account].SignInAgain();
        EXPECT_EQ(ring[account].Amount(Constant::CoinItemId) - before[account], Paid + Ticket + Owed);
    }
}

TEST_F(SeasonFunctions, ConcurrentSpinsEachPayOnceAndStopAtTheDaysMaximum) {
    const std::vector<Code> codes = AllAtOnce([&] { return Spin().errorCode; });
    EXPECT_EQ(std::ranges::count(codes, Code::Success), 3);
    EXPECT_EQ(Spent(Constant::CoinItemId), 150);
}

TEST_F(SeasonFunctions, ASpinThatCannotBePaidChangesNothing) {
    Spin();
    player.Arrange([](LocalServices::Player& account) {
        account.Take(Constant::CoinItemId, account.Amount(Constant::CoinItemId) - 10);
    });
    std::vector<InventoryItem> before;
    player.Arrange([&](LocalServices::Player& account) { before = account.Items(); });
    EXPECT_EQ(Spin().errorCode, Code::NotEnoughCurrency);
    player.Arrange([&](LocalServices::Player& account) { EXPECT_EQ(ToJson(account.Items()), ToJson(before)); });
}

TEST_F(SeasonFunctions, TiersUnlockByPointsAndPremiumRewardsNeedThePass) {
    // Tiers of 100, 100 and 200 points: 250 unlock the first two.
    SetPoints(250);
    EXPECT_NE(Claim({{2, {0}}}).errorCode, Code::Success);
    const int coins = Held(Constant::CoinItemId);
    const ClaimSeasonPassTierResult free = Claim({{0, {0}}, {1, {0}}});
    ASSERT_EQ(free.errorCode, Code::Success);
    EXPECT_EQ(Held(Constant::CoinItemId), coins + 200);
    EXPECT_EQ(ToJson(free.claimedData.at("1")), ToJson(TierRewardIndices{{0, {0}}, {1, {0}}}));

    // Tier 0's second reward is premium.
    EXPECT_NE(Claim({{0, {1}}}).errorCode, Code::Success);
    const int keys = Held(Constant::KeyItemId);
    EXPECT_EQ(BuyPass(), Code::NotEnoughCurrency);
    player.Arrange([](LocalServices::Player& account) { account.Grant(Constant::KeyItemId, 500); });
    EXPECT_EQ(BuyPass(), Code::Success);
    EXPECT_EQ(BuyPass(), Code::DuplicateApiRequest);
    EXPECT_EQ(Held(Constant::KeyItemId), keys + 500 - 250);
    EXPECT_EQ(Claim({{0, {1}}}).errorCode, Code::Success);
    EXPECT_EQ(Held(Constant::KeyItemId), keys + 500 - 250 + 5);
}

TEST_F(SeasonFunctions, EachRewardIsGrantedOnceHoweverConcurrentlyItIsClaimed) {
    SetPoints(100);
    const int coins = Held(Constant::CoinItemId);
    const std::vector<Code> codes = AllAtOnce([&] { return Claim({{0, {0}}}).errorCode; });
    EXPECT_EQ(std::ranges::count(codes, Code::Success), 8);
    EXPECT_EQ(Held(Constant::CoinItemId), coins + 100);
}

TEST_F(SeasonFunctions, BoughtTiersAreChargedOnceAndReachTheEndOfTheChosenTier) {
    SetPoints(150);
    player.Arrange([](LocalServices::Player& account) { account.Grant(Constant::KeyItemId, 100); });
    const int keys = Held(Constant::KeyItemId);
    const auto buy = [&] {
        return player.Wrapped<PurchaseSeasonPassTierResult>(
            Constant::FunctionPurchaseSeasonPassTier,
            PurchaseSeasonPassTierRequest{.lastSelectedIndex = 2, .seasonVersion = 1});
    };
    const std::vector<Code> codes = AllAtOnce([&] { return buy().errorCode; });
    EXPECT_EQ(std::ranges::count(codes, Code::Success), 1);
    // Tier 0 was unlocked already; tiers 1 and 2 cost 15 keys each.
    EXPECT_EQ(Held(Constant::KeyItemId), keys - 30);
    EXPECT_EQ(Points(), 400);
}

TEST_F(SeasonFunctions, DriftPointsBecomeSeasonPointsNoFasterThanPlayAllows) {
    const auto report = [&](float points, int version = 1) {
        return player.Wrapped<UpdateSeasonPassPointResult>(
            Constant::FunctionUpdateSeasonPassPoint,
            UpdateSeasonPassPointRequest{.earnedPoints = points, .seasonVersion = version});
    };
    Clock::Advance(TimeSpan::FromMinutes(10));
    EXPECT_EQ(report(2000).totalSeasonPoints, 100);
    EXPECT_NE(report(2000, 2).errorCode, Code::Success);
    EXPECT_NE(report(-5).errorCode, Code::Success);
    // Ten seconds at 75 points a second, at a twentieth.
    Clock::Advance(TimeSpan::FromSeconds(10));
    EXPECT_EQ(report(1e9f).totalSeasonPoints, 100 + 37);
    EXPECT_EQ(Points(), 137);
}

// An account that never plays comes back after days away, with the ticket it had or signed in again, and reports the
// most drift it may: the days between its calls were nobody's play, where they filled its season's points.
TEST_F(SeasonFunctions, IdleDaysMakeNoSeasonPoints) {
    const auto report = [&](TestPlayer& who) {
        return who
            .Wrapped<UpdateSeasonPassPointResult>(
                Constant::FunctionUpdateSeasonPassPoint,
                UpdateSeasonPassPointRequest{.earnedPoints = 1e9f, .seasonVersion = 1})
            .totalSeasonPoints;
    };
    for (const auto& [days, isSignedInAgain] : {std::pair(1, false), {1, true}, {7, false}, {7, true}}) {
        TestPlayer idle{services};
        Clock::Advance(TimeSpan::FromDays(days));
        if (isSignedInAgain) idle.SignInAgain();
        EXPECT_EQ(report(idle), 0) << days << (isSignedInAgain ? " signed in again" : " with the ticket it had");
    }
    // Ten seconds of play after the sign-in are worth ten seconds of drift, at a twentieth.
    TestPlayer back{services};
    Clock::Advance(TimeSpan::FromDays(2));
    back.SignInAgain();
    Clock::Advance(TimeSpan::FromSeconds(10));
    EXPECT_EQ(report(back), 37);
}

TEST_F(SeasonFunctions, NothingIsSoldOrClaimedOutsideTheSeason) {
    SetPoints(500);
    player.Arrange([](LocalServices::Player& account) { account.Grant(Constant::KeyItemId, 500); });
    EXPECT_EQ(BuyPass(), Code::Success);
    const auto reset = [&] {
        return player.Wrapped<ResetSeasonPassItemResult>(Constant::FunctionResetSeasonPassItem,
                                                         ResetSeasonPassItemRequest{.itemId = "season-pass-1"});
    };
    EXPECT_NE(reset().errorCode, Code::Success);

    Clock::Advance(TimeSpan::FromDays(40));
    player.SignInAgain();
    EXPECT_NE(Claim({{0, {0}}}).errorCode, Code::Success);
    EXPECT_EQ(reset().errorCode, Code::Success);
    EXPECT_EQ(Held("season-pass-1"), 0);
    EXPECT_NE(reset().errorCode, Code::Success);
}

TEST_F(SeasonFunctions, APassThatTheGameGaveBackOnAClockAheadIsTheBuyersAgainBackOnTheRightClock) {
    SetPoints(500);
    player.Arrange([](LocalServices::Player& account) { account.Grant(Constant::KeyItemId, 500); });
    TestPlayer honest{services};
    honest.Arrange([](LocalServices::Player& account) { account.Grant(Constant::KeyItemId, 500); });
    for (TestPlayer* who : {&player, &honest}) {
        ASSERT_EQ(who->Wrapped<PurchaseSeasonPassResult>(
                         Constant::FunctionPurchaseSeasonPass,
                         PurchaseSeasonPassRequest{.seasonPassItemId = "season-pass-1", .seasonVersion = 1})
                      .errorCode,
                  Code::Success);
    }
    const int keys = Held(Constant::KeyItemId);

    // The services start a year ahead: the season looks over, and the buyer's game gives its pass back, as it does
    // at the end of every season.
    const DateTime rightNow = Clock::UtcNow();
    Clock::Hold(rightNow.AddDays(365));
    player.SignInAgain();
    ASSERT_EQ(player
                  .Wrapped<ResetSeasonPassItemResult>(Constant::FunctionResetSeasonPassItem,
                                                      ResetSeasonPassItemRequest{.itemId = "season-pass-1"})
                  .errorCode,
              Code::Success);
    EXPECT_EQ(Held("season-pass-1"), 0);

    Clock::Hold(rightNow.AddMinutes(5));
    player.SignInAgain();
    EXPECT_EQ(Held("season-pass-1"), 1) << "the pass that the buyer paid for";
    EXPECT_EQ(Held(Constant::KeyItemId), keys) << "and paid once";
    EXPECT_EQ(Claim({{0, {0, 1}}}).errorCode, Code::Success) << "its premium rewards";
    EXPECT_EQ(BuyPass(), Code::DuplicateApiRequest);
    EXPECT_EQ(honest.Amount("season-pass-1"), 1);

    // Past the season's end on the right clock a pass given back stays given back.
    Clock::Advance(TimeSpan::FromDays(40));
    for (TestPlayer* who : {&player, &honest}) {
        who->SignInAgain();
        EXPECT_EQ(who->Wrapped<ResetSeasonPassItemResult>(Constant::FunctionResetSeasonPassItem,
                                                          ResetSeasonPassItemRequest{.itemId = "season-pass-1"})
                      .errorCode,
                  Code::Success);
        who->SignInAgain();
        EXPECT_EQ(who->Amount("season-pass-1"), 0);
    }
}

}  // namespace
}  // namespace NORV::Testing
