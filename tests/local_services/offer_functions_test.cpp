/*
 * Checks buying runtime offers with keys or store receipts, and the making, storing and rewriting
 * of smart offers, all through the functions that a player calls. Balances are compared before and
 * after each purchase, so a refusal has to leave them untouched. The smart offer tests extend the
 * same fixture, reading the stored list directly but writing it through the player's own update
 * call. Many expected times are exact tick values, which is why those tests hold the clock and
 * move it by hand.
 */
#include <gtest/gtest.h>

#include "economy/data/runtime_offer_data.h"
#include "economy/data/smart_offer_data.h"
#include "local_services/backend/player.h"
#include "support/refused_receipts.h"
#include "support/test_services.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using Code = NorvFunctionErrorCode;

constexpr const char* CoinId = "238e01f4-93ac-4250-9f95-9012047fad7b";
// Thirty-two hex digits, the same form as the random ids made further down from 16 bytes.
constexpr const char* Receipt = "0123456789abcdef0123456789abcdef";

class OfferFunctions : public testing::Test {
protected:
    // The store is named only when there is a transaction id, so leaving the id out sends a
    // purchase with no receipt at all. That is how a key offer is bought, and it is refused for a
    // store offer. No purchase time or signature is set here.
    PurchaseRuntimeOfferResult Buy(const std::string& guid, std::string transactionId = {}) {
        PurchaseRuntimeOfferRequest request{.guid = guid, .transactionId = std::move(transactionId)};
        if (!request.transactionId.empty()) request.store = "desktop";
        return player.Wrapped<PurchaseRuntimeOfferResult>(Constant::FunctionPurchaseRuntimeOffer, request);
    }
    // Takes the whole balance before granting, so the result is exactly `keys` whatever the player
    // started with.
    void SetKeys(int keys) {
        player.Arrange([keys](LocalServices::Player& account) {
            account.Take(Constant::KeyItemId, account.Amount(Constant::KeyItemId));
            account.Grant(Constant::KeyItemId, keys);
        });
    }

    TestServices services;
    TestPlayer player{services};
};

TEST_F(OfferFunctions, AKeyOfferChargesItsPriceAndGrantsItsRewardsEachTime) {
    // The crate costs 60 keys, so 130 pays for two: 130 to 70, then 70 to 10. The third attempt
    // finds only 10.
    SetKeys(130);
    const int coins = player.Amount(CoinId);
    const int nitro = player.Amount("nitro");
    const PurchaseRuntimeOfferResult first = Buy("offer-nitro-crate");
    ASSERT_EQ(first.errorCode, Code::Success);
    EXPECT_EQ(player.Amount(Constant::KeyItemId), 70);
    EXPECT_EQ(player.Amount("nitro"), nitro + 25);
    EXPECT_EQ(player.Amount(CoinId), coins + 800);
    EXPECT_EQ(first.playerRuntimeOfferConfig.purchasedRuntimeOfferGuids, std::vector<std::string>{"offer-nitro-crate"});
    EXPECT_FALSE(first.updatedCurrency.empty());

    // The crate may be bought again; a third is beyond the balance and changes nothing.
    EXPECT_EQ(Buy("offer-nitro-crate").errorCode, Code::Success);
    EXPECT_NE(Buy("offer-nitro-crate").errorCode, Code::Success);
    EXPECT_EQ(player.Amount(Constant::KeyItemId), 10);
    EXPECT_EQ(player.Amount("nitro"), nitro + 50);
}

TEST_F(OfferFunctions, AStoreOfferNeedsAFreshReceiptAndSellsOnce) {
    // The starting balance is not fixed by this test, so later checks are relative to it.
    const int keys = player.Amount(Constant::KeyItemId);
    EXPECT_NE(Buy("offer-starter").errorCode, Code::Success);
    EXPECT_NE(Buy("offer-starter", "not a receipt").errorCode, Code::Success);
    EXPECT_EQ(player.Amount(Constant::KeyItemId), keys);

    ASSERT_EQ(Buy("offer-starter", Receipt).errorCode, Code::Success);
    EXPECT_EQ(player.Amount(Constant::KeyItemId), keys + 150);
    // Changing the first digit makes a receipt that has not been used. The refusal therefore comes
    // from the offer having been bought already, not from a repeated receipt.
    std::string another = Receipt;
    another[0] = 'f';
    EXPECT_EQ(Buy("offer-starter", another).errorCode, Code::DuplicateApiRequest);
    EXPECT_EQ(player.Amount(Constant::KeyItemId), keys + 150);

    // Signing in again refreshes player.login, so the purchase is checked as the game would
    // receive it.
    player.SignInAgain();
    const auto bought = FromJson<PlayerRuntimeOfferConfig>(
        player.login.ReadOnlyData.Find(Constant::UserDataPlayerRuntimeOfferConfig)->Value);
    EXPECT_EQ(bought.purchasedRuntimeOfferGuids, std::vector<std::string>{"offer-starter"});
}

