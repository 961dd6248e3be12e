/*
 * Calls the car, part, engine, character, rental and licence plate functions as a client would,
 * then checks the result and the account behind it. The fixture holds the clock, brings each
 * currency to the same balance and builds the longer requests in helpers, so a test can state a
 * claim and compare balances, items or times. Arrange reaches the account directly, to set up a
 * state or read it back. Several tests depend on the order of clock change, sign-in and call,
 * because stored times are judged against the clock of that moment.
 */
#include "car/garage/data/car_functions.h"

#include <gtest/gtest.h>

#include "car/garage/data/license_plates.h"
#include "support/test_services.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using LocalServices::DataKind;
using LocalServices::Player;
using enum NorvFunctionErrorCode;

constexpr int Plenty = 1'000'000;

class CarFunctions : public testing::Test {
protected:
    // services and player are built before this body runs, so the player signs in again once the
    // clock is held and the session starts from the held time.
    CarFunctions() {
        // A Wednesday.
        Clock::Hold(DateTime(2031, 1, 1, 12));
        player.SignInAgain();
        // Each balance is raised by its difference to Plenty: an account with 500 coins is granted
        // 999,500. Spent relies on this common starting point.
        for (const CurrencyType currency : EnumValues<CurrencyType>()) {
            player.Arrange([&](Player& account) {
                account.Grant(CurrencyItemId(currency), Plenty - account.Amount(CurrencyItemId(currency)));
            });
        }
    }

    // Counts down from Plenty, so it is right as long as purchases alone have moved the currency.
    // After an Arrange that grants or takes it, compare player.Amount instead.
    int Spent(CurrencyType currency) { return Plenty - player.Amount(CurrencyItemId(currency)); }

    // The request names the car, the currency and a claimed discount but no price, so the amounts
    // that the tests expect are the server's own.
    PurchaseCarFunctionResult Buy(const std::string& carId, CurrencyType currency, int discount = 0) {
        return player.Wrapped<PurchaseCarFunctionResult>(
            Constant::FunctionPurchaseCarV2,
            PurchaseCarV2Request{.itemId = carId, .discountPercentage = discount, .purchaseCurrencyType = currency});
    }

    // The request is taken by value and both engine ids are overwritten, so callers set just the
    // flags: Upgrade(0, 1) asks to go from engine-sedan-0 to engine-sedan-1.
    UpgradeCarEngineFunctionResult Upgrade(int from, int to, UpgradeCarEngineRequest request = {}) {
        request.currentEngineItemId = "engine-sedan-" + std::to_string(from);
        request.carEngine.itemId = "engine-sedan-" + std::to_string(to);
        return player.Wrapped<UpgradeCarEngineFunctionResult>(Constant::FunctionUpgradeCarEngine, request);
    }

    /// Attempts level 10 until one attempt fails, which most do.
    UpgradeCarEngineFunctionResult FailAtTheTop(const UpgradeCarEngineRequest& request) {
        for (;;) {
            // Level 9 is put back before each attempt, because a success uses it up and an
            // uninsured failure lowers it. The loop has no limit of its own and ends with the
            // first attempt that does not succeed.
            player.Arrange([](Player& account) {
                account.PutItem({.Id = "engine-sedan-9", .StackId = DefaultStack, .Amount = 1});
            });
            const auto result = Upgrade(9, 10, request);
            if (!result.isUpgradeSuccess) return result;
        }
    }

    /// Claims the present stage, which the server keeps, whatever the request says.
    GrantCarRentRewardsResult ClaimRentalStage(int daysAhead = 0) {
        // The stage in the request is fixed at 3 and does not follow the progress, while daysAhead
        // shifts the date that the client reports as its own.
        return player.Wrapped<GrantCarRentRewardsResult>(
            Constant::FunctionGrantCarRentRewards,
            GrantCarRentRewardsRequest{.playerCarRentalProgress = {.currentStage = 3},
                                       .localDate = DateTime::UtcNow().AddDays(daysAhead)});
    }
    NorvFunctionErrorCode WatchRentalAd(int stage) {
        return player
            .Wrapped<CompleteCarRentalAdStageResult>(Constant::FunctionCompleteCarRentalAdStage,
                                                     CompleteCarRentalAdStageRequest{.stage = stage})
            .errorCode;
    }
    /// Through the stages, with their ads, up to the one given.
    void ReachRentalStage(int stage) {
        // Even stages are ads and odd ones are claims: for 5 it runs ad 0, a claim, ad 2, a claim
        // and ad 4, which leaves stage 5 to be claimed. It starts from stage 0 and drops the
        // results, so a refused step shows first in the caller's checks. The void casts give both
        // branches one type.
        for (int next = 0; next < stage; ++next) next % 2 == 0 ? void(WatchRentalAd(next)) : void(ClaimRentalStage());
    }

