/*
 * Exercises career choice, ability charges, paid placements, bribes and the engine lessons' fee as
 * a signed-in player's game would call them. The fixture holds the clock, then builds the services
 * and one player on it. Each test sends requests through `Wrapped`, checks the error code, and
 * reads or edits the stored account through `Arrange`. Time moves only when a test advances or
 * holds the clock, so waits are checked at exact instants.
 */
#include <gtest/gtest.h>

#include "economy/data/inventory.h"
#include "gameplay/career/data/career_ability.h"
#include "gameplay/career/data/career_functions.h"
#include "gameplay/career/data/role_functions.h"
#include "gameplay/tutorial/data/tutorial.h"
#include "support/test_services.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using Code = NorvFunctionErrorCode;

// The catalogue's stop ability: 20 at most, 5 an hour, 300 coins for a paid stop.
constexpr const char* StopItem = "ability-stop";
constexpr const char* FakeIdItem = "ability-fake-id";

class RoleFunctions : public testing::Test {
protected:
    // Drops the answer, so a refused choice shows only in the checks that follow it.
    void Choose(CareerType career) {
        player.Wrapped(Constant::FunctionCareerPathSelection, CareerPathSelectionRequest{.selectedCareer = career});
    }

    // Sends the new total, not a difference, with the time that the game claims for it. The
    // request names the police whatever career the player has, which the test of another career's
    // ability relies on.
    Code StoreStops(int allowedStops, DateTime updatedTime) {
        PlayerStopAbilityData data;
        data.allowedStops = allowedStops;
        data.updatedTime = updatedTime.Ticks();
        const UpdateCareerAbilityDataRequest request{
            .selectedCareer = CareerType::Police, .itemId = StopItem, .udpatedData = ToJson(data)};
        return player.Wrapped<UpdatedCurrencyResult>(Constant::FunctionUpdateCareerAbility, request).errorCode;
    }

    // Gives -1 when the item or its property is absent, so that a missing ability is not taken for
    // one with 0 stops left.
    int HeldStops() {
        int stops = -1;
        player.Arrange([&](LocalServices::Player& account) {
            const auto item = account.FindItem(StopItem, "police");
            if (item) stops = item->DisplayProperties.value("allowedStops", -1);
        });
        return stops;
    }

    // Members are initialised in the order they are declared, so the comma expression holds the
    // clock before the services and the player are built. Placed below them, it would leave them
    // to start on a running clock.
    bool m_IsClockHeld = (Clock::Hold(Clock::UtcNow()), true);
    TestServices services;
    TestPlayer player{services};
};

TEST_F(RoleFunctions, AbilityChargesStayWithinTheCapAndRiseOnlyByOneRefillOnceItsWaitHasPassed) {
    Choose(CareerType::Police);
    const DateTime now = Clock::UtcNow();
    // Stops the test here if the choice failed: `HeldStops` would then give -1, and the steps from
    // 20 down to 19 and back would mean nothing.
    ASSERT_EQ(HeldStops(), 20);  // granted full with the career

    EXPECT_EQ(StoreStops(19, now), Code::Success);
    EXPECT_EQ(HeldStops(), 19);
    EXPECT_NE(StoreStops(21, now), Code::Success) << "above the cap";
    EXPECT_NE(StoreStops(-1, now), Code::Success);
    EXPECT_NE(StoreStops(20, now), Code::Success) << "the hour has not passed";
    // The count stays at 19, so only the stamp changes.
    EXPECT_EQ(StoreStops(19, DateTime()), Code::Success);
    EXPECT_NE(StoreStops(20, now), Code::Success) << "stamping the period back to 0 does not restart it";

    // Exactly one hour is enough: the same step from 19 to 20 that was refused above now passes.
    Clock::Advance(TimeSpan::FromHours(1));
    EXPECT_EQ(StoreStops(20, Clock::UtcNow()), Code::Success);
    EXPECT_EQ(HeldStops(), 20);
}