TEST_F(OfferFunctions, AReceiptIsHonouredByItsSignedTimeOfPurchaseHoweverLateItArrives) {
    Clock::Hold(Clock::UtcNow());
    const DateTime inWindow = Clock::UtcNow();
    const std::string& key = services.Secrets().client.StoreReceiptKey;
    // Signs exactly the offer, transaction id and ticks that it sends, so a signature can fail
    // only through the key passed in.
    const auto send = [&](const std::string& transactionId, DateTime bought, const std::string& signingKey) {
        const PurchaseRuntimeOfferRequest request{
            .guid = "offer-starter",
            .store = "desktop",
            .transactionId = transactionId,
            .purchaseTime = bought.Ticks(),
            .receiptSignature = StoreReceiptSignature(signingKey, "offer-starter", transactionId, bought.Ticks())};
        return player.Wrapped<PurchaseRuntimeOfferResult>(Constant::FunctionPurchaseRuntimeOffer, request);
    };
    const int keys = player.Amount(Constant::KeyItemId);
    // The offer ends thirty days after the services were set up.
    Clock::Advance(TimeSpan::FromDays(31));
    player.SignInAgain();
    // Each row is a purchase time, a signing key and the expected message. The first time lies
    // inside the window, so only the key is at fault. The last is properly signed, but an hour
    // before now is 30 days and 23 hours after set-up, past the thirty-day end.
    ExpectRefused(
        {
            {inWindow, "another key", "That receipt is not one of the store's"},
            // Dated ahead, it counts from its arrival, when the offer has ended.
            {Clock::UtcNow().AddMinutes(10), key, "That offer is not on sale now"},
            {Clock::UtcNow().AddHours(-1), key, "That offer was not on sale when it was bought"},
        },
        [&](DateTime bought, const std::string& signingKey) {
            // A new id for each row keeps one refusal from being mistaken for a repeated receipt.
            return send(Crypto::ToHex(Crypto::RandomBytes(16)), bought, signingKey);
        });
    EXPECT_EQ(player.Amount(Constant::KeyItemId), keys);

    // Paid inside the window, received after it: the offer is given, once.
    EXPECT_EQ(send(Receipt, inWindow, key).errorCode, Code::Success);
    // The repeat is identical down to its signature, and the balance below shows that the 150 keys
    // were given once.
    EXPECT_EQ(send(Receipt, inWindow, key).errorCode, Code::DuplicateApiRequest);
    EXPECT_EQ(player.Amount(Constant::KeyItemId), keys + 150);
}

TEST_F(OfferFunctions, AReceiptDatedAheadOfItsArrivalIsGivenOnceWhileTheOfferIsOnSale) {
    Clock::Hold(Clock::UtcNow());
    // Bought on a phone whose clock ran a year ahead, and sent while the offer is on sale.
    const int64_t bought = Clock::UtcNow().AddDays(365).Ticks();
    // Built once and sent twice, so the second call repeats the first exactly. The signature
    // covers the future time, which makes it a valid receipt with only its date out of line.
    const PurchaseRuntimeOfferRequest request{
        .guid = "offer-starter",
        .store = "desktop",
        .transactionId = Receipt,
        .purchaseTime = bought,
        .receiptSignature =
            StoreReceiptSignature(services.Secrets().client.StoreReceiptKey, "offer-starter", Receipt, bought)};
    const int keys = player.Amount(Constant::KeyItemId);
    const auto send = [&] {
        return player.Wrapped<PurchaseRuntimeOfferResult>(Constant::FunctionPurchaseRuntimeOffer, request);
    };
    const PurchaseRuntimeOfferResult given = send();
    EXPECT_EQ(given.errorCode, Code::Success) << given.errorMessage;
    EXPECT_EQ(send().errorCode, Code::DuplicateApiRequest);
    EXPECT_EQ(player.Amount(Constant::KeyItemId), keys + 150);
}