    // player is built on services, so it is declared after it and destroyed before it.
    TestServices services;
    TestPlayer player{services};
};

TEST_F(CarFunctions, ACarIsPaidForOnceAndAtTheCataloguePrice) {
    const auto bought = Buy("car-turath", CurrencyType::Key);
    EXPECT_EQ(bought.inventoryItem.StackId, CarWithoutCharacter);
    EXPECT_FALSE(UnlockTimeOf(bought.inventoryItem));
    // Owning the car makes the second purchase a duplicate even in another currency, and no coins
    // may leave the account.
    EXPECT_EQ(Buy("car-turath", CurrencyType::Coin).errorCode, DuplicateApiRequest);
    EXPECT_EQ(Spent(CurrencyType::Key), 150);
    EXPECT_EQ(Spent(CurrencyType::Coin), 0);

    // Bought with coins, this car arrives after a wait of 300 seconds, where the one bought with
    // keys had no unlock time. The held clock allows the exact comparison.
    EXPECT_EQ(UnlockTimeOf(Buy("car-dawria", CurrencyType::Coin).inventoryItem), DateTime::UtcNow().AddSeconds(300));
}

TEST_F(CarFunctions, ACarIsRefusedOnFalseClaims) {
    // The labels name the point on which each request fails. The same car-saham is sold at 25% off
    // once its rental has ended, but not at the 99% claimed here.
    EXPECT_EQ(Buy("car-saham", CurrencyType::Key, 99).errorCode, NotValidArgumentParameter) << "discount";
    EXPECT_EQ(Buy("car-saham", CurrencyType::DecalToken).errorCode, NotValidArgumentParameter) << "currency";
    EXPECT_EQ(Buy("car-layl", CurrencyType::Coin).errorCode, NotValidArgumentParameter) << "level";
    EXPECT_EQ(Buy("car-shihab", CurrencyType::Key).errorCode, NotValidArgumentParameter) << "engine level";
    EXPECT_EQ(Buy("rim-star", CurrencyType::Key).errorCode, NotValidArgumentParameter) << "no car";
    // The refusals have to come before the charge: after five calls neither keys nor coins have
    // moved.
    EXPECT_EQ(Spent(CurrencyType::Key) + Spent(CurrencyType::Coin), 0);
}

TEST_F(CarFunctions, PartsAreSoldOnlyAtTheirPriceAndIntoTheirCollection) {
    const auto buy = [&](const char* itemId, const char* collection, const char* currency, int amount) {
        const PurchaseInventoryRequest request{
            .itemId = itemId, .collectionId = collection, .currencyId = currency, .currencyAmount = amount};
        return player.Wrapped(Constant::FunctionPurchaseInventoryItems, request).errorCode;
    };
    // The accepted call further down shows the true terms, 500 coins and parts-nasma. A price of 1
    // fails, and so does the right price with another collection.
    EXPECT_EQ(buy("part-hood-vented", "parts-nasma", Constant::CoinItemId, 1), NotValidArgumentParameter);
    EXPECT_EQ(buy("part-hood-vented", "parts-nasma", "", 0), NotValidArgumentParameter);
    EXPECT_EQ(buy("part-hood-vented", "parts-layl", Constant::CoinItemId, 500), NotValidArgumentParameter);
    // The top engine is refused here too, so this function is no way round the single steps of an
    // engine upgrade.
    EXPECT_EQ(buy("engine-sedan-10", "default", Constant::EngineTokenId, 40), NotValidArgumentParameter);

    EXPECT_EQ(buy("part-hood-vented", "parts-nasma", Constant::CoinItemId, 500), Success);
    EXPECT_EQ(buy("part-hood-vented", "parts-nasma", Constant::CoinItemId, 500), DuplicateApiRequest);
    EXPECT_EQ(Spent(CurrencyType::Coin), 500);

    // The part screens leave the balance to the server.
    player.Arrange(
        [](Player& account) { account.Take(Constant::CoinItemId, account.Amount(Constant::CoinItemId) - 1399); });
    // The balance is one coin short of the 1400 asked. The refusal must leave both sides as they
    // were, with no part in the collection and 1399 coins.
    EXPECT_EQ(buy("part-hood-scoop", "parts-nasma", Constant::CoinItemId, 1400), NotEnoughCurrency);
    EXPECT_EQ(player.Amount("part-hood-scoop", "parts-nasma"), 0);
    EXPECT_EQ(player.Amount(Constant::CoinItemId), 1399);
}

