#pragma once

// Records with which games are listed, made, joined and managed. Their codes are in server_codes.h.

#include "realtime/data/fixed_containers.h"

namespace NORV::RealtimeMultiplayer {

/// One game of a listing.
struct GameRoomBasicData {
    FixedString64Bytes gameId;
    FixedString64Bytes gameName;
    uint8_t playerCount = 0;
    uint8_t maxPlayers = 0;
    FixedString32Bytes gameMode;
    FixedString32Bytes environment;
    FixedString32Bytes gameRoomType;
    FixedString32Bytes ownerPlayerId;
    bool isImLeader = false;
};

struct ListGamesRpc {
    uint8_t requestId = 0;
    FixedString32Bytes gameMode;
    FixedString32Bytes environment;
    FixedString32Bytes gameRoomType;
    bool includePasswordProtected = false;
    bool includeFullGames = false;
};

/// One page of a listing. A slot without a game id is empty.
struct ListGamesResponseRpc {
    uint8_t requestId = 0;
    uint8_t countsOfGames = 0;
    GameRoomBasicData room1;
    GameRoomBasicData room2;
    GameRoomBasicData room3;
    GameRoomBasicData room4;
};

struct ListGamesFailedResponseRpc {
    FixedString32Bytes errorCode;
};

/// Asks for a place in any ownerless game of that mode and map.
struct StartGameRpc {
    FixedString32Bytes gameMode;
    FixedString32Bytes environment;
};

struct StartGameResponseRpc {
    FixedString64Bytes gameId;
    FixedString32Bytes serverIp;
    int32_t serverPort = 0;
    FixedString32Bytes gameMode;
    FixedString32Bytes environment;
    /// Shown in place of a ticket to the game server, and on the way back to the master server; once.
    FixedString64Bytes handOffSecret;
};

struct StartGameFailedResponseRpc {
    FixedString32Bytes errorCode;
};

struct JoinGameRpc {
    FixedString64Bytes gameId;
    FixedString32Bytes gamePassword;
};

struct JoinGameFailedResponseRpc {
    FixedString32Bytes errorCode;
};

struct CreateOrJoinGameResponseRpc {
    bool isCreateGame = false;
    FixedString64Bytes gameId;
    FixedString32Bytes serverIp;
    int32_t serverPort = 0;
    FixedString32Bytes gameMode;
    FixedString32Bytes environment;
    /// Shown in place of a ticket to the game server, and on the way back to the master server; once.
    FixedString64Bytes handOffSecret;
};

struct CreateGameFailedResponseRpc {
    FixedString32Bytes errorCode;
};

/// Asks for the game that this player owns.
struct GetGameRpc {
    FixedString32Bytes ownerId;
};

struct GetGameResponseFailedRpc {
    FixedString32Bytes errorCode;
};

struct EditGameResponseRpc {
    bool success = false;
    FixedString32Bytes errorCode;
};

struct EditGameFailedResponseRpc {
    FixedString32Bytes errorCode;
};

struct DeleteGameRpc {
    FixedString64Bytes gameId;
    FixedString32Bytes ownerId;
    uint32_t autoDeleteAfterSeconds = 0;
};

struct DeleteGameRpcResponse {
    bool success = false;
    FixedString32Bytes errorCode;
};

struct UpdateGameExpiryRpc {
    FixedString64Bytes gameId;
    FixedString32Bytes ownerId;
    uint32_t expiresAfterSeconds = 0;
};

struct UpdateGameExpiryResponseRpc {
    bool success = false;
    FixedString32Bytes errorCode;
};

struct GetGamePropertiesRpc {
    FixedString64Bytes gameId;
};

struct ListGamePlayersRpc {
    FixedString64Bytes gameId;
    uint8_t requestId = 0;
};

/// One batch of a player list, or its failure.
struct ListGamePlayersRpcResponse {
    FixedString32Bytes errorCode;
    uint8_t requestId = 0;
    uint8_t totalPlayers = 0;
    uint8_t batchIndex = 0;
    uint8_t totalBatches = 0;
    PlayerIdList playerIds;
    FixedList<FixedString64Bytes, 7> playerNames;
};

/// Here and in the ban records, the game id is empty on the way to a game server.
struct KickPlayerFromGameRpc {
    FixedString64Bytes gameId;
    FixedString32Bytes playerId;
};

struct KickPlayerFromGameResponseRpc {
    FixedString32Bytes playerId;
    FixedString32Bytes responseCode;
};

struct BanPlayerInGameRpc {
    FixedString64Bytes gameId;
    FixedString32Bytes banPlayerId;
    uint32_t banDurationInSeconds = 0;
};

struct BanPlayerInGameResponseRpc {
    FixedString32Bytes responseCode;
};

struct UnBanPlayerInGameRpc {
    FixedString64Bytes gameId;
    FixedString32Bytes banPlayerId;
};

struct UnBanPlayerInGameResponseRpc {
    FixedString32Bytes responseCode;
};

struct GetCurrentGameProperties {};

struct UpdateGamePropertiesResponseRpc {
    FixedString32Bytes errorCode;
};

using RemovedKeyList = FixedList<FixedString32Bytes, 3>;

struct CreateGameRpc {
    FixedString32Bytes ownerId;
    FixedString32Bytes gameMode;
    FixedString32Bytes environment;
    FixedString32Bytes gamePassword;
    FixedString32Bytes gameRoomType;
    FixedString64Bytes gameName;
    uint16_t maxPlayers = 0;
    PropertyDictionary customRoomProperty;
    uint32_t expiresAfterSeconds = 0;
};

/// An expiry of 0, and an empty password for a private game, leave them as they are.
struct EditGameRpc {
    FixedString64Bytes gameId;
    FixedString32Bytes ownerId;
    FixedString32Bytes gameRoomType;
    FixedString32Bytes gamePassword;
    FixedString64Bytes gameName;
    PropertyDictionary customRoomProperty;
    RemovedKeyList removeKeys;
    uint32_t expiresAfterSeconds = 0;
};

struct GetGameResponseRpc {
    FixedString64Bytes gameId;
    FixedString32Bytes gameMode;
    FixedString32Bytes environment;
    FixedString32Bytes gameRoomType;
    FixedString64Bytes gameName;
    uint8_t playerCount = 0;
    uint16_t maxPlayers = 0;
    PropertyDictionary customRoomProperty;
};

struct GamePropertiesResponseRpc {
    PropertyDictionary gameProperties;
    FixedString32Bytes errorCode;
};

/// To the master server.
struct UpdateGamePropertiesRpc {
    FixedString64Bytes gameId;
    PropertyDictionary propertiesToChange;
    RemovedKeyList keysToRemove;
};

/// To the game server, without a game id.
struct UpdateCurrentGamePropertiesRpc {
    FixedString64Bytes gameId;
    PropertyDictionary propertiesToChange;
    RemovedKeyList keysToRemove;
};

struct CurrentGamePropertiesResponseRpc {
    FixedString32Bytes ownerId;
    PropertyDictionary gameProperties;
    FixedString32Bytes statusCode;
};

struct GamePropertiesChangedBroadcastRpc {
    PropertyDictionary changedProperties;
    FixedList<FixedString32Bytes, 15> removedKeys;
};

// The two listings travel as large payloads.

struct ListGamePlayersAdvancedResponse {
    static constexpr uint8_t PayloadType = 1;

    FixedString32Bytes statusCode;
    FixedString32Bytes ownerPlayerId;
    PlayerIdList leadersIds;
    FixedList<FixedString32Bytes, 127> playersIds;
    /// In the order of the ids.
    FixedList<FixedString64Bytes, 63> playersNames;
};

struct ListGameRoomsResponse {
    static constexpr uint8_t PayloadType = 2;

    std::vector<GameRoomBasicData> games;
};

}  // namespace NORV::RealtimeMultiplayer
