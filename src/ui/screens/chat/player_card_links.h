#pragma once

// The three social links on another player's card, read from that player's public data. Tapping one opens it, when it
// is still on an allowed site.

#include <vector>

#include "platform/backend_client/records.h"
#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {

class SocialMediaSlotItem;

using LinkSlots = std::vector<Ref<SocialMediaSlotItem>>;

/// A row of the three slots, each the icon of its site.
void AddLinkSlots(Kit::Box parent, LinkSlots& slots);
/// Fills the slots from the "SocialMediaLinks" of an answer; a list that cannot be read, or none, leaves them empty.
void ShowPlayerLinks(const LinkSlots& slots, const DataRecords& readOnlyData);
void ClearPlayerLinks(const LinkSlots& slots);

}  // namespace NORV::Velkor
