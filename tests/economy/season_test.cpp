/*
 * Tests the spin wheel and the season pass: what the next spin costs, which rewards can be
 * claimed, and whether the game's balances agree with the server's. The counters are tested as a
 * plain function; the other tests sign in, change the player on the server where needed, and
 * reopen the game to take the change up. Requests are answered through callbacks, so the tests
 * call Settle before they read answers that come from the server.
 */
#include "economy/data/economy_events.h"
#include "economy/data/game_inventory_data.h"
#include "economy/data/season_pass_functions.h"
#include "economy/data/spin_wheel_functions.h"
#include "economy/spin_wheel/spin_wheel_manager.h"
#include "local_services/backend/player.h"
#include "support/progression_fixture.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using SeasonTest = ProgressionTest;

TEST(SpinWheelCounters, TheLadderAndTheTicketsDecideTheNextSpin) {
    SpinWheelDataConfig wheel;
    // A spin's price is found by the number of spins already made today: 0, then 50, then 100. The
    // ladder has three entries, so a count of 3 or more lies past its end.
    wheel.spinWheelTitleData = {.maxSpinPerDay = 3, .spins = {{"Coin", 0}, {"Coin", 50}, {"Coin", 100}}};
    // The available count is the tickets plus the day's free spin if it is still unused: with no
    // spins and 2 tickets it is 3, with 3 spins and 1 ticket it is 1. A ticket also lifts the
    // daily maximum.
    struct Case {
        int spinsToday, tickets;
        int available;
        bool isFree, isMax;
    };
    const Case cases[] = {
        {0, 0, 1, true, false},   // the day's first spin is free
        {1, 0, 0, false, false},  // the next costs 50
        {3, 0, 0, false, true},   // the day is done
        {3, 1, 1, true, false},   // a ticket pays beyond it
        {5, 0, 0, false, true},   // past the ladder the price is 0, but the maximum holds
        {0, 2, 3, true, false},
    };
    for (const Case& expected : cases) {
        // One wheel serves all the cases, so each call must set all three values; a maximum left
        // from the case before would fail the last one.
        SetSpinWheelCounters(wheel, expected.spinsToday, expected.tickets);
        EXPECT_EQ(wheel.availableSpinCount, expected.available) << expected.spinsToday << " " << expected.tickets;
        EXPECT_EQ(wheel.isFreeSpin, expected.isFree) << expected.spinsToday << " " << expected.tickets;
        EXPECT_EQ(wheel.isMaxSpinReached, expected.isMax) << expected.spinsToday << " " << expected.tickets;
    }
}

/// The answers of the wheel's spins, as the screen hears them.
struct Spins : Owner {
    std::vector<SpinWheelAnswer> answers;
    // The callback writes into this object, so it must outlive the request, and the answer is
    // there to read after a Settle.
    void Spin() {
        Asset<SpinRequestEvent>()->Raise({this, [this](const SpinWheelAnswer& answer) { answers.push_back(answer); }});
    }
};

TEST_F(SeasonTest, APrizeOfTheCurrencyThatPaidForTheSpinLeavesTheBalanceAsTheServerHasIt) {
    // One item with the whole weight makes each prize certain, and it is in coins, the currency
    // that also pays for the spins.
    SignIn(ParseJson(R"({"SpinWheelData": {"items": ["wheel-coins-100"], "weights": [1]}})"));
    Spins spins;
    for (int spin = 0; spin < 4; ++spin) {
        spins.Spin();
        Settle();
        // What a spin granted is kept until the next one is sent.
        if (spin == 2) EXPECT_EQ(Asset<SpinWheelData>()->Value().rewardedInventories.at(0).count, 100);
    }
    ASSERT_EQ(spins.answers.size(), 4u);
    for (int spin = 0; spin < 3; ++spin) EXPECT_EQ(spins.answers[spin].result->RewardItemId, "wheel-coins-100");
    // The fourth needs a ticket, and the refusal changes nothing.
    EXPECT_FALSE(spins.answers[3].result || spins.answers[3].error);
    // Three prizes of 100 come in, and the three spins cost 0, 50 and 100, which leaves 2150.
    EXPECT_EQ(Balance(CurrencyType::Coin), 2000 + 300 - 50 - 100);
    EXPECT_TRUE(Asset<SpinWheelData>()->Value().isMaxSpinReached);
    ExpectInStepWithServer();
}

