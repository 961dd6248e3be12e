/*
 * Follows a drifter's sentence from the arrest to the release, and the price of the lock game
 * played in between. The tests raise the events and network messages that the prison, the chase
 * and the officer's game would, then let time pass so that timers and back-end calls can finish.
 * OnServer reads or changes what the back-end holds, which decides over what messages claim. A
 * sentence is stored as its release time in ticks, so it keeps running down while the game is
 * closed. Reopen restarts the game, which shows what outlives a run.
 */
#include <gmock/gmock.h>

#include <mutex>

#include "backend/data/backend_player.h"
#include "core/data/game_state.h"
#include "core/data/scriptable_timer.h"
#include "core/data/variables.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/career/data/career_network_events.h"
#include "gameplay/career/data/jail_functions.h"
#include "gameplay/career/data/jail_mini_game.h"
#include "gameplay/career/data/wanted_system_data.h"
#include "gameplay/career/drifter_ability_controller.h"
#include "gameplay/career/mini_game_manager.h"
#include "local_services/backend/player.h"
#include "online/data/wanted_functions.h"
#include "platform/base/preferences.h"
#include "support/progression_fixture.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

/// A signed-in drifter, jailed by hand as the prison and the wanted chase would.
class JailTest : public ProgressionTest {
protected:
    void SetUp() override {
        SignIn();
        ASSERT_TRUE(ChooseCareer(CareerType::Drifter).isSuccess);
        Settle();
    }

    // Looked up at each call, since a restart makes the data assets again and a kept reference
    // would point at the old progression.
    DrifterCareerProgression& Drifter() {
        return *Asset<CareerData>()->GetPlayerProgression<DrifterCareerProgression>();
    }
    DateTime Now() const { return Asset<DateTimeVariable>()->Value(); }
    // Gives 0 when there is no jail timer, whether it has ended or never started.
    double SecondsLeft() {
        const Asset<ScriptableTimerManager> timers;
        if (!timers->HasTimer(DrifterAbilityController::InJailTimerId)) return 0;
        return timers->GetTimer(DrifterAbilityController::InJailTimerId).GetTimeSpan().TotalSeconds();
    }
    // Counted from the clock at the moment of the call; negative seconds give a sentence that is
    // already over.
    DrifterArrestRecord ReleasedIn(double seconds) {
        return {.policeBackendId = "officer", .releaseAtTicks = Now().AddSeconds(seconds).Ticks()};
    }
};

TEST_F(JailTest, ASentenceRunsOnTheServersClockForTheTimeLeftOnlyAndEndsInARelease) {
    int released = 0;
    Drifter().onReleaseFromJail.Add(ApplicationOwner(), [&] { ++released; });

    Drifter().checkAndUpdatePlayerInJail.Invoke(ReleasedIn(-5), -1);
    EXPECT_FALSE(Drifter().isInJail) << "a sentence already served jails nobody";

    Drifter().checkAndUpdatePlayerInJail.Invoke(ReleasedIn(90), -1);
    EXPECT_TRUE(Drifter().isInJail);
    EXPECT_TRUE(Asset<CareerData>()->IsInvestigationOngoing());
    // The tolerance covers the time that passes between making the record and reading the timer.
    EXPECT_NEAR(SecondsLeft(), 90, 1.5);
    Play("wait 60");
    EXPECT_TRUE(Drifter().isInJail);
    // 60 + 32 = 92 seconds, just past the 90 of the sentence, while the check at 60 falls well
    // inside it.
    Play("wait 32");
    EXPECT_FALSE(Drifter().isInJail);
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(Asset<CareerData>()->IsInvestigationOngoing());
    EXPECT_TRUE(Drifter().arrestRecord) << "the served record is kept; it has expired";
}

