/*
 * The tests play smart offers against a signed-in player: an event or a manager call starts the
 * work, the back-end's answer comes later through a callback, and the test then reads the offer
 * list and the player's balances. A test therefore waits for an answer or a changed list before it
 * checks, and settles where there is nothing definite to wait for. Reopening the game shows which
 * offers and grants outlast a session. The tests share the fixture's helpers, and each starts with
 * its own sign-in.
 */
#include <algorithm>

#include "backend/data/backend_player.h"
#include "backend/data/cloud_function.h"
#include "car/garage/data/car_events.h"
#include "core/data/variables.h"
#include "economy/data/smart_offer_data.h"
#include "economy/data/store_data.h"
#include "economy/offers/smart_offer_manager.h"
#include "support/progression_fixture.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

class SmartOfferTest : public ProgressionTest {
protected:
    // Builds an offer on the game's side, without asking the back-end. Both times count from the
    // game's own clock, so the offer runs out after 24 hours and its cool-down 48 hours later.
    static PlayerCarInterestConfig Offer(std::string guid, std::string carId, std::string bundleId) {
        PlayerCarInterestConfig offer;
        offer.guid = std::move(guid);
        offer.bundleId = std::move(bundleId);
        offer.carId = std::move(carId);
        offer.type = "CarInterest";
        offer.expireTime = Asset<DateTimeVariable>()->Value().AddHours(24).Ticks();
        offer.coolDownTime = Asset<DateTimeVariable>()->Value().AddHours(72).Ticks();
        return offer;
    }

    /// The player shows interest in the car; the back-end makes the offer, whose guid this returns.
    std::string MakeOffer(const std::string& carId) {
        Asset(Events::CarSelectionRequest)->Raise(carId);
        Asset<SmartOfferConfigData>()->NotEnoughCurrencyTriggered.Invoke(carId);
        // The wait looks for this car rather than for a longer list, so an offer already held for
        // another car does not end it early.
        WaitUntil([&] { return std::ranges::count(Offers(), carId, &PlayerCarInterestConfig::carId) > 0; });
        Settle();
        return std::ranges::find(Offers(), carId, &PlayerCarInterestConfig::carId)->guid;
    }

    // Empty means that no answer came, which is not a refusal: compared with true or with false,
    // an empty optional is unequal, so a lost answer fails the test either way.
    std::optional<bool> Buy(const std::string& guid) {
        std::optional<bool> answer;
        Asset<SmartOfferConfigData>()->SmartOfferPurchaseRequest.Invoke(
            guid, {&m_Asker, [&](bool isBought) { answer = isBought; }});
        WaitUntil([&] { return answer.has_value(); });
        Settle();
        return answer;
    }

    const std::vector<PlayerCarInterestConfig>& Offers() const {
        return Asset<SmartOfferConfigData>()->Value().availableOffers;
    }

    Owner m_Asker;
};

TEST_F(SmartOfferTest, OverlappingListWritesEachAnswerTheirOwnCaller) {
    SignIn();
    std::vector<std::string> answered;
    const Ref<SmartOfferManager> manager = GetManager<SmartOfferManager>();
    for (const char* guid : {"first", "second"}) {
        // The second write starts before anything waits for the first. The guid is captured by
        // value so that each callback reports the guid of its own turn of the loop.
        manager->UpdatePlayerSmartOfferData({Offer(guid, "car-turath", "smart-turath-coins")},
                                            {&m_Asker, [&answered, guid](bool) { answered.push_back(guid); }});
    }
    WaitUntil([&] { return answered.size() == 2; });
    Settle();
    // The answers may come in either order; each goes to its own caller, once.
    std::ranges::sort(answered);
    EXPECT_EQ(answered, (std::vector<std::string>{"first", "second"}));
    // Each write carried a list of one offer, and the two lists must not add up to two offers.
    EXPECT_EQ(Offers().size(), 1u);
}

