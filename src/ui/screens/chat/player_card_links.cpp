/*
 * Builds the three link buttons of a player's card and fills or empties them from that player's
 * records. The caller keeps the list that AddLinkSlots appends to and passes it to the other two
 * functions for each player shown.
 */
#include "ui/screens/chat/player_card_links.h"

#include "platform/base/json.h"
#include "social/data/social_media_link_data.h"
#include "ui/screens/profile/friend_badge_item.h"
#include "ui/screens/profile/player_profile_view.h"

namespace NORV::Velkor {

namespace Palette = Kit::Palette;

void AddLinkSlots(Kit::Box parent, LinkSlots& slots) {
    const Kit::Box row = parent.Row(Kit::Space::Tight).Evenly().Named("Links");
    for (int slotNo = 0; slotNo < 3; ++slotNo) {
        const auto button =
            row.CardButton().Pad(Kit::Space::Normal, Kit::Space::Tight).Named("Link" + std::to_string(slotNo));
        const Ref<SocialMediaSlotItem> slot = button.Add<SocialMediaSlotItem>();
        button->onClick.Add(&*slot, [slot] { slot->OpenURL(); });
        slot->slotNo = slotNo;
        slot->normalSprite = Kit::IconSprite("link", Palette::Muted);
        // Icons alone: the card has no room for the sites' names, which the icons show.
        slot->icon = button.Picture(Kit::Size::Tiny);
        slots.push_back(slot);
    }
}

void ShowPlayerLinks(const LinkSlots& slots, const DataRecords& readOnlyData) {
    const DataRecord* stored = readOnlyData.Find(SocialMediaLinksKey);
    std::vector<SocialMediaSlot> links;
    bool isRead = false;
    if (stored) {
        // The empty handler swallows a parse error, so a broken record still goes to Init, with
        // whatever list FromJson gives back. Clear is for a player who has no record at all.
        links = FromJson<std::vector<SocialMediaSlot>>(stored->Value, {.onError = [](const JsonError&) {}});
        isRead = true;
    }
    for (const Ref<SocialMediaSlotItem>& slot : slots) isRead ? slot->Init(links) : slot->Clear();
}

void ClearPlayerLinks(const LinkSlots& slots) {
    for (const Ref<SocialMediaSlotItem>& slot : slots) slot->Clear();
}

}  // namespace NORV::Velkor
