#pragma once

/// A moderator's requests to ban a player from text or voice chat, and to lift such a ban.

#include <string>

#include "core/data/scriptable_event.h"
#include "core/data/user_ban_data.h"

namespace NORV::Velkor {

struct BanUser {
    std::string backendID;
    std::string playerName;
    std::string avatarUrl;
    /// The player's published profile tag.
    std::string playerTagData;
    std::string reason;
    ModuleBanType moduleBanType = ModuleBanType::None;
    int banDurationHours = 0;
    /// Success, and a message.
    Action<bool, const std::string&> response;
};

struct UnBanUser {
    std::string playerId;
    /// The name of a `ModuleBanType`.
    std::string moduleBanType;
    /// Success, a message, and whether the player is now free of all bans.
    Action<bool, const std::string&, bool> response;
};

class BanUserScriptableEvent : public ScriptableEvent<BanUser> {};
class UnBanUserScriptableEvent : public ScriptableEvent<UnBanUser> {};
/// Asks for the moderator's ban list again; the callback hears whether `BannedUsersData` was refreshed.
class GetBannedUsersListEvent : public ActionEvent<bool> {};

}  // namespace NORV::Velkor