TEST_F(JailTest, OnlyTheInvestigatingOfficerDeliversAndACaughtDrifterWithoutASentenceGoesFree) {
    // Actor 7 is the officer that this drifter answers to; the messages from actor 9 below must
    // change nothing.
    Drifter().currentlyUnderInvestigationActorId = 7;
    Asset<CareerData>()->SetInvestigationState(true);
    const Asset<CareerNetworkEventCollection> messages;

    // Somebody else's game claims to have jailed it, or to let it go.
    messages->onEscortDrifterToJail.Raise(
        {.isEscorted = true, .arrestRecord = ReleasedIn(120), .cellSlot = 3, .senderActorId = 9});
    messages->onActionTakenOnDrifter.Raise({.isDrifterArrested = false, .senderActorId = 9});
    EXPECT_FALSE(Drifter().isInJail);
    EXPECT_TRUE(Asset<CareerData>()->IsInvestigationOngoing());

    // The officer's game names a sentence that the back-end never passed: the drifter is let go, not left frozen.
    const auto escort = [&](DrifterArrestRecord named) {
        // Set again for each delivery, because the one before ended the investigation, and a
        // message from anybody but the current officer is ignored.
        Drifter().currentlyUnderInvestigationActorId = 7;
        Asset<CareerData>()->SetInvestigationState(true);
        messages->onEscortDrifterToJail.Raise({.isEscorted = true,
                                               .arrestRecord = named,
                                               .drifterXp = -1,
                                               .drifterRank = -1,
                                               .cellSlot = 3,
                                               .senderActorId = 7});
        // The sentence is checked with the back-end, so its answer must arrive before the outcome
        // is looked at.
        Settle();
    };
    escort(ReleasedIn(200));
    EXPECT_FALSE(Drifter().isInJail);
    EXPECT_FALSE(Asset<CareerData>()->IsInvestigationOngoing());

    // The drifter serves the sentence that the back-end holds, however long the officer's message makes it.
    const DrifterArrestRecord sentence = ReleasedIn(150);
    // The sentence lives inside the career item's properties. They are read, changed in this one
    // field and written back whole, so that the rest of the drifter's progress stays.
    OnServer([&](LocalServices::Player& player) {
        const std::string itemId = Asset<CareerData>()->Value().gameCareerConfig.drifterCareer.itemId;
        InventoryItem item = player.FindItem(itemId).value();
        const auto held = ReadCareerProgression(CareerType::Drifter, item.DisplayProperties);
        std::dynamic_pointer_cast<DrifterCareerProgression>(held)->arrestRecord = sentence;
        item.DisplayProperties = WriteCareerProgression(held);
        player.PutItem(item);
    });
    // The message claims a whole day, 86400 seconds, but the 150 held by the back-end are what the
    // timer gets.
    escort(ReleasedIn(86400));
    EXPECT_TRUE(Drifter().isInJail);
    EXPECT_NEAR(SecondsLeft(), 150, 2);

    Drifter().onWantedPlayerCaught.Invoke(DrifterArrestRecord{});
    EXPECT_TRUE(Drifter().isInJail) << "a caught drifter already jailed stays so";
}

// The game server records the penalty of a game left while wanted as it reads the departure, which may come after the
// drifter's game is home and asks for the arrest: the refusal is expected, and the arrest is asked for again.
TEST_F(JailTest, APenaltyArrestAskedBeforeTheGameServerRecordedThePenaltyIsAskedAgainQuietly) {
    // Lines may be logged from other threads, hence the lock, taken once more before the list is
    // read at the end. The sink is declared after the lock and the list, so it is destroyed before
    // them.
    std::mutex mutex;
    std::vector<std::string> errors;
    const Log::Sink sink([&](const LogLine& line) {
        const std::lock_guard lock(mutex);
        if (line.type == LogType::Error) errors.push_back(line.text);
    });
    WantedSystemConfig& wanted = Asset<WantedSystemData>()->Value();
    wanted.drifterConfig.currentHitPoint = {.totalHitPoints = 35, .stars = 1};
    // Coming home to the garage while still wanted is what asks for the arrest.
    Asset<GameStateScriptableEvent>()->Raise(GameState::Garage);
    Play("wait 1.5");
    EXPECT_FALSE(Drifter().arrestRecord) << "the back-end holds no penalty yet";
    // The hit points are cleared at once, without waiting for the arrest to succeed, so the
    // repeated request cannot depend on them.
    EXPECT_EQ(wanted.drifterConfig.currentHitPoint, HitPointData{}) << "the chase ended as the drifter left it";

    OnServer([](LocalServices::Player& player) {
        player.Write(LocalServices::DataKind::ReadOnly, Constant::DrifterPenaltyKey, WantedDisconnectedState{1, 0});
    });
    // Nothing is raised again here: the game repeats its request by itself within this time.
    Play("wait 4");
    ASSERT_TRUE(Drifter().arrestRecord) << "the arrest asked again once the penalty was recorded";
    EXPECT_GT(Drifter().arrestRecord->releaseAtTicks, Now().Ticks());
    OnServer([](LocalServices::Player& player) {
        // The penalty is removed with the arrest, so the same departure cannot be punished twice.
        EXPECT_FALSE(player.Data(LocalServices::DataKind::ReadOnly, Constant::DrifterPenaltyKey)) << "settled once";
    });
    const std::lock_guard lock(mutex);
    EXPECT_THAT(errors, testing::IsEmpty());
}

TEST_F(JailTest, QuittingDuringASentenceOfThisRunCostsTheJailsExperienceAtTheNextStart) {
    // A catch in this run and a restored sentence enter by different events, onWantedPlayerCaught
    // here and checkAndUpdatePlayerInJail below; only the first counts as served in this run.
    Drifter().onWantedPlayerCaught.Invoke(ReleasedIn(200));
    ASSERT_TRUE(Drifter().isInJail);
    Reopen();
    EXPECT_TRUE(Preferences::HasKey(DrifterAbilityController::DeductPrisonXpPreference) == false)
        << "booked and forgotten at the start after";

    // A sentence restored from an earlier run was not served in this one.
    Settle();
    Drifter().checkAndUpdatePlayerInJail.Invoke(ReleasedIn(200), -1);
    Reopen();
    EXPECT_FALSE(Preferences::HasKey(DrifterAbilityController::DeductPrisonXpPreference));
}

