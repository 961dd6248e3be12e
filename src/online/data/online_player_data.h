#pragma once
/// Who is in the current online game. All of these are keyed by back-end player id.

#include "backend/data/player_tag_data.h"
#include "core/data/scriptable_data.h"

namespace NORV::Velkor {

class GamePlayNetworkPlayer;

using OnlineUsers = OrderedMap<std::string, OnlineUserModel>;

/// The players of the current game, whichever stack runs it. `NetworkPlayerManager` keeps it.
class GamePlayNetworkPlayerData : public BaseScriptableData<OnlineUsers> {
public:
    /// Replaces an older entry of that player.
    void AddOnlineUserModel(OnlineUserModel model);
    void RemoveOnlineUserModel(const std::string& userId);

    Multicast<> onDictionaryUpdate;
};

/// The room service's networked players.
class NetworkPlayersData : public BaseScriptableData<OrderedMap<std::string, Ref<GamePlayNetworkPlayer>>> {
public:
    void AddNetworkPlayer(const std::string& playerId, Ref<GamePlayNetworkPlayer> player);
    void RemoveNetworkPlayer(const std::string& playerId);
};

class OnlineUserData : public BaseScriptableData<OnlineUsers> {};

}  // namespace NORV::Velkor
