/*
 * Adds and removes entries in the two maps of players; adding an id that is already present
 * replaces its entry, and removing an absent one changes nothing and logs an error.
 */
#include "online/data/online_player_data.h"

#include "platform/base/log.h"

namespace NORV::Velkor {

void GamePlayNetworkPlayerData::AddOnlineUserModel(OnlineUserModel model) {
    // The key is a copy of its own, so it does not depend on the model whose contents the next
    // line moves away.
    const std::string userId = model.userId;
    Value()[userId] = std::move(model);
}

void GamePlayNetworkPlayerData::RemoveOnlineUserModel(const std::string& userId) {
    if (Value().erase(userId) == 0) Log::Error("[GamePlayNetworkPlayerData] :: Not found user to remove :- {}", userId);
}

void NetworkPlayersData::AddNetworkPlayer(const std::string& playerId, Ref<GamePlayNetworkPlayer> player) {
    Value()[playerId] = player;
}

void NetworkPlayersData::RemoveNetworkPlayer(const std::string& playerId) {
    if (Value().erase(playerId) == 0)
        Log::Error("Could not find player with id to remove from network data : {}", playerId);
}

}  // namespace NORV::Velkor
