#pragma once

// Rooms: named groups of players on the master server, apart from its games.

#include "platform/base/log.h"
#include "realtime/data/network_player.h"

namespace NORV::RealtimeMultiplayer {

BOOST_DEFINE_FIXED_ENUM_CLASS(RoomOperationType, uint8_t, CreateRoom, CreateOrJoinRoom, JoinRandomOrCreateRoom,
                              JoinRoom, JoinRandomRoom)
BOOST_DEFINE_FIXED_ENUM_CLASS(RoomJoinResponseCode, uint8_t, Success, RoomFull, RoomNotFound, AlreadyInRoom, Failed,
                              FailedToAddPlayer, ConnectionNotLinkedToPlayer, RoomNotOpen)
BOOST_DEFINE_FIXED_ENUM_CLASS(RoomCreateFailedResponseCode, uint8_t, Success, ConnectionValidationFailed, AlreadyInRoom,
                              SameNameRoomAlreadyExist, FailedToAddPlayer, ConnectionNotLinkedToPlayer)
BOOST_DEFINE_FIXED_ENUM_CLASS(RoomLeaveResponseCode, uint8_t, Success, RoomNotFound, NotInRoom, PlayerNotFound,
                              ClientDisConnected)

struct RoomOptions {
    bool isVisible = false;
    bool isOpen = false;
    uint8_t maxPlayers = 0;
    /// Seconds for which a player whose connection was lost may come back.
    uint16_t playerTtl = 0;
    /// Seconds for which the room outlives its last player.
    uint16_t emptyRoomTtl = 0;
};

struct RoomProperty {
    /// The properties that a search shows.
    FixedType16CapacityList<FixedString32Bytes> roomSearchingKeys;
    PropertyDictionary customRoomProperty;
};

/// A room as the server describes it.
struct RoomComponent {
    bool IsRoomFull() const { return currentPlayerCount >= roomOptions.maxPlayers; }

    /// Also its id.
    FixedString64Bytes roomName;
    FixedString32Bytes masterPlayerId;
    uint8_t currentPlayerCount = 0;
    RoomOptions roomOptions;
    RoomProperty roomProperty;
};

enum class QueryOperator : uint8_t { Equal, NotEqual };
/// What follows an item, from left to right: after And a miss ends the search, after Or a hit does.
enum class QueryGateOperator : uint8_t { And, Or };

struct RoomQueryItem {
    FixedString32Bytes key;
    FixedString128Bytes value;
    QueryOperator queryOperator = QueryOperator::Equal;
    QueryGateOperator queryGateOperator = QueryGateOperator::And;

    bool operator==(const RoomQueryItem&) const = default;
};

struct RoomSearchQuery {
    FixedType4CapacityList<RoomQueryItem> queryItems;

    bool operator==(const RoomSearchQuery&) const = default;
};

/// An empty query matches everything; an item whose key is absent is a miss, whatever its operator.
namespace RoomSearchUtility {
bool MatchRoom(const RoomSearchQuery& query, const RoomComponent& room);
bool Match(const TextMap& properties, const RoomSearchQuery& query);
std::vector<TextMap> Match(const RoomSearchQuery& query, std::vector<TextMap> candidates);
}  // namespace RoomSearchUtility

struct RoomCreateRequestRpc {
    FixedString64Bytes roomName;
    RoomProperty roomProperty;
    RoomOptions roomOptions;
};

struct RoomJoinOrCreateRequestRpc {
    FixedString64Bytes roomName;
    RoomOperationType roomOperationType{};
    RoomProperty roomProperty;
    RoomOptions roomOptions;
};

struct RandomRoomJoinRequestRpc {
    /// 0 for any.
    uint8_t expectedMaxPlayers = 0;
    PropertyDictionary expectedRoomProperty;
};

struct GetCustomRoomListRequestRpc {
    RoomSearchQuery searchQuery;
};

/// Both the request and the broadcast.
struct UpdateRoomCustomPropertiesRpc {
    PropertyDictionary customRoomPropertiesData;
};

struct OnOtherPlayerJoinRoomRpc {
    uint8_t actorId = 0;
    NetworkPlayerData networkPlayerData;
};

struct RoomJoinRequestRpc {
    FixedString64Bytes roomName;
};

struct LeaveRoomRequestRpc {
    FixedString64Bytes roomId;
};

struct GetRoomPlayerListRequestRpc {
    FixedString64Bytes roomName;
};

struct SetRoomOpenStatusRpc {
    bool isOpen = false;
};

struct SetRoomVisibilityRpc {
    bool isVisible = false;
};

/// Sent only when the creation fails.
struct RoomCreateResponseRpc {
    RoomCreateFailedResponseCode failedResponseCode{};
};

struct RoomJoinFailedResponseRpc {
    bool isRandomJoinRoom = false;
    RoomJoinResponseCode code{};
};

struct RoomLeaveResponseRpc {
    FixedString64Bytes roomId;
    RoomLeaveResponseCode code{};
};

struct OnOtherPlayerLeaveRoomRpc {
    FixedString32Bytes playerId;
    bool isMasterSwitched = false;
    FixedString32Bytes newMasterId;
};

struct GetNetworkStateRequestRpc {};

struct GetNetworkStateResponseRpc {
    int16_t onlinePlayerCount = 0;
    int16_t roomCount = 0;
    int16_t playersInRoomCount = 0;
    int16_t playersNotInRoomCount = 0;
};

/// With actor 0, it asks the server to make the object.
struct RoomObjectInstantiateRpc {
    uint8_t roomObjectId = 0;
    uint8_t actorId = 0;
    uint8_t localAssignedViewId = 0;
};

struct RegisterRoomViewObjectRpc {
    uint16_t viewId = 0;
};

// These three travel as typed payloads.

/// By actor id.
using RoomPlayerData = OrderedMap<uint8_t, NetworkPlayerData>;

struct RoomJoinSuccessRpc {
    bool isRoomCreated = false;
    RoomComponent roomComponent;
    bool isRoomResumed = false;
    /// As many as the room's `currentPlayerCount`.
    RoomPlayerData roomPlayers;
};

struct RoomPlayerListRpc {
    /// Does not travel.
    FixedString64Bytes roomName;
    RoomPlayerData roomPlayers;
};

/// The rooms carry only their searchable properties.
struct RoomSearchResultRpc {
    std::vector<RoomComponent> roomComponents;
};

}  // namespace NORV::RealtimeMultiplayer
