#pragma once
/// What the servers that carry chat and voice read of a player's bans: the back-end's own record, by its own clock.

#include <string>
#include <vector>

#include "platform/base/date_time.h"

namespace NORV::LocalServices {

class Player;

/// The names of the features ("ChatBan", "VoiceChatBan") that the player is banned from now.
std::vector<std::string> ActiveBanTypes(const Player& player, DateTime now);

}  // namespace NORV::LocalServices