TEST_F(CarFunctions, AnOwnedCarGetsOneCharacterNamedAfterItHoweverOftenItIsAsked) {
    const auto grant = [&](const char* carId) {
        return player.Wrapped<GrantCarCharacterResult>(Constant::FunctionGrantCarCharacter,
                                                       GrantCarCharacterRequest{.carInventoryId = carId});
    };
    EXPECT_EQ(grant("car-turath").errorCode, NotValidArgumentParameter) << "not owned";
    EXPECT_EQ(grant("rim-star").errorCode, NotValidArgumentParameter) << "no car";

    // car-nasma is not bought in this test, so the account holds it from the start. The grant
    // moves it from the stack of cars without a character to one named by the new character's id.
    const auto first = grant("car-nasma");
    ASSERT_EQ(first.errorCode, Success);
    EXPECT_NE(first.carInventoryItem.StackId, CarWithoutCharacter);
    // A repeated request returns the same stack id instead of making a second character.
    EXPECT_EQ(grant("car-nasma").carInventoryItem.StackId, first.carInventoryItem.StackId);

    // player.login is what the last sign-in returned, so the new character is looked up after
    // another one.
    player.SignInAgain();
    const auto named = std::ranges::count(player.login.Characters, std::string("nasma"), &CharacterInfo::Name);
    EXPECT_EQ(named, 1);
    const auto character = std::ranges::find(player.login.Characters, std::string("nasma"), &CharacterInfo::Name);
    ASSERT_NE(character, player.login.Characters.end());
    EXPECT_EQ(character->Id, first.carInventoryItem.StackId);
    // Exactly one stack may remain: a second one would mean that the car was copied to its
    // character rather than moved.
    player.Arrange([&](Player& account) {
        const auto stacks = account.Stacks("car-nasma");
        EXPECT_TRUE(stacks.size() == 1 && stacks.front().StackId == character->Id);
    });
}

TEST_F(CarFunctions, AnEngineRisesOneLevelAtTheServersPrice) {
    // The debugging flag does not let a request skip levels, and a single step from level 5 fails
    // because the engine held is level 0.
    EXPECT_EQ(Upgrade(0, 10, {.isDebugging = true}).errorCode, NotValidArgumentParameter);
    EXPECT_EQ(Upgrade(5, 6).errorCode, NotValidArgumentParameter);

    const auto result = Upgrade(0, 1, {.isInsurance = true});
    EXPECT_TRUE(result.isUpgradeSuccess);
    EXPECT_EQ(result.previousEngine->Id, "engine-sedan-0");
    // The old level is taken as the new one is given, so one engine remains, for 3 engine tokens.
    EXPECT_EQ(player.Amount("engine-sedan-0"), 0);
    EXPECT_EQ(player.Amount("engine-sedan-1"), 1);
    EXPECT_EQ(Spent(CurrencyType::EngineToken), 3);
}

TEST_F(CarFunctions, AFailureCostsALevelUnlessInsuredAndEarnsAStack) {
    // Without insurance the failure takes one level, from 9 to 8, whatever the debugging flag
    // says.
    EXPECT_EQ(FailAtTheTop({.isDebugging = true}).currentEngine.Id, "engine-sedan-8");

    const auto insured = FailAtTheTop({.isInsurance = true});
    EXPECT_EQ(insured.currentEngine.Id, "engine-sedan-9");
    // Insurance keeps level 9, so there is no previous engine to report. The two failures so far
    // have earned one stack each, and successes on the way add none.
    EXPECT_FALSE(insured.previousEngine);
    EXPECT_EQ(player.Amount("engine-failed-stack"), 2);

    // 98 and the 2 already earned make 100. The test counts on that many to carry the attempt,
    // which then uses them all up. It starts from the level 9 that insurance saved.
    player.Arrange([](Player& account) { account.Grant("engine-failed-stack", 98); });
    const auto boosted = Upgrade(9, 10, {.failedStackRequest = FailedStackRequest{}});
    EXPECT_TRUE(boosted.isUpgradeSuccess);
    EXPECT_EQ(player.Amount("engine-failed-stack"), 0);
}

