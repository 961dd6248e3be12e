#pragma once

#include "core/base/manager.h"
#include "economy/data/gift_data.h"
#include "economy/data/inventory.h"
#include "social/data/chat_messages.h"

namespace NORV::Velkor {

template <class Result>
struct FunctionAnswer;
struct ClaimDonationItemResult;
struct RemoveDonationItemResult;

/// Keeps the gifts that wait for the player in `GiftData`, with a badge for each sending, and claims and removes them
/// through the back-end. A sender's chat notice makes it look for the new gift at once.
class GiftManager final : public VelkorManager {
public:
    /// Seconds to wait after a gift's notice, for the back-end to have it.
    int waitForDonationGift = 2;

    /// "PROFILE_GIFT_DONATION_", the sender and the sending's ticks.
    static std::string BadgeKey(const std::string& senderId, int64_t sendingTicks);
    /// The waiting list again, from these stacks of the inventory.
    void RefreshWaitingList(const std::vector<InventoryItem>& stacks);
    /// The gift packs again, from the catalogue.
    void BuildGiftPacks();

protected:
    void OnManagerCreate() override;

private:
    void RefreshFromInventory();
    void UpdateBadges(const ReceivedDonationItem& gift);
    void ClearBadges(const SenderDetails& details);
    void OnPrivateMessage(const ChatMessagePtr& message);
    Routine LookForGift(std::string catalogId);
    void OnClaimDonation(const std::string& catalogId, const std::string& senderId, const Action<bool>& answer);
    void OnClaimAnswer(const FunctionAnswer<ClaimDonationItemResult>& answer);
    void ShowRewards();
    void OnRemoveDonation(const std::string& catalogId, const Action<bool>& answer);

    Action<bool> m_ClaimDonationResponse;
    /// Of the pending claim.
    std::string m_ClaimedDonationItemId, m_ClaimedCatalogId, m_ClaimedSenderId;
    std::vector<Inventory> m_Inventories;
};

}  // namespace NORV::Velkor
