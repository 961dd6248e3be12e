#pragma once

// The party's screens, for those who only show or hide them.

#include <string>

#include "backend/data/player_tag_data.h"
#include "core/data/scriptable_event.h"
#include "ui/data/view_data.h"

namespace NORV::Velkor {

class PartyInviteView;
class PartyMatchingView;
class PartyView;

/// Another player's invitation into their party.
struct PartyInviteViewData : ViewDataContext {
    std::string partyId;
    /// Who invites.
    OnlineUserModel invitee;
};

namespace Events {
/// Closes the options of every member's label.
inline constexpr AssetKey<SimpleScriptableEvent> DisableOptionsMenu{"DisableOptionsMenu"};
}  // namespace Events

void RegisterPartyViews();

}  // namespace NORV::Velkor