TEST_F(CarFunctions, EachRentalStagePaysOnceInADayOfTheServersClock) {
    // Stage 0 is an ad, so a claim comes too early; after the ad, a claim dated three days ahead
    // is refused as well, and the claim with the server's date leads to stage 2.
    EXPECT_EQ(ClaimRentalStage().errorCode, NotValidArgumentParameter) << "an ad";
    EXPECT_EQ(WatchRentalAd(1), NotValidArgumentParameter) << "not the next stage";
    EXPECT_EQ(WatchRentalAd(0), Success);
    EXPECT_EQ(WatchRentalAd(0), DuplicateApiRequest);
    EXPECT_EQ(ClaimRentalStage(3).errorCode, NotValidArgumentParameter) << "another day";
    const auto paid = ClaimRentalStage();
    EXPECT_EQ(paid.playerCarRentalProgress->currentStage, 2);
    const int coins = player.Amount(Constant::CoinItemId);

    // Neither another local date nor a written stage brings the paid stage back.
    player.Arrange([](Player& account) {
        // Stage 1 is written back from the server's side here, and the client's own attempt to
        // write the key below is refused. Even with the stage set back, the claim dated a day
        // earlier does not pay.
        account.Write(DataKind::ReadOnly, Constant::ReadOnlyCarRentalProgress, PlayerCarRentalProgress{1});
    });
    UpdateUserReadOnlyDataRequest written{.key = Constant::ReadOnlyCarRentalProgress,
                                          .value = R"({"currentStage": 1})"};
    EXPECT_EQ(player.Wrapped(Constant::FunctionUpdateUserReadOnlyData, written).errorCode, NotValidArgumentParameter);
    EXPECT_EQ(ClaimRentalStage(-1).errorCode, NotValidArgumentParameter);
    // The clock was held at noon, so this is 11:00 on the next calendar day, and the round is
    // still running. It ends 24 hours after it began, not at midnight.
    Clock::Advance(TimeSpan::FromHours(23));
    EXPECT_EQ(WatchRentalAd(0), DuplicateApiRequest);
    EXPECT_EQ(player.Amount(Constant::CoinItemId), coins);

    Clock::Advance(TimeSpan::FromHours(1));
    player.SignInAgain();
    // The game starts the stages again by itself once the round has ended.
    EXPECT_LE(FromJson<PlayerCarRentalProgress>(player.login.ReadOnlyData.at(Constant::ReadOnlyCarRentalProgress).Value)
                  .roundEndTicks,
              Clock::UtcNow().Ticks());
    EXPECT_EQ(WatchRentalAd(0), Success);
    EXPECT_EQ(ClaimRentalStage().errorCode, Success);
    EXPECT_EQ(player.Amount(Constant::CoinItemId), coins + 500);
}

// A round begun on a clock a year ahead held its stages for a year once the clock was right again: its day never
// starts after now, and back on the right clock it is over.
TEST_F(CarFunctions, ARentalRoundBegunOnAClockAheadIsOverBackOnTheRightClock) {
    const DateTime rightNow = Clock::UtcNow();
    Clock::Hold(rightNow.AddDays(365));
    player.SignInAgain();
    EXPECT_EQ(WatchRentalAd(0), Success);
    EXPECT_EQ(ClaimRentalStage().errorCode, Success);

    // No sign-in follows the change of clock, so the rental calls themselves have to see that the
    // round is over.
    Clock::Hold(rightNow.AddMinutes(10));
    const int coins = player.Amount(Constant::CoinItemId);
    EXPECT_EQ(WatchRentalAd(0), Success);
    EXPECT_EQ(ClaimRentalStage().errorCode, Success);
    EXPECT_EQ(player.Amount(Constant::CoinItemId), coins + 500);
    // The new round is a day long, as ever.
    EXPECT_EQ(WatchRentalAd(0), DuplicateApiRequest);
}