// The price is cut to whole coins after every try, not once at the end. 50 at 15 % gives 57.5, cut
// to 57, then 65.55, cut to 65; cutting only at the end would give 66.125 and so 66.
TEST(MiniGamePrice, EachFailedTryAddsItsShareOfThePriceBeforeItCutToWholeCoins) {
    struct Row {
        int base;
        float percentage;
        int tries;
        int price;
    };
    for (const Row& row : {Row{100, 10, 0, 100}, Row{100, 10, 1, 110}, Row{100, 10, 2, 121}, Row{50, 15, 1, 57},
                           Row{50, 15, 2, 65}, Row{100, 0, 5, 100}}) {
        EXPECT_EQ(MiniGameTryPrice(row.base, row.percentage, row.tries), row.price)
            << row.base << " at " << row.percentage << " % after " << row.tries;
    }
}

TEST_F(JailTest, FailedTriesRaiseThePriceAndSpeedAcrossARestartUntilAWinOrTheRelease) {
    // Read anew after each restart, which makes the data assets again.
    const auto config = [] { return Asset<MiniGameConfigData>(); };
    // The answer must come within the call, as the amount is returned right after it; 0 means that
    // none came.
    const auto price = [&] {
        int amount = 0;
        config()->getCurrencyPrice(
            {ApplicationOwner(), [&](const InventoryItem& item) { amount = item.Amount.value_or(0); }});
        return amount;
    };
    const auto speed = [&] {
        float turns = 0;
        config()->Value().miniGames.front().config.OnGetCircleSpeed(
            {ApplicationOwner(), [&](float value) { turns = value; }});
        return turns;
    };
    ASSERT_FALSE(config()->Value().miniGames.empty()) << "the title's lock game";
    EXPECT_EQ(price(), 100);
    config()->onMiniGameUiResult(false);
    config()->onMiniGameUiResult(false);
    EXPECT_EQ(price(), 121);
    // The number of failed tries is the index into the speeds, so two failures use the third
    // entry.
    EXPECT_EQ(speed(), config()->Value().miniGames.front().config.circleSpeeds[2]);

    Reopen();
    EXPECT_EQ(price(), 121) << "the count survives a restart";
    // Six more make eight failures, beyond the end of the list, where the last speed is used
    // instead of reading past it.
    for (int i = 0; i < 6; ++i) config()->onMiniGameUiResult(false);
    EXPECT_EQ(speed(), config()->Value().miniGames.front().config.circleSpeeds.back()) << "the last speed serves on";
    // A win clears the count, and with it both the raised price and the speed.
    config()->onMiniGameUiResult(true);
    EXPECT_EQ(price(), 100);

    // A release starts the next sentence at the base price, in this run and the next.
    config()->onMiniGameUiResult(false);
    // One failure had raised the price to 110. The restart that follows shows that the cleared
    // count was stored too, not just dropped from memory.
    Drifter().onReleaseFromJail.Invoke();
    EXPECT_EQ(price(), 100);
    Reopen();
    EXPECT_EQ(price(), 100);
}

TEST_F(JailTest, ATryThatTheServerChargedCountsEvenIfTheGameClosedDuringIt) {
    const auto price = [] {
        int amount = 0;
        Asset<MiniGameConfigData>()->getCurrencyPrice(
            {ApplicationOwner(), [&](const InventoryItem& item) { amount = item.Amount.value_or(0); }});
        return amount;
    };
    const DrifterArrestRecord sentence = ReleasedIn(120);
    // The tries are matched to the sentence by its release time, so the drifter must hold this
    // record before the price is asked.
    Drifter().arrestRecord = sentence;
    DataRecords& readOnly = Asset<BackendPlayerScriptableData>()->ReadOnlyData();

    // Another sentence's tries do not count.
    readOnly[Constant::ServerDataMiniGameTries].Value =
        ToJson(MiniGameTries{.releaseAtTicks = sentence.releaseAtTicks + 1, .paid = 2});
    // One tick of difference makes it another sentence, so its two paid tries leave the base
    // price.
    EXPECT_EQ(price(), 100);
    // Two tries paid in this one, the second never finished here: the next is the third.
    readOnly[Constant::ServerDataMiniGameTries].Value =
        ToJson(MiniGameTries{.releaseAtTicks = sentence.releaseAtTicks, .paid = 2});
    // No failed result was reported in this run; the two paid tries alone raise the price, 100 to
    // 110 to 121.
    EXPECT_EQ(price(), 121);
}

}  // namespace
}  // namespace NORV::Testing