TEST_F(SmartOfferTest, APurchaseIsAnsweredWhateverBecomesOfItAndGrantsOnce) {
    SignIn();
    // Listening has to begin before the request is raised, or the refusal would be missed.
    const Heard refusals(*Asset(Events::InventoryPurchaseFailed));
    // A bundle that the player has no offer for is not sold, and a guid that is not his buys nothing.
    Asset(Events::ProductPurchaseRequest)->Raise("smart-turath-coins");
    Settle();
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0], "That offer is not the player's, or has ended");
    EXPECT_EQ(Buy("no-such-offer"), false);

    // The hammal's bundle costs more keys than the player has: refused, answered, and a purchase may start again.
    const std::string hammal = MakeOffer("car-hammal");
    const std::string turath = MakeOffer("car-turath");
    EXPECT_EQ(Buy(hammal), false);
    // The refusal must clear this mark on the hammal's offer, which was made first and is expected
    // at the front.
    EXPECT_FALSE(Offers()[0].tryingToPurchase);
    EXPECT_EQ(Buy(turath), true);
    // The player starts with 60 keys and 2000 coins, as the forged offer's test shows, so this
    // bundle takes 60 keys and adds 8000 coins.
    Play("expect keys == 0\nexpect coins == 10000");
    // A granted offer leaves the list, while the refused one stays and can be tried again.
    ASSERT_EQ(Offers().size(), 1u);
    EXPECT_EQ(Offers()[0].guid, hammal);

    // Asked again, the back-end grants nothing more.
    std::optional<FunctionAnswer<GrantSmartOfferRewardsResult>> again;
    // Calls the back-end function directly, past the game's own handling of offers, so the refusal
    // must come from the back-end itself.
    CallPlain<GrantSmartOfferRewardsResult>(
        Constant::FunctionGrantSmartOfferRewards, GrantSmartOfferRewardsRequest{.guidToGrant = turath},
        {&m_Asker, [&](const FunctionAnswer<GrantSmartOfferRewardsResult>& answer) { again = answer; }});
    WaitUntil([&] { return again.has_value(); });
    EXPECT_FALSE(again->Succeeded());
    Settle();
    // A second grant would have made it 18000.
    Play("expect coins == 10000");
    ExpectInStepWithServer();
}

TEST_F(SmartOfferTest, APurchaseCutShortIsGrantedAtTheNextStart) {
    SignIn();
    // The offer has to exist first, since the bundle is not sold to a player without one.
    MakeOffer("car-turath");
    // The bundle is bought, but the game ends before the back-end grants it.
    Asset(Events::ProductPurchaseRequest)->Raise("smart-turath-coins");
    Settle();
    Reopen();
    // The grant arrives some time after the start, hence the wait. Keys at 0 show that the 60 were
    // spent, and the coins rise from 2000 to 10000 without another purchase.
    Play("wait probe coins == 10000\nexpect keys == 0");
    EXPECT_TRUE(Offers().empty());
    ExpectInStepWithServer();
}

TEST_F(SmartOfferTest, TheGameCannotWriteItselfAnOffer) {
    SignIn();
    PlayerCarInterestConfig forged;
    forged.guid = "forged";
    forged.bundleId = "smart-turath-coins";
    forged.carId = "car-turath";
    forged.type = "CarInterest";
    forged.expireTime = Asset<DateTimeVariable>()->Value().AddHours(24).Ticks();
    forged.coolDownTime = forged.expireTime;
    std::optional<bool> stored;
    GetManager<SmartOfferManager>()->UpdatePlayerSmartOfferData({forged},
                                                                {&m_Asker, [&](bool isStored) { stored = isStored; }});
    // What counts is that the write was answered; its result is not checked, because the proof
    // lies in the purchase and the reopened game below.
    WaitUntil([&] { return stored.has_value(); });
    EXPECT_EQ(Buy("forged"), false);
    Play("expect coins == 2000\nexpect keys == 60");
    // Until now the list may still hold the forged offer in memory; a new start shows that it was
    // not kept.
    Reopen();
    EXPECT_TRUE(Offers().empty());
}

TEST_F(SmartOfferTest, APlayerInNoSegmentOfTheRuleIsOfferedNothing) {
    SignIn();
    Asset(Events::CarSelectionRequest)->Raise("car-turath");
    // A reference to the live list, so clearing it changes what the game sees. The copy below is
    // needed to put the segments back.
    std::vector<PlayerSegment>& segments = Asset<BackendPlayerScriptableData>()->Value().playerSegments;
    const std::vector<PlayerSegment> held = segments;
    segments.clear();
    Asset<SmartOfferConfigData>()->NotEnoughCurrencyTriggered.Invoke("car-turath");
    // No offer is expected, so there is no change to wait for; the game is given time to settle
    // before the list is checked.
    Settle();
    EXPECT_TRUE(Offers().empty());

    segments = held;
    Asset<SmartOfferConfigData>()->NotEnoughCurrencyTriggered.Invoke("car-turath");
    WaitUntil([&] { return !Offers().empty(); });
    EXPECT_EQ(Offers()[0].bundleId, "smart-turath-coins");
    EXPECT_EQ(Asset<SmartOfferConfigData>()->GetPendingSmartOfferPopups().size(), 1u);
    Settle();
    // The trigger was raised twice but counts once: the attempt without segments must not use up
    // the player's count.
    EXPECT_EQ(Asset<SmartOfferConfigData>()->Value().smartOfferTriggerCounter, 1);
}

}  // namespace
}  // namespace NORV::Testing
