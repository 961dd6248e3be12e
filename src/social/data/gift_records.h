#pragma once

/// The back-end's functions for the gifts that wait in a player's inventory.

#include "backend/data/function_records.h"
#include "platform/backend_client/items.h"

namespace NORV::Velkor {

struct ClaimDonationItemRequest {
    std::string FunctionName;
    /// The catalogue id of the received item.
    std::string claimItemId;
    /// "gift_donation_" and the sender's id.
    std::string claimStackId;
    std::vector<InventoryItem> existingCarList;
};
DECLARE_JSON(ClaimDonationItemRequest);

struct ClaimDonationItemResult : BackendCommonFunctionResult {
    /// What is left of the gift; absent once it is used up.
    std::optional<InventoryItem> donationItem;
    std::vector<InventoryItem> giftedInventoryItems;
};
DECLARE_JSON(ClaimDonationItemResult);

struct RemoveDonationItemRequest : BackendCommonFunctionRequest {
    std::string itemIdToRemove;
};
DECLARE_JSON(RemoveDonationItemRequest);

struct RemoveDonationItemResult : BackendCommonFunctionResult {};
DECLARE_JSON(RemoveDonationItemResult);

namespace Constant {
inline constexpr char FunctionClaimDonationItem[] = "Claim Donation Item";
inline constexpr char FunctionRemoveDonationItem[] = "Remove Donation Item";
/// Stacks of received gifts begin so; the sender's id follows.
inline constexpr char GiftDonationStack[] = "gift_donation";
/// The catalogue content type of gift packs.
inline constexpr char GiftPackContentType[] = "RM";
}  // namespace Constant

}  // namespace NORV::Velkor