class SmartOfferFunctions : public OfferFunctions {
protected:
    CreateSmartOfferResult Create(const std::string& carId) {
        return player.Plain<CreateSmartOfferResult>(Constant::FunctionCreateSmartOffer,
                                                    CreateSmartOfferRequest{.carId = carId});
    }
    // Goes through the update function open to the player, unlike Arrange, which edits the account
    // directly. The call must report success even when the server keeps something other than what
    // was written, so callers have to check the stored data afterwards.
    void Write(const std::string& key, const std::string& value) {
        const UpdateUserReadOnlyDataRequest request{.key = key, .value = value};
        ASSERT_EQ(player.Wrapped(Constant::FunctionUpdateUserReadOnlyData, request).errorCode, Code::Success);
    }
    // Copies the list out of the account, so what a test holds does not follow later changes; call
    // it again after each step.
    std::vector<PlayerCarInterestConfig> Stored() {
        std::vector<PlayerCarInterestConfig> offers;
        player.Arrange([&](LocalServices::Player& account) {
            offers = account.Read<std::vector<PlayerCarInterestConfig>>(LocalServices::DataKind::ReadOnly,
                                                                        Constant::UserDataAvailableSmartOffers);
        });
        return offers;
    }
    // Base members come first, so here the services and player are already built when the clock is
    // held. The hold is still needed: expected times are compared to the tick with a later reading
    // of UtcNow.
    bool m_IsClockHeld = (Clock::Hold(Clock::UtcNow()), true);
};

TEST_F(SmartOfferFunctions, TheServerMakesEachOfferFromItsOwnRuleAndClock) {
    const CreateSmartOfferResult made = Create("car-turath");
    ASSERT_EQ(made.errorCode, Code::Success) << made.errorMessage;
    ASSERT_TRUE(made.createdOffer.has_value());
    const PlayerCarInterestConfig& offer = *made.createdOffer;
    EXPECT_EQ(offer.guid.size(), 36u);
    EXPECT_EQ(offer.bundleId, "smart-turath-coins");
    // The offer sells for 24 hours and its cool-down ends 72 hours after creation, so both lengths
    // run from the same moment.
    EXPECT_EQ(offer.expireTime, Clock::UtcNow().AddHours(24).Ticks());
    EXPECT_EQ(offer.coolDownTime, Clock::UtcNow().AddHours(72).Ticks());
    EXPECT_EQ(made.smartOfferTriggerCounter, 1);
    EXPECT_EQ(Stored().size(), 1u);

    // Owning the car is what makes "car-hammal" fail in the table below; it is taken away again
    // later.
    player.Arrange([](LocalServices::Player& account) { account.Grant("car-hammal"); });
    // The first car already has an offer in its cool-down, the second is owned and the third does
    // not exist. Only the first counts as a duplicate.
    const std::pair<const char*, Code> refused[] = {
        {"car-turath", Code::DuplicateApiRequest},
        {"car-hammal", Code::NotValidArgumentParameter},
        {"no-such-car", Code::NotValidArgumentParameter},
    };
    for (const auto& [carId, code] : refused) EXPECT_EQ(Create(carId).errorCode, code) << carId;

    // One offer a day, here.
    services.Backend().PatchTitleData("RemoteSettings", {{"gameSettings", {{"smartOfferTriggerLimit", 1}}}}, false);
    // With the car no longer owned, the limit is the remaining reason to refuse: one offer has
    // been made today and one is allowed.
    player.Arrange([](LocalServices::Player& account) { account.Take("car-hammal", 1); });
    EXPECT_EQ(Create("car-hammal").errorCode, Code::NotValidArgumentParameter);
    // Past its cool-down the offer makes way for a new one, on a new day.
    Clock::Advance(TimeSpan::FromHours(73));
    player.SignInAgain();
    // 73 hours is past the 72-hour cool-down, and the day's count has started over. This offer
    // uses up the new day's single place, so the next car is refused.
    EXPECT_EQ(Create("car-turath").errorCode, Code::Success);
    EXPECT_EQ(Create("car-hammal").errorCode, Code::NotValidArgumentParameter);
}

