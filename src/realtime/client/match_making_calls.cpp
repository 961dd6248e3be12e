/*
 * Sends matchmaking requests, such as listing, joining and editing games, and hands the answers to
 * the listeners. Short answers are logged and posted as they come; long ones arrive in pieces and
 * are gathered first. Fragments go through m_LargePayloads to ProcessCompleteRpc, pages of games
 * collect in m_CachedGameRooms, and batches of players in m_PendingPlayerBatches. Request ids tie
 * the pages and batches to their request, so the state kept for an id is reset before the request
 * goes out.
 */
#include "realtime/client/match_making_calls.h"

#include <nlohmann/json.hpp>

#include "platform/base/random.h"

namespace NORV::RealtimeMultiplayer {
namespace {

using Listener = IMatchingCallbacks;

void LogOutcome(std::string_view answerName, const auto& answer, LogType failureLevel) {
    if (answer.success) return Log::Info("{0}: Success", answerName);
    Log::WriteAs(failureLevel, "{0}: Failed with ErrorCode={1}", answerName, answer.errorCode);
}

}  // namespace

// Requests

uint8_t MatchMakingCalls::NextRequestId() {
    // The remainder stays below NoRequest, so that value is never given out as an id: after
    // NoRequest - 1 comes 0.
    return m_LastRequestedId = (m_LastRequestedId + 1) % NoRequest;
}

bool MatchMakingCalls::ListGames(std::string_view gameMode, std::string_view environment, std::string_view gameRoomType,
                                 bool includePasswordProtected, bool includeFullGames) {
    // With no active id, the first page of the answer cannot match it and so clears the cache,
    // even when the ids have come round to one used before. Until that page arrives, the rooms of
    // the last listing stay.
    m_ActiveRequestId = NoRequest;
    return ListGames(
        {NextRequestId(), gameMode, environment, gameRoomType, includePasswordProtected, includeFullGames});
}

void MatchMakingCalls::CreateGameTest(std::string_view ownerId, std::string_view gameMode, std::string_view environment,
                                      std::string_view gameName, std::string_view gamePassword,
                                      std::string_view gameRoomType, uint16_t maxPlayers, uint32_t expiresAfterSeconds,
                                      const TextMap& roomProperties) {
    // The record is filled by position, and its order differs from that of the parameters: the
    // password and the room type come before the name. All of these are text, so a swap would
    // still compile.
    CreateGameRoom({ownerId, gameMode, environment, gamePassword, gameRoomType, gameName, maxPlayers,
                    PropertyDictionary::From(roomProperties), expiresAfterSeconds});
}

bool MatchMakingCalls::JoinGame(std::string_view gameId, std::string_view password) {
    return SendRpc(JoinGameRpc{gameId, password});
}

bool MatchMakingCalls::StartGame(std::string_view gameMode, std::string_view environment) {
    return SendRpc(StartGameRpc{gameMode, environment});
}

bool MatchMakingCalls::GetGame(std::string_view ownerId) {
    return SendRpc(GetGameRpc{ownerId});
}

void MatchMakingCalls::EditGame(std::string_view ownerId, std::string_view gameId, std::string_view gameName,
                                std::string_view gamePassword, std::string_view gameRoomType,
                                uint32_t expiresAfterSeconds, const TextMap& changedProperties,
                                const std::vector<std::string>& keysToRemove) {
    EditGameRpc request{gameId,       ownerId,  gameRoomType,
                        gamePassword, gameName, PropertyDictionary::From(changedProperties)};
    request.expiresAfterSeconds = expiresAfterSeconds;
    Fill(request.removeKeys, keysToRemove);
    SendRpc(request);
}

void MatchMakingCalls::DeleteGame(std::string_view ownerId, std::string_view gameId, uint32_t autoDeleteAfterSeconds) {
    SendRpc(DeleteGameRpc{gameId, ownerId, autoDeleteAfterSeconds});
}

void MatchMakingCalls::UpdateGameExpiry(std::string_view ownerId, std::string_view gameId,
                                        uint32_t expiresAfterSeconds) {
    SendRpc(UpdateGameExpiryRpc{gameId, ownerId, expiresAfterSeconds});
}

void MatchMakingCalls::GetGameProperties(std::string_view gameId) {
    SendRpc(GetGamePropertiesRpc{gameId});
}

void MatchMakingCalls::ListGamePlayers(std::string_view gameId) {
    const uint8_t requestId = Random::Range(0, int{NoRequest});
    // The id is random and may repeat. Batches left from an earlier listing under it would make
    // those of the new answer count as repeated, so they go first.
    m_PendingPlayerBatches.erase(requestId);
    SendRpc(ListGamePlayersRpc{gameId, requestId});
}

void MatchMakingCalls::KickPlayer(std::string_view playerId, std::string_view gameId) {
    SendRpc(KickPlayerFromGameRpc{gameId, playerId});
}

void MatchMakingCalls::BanPlayer(std::string_view playerId, std::string_view gameId, uint32_t durationInSeconds) {
    SendRpc(BanPlayerInGameRpc{gameId, playerId, durationInSeconds});
}

void MatchMakingCalls::UnBanPlayer(std::string_view playerId, std::string_view gameId) {
    SendRpc(UnBanPlayerInGameRpc{gameId, playerId});
}

// Answers

void MatchMakingCalls::Receive() {
    World().Take<LargePayloadFragmentRpc>([this](const LargePayloadFragmentRpc& fragment) {
        if (const auto payload = m_LargePayloads.Add(fragment, Time::UnscaledNow())) ProcessCompleteRpc(*payload);
    });
    ReceiveEntryAnswers();
    ReceiveOwnerAnswers();
    // The batch is captured by value, since the record that Take passes lives just for the length
    // of this call.
    World().Take<ListGamePlayersRpcResponse>(
        [this](const ListGamePlayersRpcResponse& batch) { ExecuteOnThread([this, batch] { CollectPlayers(batch); }); });
    Relay(&Listener::GetGamePropertiesResponse, [](const auto& answer) {
        Log::Info("GetGamePropertiesResponse: Status Code = {0}, Properties={1}", answer.errorCode,
                  answer.gameProperties.Count());
    });
    World().Take<ListGamesResponseRpc>([this](const ListGamesResponseRpc& page) { OnListGamesResponseRpc(page); });
    Relay(&Listener::OnListGamesFailedResponse);

    // On a game server these three belong to InGameCalls.
    if (IsOnGameServer()) return;
    // Taking a record uses it up, so without the return above, whichever class came second on a
    // game server would find none of these.
    Relay(&Listener::OnKickPlayerFromGameResponse, LogKick);
    Relay(&Listener::OnBanPlayerInGameResponseRpc, LogBan);
    Relay(&Listener::OnUnBanPlayerInGameResponseRpc, [](const auto& answer) {
        Log::Info("UnBan player in game response received: responseCode: {0}", answer.responseCode);
    });
}

void MatchMakingCalls::ReceiveEntryAnswers() {
    World().Take<StartGameResponseRpc>([this](const StartGameResponseRpc& answer) {
        // The controller has to hear of the start before it is posted to the listeners.
        m_Controller.OnStartGameResponse(answer);
        Log::Info("OnStartGameResponse: GameId ={0}", answer.gameId);
        Post(&Listener::OnStartGameResponse, answer);
    });
    World().Take<StartGameFailedResponseRpc>([this](const StartGameFailedResponseRpc& answer) {
        Log::Info("OnStartGameFailedResponse: ErrorCode ={0}", answer.errorCode);
        Post(&Listener::OnStartGameFailedResponse, answer);
    });
    Relay(&Listener::OnCreateOrJoinGameResponse,
          [](const auto& answer) { Log::Info("CreateOrJoinGameResponse received: GameId={0}", answer.gameId); });
    Relay(&Listener::OnCreateGameFailedResponse,
          [](const auto& answer) { Log::Info("CreateGameFailedResponse received: ErrorCode={0}", answer.errorCode); });
    World().Take<JoinGameFailedResponseRpc>([this](const JoinGameFailedResponseRpc& answer) {
        Log::Info("JoinGameFailedResponse received: ErrorCode={0}", answer.errorCode);
        Post(&Listener::OnJoinGameFailedResponse, answer);
    });
}

void MatchMakingCalls::ReceiveOwnerAnswers() {
    Relay(&Listener::OnGetGameResponseRpc, [](const auto& game) {
        Log::Info("OnGetGameResponseRpc: GameId={0}, Name={1}, Players={2}/{3}", game.gameId, game.gameName,
                  game.playerCount, game.maxPlayers);
    });
    Relay(&Listener::OnGetGameResponseFailedRpc,
          [](const auto& answer) { Log::Error("OnGetGameResponseFailedRpc: ErrorCode={0}", answer.errorCode); });
    // A failed edit can arrive in two forms: as this answer with success false, logged as a
    // warning, or as the record below, logged as an error.
    Relay(&Listener::OnEditGameResponseRpc,
          [](const auto& answer) { LogOutcome("OnEditGameResponseRpc", answer, LogType::Warning); });
    Relay(&Listener::OnEditGameFailedResponseRpc,
          [](const auto& answer) { Log::Error("OnEditGameFailedResponseRpc: ErrorCode={0}", answer.errorCode); });
    Relay(&Listener::OnUpdateGameExpiryResponseRpc,
          [](const auto& answer) { LogOutcome("OnUpdateGameExpiryResponseRpc", answer, LogType::Error); });
    Relay(&Listener::OnDeleteGameResponse,
          [](const auto& answer) { LogOutcome("OnDeleteGameResponse", answer, LogType::Error); });
}

// Listings

void MatchMakingCalls::ProcessCompleteRpc(const LargePayload& payload) {
    Log::Info("Processing complete RPC - Type:  {0}, Size: {1} bytes", payload.payloadType, payload.bytes.size());
    // The type named in the payload chooses the decoder. A body that does not decode is dropped
    // with a warning, and the listeners hear nothing of it.
    if (payload.payloadType == ListGameRoomsResponse::PayloadType) {
        const auto listing = Decode<ListGameRoomsResponse>(payload.bytes);
        if (!listing) return Log::Warning("A malformed list of games was dropped");
        Log::Info("OnListGameRoomsResponse: RoomsCount ={0}", listing->games.size());
        Post(&Listener::OnListGameRoomsResponse, *listing);
    } else if (payload.payloadType == ListGamePlayersAdvancedResponse::PayloadType) {
        const auto listing = Decode<ListGamePlayersAdvancedResponse>(payload.bytes);
        if (!listing) return Log::Warning("A malformed list of players was dropped");
        Log::Info("OnListGamePlayersAdvancedResponse: StatusCode ={0}, PlayersCount={1}", listing->statusCode,
                  listing->playersIds.Count());
        Post(&Listener::OnListGamePlayersAdvancedResponse, *listing);
    } else {
        Log::Error("Unknown CustomizedRPC type: {0}", payload.payloadType);
    }
}

void MatchMakingCalls::OnListGamesResponseRpc(const ListGamesResponseRpc& page) {
    // A page of an earlier listing is ignored: when 7 was the last id asked for, a late page of 6
    // changes nothing.
    if (page.requestId != m_LastRequestedId) return;
    // The exchange stores the id and returns the one before. They differ on the first page, which
    // clears the cache, and agree on the later ones, which add to it.
    if (std::exchange(m_ActiveRequestId, page.requestId) != page.requestId) m_CachedGameRooms.clear();
    for (const GameRoomBasicData& room : {page.room1, page.room2, page.room3, page.room4}) {
        if (!room.gameId.IsEmpty()) m_CachedGameRooms.push_back(room);
    }
    // Ten games take three pages: the cache holds 4, then 8, and the listing is complete at 10.
    // With no games, 0 is not below 0, and the first page completes it.
    if (m_CachedGameRooms.size() < page.countsOfGames) return;
    ExecuteOnThread([this] { Log::Info("ListGames completed: {0} rooms", m_CachedGameRooms.size()); });
}

void MatchMakingCalls::CollectPlayers(const ListGamePlayersRpcResponse& batch) {
    if (!batch.errorCode.IsEmpty()) {
        Log::Error("OnListGamePlayersRpcResponse Error: {0}", batch.errorCode);
        return m_Callbacks.Invoke(&Listener::OnListGamePlayersResponse, batch.errorCode.ToString(), ListedPlayers());
    }
    const PlayerListBatch fresh{.receivedBatches = std::vector<bool>(batch.totalBatches)};
    // The first batch to arrive makes the entry, with as many flags as its own total. For the
    // later ones try_emplace returns that entry unchanged.
    PlayerListBatch& list = m_PendingPlayerBatches.try_emplace(batch.requestId, fresh).first->second;
    // Indexes start at 0, so a total of 3 allows 0 to 2. Without this test a repeated batch would
    // add its players twice, and an index out of range would write past the end of the flags.
    if (batch.batchIndex >= list.receivedBatches.size() || list.receivedBatches[batch.batchIndex]) {
        return Log::Error("OnListGamePlayersRpcResponse: Batch {0} is out of range or repeated", batch.batchIndex + 1);
    }
    list.receivedBatches[batch.batchIndex] = true;
    for (int index = 0; index < batch.playerIds.Count(); ++index) {
        // There may be fewer names than ids: with 5 ids and 3 names, the last two players get an
        // empty name.
        const bool hasName = index < batch.playerNames.Count();
        list.players.emplace_back(batch.playerIds[index].View(), hasName ? batch.playerNames[index].View() : "");
    }
    Log::Info("OnListGamePlayersRpcResponse: Batch {0}/{1}, Players in batch: {2}, Total received: {3}/{4}",
              batch.batchIndex + 1, batch.totalBatches, batch.playerIds.Count(), list.players.size(),
              batch.totalPlayers);
    if (!list.IsComplete()) return;

    Log::Info("✅ All player batches received! Total players: {0}", list.players.size());
    OnListGamePlayersResponse(std::move(list.players));
    // Erasing comes last, because list is a reference into this map. Its players have been moved
    // out by then.
    m_PendingPlayerBatches.erase(batch.requestId);
}

void MatchMakingCalls::OnListGamePlayersResponse(ListedPlayers players) {
    // The closure owns the players, so it does not depend on the map entry, which CollectPlayers
    // erases right after this call.
    ExecuteOnThread([this, players = std::move(players)] {
        // Names come from other players and need not be valid UTF-8.
        const std::string text = nlohmann::json(players).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        Log::Info("OnListGamePlayersResponse: errorCode=, players={0}", text);
        // The empty first argument tells the listeners that the listing worked; CollectPlayers
        // calls the same method with an error code and no players when it failed.
        m_Callbacks.Invoke(&Listener::OnListGamePlayersResponse, std::string(), players);
    });
}

}  // namespace NORV::RealtimeMultiplayer
