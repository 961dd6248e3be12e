#include "economy/data/currency_data.h"
#include "economy/data/runtime_offer_data.h"
#include "economy/data/store_data.h"
#include "support/progression_fixture.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using OfferPurchaseTest = ProgressionTest;

constexpr const char* PayOnThePhone = R"(wait shown "Phone Name"
tap "Phone Name"
type "Sara"
tap "Phone Pass Phrase"
type "a long pass phrase"
tap "Phone Continue"
wait shown "Phone Buy")";

TEST_F(OfferPurchaseTest, AnOfferPaidWhileTheServerIsAwayArrivesOnceAtTheNextSignIn) {
    SignIn();
    const RuntimeOfferConfig* offer = Asset<RuntimeOfferData>()->GetRuntimeOfferConfig("offer-starter");
    ASSERT_NE(offer, nullptr);
    std::optional<bool> answer;
    Owner asker;
    Asset<RuntimeOfferData>()->requestToPurchaseRuntimeOffer.Invoke(
        *offer, RuntimeOfferType::NormalOffer, {&asker, [&](bool isBought) { answer = isBought; }});
    Play(PayOnThePhone);
    Play("server down\ntap \"Phone Buy\"");
    WaitUntil([&] { return answer.has_value(); });
    EXPECT_FALSE(*answer);
    Play("server up\nwait probe ui.spinner == false\nexpect keys == 60");

    Reopen();
    Play("wait probe keys == 210");
    ExpectInStepWithServer();
    Reopen();
    Play("wait 1\nexpect keys == 210");
    ExpectInStepWithServer();
}

TEST_F(OfferPurchaseTest, AnOfferPaidInItsTimeArrivesAfterItEndsAndOnePaidLaterIsRefusedWithANotice) {
    SignIn();
    const RuntimeOfferConfig offer = *Asset<RuntimeOfferData>()->GetRuntimeOfferConfig("offer-starter");
    Owner asker;
    const auto payWhileTheServerIsAway = [&] {
        std::optional<bool> answer;
        Asset<RuntimeOfferData>()->requestToPurchaseRuntimeOffer.Invoke(
            offer, RuntimeOfferType::NormalOffer, {&asker, [&](bool isBought) { answer = isBought; }});
        Play(PayOnThePhone);
        Play("server down\ntap \"Phone Buy\"");
        WaitUntil([&] { return answer.has_value(); });
        Play("server up");
    };
    payWhileTheServerIsAway();
    // The offer ends thirty days after the services were set up; the receipt comes after that, and still counts.
    Play("clock +31d");
    Reopen();
    Play("wait probe keys == 210");
    ExpectInStepWithServer();

    // One bought after the end is refused at the next sign-in, and the player is told.
    payWhileTheServerIsAway();
    Reopen();
    Play("wait text \"An offer you paid for could not be given: it was no longer on sale when you bought it\"");
    Play("expect keys == 210");
    ExpectInStepWithServer();
}

TEST_F(OfferPurchaseTest, APromotionalOfferSellsOnceAndIsRememberedAcrossASignIn) {
    SignIn();
    // The garage bundle is for players from level 5.
    Play("server grant Key 40\nserver statistic Level 5");
    Reopen();
    const Heard refusals(*Asset(Events::InventoryPurchaseFailed));
    for (int attempt = 0; attempt < 2; ++attempt) {
        Asset(Events::ProductPurchaseRequest)->Raise("promo-garage-bundle");
        Settle();
    }
    Play("expect keys == 10\nexpect coins == 5000");
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0], "That offer has been bought already");
    ExpectInStepWithServer();

    Reopen();
    EXPECT_TRUE(Asset<StoreData>()->GetOffers(false).size() == 1);
    EXPECT_EQ(Asset<StoreData>()->Value().purchasedOffer, std::vector<std::string>{"promo-garage-bundle"});
}

}  // namespace
}  // namespace NORV::Testing
