#pragma once
/// Gift packs of the catalogue, and the gifts that wait for the player to claim them.

#include "backend/data/player_tag_data.h"
#include "core/data/scriptable_data.h"
#include "economy/data/inventory.h"
#include "platform/base/delegate.h"

namespace NORV::Velkor {

enum class GiftType { None = 0, Donation = 1, Gifts = -1, System = 2 };
BOOST_DESCRIBE_ENUM(GiftType, None, Donation, Gifts, System)

enum class DonationGiftType { None = 0, Coins = 1, Keys = 2 };
BOOST_DESCRIBE_ENUM(DonationGiftType, None, Coins, Keys)

/// The display properties of a pack's catalogue item.
struct GiftPackConfig {
    GiftType giftType = GiftType::None;
    /// The bundle whose references are the pack's contents.
    std::string bundleId;
    float expiryTimeInHours = 0;
    /// This and the next are for donations only.
    DonationGiftType donationGiftType = DonationGiftType::None;
    float carExpiryTimeInHours = 0;

    // Not in JSON.
    std::string itemId;
    std::vector<ItemReference> catalogItemReferences;
    /// For a donation: the item that the recipient finds in the inventory.
    std::string catalogItemId;
};
DECLARE_JSON(GiftPackConfig);

struct SenderDetails {
    /// "system" for the game's own gifts.
    std::string senderPlayerId;
    std::string senderName;
    std::string senderAvatarUrl;
    PlayerTagData pData;
    /// In ticks, one entry for each sending. An expiry of -1 is never.
    std::vector<int64_t> sendingTime;
    std::vector<int64_t> expireTime;
};
DECLARE_JSON(SenderDetails);

struct ReceivedDonationItem {
    /// The catalogue id, "_" and the sender's id.
    std::string id;
    std::string catalogId;
    std::string giftItemId;
    int numberOfItem = 0;
    SenderDetails senderDetails;
};

struct DonationDataWrapper {
    std::vector<ReceivedDonationItem> remainingItemsToClaim;
    Multicast<> playerInventoryInitialized;
    /// The item and its sender.
    Multicast<const std::string&, const std::string&, const Action<bool>&> onClaimDonation;
    Multicast<const std::string&, const Action<bool>&> onRemoveDonation;
};

struct GiftDataWrapper {
    OrderedMap<GiftType, OrderedMap<std::string, GiftPackConfig>> giftData;
    DonationDataWrapper donationDataWrapper;
};

class GiftData : public BaseScriptableData<GiftDataWrapper> {
public:
    /// The pack of a received item; null when there is none.
    const GiftPackConfig* GetDonationThruCatalogItemId(const std::string& catalogId) const;
    std::vector<GiftPackConfig> GetDonationGiftTypeList(DonationGiftType type) const;
};

}  // namespace NORV::Velkor
