/*
 * Fills a card's badge slots from another player's stored list, or with three Iron badges when
 * that list is absent or unreadable. AddBadgeSlots builds the row and enters each slot in the map
 * under its number, and the other functions find the slots through that map. A slot starts hidden
 * and shows its picture and name once Init finds a sprite. ShowPlayerBadges touches only the slots
 * that the list names, so the others keep what they showed until ClearPlayerBadges runs.
 */
#include "ui/screens/profile/friend_badge_item.h"

#include "platform/base/text.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "social/data/profile_badge_data.h"

namespace NORV::Velkor {
namespace {

/// The name's first two words, which name its text.
std::string LabelKey(const std::string& name) {
    // Empty parts are dropped, so a double space does no harm: "Pro  Drifter Gold" gives "Pro
    // Drifter". A single word comes back unchanged.
    const std::vector<std::string> words = Split(name, ' ', EmptyParts::Drop);
    if (words.size() < 2) return name;
    return words[0] + " " + words[1];
}

// A list that parses but is empty still counts as a list, so the caller then shows no default
// badges.
std::optional<std::vector<PlayerBadge>> ReadBadges(const DataRecords& readOnlyData) {
    const DataRecord* record = readOnlyData.Find(PlayerBadgeDataKey);
    if (!record) return std::nullopt;
    try {
        return FromJson<std::vector<PlayerBadge>>(record->Value);
    } catch (const JsonError& error) {
        Log::Warning("Another player's badges cannot be read: {0}", error.what());
        return std::nullopt;
    }
}

}  // namespace

bool FriendBadgeItem::Init(const std::string& name, TierType tier) {
    const auto& mapping = Asset<ProfileBadgeData>()->spriteMapping;
    // Looked up by name, then by tier. An entry can exist and still hold no sprite, so the pointer
    // and the sprite are both checked.
    const auto* tiers = mapping.Find(name);
    const SpritePtr* sprite = tiers ? tiers->Find(tier) : nullptr;
    if (!sprite || !*sprite) {
        Clear();
        return false;
    }
    badgeImage->SetSprite(*sprite);
    badgeName->SetText(Localized(LabelKey(name)));
    badgeImage->Object().SetActive(true);
    badgeName->Object().SetActive(true);
    return true;
}

void FriendBadgeItem::Clear() {
    badgeImage->Object().SetActive(false);
    badgeName->Object().SetActive(false);
}

void ClearPlayerBadges(const BadgeSlots& slots) {
    for (const auto& [slot, item] : slots) {
        if (item) item->Clear();
    }
}

void ShowPlayerBadges(const BadgeSlots& slots, const DataRecords& readOnlyData) {
    const std::optional<std::vector<PlayerBadge>> badges = ReadBadges(readOnlyData);
    if (!badges) {
        Log::Info("Key Not Found So Initializing Default Badges");
        const char* defaults[] = {Constant::PlayerSpenderBadge, Constant::EngineMasterBadge, Constant::ProDrifterBadge};
        for (int slot = 0; slot < 3; ++slot) {
            if (const auto found = slots.find(slot); found != slots.end() && found->second) {
                found->second->Init(defaults[slot], TierType::Iron);
            }
        }
        return;
    }
    for (const PlayerBadge& badge : *badges) {
        // The slot number comes from stored data and may be anything: 7 finds nothing on a card
        // with slots 0 to 2.
        const auto found = slots.find(badge.slotNo);
        if (found == slots.end() || !found->second) continue;
        found->second->Init(badge.badgeName, badge.tierType);
    }
}

void AddBadgeSlots(Kit::Box parent, BadgeSlots& slots) {
    const Kit::Box row = parent.Row(Kit::Space::Normal).Evenly();
    for (int slot = 0; slot < 3; ++slot) {
        // Gaps between the picture and its name and between the slots, which would otherwise touch.
        const Kit::Box column = row.Column(Kit::Space::Tight).Centred().Named("Badge" + std::to_string(slot));
        FriendBadgeItem& badge = *column.Add<FriendBadgeItem>();
        badge.badgeImage = column.Picture(Kit::Size::Small).Hidden();
        badge.badgeName = column.Caption().Lines(2).Centred().Hidden();
        slots[slot] = &badge;
    }
}

}  // namespace NORV::Velkor