TEST_F(SmartOfferFunctions, TheGameMayDropItsOffersButNeitherAddNorChangeThem) {
    ASSERT_EQ(Create("car-turath").errorCode, Code::Success);
    PlayerCarInterestConfig kept = Stored().front();
    // Copied before the expiry of `kept` is changed, so the forgery has plausible times and
    // differs in its guid, car and bundle.
    PlayerCarInterestConfig forged = kept;
    forged.guid = "forged";
    forged.carId = "car-hammal";
    forged.bundleId = "smart-hammal-coins";
    kept.expireTime = Clock::UtcNow().AddDays(365).Ticks();
    // One write tries both changes: a longer life for a real offer and an extra offer. The server
    // keeps the entry whose guid it knows, with its own 24-hour expiry, and drops the other.
    Write(Constant::UserDataAvailableSmartOffers, ToJson(std::vector{kept, forged}));
    const std::vector<PlayerCarInterestConfig> stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].guid, kept.guid);
    EXPECT_EQ(stored[0].expireTime, Clock::UtcNow().AddHours(24).Ticks());
    // The forged guid must also be useless for claiming rewards, not merely missing from the list.
    EXPECT_EQ(player
                  .Plain<GrantSmartOfferRewardsResult>(Constant::FunctionGrantSmartOfferRewards,
                                                       GrantSmartOfferRewardsRequest{.guidToGrant = "forged"})
                  .errorCode,
              Code::NotValidArgumentParameter);
    // Nor does a written count of 0 give the day's offers again.
    Write(Constant::UserDataSmartOfferTriggerCounter, "0");
    // The count is stored as text, and it stays at the one offer made above.
    player.Arrange([](LocalServices::Player& account) {
        EXPECT_EQ(account.Data(LocalServices::DataKind::ReadOnly, Constant::UserDataSmartOfferTriggerCounter), "1");
    });

    // Removal is the one change that is accepted: an empty list clears the offers.
    Write(Constant::UserDataAvailableSmartOffers, "[]");
    EXPECT_TRUE(Stored().empty());
}

// An offer made while the services ran on a clock a year ahead: back on the right clock its sale and its cool-down run
// their own lengths from the sign-in, in the list that the game reads, where the offer stayed on sale and kept its
// car's offers away for a year. An offer made on the right clock keeps its times.
TEST_F(SmartOfferFunctions, AnOfferMadeOnAClockAheadRunsItsOwnLengthsBackOnTheRightClock) {
    const DateTime rightNow = Clock::UtcNow();
    // A car without an offer gives a default config, so a missing offer fails the time checks
    // instead of dereferencing the end of the list.
    const auto offerFor = [&](const std::string& carId) {
        const std::vector<PlayerCarInterestConfig> offers = Stored();
        const auto offer = std::ranges::find(offers, carId, &PlayerCarInterestConfig::carId);
        return offer != offers.end() ? *offer : PlayerCarInterestConfig{};
    };
    ASSERT_EQ(Create("car-turath").errorCode, Code::Success);
    // Two hours on, a sign-in must leave the times counted from creation: 24 and 72 hours after
    // rightNow, not after the new now.
    Clock::Hold(rightNow.AddHours(2));
    player.SignInAgain();
    EXPECT_EQ(offerFor("car-turath").expireTime, rightNow.AddHours(24).Ticks()) << "the honest control";
    EXPECT_EQ(offerFor("car-turath").coolDownTime, rightNow.AddHours(72).Ticks());

    Clock::Hold(rightNow.AddDays(365));
    player.SignInAgain();
    ASSERT_EQ(Create("car-hammal").errorCode, Code::Success);
    // Back at three hours after the start, the offer's stored times are about a year off. The
    // sign-in is what brings them in, so the expected ends count from this moment.
    Clock::Hold(rightNow.AddHours(3));
    player.SignInAgain();
    const DateTime now = Clock::UtcNow();
    EXPECT_EQ(offerFor("car-hammal").expireTime, now.AddHours(24).Ticks()) << "on sale a year";
    EXPECT_EQ(offerFor("car-hammal").coolDownTime, now.AddHours(72).Ticks());
    EXPECT_EQ(Create("car-hammal").errorCode, Code::DuplicateApiRequest) << "in its cool-down";

    // One hour past the corrected 72-hour cool-down, the car can have an offer again.
    Clock::Hold(now.AddHours(73));
    player.SignInAgain();
    EXPECT_EQ(Create("car-hammal").errorCode, Code::Success) << "kept away a year";
}

TEST_F(OfferFunctions, AnUnknownOfferIsRefused) {
    // 500 keys are well above the 60 that the crate costs, so a short balance is an unlikely cause
    // of the refusal, and the exact total shows nothing was charged.
    SetKeys(500);
    EXPECT_NE(Buy("no-such-offer").errorCode, Code::Success);
    EXPECT_EQ(player.Amount(Constant::KeyItemId), 500);
}

}  // namespace
}  // namespace NORV::Testing
