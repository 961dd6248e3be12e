#pragma once

#include "realtime/client/network_calls.h"

namespace NORV::RealtimeMultiplayer {

/// The lobby: games on the master server. No request waits, or times out; IMatchingCallbacks hears the answers.
/// A result of true means that the request was sent. Texts that are too long are cut.
class MatchMakingCalls final : public NetworkCallsFor<IMatchingCallbacks> {
public:
    using NetworkCallsFor::NetworkCallsFor;

    /// Each filter may be AnyGame.
    bool ListGames(std::string_view gameMode, std::string_view environment, std::string_view gameRoomType,
                   bool includePasswordProtected, bool includeFullGames);
    bool ListGames(const ListGamesRpc& request) { return SendRpc(request); }
    bool CreateGameRoom(const CreateGameRpc& request) { return SendRpc(request); }
    void CreateGameTest(std::string_view ownerId, std::string_view gameMode, std::string_view environment,
                        std::string_view gameName, std::string_view gamePassword, std::string_view gameRoomType,
                        uint16_t maxPlayers, uint32_t expiresAfterSeconds, const TextMap& roomProperties);
    bool JoinGame(std::string_view gameId, std::string_view password);
    /// Quick play.
    bool StartGame(std::string_view gameMode, std::string_view environment);
    bool GetGame(std::string_view ownerId);
    /// At most three keys can be removed at once.
    void EditGame(std::string_view ownerId, std::string_view gameId, std::string_view gameName,
                  std::string_view gamePassword, std::string_view gameRoomType, uint32_t expiresAfterSeconds,
                  const TextMap& changedProperties, const std::vector<std::string>& keysToRemove);
    void DeleteGame(std::string_view ownerId, std::string_view gameId, uint32_t autoDeleteAfterSeconds);
    void UpdateGameExpiry(std::string_view ownerId, std::string_view gameId, uint32_t expiresAfterSeconds);
    void GetGameProperties(std::string_view gameId);
    void ListGamePlayers(std::string_view gameId);
    void KickPlayer(std::string_view playerId, std::string_view gameId);
    void BanPlayer(std::string_view playerId, std::string_view gameId, uint32_t durationInSeconds);
    void UnBanPlayer(std::string_view playerId, std::string_view gameId);

private:
    struct PlayerListBatch {
        bool IsComplete() const { return std::ranges::count(receivedBatches, false) == 0; }

        std::vector<bool> receivedBatches;
        ListedPlayers players;
    };

    /// Stands for no listing, and is never sent.
    static constexpr uint8_t NoRequest = 255;

    void Receive() override;
    void OnConnectionClosed() override { m_LargePayloads.Clear(); }
    void ReceiveEntryAnswers();
    void ReceiveOwnerAnswers();
    void ProcessCompleteRpc(const LargePayload& payload);
    uint8_t NextRequestId();
    void OnListGamesResponseRpc(const ListGamesResponseRpc& page);
    void CollectPlayers(const ListGamePlayersRpcResponse& batch);
    void OnListGamePlayersResponse(ListedPlayers players);

    LargePayloadAssembler m_LargePayloads;
    uint8_t m_ActiveRequestId = NoRequest;
    uint8_t m_LastRequestedId = 0;
    std::vector<GameRoomBasicData> m_CachedGameRooms;
    std::map<uint8_t, PlayerListBatch> m_PendingPlayerBatches;
};

}  // namespace NORV::RealtimeMultiplayer
