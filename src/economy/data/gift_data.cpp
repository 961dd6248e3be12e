/*
 * Looks up gift packs in stored data grouped by gift type, then by pack id. Returned pointers lead
 * into that data, so they hold only while it is left unchanged.
 */
#include "economy/data/gift_data.h"

#include "platform/base/json_record.h"
#include "platform/base/log.h"

namespace NORV::Velkor {

DEFINE_JSON(GiftPackConfig, (), (giftType, bundleId, expiryTimeInHours, donationGiftType, carExpiryTimeInHours),
            .ByName(&R::giftType));
DEFINE_JSON(SenderDetails, (), (senderPlayerId, senderName, senderAvatarUrl, pData, sendingTime, expireTime));

const GiftPackConfig* GiftData::GetDonationThruCatalogItemId(const std::string& catalogId) const {
    for (const auto& [type, packs] : Value().giftData) {
        for (const auto& [packId, pack] : packs) {
            // A donation arrives under the item its pack names in catalogItemId, while other gifts
            // arrive under the pack id itself.
            if ((type == GiftType::Donation ? pack.catalogItemId : packId) == catalogId) return &pack;
        }
    }
    Log::Info("didn't get item id in gift data and id is {}", catalogId);
    return nullptr;
}

std::vector<GiftPackConfig> GiftData::GetDonationGiftTypeList(DonationGiftType type) const {
    std::vector<GiftPackConfig> packs = Value().giftData.ValueOr(GiftType::Donation, {}).Values();
    // Filters the local list, so the stored packs stay whole.
    std::erase_if(packs, [&](const GiftPackConfig& pack) { return pack.donationGiftType != type; });
    return packs;
}

}  // namespace NORV::Velkor