// A career chosen and a stop spent while the services ran on a clock a year ahead: back on the right clock the next
// sign-in stamps both now, in the records that the game counts down, so the stops refill an hour later and the career
// may be switched a day later, where both waited a year. An officer who chose on the right clock keeps his stamps.
TEST_F(RoleFunctions, ACareerChosenAndAStopSpentOnAClockAheadWaitTheirOwnLengthsBackOnTheRightClock) {
    // Both items are dereferenced unchecked, so the officer must have chosen the police first. An
    // absent stamp reads as 0, which matches neither expected time.
    const auto stamps = [](TestPlayer& officer) {
        std::pair<int64_t, int64_t> at;
        officer.Arrange([&](LocalServices::Player& account) {
            at.first = account.FindItem("career-police")->DisplayProperties.value("activatedAt", int64_t{0});
            at.second = account.FindItem(StopItem, "police")->DisplayProperties.value("updatedTime", int64_t{0});
        });
        return at;
    };
    // Unlike the fixture's `Choose`, this returns the code, since here a refused switch is itself
    // a result.
    const auto choose = [&](CareerType career) {
        return player
            .Wrapped<CareerPathSelectionResult>(Constant::FunctionCareerPathSelection,
                                                CareerPathSelectionRequest{.selectedCareer = career})
            .errorCode;
    };
    const DateTime rightNow = Clock::UtcNow();
    TestPlayer honest{services};
    honest.Wrapped(Constant::FunctionCareerPathSelection,
                   CareerPathSelectionRequest{.selectedCareer = CareerType::Police});

    Clock::Hold(rightNow.AddDays(365));
    player.SignInAgain();
    ASSERT_EQ(choose(CareerType::Police), Code::Success);
    ASSERT_EQ(StoreStops(19, Clock::UtcNow()), Code::Success);
    // Ten minutes past the start rather than the start itself, so that a stamp renewed at sign-in
    // differs from the honest officer's, which must still read `rightNow`.
    Clock::Hold(rightNow.AddMinutes(10));
    player.SignInAgain();
    honest.SignInAgain();
    const DateTime now = Clock::UtcNow();
    EXPECT_EQ(stamps(player), std::pair(now.Ticks(), now.Ticks())) << "stamped a year from now";
    EXPECT_EQ(stamps(honest), std::pair(rightNow.Ticks(), rightNow.Ticks())) << "the honest control";

    Clock::Advance(TimeSpan::FromMinutes(58));
    EXPECT_NE(StoreStops(20, Clock::UtcNow()), Code::Success) << "within the refill's hour from now, and its slack";
    // 58 + 2 minutes make the full hour since the sign-in that renewed the stamps.
    Clock::Advance(TimeSpan::FromMinutes(2));
    EXPECT_EQ(StoreStops(20, Clock::UtcNow()), Code::Success) << "refilled a year on";
    EXPECT_NE(choose(CareerType::Drifter), Code::Success) << "within the switch's day from now";
    // Counted from `now`, not from the advanced clock, so the switch is tried exactly 24 hours
    // after the renewed stamp.
    Clock::Hold(now.AddHours(24));
    EXPECT_EQ(choose(CareerType::Drifter), Code::Success) << "switched a year on";
}

TEST_F(RoleFunctions, AnotherCareersAbilityOrAStrangeItemIsRefused) {
    Choose(CareerType::Drifter);
    // One stop is well within the cap, so the count is no reason for the refusal.
    EXPECT_NE(StoreStops(1, Clock::UtcNow()), Code::Success);

    const UpdateCareerAbilityDataRequest unknown{
        .selectedCareer = CareerType::Drifter, .itemId = StopItem, .udpatedData = R"({"allowedFakeId": 1})"};
    EXPECT_NE(player.Wrapped(Constant::FunctionUpdateCareerAbility, unknown).errorCode, Code::Success);
    // Names the drifter's own career and the fake id item, leaving the unreadable data as what is
    // wrong.
    const UpdateCareerAbilityDataRequest garbled{
        .selectedCareer = CareerType::Drifter, .itemId = FakeIdItem, .udpatedData = "{not json"};
    EXPECT_NE(player.Wrapped(Constant::FunctionUpdateCareerAbility, garbled).errorCode, Code::Success);
}

