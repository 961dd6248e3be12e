#pragma once

/// The players that a moderator has banned, as the back-end keeps them.

#include <string>
#include <vector>

#include "core/data/scriptable_data.h"
#include "core/data/user_ban_data.h"

namespace NORV::Velkor {

struct BanData {
    /// The back-end's id of the ban record.
    std::string DatabaseID;
    std::string PlayerId;
    std::string BannedBy;
    std::vector<ModuleBanStatus> moduleBanStatusList;
};
DECLARE_JSON(BanData);

/// Filled only for a moderator, from the ban list and after each ban and lift.
class BannedUsersData : public BaseScriptableData<std::vector<BanData>> {
public:
    /// Null when the player is not in the list. The pointer holds until the list changes.
    BanData* Find(const std::string& playerId);

    /// Display names that the ban list has looked up, by player id.
    OrderedMap<std::string, std::string> nameDetails;
};

}  // namespace NORV::Velkor
