#pragma once

// The three achievement badges on another player's card, read from that player's public data.

#include <map>

#include "platform/backend_client/records.h"
#include "platform/scene/component.h"
#include "ui/framework/kit/kit.h"

namespace NORV {
class Image;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

enum class TierType;

/// One badge slot of a card.
class FriendBadgeItem final : public Component {
public:
    Ref<Image> badgeImage;
    Ref<Text> badgeName;

    /// False, with the slot left empty, when no picture is known for that badge and tier.
    bool Init(const std::string& name, TierType tier);
    void Clear();
};

using BadgeSlots = std::map<int, Ref<FriendBadgeItem>>;

/// The keys to read of another player.
inline constexpr char PlayerBadgeDataKey[] = "PlayerBadgeData";
inline constexpr char SocialMediaLinksKey[] = "SocialMediaLinks";

/// Fills the slots from the "PlayerBadgeData" of an answer. Another player wrote that list: an entry for a slot that
/// the card lacks, or without a picture, is skipped, and a list that cannot be read counts as none. Without one, the
/// three badges stand at their first tier.
void ShowPlayerBadges(const BadgeSlots& slots, const DataRecords& readOnlyData);
void ClearPlayerBadges(const BadgeSlots& slots);
/// The card's row of the three slots, each a picture over its name, in equal shares of the row.
void AddBadgeSlots(Kit::Box parent, BadgeSlots& slots);

}  // namespace NORV::Velkor