// A car bought with coins while the services ran on a clock a year ahead: back on the right clock it arrives its own
// wait after the sign-in, in the stack that the garage reads, where it stayed on its way for a year. A car bought on
// the right clock keeps its arrival.
TEST_F(CarFunctions, ACarBoughtOnAClockAheadArrivesInItsOwnWaitBackOnTheRightClock) {
    const DateTime rightNow = Clock::UtcNow();
    // Reads the arrival from the account rather than from the purchase result, so it shows what a
    // later sign-in has made of it. The car must be owned, since the found item is dereferenced.
    const auto arrival = [&](const std::string& carId) {
        std::optional<DateTime> at;
        player.Arrange([&](Player& account) { at = UnlockTimeOf(*account.FindItem(carId)); });
        return at;
    };
    ASSERT_EQ(Buy("car-dawria", CurrencyType::Coin).errorCode, Success);

    Clock::Hold(rightNow.AddDays(365));
    player.SignInAgain();
    ASSERT_EQ(Buy("car-turath", CurrencyType::Coin).errorCode, Success);
    Clock::Hold(rightNow.AddMinutes(2));
    player.SignInAgain();
    // Its wait is 120 seconds and starts at the sign-in two minutes after rightNow, so it arrives
    // 240 seconds after rightNow. The other car keeps its 300 seconds through both sign-ins.
    EXPECT_EQ(arrival("car-turath"), rightNow.AddMinutes(2).AddSeconds(120)) << "on its way a year";
    EXPECT_EQ(arrival("car-dawria"), rightNow.AddSeconds(300)) << "the honest control";
}

// A car rented while the services ran on a clock a year ahead: back on the right clock it goes back, and its discount
// is offered, a rental's day after the sign-in, where he drove it for a year and waited as long for the discount.
TEST_F(CarFunctions, ACarRentedOnAClockAheadGoesBackADayAfterTheSignInBackOnTheRightClock) {
    const DateTime rightNow = Clock::UtcNow();
    Clock::Hold(rightNow.AddDays(365));
    player.SignInAgain();
    ReachRentalStage(5);
    // The car is the first reward of stage 5. It is copied out, because the result that holds it
    // is gone after this line.
    const InventoryItem rented = ClaimRentalStage().grantedRewards.at(0);
    const auto end = [&] {
        std::optional<DateTime> at;
        player.Arrange([&](Player& account) { at = RentalEndOf(*account.FindItem(rented.Id)); });
        return at;
    };

    Clock::Hold(rightNow.AddMinutes(10));
    player.SignInAgain();
    EXPECT_EQ(end(), Clock::UtcNow().AddHours(24)) << "rented a year, in the stack that the garage reads";
    // 25 hours is one more than the rental lasts. The sign-in after it comes before the purchase,
    // which then gets the discount and leaves a car with no rental end.
    Clock::Advance(TimeSpan::FromHours(25));
    player.SignInAgain();
    EXPECT_EQ(Buy(rented.Id, CurrencyType::Key, 25).errorCode, Success) << "the discount a year on";
    EXPECT_FALSE(end());
}

TEST_F(CarFunctions, ARentalEndsInADiscount) {
    ReachRentalStage(5);
    const InventoryItem rented = ClaimRentalStage().grantedRewards.at(0);
    EXPECT_EQ(rented.Id, "car-saham");
    // The discount is refused while the rental still runs, though car and percentage are the ones
    // accepted later.
    EXPECT_EQ(Buy(rented.Id, CurrencyType::Key, 25).errorCode, NotValidArgumentParameter);

    Clock::Advance(TimeSpan::FromHours(25));
    player.SignInAgain();
    const auto progress =
        FromJson<PlayerCarRentalProgress>(player.login.ReadOnlyData.at(Constant::ReadOnlyCarRentalProgress).Value);
    EXPECT_TRUE(progress.postRentalExpiryTicks.contains(rented.Id));
    EXPECT_FALSE(RentalEndOf(Buy(rented.Id, CurrencyType::Key, 25).inventoryItem));
    // A quarter off the catalogue's 750 keys, rounded in the house's favour.
    EXPECT_EQ(Spent(CurrencyType::Key), 563);
}

TEST_F(CarFunctions, APlateIsPaidForOnceAndTakesTheOtherOff) {
    const auto apply = [&](const char* plateId, const char* car) {
        return player.Plain<ApplyLicensePlateResult>(
            Constant::FunctionApplyLicensePlate, ApplyLicensePlateRequest{.plateId = plateId, .carFriendlyId = car});
    };
    EXPECT_EQ(apply("plate-sa-free", "layl").errorCode, NotValidArgumentParameter);
    // The first use of this plate is the one that costs 10 keys. Putting the free plate on the
    // same car takes it off, and it comes back as an affected item with no car.
    apply("plate-sa-arabic", "nasma");
    EXPECT_EQ(CarOfPlate(apply("plate-sa-free", "nasma").affectedPlateItems.at(0)), "");
    // Putting the paid plate on again costs nothing more, so the total stays at 10 keys.
    EXPECT_EQ(CarOfPlate(*apply("plate-sa-arabic", "nasma").plateItem), "nasma");
    EXPECT_EQ(Spent(CurrencyType::Key), 10);
}

}  // namespace
}  // namespace NORV::Testing