TEST_F(RoleFunctions, PaidStopsFakeIdsAndBribesCostTheServersOwnPrices) {
    player.Arrange([](LocalServices::Player& account) { account.Grant(Constant::CoinItemId, 5000); });
    // Read before any career is chosen, so the balance checks below also show that neither the
    // choices nor the later sign-in change the coins.
    const int coins = player.Amount(Constant::CoinItemId);

    Choose(CareerType::Police);
    const auto pay = [&](const char* placement, int amount) {
        return player.Wrapped<UpdatedCurrencyResult>(
            Constant::FunctionSubtractCurrency,
            SubtractCurrentRequest{.itemId = Constant::CoinItemId, .amount = amount, .placement = placement});
    };
    EXPECT_NE(pay(Constant::PlacementStopDrifter, 1).errorCode, Code::Success) << "a price of the game's choosing";
    EXPECT_NE(pay(Constant::PlacementForceShowFakeId, 300).errorCode, Code::Success) << "a drifter's purchase";
    const UpdatedCurrencyResult stop = pay(Constant::PlacementStopDrifter, 300);
    EXPECT_EQ(stop.errorCode, Code::Success);
    EXPECT_FALSE(stop.updatedCurrency.empty());
    // Only the accepted stop was charged; the two refused payments took nothing.
    EXPECT_EQ(player.Amount(Constant::CoinItemId), coins - 300);

    const auto bribe = [&](int amount) {
        return player.Wrapped<BribePoliceResult>(Constant::FunctionBribePolice,
                                                 BribePoliceRequest{.itemId = Constant::CoinItemId, .amount = amount});
    };
    // 800 is the price accepted from the drifter below, so here only the career stands in the way.
    EXPECT_NE(bribe(800).errorCode, Code::Success) << "the police cannot bribe";

    Clock::Advance(TimeSpan::FromHours(25));  // past the switch cooldown
    player.SignInAgain();
    Choose(CareerType::Drifter);
    EXPECT_NE(bribe(1).errorCode, Code::Success);
    const BribePoliceResult paid = bribe(800);
    EXPECT_EQ(paid.errorCode, Code::Success);
    EXPECT_FALSE(paid.updatedCurrency.empty());
    EXPECT_EQ(paid.drifterXp, -1);
    // What lets the drifter out of the officer's car on the game server.
    player.Arrange([](LocalServices::Player& account) {
        // One, although three bribes were tried: the officer's and the one of a single coin left
        // no record.
        EXPECT_EQ(account.Read<BribesPaid>(LocalServices::DataKind::Server, Constant::ServerDataBribesPaid).count, 1);
    });
    EXPECT_EQ(pay(Constant::PlacementForceShowFakeId, 300).errorCode, Code::Success);
    EXPECT_EQ(player.Amount(Constant::CoinItemId), coins - 300 - 800 - 300);

    player.Arrange([](LocalServices::Player& account) {
        // Empties the balance, so that the last bribe has the right career and price but no coins
        // behind it.
        account.Take(Constant::CoinItemId, account.Amount(Constant::CoinItemId));
    });
    EXPECT_NE(bribe(800).errorCode, Code::Success) << "an unpaid bribe frees no one";
}

}  // namespace
}  // namespace NORV::Testing

namespace NORV::Testing {
namespace {

TEST_F(RoleFunctions, TheEngineLessonsChargeOnlyTheirOwnPriceAndOnlyWhileTheyRun) {
    // The first two sedan engines cost 2 and 3 tokens. A skip still performs the sure upgrade to the first, which
    // pays its own 2, so it may charge only the failed attempt at the second: never more than playing the lessons.
    const auto pay = [&](int amount, const char* currency = Constant::EngineTokenId) {
        const SubtractCurrentRequest request{
            .itemId = currency, .amount = amount, .placement = Constant::PlacementEngineLessons};
        return player.Wrapped<UpdatedCurrencyResult>(Constant::FunctionSubtractCurrency, request).errorCode;
    };
    // The balance is read, not granted, so a new account must start with at least 3 tokens.
    const int tokens = player.Amount(Constant::EngineTokenId);
    // 2 is the first engine's price alone and 5 is both together (2 + 3); a negative amount, if
    // subtracted, would add tokens.
    for (const int wrong : {0, -5, 2, 4, 5, 1000}) EXPECT_NE(pay(wrong), Code::Success) << wrong;
    // The right amount in another currency.
    EXPECT_NE(pay(3, Constant::KeyItemId), Code::Success);
    EXPECT_EQ(player.Amount(Constant::EngineTokenId), tokens);

    EXPECT_EQ(pay(3), Code::Success);
    EXPECT_EQ(player.Amount(Constant::EngineTokenId), tokens - 3);
    // A game cut off before it saved the skip skips again: the lessons are not paid for twice.
    EXPECT_EQ(pay(3), Code::Success);
    // The repeat answered with success, yet the balance is still down by 3 and not by 6.
    EXPECT_EQ(player.Amount(Constant::EngineTokenId), tokens - 3);

    player.Arrange([](LocalServices::Player& account) {
        // Marks the tutorial as completed directly in the stored data, so the next call differs
        // from the accepted ones only in that.
        account.Write(LocalServices::DataKind::User, TutorialProgress::Key, TutorialProgress{.isCompleted = true});
    });
    EXPECT_NE(pay(3), Code::Success) << "the lessons are over";
}

}  // namespace
}  // namespace NORV::Testing
