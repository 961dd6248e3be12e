/*
 * Checks how inventory stacks become a list of gifts waiting to be claimed, and how claims use
 * that list up. One test feeds hand-built stacks straight to the manager; the other has the server
 * send a gift and claims it through the event on the shared gift data. Both read the same live
 * list, which the manager updates.
 */
#include "social/gifts/gift_manager.h"
#include "economy/data/economy_events.h"
#include "services/data/notification_badge_data.h"
#include "support/game_fixture.h"

namespace NORV::Velkor {
namespace {

constexpr const char* Pack = "gift-pack-welcome";

class GiftManagerTest : public Testing::GameTest {
protected:
    void SetUp() override { Play("include steps/sign_in.scenario\nwait probe game.initialized"); }

    // Builds a stack as a refresh receives it. The amount is the number of sending times, and the
    // sender stands both in the stack id and in the JSON details: "sara" with {11, 12} gives
    // gift_donation_sara with amount 2.
    static InventoryItem Stack(const std::string& sender, std::vector<int64_t> sendings,
                               std::vector<int64_t> expiries) {
        SenderDetails details{.senderPlayerId = sender, .senderName = sender};
        details.sendingTime = std::move(sendings);
        details.expireTime = std::move(expiries);
        return {.Id = Pack,
                .StackId = "gift_donation_" + sender,
                .Amount = static_cast<int>(details.sendingTime.size()),
                .DisplayProperties = ToJsonTree(details)};
    }

    // Returns the live list and not a copy, so a test can also rearrange what the manager will
    // search.
    static std::vector<ReceivedDonationItem>& Waiting() {
        return Asset<GiftData>()->Value().donationDataWrapper.remainingItemsToClaim;
    }

    static GiftManager& Gifts() { return *GetManager<GiftManager>(); }
};

TEST_F(GiftManagerTest, ASendingWithoutAnExpiryKeepsItsBadgeAndEachSenderHasAnEntry) {
    Gifts().RefreshWaitingList({Stack("sara", {11, 12}, {}), Stack("omar", {13}, {-1}), Stack("x", {1}, {})});
    ASSERT_EQ(Waiting().size(), 3);
    EXPECT_EQ(Waiting()[0].id, std::string(Pack) + "_sara");
    const auto& badges = Asset<NotificationBadgeData>()->Value();
    EXPECT_TRUE(badges.Find(GiftManager::BadgeKey("sara", 12)));
    EXPECT_TRUE(badges.Find(GiftManager::BadgeKey("omar", 13)));

    // Omar and x are absent from this refresh yet keep their entries: a refresh merges by sender
    // and does not rebuild the list.
    Gifts().RefreshWaitingList({Stack("sara", {11}, {})});
    EXPECT_EQ(Waiting().size(), 3) << "a new stack from the same sender replaces its entry";
    EXPECT_EQ(Waiting()[0].numberOfItem, 1);

    InventoryItem notAGift = Stack("z", {1}, {});
    // Without a sender after the prefix the stack is no donation and adds no entry.
    notAGift.StackId = "gift_donation";
    Gifts().RefreshWaitingList({notAGift});
    EXPECT_EQ(Waiting().size(), 3);
}

TEST_F(GiftManagerTest, AClaimTakesItsOwnSendersGiftAndShowsOnlyItsOwnRewards) {
    Play("server gift gift-pack-welcome 0 0\nrestart\nwait probe game.initialized");
    ASSERT_EQ(Waiting().size(), 1);
    // Another sender's gift of the same pack stands first in the list.
    Waiting().insert(Waiting().begin(), Waiting().front());
    // Sender and id both change, so the copy differs from the real gift in everything but its
    // pack.
    Waiting().front().senderDetails.senderPlayerId = "someone else";
    Waiting().front().id = std::string(Pack) + "_someone else";

    std::vector<RewardClaimedArg> shown;
    const Owner listener;
    Asset<RewardClaimedScriptableEvent>()->AddListener(&listener,
                                                       [&](const RewardClaimedArg& claim) { shown.push_back(claim); });
    std::optional<bool> answer;
    const auto claim = [&] {
        // Clears the previous answer, or the wait below would end at once on the old one.
        answer.reset();
        Asset<GiftData>()->Value().donationDataWrapper.onClaimDonation.Invoke(
            Pack, "system", {&listener, [&](bool isSuccess) { answer = isSuccess; }});
        WaitUntil([&] { return answer.has_value(); });
    };
    claim();
    EXPECT_EQ(answer, true);
    claim();
    EXPECT_EQ(answer, true);
    ASSERT_EQ(Waiting().size(), 1) << "the used-up gift goes, not the other sender's";
    EXPECT_EQ(Waiting().front().senderDetails.senderPlayerId, "someone else");
    ASSERT_EQ(shown.size(), 2);
    // Had the first claim's rewards been carried over, this would be 4.
    EXPECT_EQ(shown[1].rewards.size(), 2) << "coins and keys, once each";
    // The system gift covered two claims. The other sender's entry has the same pack, but must not
    // be used for a third.
    claim();
    EXPECT_EQ(answer, false);
    EXPECT_EQ(shown.size(), 2) << "a failed claim shows nothing";
}

}  // namespace
}  // namespace NORV::Velkor
