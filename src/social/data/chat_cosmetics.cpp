/*
 * Links chat bubbles and name tags to their catalogue items, and marks as worn the one that the
 * player's tag record names.
 */
#include "social/data/chat_cosmetics.h"

#include "platform/base/text.h"

namespace NORV::Velkor {

void ChatBubbleConfig::SetData(const CatalogItem& item, bool isUnlock) {
    CosmeticConfig::SetData(item, isUnlock);
    chatBubbleId = item.Id;
    alternateIds = item.AlternateIds;
}

void NameTagConfig::SetData(const CatalogItem& item, bool isUnlock) {
    isUnlocked = isUnlock;
    // Once an item with a non-blank id is linked, later calls refresh only isUnlocked.
    if (!IsBlank(nameTagBackendId)) return;
    const auto friendlyId = std::ranges::find_if(
        item.AlternateIds, [](const AlternateId& id) { return id.Type == "FriendlyId" && !id.Value.empty(); });
    title = item.Title;
    // Without a filled FriendlyId among the alternate ids, the item's own Id stands in.
    nameTagFriendlyId = friendlyId == item.AlternateIds.end() ? item.Id : friendlyId->Value;
    nameTagBackendId = item.Id;
    alternateIds = item.AlternateIds;
}

void ChatBubbleData::SetEquippedData(const PlayerTagData* tagData) {
    // A missing tag record gives an empty tag, which MarkEquipped turns into "-1".
    MarkEquipped(tagData ? tagData->chatBubble : "", "Something wrong in chat bubble inventory");
}

void NameTagData::SetEquippedData(const PlayerTagData* tagData) {
    MarkEquipped(tagData ? tagData->nameTag : "", "Something wrong in name tag inventory");
}

}  // namespace NORV::Velkor
