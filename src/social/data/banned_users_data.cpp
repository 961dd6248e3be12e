/*
 * Looks up a player's ban by walking the list; the pointer leads into the list itself, so edits
 * through it change the stored record.
 */
#include "social/data/banned_users_data.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(BanData, (), (DatabaseID, PlayerId, BannedBy, moduleBanStatusList));

BanData* BannedUsersData::Find(const std::string& playerId) {
    for (BanData& ban : Value()) {
        if (ban.PlayerId == playerId) return &ban;
    }
    return nullptr;
}

}  // namespace NORV::Velkor