TEST_F(SeasonTest, TicketsPayForSpinsWithoutCountingThemAndTheDaySurvivesARestart) {
    SignIn();
    OnServer([](LocalServices::Player& player) { player.Grant("spin-ticket", 2); });
    Reopen();
    const Asset<SpinWheelData> wheel;
    // Two tickets and the day's free spin.
    EXPECT_EQ(wheel->Value().availableSpinCount, 3);
    Spins spins;
    // Tickets go before the free spin, so the day's count stays at 0. Once the last is spent the
    // inventory may have no entry, which counts as 0.
    for (const int left : {1, 0}) {
        spins.Spin();
        Settle();
        const Inventory* ticket = Asset<GameInventoryData>()->GetPlayerInventory<SpinWheel>();
        EXPECT_EQ(ticket ? ticket->count : 0, left);
        EXPECT_EQ(wheel->Value().currentWheelSpinCount, 0);
    }
    spins.Spin();
    Settle();
    EXPECT_EQ(wheel->Value().currentWheelSpinCount, 1);
    Reopen();
    EXPECT_EQ(Asset<SpinWheelData>()->Value().currentWheelSpinCount, 1);
    EXPECT_FALSE(Asset<SpinWheelData>()->Value().isFreeSpin);
    Play("clock +24h");
    Reopen();
    EXPECT_EQ(Asset<SpinWheelData>()->Value().currentWheelSpinCount, 0);
    ExpectInStepWithServer();
}

TEST_F(SeasonTest, TheSeasonPassUnlocksByPointsAndOpensItsPremiumTrackWithThePass) {
    SignIn();
    OnServer([](LocalServices::Player& player) {
        player.SetStatistic(Constant::StatisticSeasonPoints, 250);
        player.Grant(Constant::KeyItemId, 300);
    });
    Reopen();
    const Asset<SeasonPassData> season;
    // A reference, so the checks after each claim read the tiers as they are by then.
    const SeasonPassConfig& pass = season->GetCurrentSeasonPassConfig();
    EXPECT_TRUE(season->Value().seasonGameConfig.isSeasonStarted);
    EXPECT_TRUE(pass.tierConfigs[1].isTierUnlocked);
    EXPECT_FALSE(pass.tierConfigs[2].isTierUnlocked);
    EXPECT_EQ(pass.priceAmount.at(0).Amount, 250);

    std::vector<std::string> answers;
    const SeasonPassData::Response answer{season.Get(), [&](bool isSuccess, const std::string& message) {
                                              answers.push_back(isSuccess ? "ok" : message);
                                          }};
    season->claimAllTierRewards(answer);
    Settle();
    // Free rewards only: the coins of tiers 0 and 1 and the nitro of tier 1.
    EXPECT_EQ(Balance(CurrencyType::Coin), 2200);
    EXPECT_FALSE(pass.tierConfigs[0].tierRewards[1].isClaimed);
    // The free rewards are taken already, so this claim is answered with a message. After the pass
    // is bought, the next claim finds the premium rewards.
    season->claimAllTierRewards(answer);
    season->purchaseSeasonPass(answer);
    Settle();
    season->claimAllTierRewards(answer);
    Settle();
    EXPECT_EQ(answers, (std::vector<std::string>{"ok", "No rewards to claim", "ok", "ok"}));
    EXPECT_TRUE(pass.tierConfigs[0].tierRewards[1].isClaimed);
    // The pass costs 250 keys, and the premium track gives 10 back, leaving 120.
    EXPECT_EQ(Balance(CurrencyType::Key), 60 + 300 - 250 + 10);
    ExpectInStepWithServer();

    // The points answer the caller before they are announced.
    answers.clear();
    // Both callbacks write to the same list, which makes their order visible.
    season->earnedSeasonPointResponse.Add(season.Get(), [&](int total) { answers.push_back(std::to_string(total)); });
    Play("clock +10m");
    season->earnedSeasonPoints(1000, answer);
    Settle();
    // Of the 1000 points asked for, 50 count: the total goes from 250 to 300, which does not reach
    // tier 2.
    EXPECT_EQ(answers, (std::vector<std::string>{"ok", "300"}));
    EXPECT_FALSE(pass.tierConfigs[2].isTierUnlocked);
}

TEST_F(SeasonTest, AnEndedSeasonTakesThePassBackAndRefusesEverything) {
    SignIn();
    // The pass is granted while the season still runs, so there is something to take back 30 days
    // later.
    OnServer([](LocalServices::Player& player) { player.Grant("season-pass-1"); });
    Play("clock +720h");
    Reopen();
    Settle();
    const Asset<SeasonPassData> season;
    EXPECT_FALSE(season->Value().seasonGameConfig.isSeasonStarted);
    EXPECT_FALSE(Asset<GameInventoryData>()->GetInventory("season-pass-1", true));
    std::string message;
    season->claimAllTierRewards({season.Get(), [&](bool, const std::string& text) { message = text; }});
    // There is no Settle before this, so the refusal must come within the call itself.
    EXPECT_EQ(message, "Season is not started");
    ExpectInStepWithServer();
}

}  // namespace
}  // namespace NORV::Testing
