#pragma once

// The screens that lead into play, for those who only show or hide them.

#include <memory>
#include <optional>
#include <vector>

#include "backend/data/friends.h"
#include "realtime/data/lobby_records.h"
#include "ui/data/view_data.h"

namespace NORV::Velkor {

class AddLeadersView;
class GameServerMapSelectionView;
class GameServerModeSelectionView;
class GameServerRoomJoinView;
class GameServerRoomListView;
class GameServerRoomSetupView;
class GameModeSelectionView;
class MapSelectionView;
class PlayersInRoomView;
class RoomCreateView;
class RoomInviteView;
struct PrivateRoomInviteMessage;
class RoomJoinView;
class RoomListView;
struct RoomDetail;

/// Without this record the map is chosen for online play.
struct GameServerMapSelectionViewData : ViewDataContext {
    bool isSoloModeSelected = false;
};

/// The room service's twin: without this record the map is chosen for online play.
struct MapSelectionViewData : ViewDataContext {
    bool isSoloModeSelected = false;
};

/// The listed private room of the room service to join.
struct RoomJoinViewData : ViewDataContext {
    std::shared_ptr<const RoomDetail> roomDetail;
};

/// A friend's invitation into its room.
struct RoomInviteViewData : ViewDataContext {
    std::shared_ptr<const PrivateRoomInviteMessage> inviteMessage;
};

/// The listed password room to join.
struct GameServerRoomJoinViewData : ViewDataContext {
    RealtimeMultiplayer::GameRoomBasicData gameRoomBasicData;
};

struct AddLeadersData : ViewDataContext {
    /// Players not to offer: those already chosen.
    std::optional<std::vector<FriendProfile>> ignoreLeaders;
    Action<const FriendProfile&> onLeaderAssigned;
};

void RegisterLobbyViews();

}  // namespace NORV::Velkor
