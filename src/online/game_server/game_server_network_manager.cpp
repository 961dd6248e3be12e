/*
 * Carries the lobby's room requests to the realtime servers, brings the answers back, and follows
 * the client between the master server and a game server. A request handler checks the link's
 * state, keeps the request in a slot and makes the call; the response handler empties the slot and
 * raises the answer, and FailPendingRequests does so for whatever is still open when the link
 * goes. An accepted join is answered later, when the client reaches the game server. The joined
 * and the own room live in the player config. OnDisconnected decides between silence, a popup and
 * a quiet return to the master server.
 */
#include "online/game_server/game_server_network_manager.h"

#include <chrono>

#include "backend/data/backend_events.h"
#include "backend/data/backend_player.h"
#include "backend/data/friends.h"
#include "backend/data/remote_settings.h"
#include "core/data/player_config.h"
#include "core/data/variables.h"
#include "core/scenes/game_scene_manager.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/career/data/wanted_system_data.h"
#include "online/challenges/challenge_mode_game_manager.h"
#include "online/data/game_server_rooms.h"
#include "online/data/selected_map_type_data.h"
#include "online/game_server/game_server_util.h"
#include "platform/base/json_record.h"
#include "platform/base/text.h"
#include "platform/localization/localization.h"
#include "realtime/client/in_game_calls.h"
#include "realtime/client/match_making_calls.h"
#include "realtime/client/network_client_controller.h"
#include "services/data/analytics_log_event.h"
#include "social/data/party_service.h"
#include "social/data/voice_service.h"
#include "ui/data/ui_events.h"

namespace NORV::Velkor {

DEFINE_JSON(GameServerConnectionConfig, (), (ip, port));
DEFINE_JSON(TestGameServerSettings, (), (gameId, serverIp, serverPort, gameMode, environment));

namespace Rt = RealtimeMultiplayer;
using enum Rt::ClientState;

namespace {

// The two names go to the server when a room is made or a quick join is asked for, and
// DriftersMode is also compared with the mode in the server's answer, so their spelling is part of
// the exchange.
constexpr char DriftersAndPoliceMode[] = "DriftersAndPolice";
constexpr char DriftersMode[] = "Drifters";
constexpr double GamePropertiesRetrySeconds = 2;
// The first try counts: attempts run from 1 to 6, which leaves five repeats.
constexpr int LeaderProfileAttempts = 6;
constexpr int SecondsPerDay = 86'400;
/// A join that this client refuses itself: a police player cannot enter a game for drifters only.
constexpr char PoliceNotAllowedCode[] = "POLICE_NOT_ALLOWED";
/// A game server holds a silent link for 40 s, and the game gives its own end up after 10 s: for the 30 s between, only
/// a new connection of the player tells the server that he has gone.
constexpr double ReturnSeconds = 30;
constexpr double ReturnRetryMilliseconds = 1000;
/// The longest that the popup of a lost game waits for the server's word on the race that the player was in: the
/// back-end answers the claim of his win within seconds of his link's return.
constexpr double LostPopupHoldSeconds = 30;

bool IsSuccess(std::string_view code) {
    return code == Rt::ServerCode::Success;
}

// The text goes into room properties, where ReadGamePropertyBool has to be able to read it back.
const char* BoolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace

// A missing key and a text that is no truth value both give nullopt. A caller that must tell them
// apart has to look for the key itself, as OnGetGameResponseRpc does for the wanted system.
std::optional<bool> ReadGamePropertyBool(const OrderedMap<std::string, std::string>& properties, std::string_view key) {
    const std::string* text = properties.Find(key);
    return text ? ParseBool(*text) : std::nullopt;
}

// Life and listeners

void GameServerNetworkManager::OnManagerCreate() {
    // If there is no client the pointer stays null for the manager's life. State() then gives
    // None, so the request handlers turn everything down and no call is made on it.
    m_NetworkClientController = Rt::NetworkClientController::Instance();
    if (!m_NetworkClientController) return Log::Error("[GameServerNetworkManager] There is no realtime client.");
    m_NetworkClientController->AddCallbacks(this);
}

void GameServerNetworkManager::OnManagerDestroy() {
    // The client holds this manager as a callback target from OnManagerCreate on, so it has to be
    // told before the manager goes.
    if (m_NetworkClientController) m_NetworkClientController->RemoveCallbacks(this);
}

void GameServerNetworkManager::AddListeners() {
    m_BackendLogin->AddListener(this, &GameServerNetworkManager::OnBackendLogin);
    m_GameStateChange->AddListener(this, &GameServerNetworkManager::OnGameStateChanged);
    GameServerEventCollection& requests = *m_Requests;
    requests.GetRoomList.AddListener(this, &GameServerNetworkManager::OnGetRoomList);
    requests.CreateRoom.AddListener(this, &GameServerNetworkManager::OnCreateRoom);
    requests.UpdateRoom.AddListener(this, &GameServerNetworkManager::OnUpdateRoom);
    requests.DeleteRoom.AddListener(this, &GameServerNetworkManager::OnDeleteRoom);
    requests.JoinRoom.AddListener(this, &GameServerNetworkManager::OnJoinRoom);
    requests.GetGamePlayers.AddListener(this, &GameServerNetworkManager::OnGetGamePlayers);
    requests.GetOwnRoom.AddListener(this, &GameServerNetworkManager::OnGetOwnRoom);
    requests.KickPlayer.AddListener(this, &GameServerNetworkManager::OnKickPlayer);
    requests.BanPlayer.AddListener(this, &GameServerNetworkManager::OnBanPlayer);
    requests.QuickJoinRoom.AddListener(this, &GameServerNetworkManager::OnQuickJoinRoom);
    requests.ConnectToMasterServer.AddListener(this, &GameServerNetworkManager::OnConnectToMasterServer);
    requests.UpdateGameProperties.AddListener(this, &GameServerNetworkManager::OnUpdateGameProperties);
    if (m_NetworkClientController)
        m_NetworkClientController->OnClientStateChanged.Add(this, &GameServerNetworkManager::OnStateChanged);
}

void GameServerNetworkManager::RemoveListeners() {
    m_BackendLogin->RemoveListeners(this);
    m_GameStateChange->RemoveListeners(this);
    GameServerEventCollection& requests = *m_Requests;
    // This list has to match the requests added in AddListeners; one left out would go on calling
    // this manager. OnGamePropertiesUpdated is not in it because this class raises that event and
    // does not listen to it.
    for (BaseEvent* event : std::initializer_list<BaseEvent*>{
             &requests.GetRoomList, &requests.CreateRoom, &requests.UpdateRoom, &requests.DeleteRoom,
             &requests.JoinRoom, &requests.GetGamePlayers, &requests.GetOwnRoom, &requests.KickPlayer,
             &requests.BanPlayer, &requests.QuickJoinRoom, &requests.ConnectToMasterServer,
             &requests.UpdateGameProperties}) {
        event->RemoveListeners(this);
    }
    if (m_NetworkClientController) m_NetworkClientController->OnClientStateChanged.RemoveAll(this);
}

// Helpers

Ref<Rt::NetworkClientController> GameServerNetworkManager::Client() const {
    return m_NetworkClientController;
}

// A missing client reads as None, the same as one that has no connection, so callers need no null
// test of their own.
Rt::ClientState GameServerNetworkManager::State() const {
    return m_NetworkClientController ? m_NetworkClientController->GetClientState() : None;
}

// A true result for a connected state also proves that there is a client, since State() gives None
// without one. That is why the handlers use Client() unchecked after this test.
bool GameServerNetworkManager::IsIn(ClientState state, std::string_view request) const {
    if (State() == state) return true;
    Log::Error("[GameServerNetworkManager] {} needs the client to be {}, and it is {}", request, state, State());
    return false;
}

// Makes the record on first use, so the result is usable before any game is joined; its gameId is
// empty then. OnGameStateChanged drops the record in the garage, so the reference must not be kept
// across a wait.
JoinedGameServerRoom& GameServerNetworkManager::JoinedRoom() {
    std::shared_ptr<JoinedGameServerRoom>& room = m_PlayerConfig->Value().joinedGameServerRoom;
    if (!room) room = std::make_shared<JoinedGameServerRoom>();
    return *room;
}

// The id in the player config goes first, and the back-end's own fills in while that is empty.
// Room calls name the owner by this id and IsOwnGame compares with it, so both have to come from
// here.
std::string GameServerNetworkManager::BackendId() const {
    const std::string& id = m_PlayerConfig->Value().playerBackendId;
    return id.empty() ? m_BackendPlayer->Value().BackendId() : id;
}

// Built anew for each connection, so the career, rank and tag are those of the moment of
// connecting. It is a snapshot: a later change of career does not alter a player already handed
// over.
Rt::NetworkPlayer GameServerNetworkManager::GetConnectNetworkPlayer() const {
    const BackendPlayer& backend = m_BackendPlayer->Value();
    Rt::NetworkPlayer player;
    player.playerId = backend.BackendId();
    player.nickName = backend.DisplayName();
    player.customProperties = {
        {GameServerIdentityKeys::Avatar, backend.AvatarUrl()},
        {GameServerIdentityKeys::TitleId, backend.EntityId()},
        {GameServerIdentityKeys::PlayerTagData, ToJson(m_PlayerConfig->Value().playerTagData)},
        {GameServerIdentityKeys::CareerType, EnumName(m_Career->GetActiveCareerType())},
        {GameServerIdentityKeys::CareerRank, std::to_string(m_Career->Progression().currentRank)}};
    return player;
}

// A map name that does not parse is logged and the earlier selection stays; the caller is not told
// and goes on with the join.
void GameServerNetworkManager::SelectMap(std::string_view environment) {
    if (const std::optional<GameplayMapType> map = ParseEnum<GameplayMapType>(environment)) {
        m_SelectedMap->SetSelectedMap(*map);
    } else {
        Log::Error("[GameServerNetworkManager] The game's map \"{}\" is not one of ours", environment);
    }
}

// Turns the configured hours into seconds that fit the call: 24 hours give 86,400, and a negative
// number gives 0. The product is made in 64 bits, so 2,000,000 hours come to 7,200,000,000 and are
// cut to 4,294,967,295 instead of wrapping round to a short ban.
uint32_t GameServerNetworkManager::BanDurationSeconds() const {
    const int hours = std::max(0, m_Career->Value().gameCareerConfig.banDurationInHrs);
    const uint32_t seconds = static_cast<uint32_t>(std::min<int64_t>(int64_t(hours) * 3600, UINT32_MAX));
    Log::Info("Total ban duration in seconds : {}", seconds);
    return seconds;
}

// The master server's address

void GameServerNetworkManager::OnBackendLogin(const LoginResult& login) {
    // The title data holds a table from server version to address, and the entry for this client's
    // version is written straight into the client's configuration, where later connections find
    // it. Whatever fails on the way leaves the address as it was.
    const std::string* text = login.TitleData.Find(Rt::MasterServerTitleKey);
    if (!text) return Log::Error("GameServerConnectionConfig key was not found in the title data.");
    if (!m_NetworkClientController) return;
    Rt::NorvRealtimeConnectionConfig& master = m_NetworkClientController->masterServerConnectionConfig;
    const std::string& version = master.connectionRequest.serverVersion;
    const auto configs = TryFromJson<OrderedMap<std::string, GameServerConnectionConfig>>(*text);
    // The pointer leads into configs, which therefore has to stay alive until the address is
    // copied out. A table that cannot be read gives null here too, so it is logged twice, once for
    // the text and once for the version.
    const GameServerConnectionConfig* config = configs ? configs->Find(version) : nullptr;
    if (!configs) Log::Error("[GameServerNetworkManager] GameServerConnectionConfig cannot be read");
    if (!config)
        return Log::Error("Game server connection config for version {} was not found in the title data.", version);
    master.serverIp = config->ip;
    master.serverPort = config->port;
}

// Client states and the spinner

void GameServerNetworkManager::OnStateChanged(ClientState last, ClientState current) {
    Log::Info("Gameserver Last state {0} :: {1}", last, current);
    // Remembers which link broke. Going from ConnectedToGameServer to DisConnected sets it, while
    // a failed attempt to reach the master server clears it. OnDisconnected reads it to decide on
    // the return, so it has to be up to date by then.
    if (current == DisConnected) m_HasLeftGameServer = last == ConnectedToGameServer;
    // The players of one game talk on the game's own channel.
    if (current == ConnectedToGameServer && last != ConnectedToGameServer) {
        // The channel's name is kept because it cannot be built again on leaving: coming home
        // drops the joined room before the link to the game server is closed.
        m_VoiceChannelGame = JoinedRoom().gameId.empty() ? "" : VoiceService::GameChannel(JoinedRoom().gameId);
        VoiceService::JoinGameChannel(m_VoiceChannelGame);
    } else if (last == ConnectedToGameServer && current != ConnectedToGameServer) {
        VoiceService::LeaveGameChannel(std::exchange(m_VoiceChannelGame, ""));
    }
    // The way to a game server counts as well, so the spinner covers the whole hand-off of a join.
    // A return that nobody asked for stays out of sight.
    const bool isConnecting = current == ConnectingToMasterServer || current == ConnectingToGameServer;
    if (!m_IsProcessingViewShown && isConnecting && !IsReturningUnasked()) {
        m_IsProcessingViewShown = true;
        Asset(Events::Processing)->Raise(true);
    }
    const bool isConnected = current == ConnectedToMasterServer || current == ConnectedToGameServer;
    // The flag limits this to the first connected state after a wait that was shown. A plain
    // connection to the master server passes through here too; with both join slots empty,
    // AnswerJoins does nothing.
    if (m_IsProcessingViewShown && isConnected) {
        HideProcessing();
        // Only the game server is the end of a join; on the master server it has fallen through.
        AnswerJoins(current == ConnectedToGameServer, "");
    }
}

// Raises the false only after a true of its own, so the event stays paired however many ends of a
// connection call this.
void GameServerNetworkManager::HideProcessing() {
    if (!std::exchange(m_IsProcessingViewShown, false)) return;
    Asset(Events::Processing)->Raise(false);
}

// Each slot is emptied before its answer is raised, so a listener that asks again from within the
// answer fills a fresh slot that is not wiped afterwards. The error code goes to a room join that
// failed; a quick join learns just yes or no.
void GameServerNetworkManager::AnswerJoins(bool hasJoined, const std::string& errorCode) {
    if (auto join = std::exchange(m_JoinRoomEventArg, std::nullopt)) {
        join->OnJoinRoomResponse->Raise({hasJoined, hasJoined ? std::string() : errorCode});
    }
    if (auto quickJoin = std::exchange(m_QuickJoinRoomEventArg, std::nullopt)) {
        quickJoin->OnQuickJoinRoomResponse->Raise(hasJoined);
    }
}

// Ends every open request when the link is gone, with an empty or false answer that stands for
// failure. A new kind of request needs its line here, or its asker would wait for good after a
// lost link. The error code reaches only a join.
void GameServerNetworkManager::FailPendingRequests(const std::string& errorCode) {
    AnswerJoins(false, errorCode);
    const auto fail = [](auto& slot, auto answer) {
        if (auto request = std::exchange(slot, std::nullopt)) answer(*request);
    };
    fail(m_GetRoomListEventArg, [](auto& request) { request.OnGetRoomListResponse->Raise({}); });
    m_RoomAskedFor.reset();
    fail(m_CreateRoomEventArg, [](auto& request) { request.OnCreateRoomResponse->Raise({}); });
    fail(m_GetGamePlayersEventArg, [](auto& request) { request.OnGetGamePlayersResponse->Raise({}); });
    fail(m_UpdateRoomEventArg, [](auto& request) { request.OnUpdateRoomResponse->Raise({}); });
    fail(m_DeleteRoomEventArg, [](auto& request) { request.OnDeleteRoomResponse->Raise(false); });
    fail(m_GetOwnRoomEventArg, [](auto& request) { request.OnGetOwnRoomResponse->Raise({}); });
    fail(m_KickPlayerEventArg, [](auto& request) { request.OnKickPlayerResponse->Raise({}); });
    fail(m_BanPlayerEventArg, [](auto& request) { request.OnBanPlayerResponse->Raise({}); });
    fail(m_UpdateGamePropertiesEventArg, [](auto& request) { request.OnUpdateGamePropertiesResponse->Raise({}); });
    fail(m_ConnectToMasterServerEventArg, [](auto& request) { request.OnConnectToMasterServerResponse->Raise(false); });
}

// Connecting

void GameServerNetworkManager::OnConnectToMasterServer(const ConnectToMasterServerEventArg& request) {
    // Three cases: with no connection it starts one, during an attempt to reach the master server
    // it joins that attempt, and otherwise it answers at once.
    const ClientState state = State();
    if (m_NetworkClientController && (state == None || state == DisConnected)) {
        // The slot is filled before Connect, so that OnConnected or OnDisconnected finds the
        // request however soon it comes.
        m_ConnectToMasterServerEventArg = request;
        m_NetworkClientController->Connect(GetConnectNetworkPlayer(), m_BackendPlayer->Value().SessionTicket(),
                                           Rt::ServerConnection::MasterServer);
        return;
    }
    // The attempt under way, such as the way back after a game's lost link, answers it as it ends; somebody waits for
    // it now.
    if (m_NetworkClientController && state == ConnectingToMasterServer) {
        // The filled slot also makes IsReturningUnasked false, so a failure of this attempt is
        // handled as that of any other. The spinner is raised by hand, because the change to
        // ConnectingToMasterServer is already past and OnStateChanged kept quiet about it.
        m_ConnectToMasterServerEventArg = request;
        if (!std::exchange(m_IsProcessingViewShown, true)) Asset(Events::Processing)->Raise(true);
        return;
    }
    // A client already on the master server is a success for the asker. One that is on a game
    // server, on its way to one or missing altogether gets false.
    Log::Error("Already connected to master server or in connecting state.");
    request.OnConnectToMasterServerResponse->Raise(state == ConnectedToMasterServer);
}

namespace {
// Held in one static within a function so that SetTestGameServerAddress and
// LoadTestGameServerSettings share it; once set, it applies to every later load.
std::optional<std::pair<std::string, int>>& TestGameServerAddress() {
    static std::optional<std::pair<std::string, int>> address;
    return address;
}
}  // namespace

TestGameServerSettings LoadTestGameServerSettings() {
    auto settings = LoadTuning<TestGameServerSettings>("tuning/test_game_server.json");
    // The override replaces the address and port alone; the game's id, mode and environment still
    // come from the tuning file.
    if (const auto& address = TestGameServerAddress()) std::tie(settings.serverIp, settings.serverPort) = *address;
    return settings;
}

void SetTestGameServerAddress(std::string ip, int port) {
    TestGameServerAddress() = std::pair(std::move(ip), port);
}

// Connects with no request in the slot, so when the link stands OnConnected has nobody to answer.
void GameServerNetworkManager::ConnectTest() {
    if (!m_NetworkClientController) return Log::Error("[GameServerNetworkManager] There is no realtime client.");
    m_NetworkClientController->Connect(GetConnectNetworkPlayer(), m_BackendPlayer->Value().SessionTicket(),
                                       Rt::ServerConnection::MasterServer);
}

// Enters a game without asking the master server: it builds the answer that a quick join would
// bring and feeds it through the usual handlers.
void GameServerNetworkManager::ConnectGameServer() {
    if (!m_NetworkClientController) return Log::Error("[GameServerNetworkManager] There is no realtime client.");
    const TestGameServerSettings test = LoadTestGameServerSettings();
    Rt::StartGameResponseRpc start;
    start.gameId = test.gameId;
    start.serverIp = test.serverIp;
    start.serverPort = test.serverPort;
    start.gameMode = test.gameMode;
    start.environment = test.environment;
    // Connect would hand over the player, and it is skipped on this path, so the client is given
    // him here.
    m_NetworkClientController->SetLocalPlayer(GetConnectNetworkPlayer());
    // This class's handler goes before the client's, because the joined room has to carry its game
    // id by the time the link stands: OnStateChanged takes the voice channel from it.
    OnStartGameResponse(start);
    m_NetworkClientController->OnStartGameResponse(start);
}

void GameServerNetworkManager::OnConnected() {
    // One callback serves both servers, and the state tells them apart. On the master server it
    // does nothing more than answer a waiting request.
    if (State() == ConnectedToGameServer) {
        // The owner and the room's properties are not part of the hand-off answer, so they are
        // asked for at once. Until they arrive ownerId may be empty, and IsOwnGame then gives
        // false.
        Client()->GetNetworkCalls<Rt::InGameCalls>()->GetCurrentGameProperties();
        if (const Ref<GameSceneManager> scenes = GetManager<GameSceneManager>()) {
            scenes->LoadGameServerGamePlay(
                {this, [] { Log::Info("Connected to Game Server and loaded gameplay scene."); }});
        }
    } else if (State() == ConnectedToMasterServer) {
        if (auto request = std::exchange(m_ConnectToMasterServerEventArg, std::nullopt)) {
            request->OnConnectToMasterServerResponse->Raise(true);
        }
    }
}

void GameServerNetworkManager::OnConnectionStateChanged(Rt::ConnectionState state) {
    Log::Info("Connection state changed to: {}", state);
}

// Disconnects

void GameServerNetworkManager::OnDisconnected(Rt::DisconnectReason cause) {
    using Rt::DisconnectReason;
    // Whatever was asked of the connection that has gone cannot be answered any more.
    HideProcessing();
    // The cases below run from the special to the general, and the first that fits ends the
    // method: a quiet return that failed, a lost-game popup already up, the player's own closing,
    // being sent off during play, being closed on in the garage, and the rest. Each of them passes
    // through FailPendingRequests, so no asker is left waiting.
    const GameState gameState = m_GameState->Value().gameState;
    // Taken as a copy, because several branches clear the client's field and still need the cause
    // afterwards.
    std::string serverCause =
        m_NetworkClientController ? m_NetworkClientController->LastReceivedDisconnectionCause : "";

    // Asked before anything is failed: FailPendingRequests empties the connect slot that this test
    // reads, and an attempt somebody waits for would then look like a quiet one.
    if (IsReturningUnasked()) {
        // The popup of the lost game is up already. A server that refuses the player, or a player who closes the
        // connection himself, ends the return; the lost link's silence lets it try again.
        Log::Info("The master server was not reached on the way back from the game: {0} {1}", cause, serverCause);
        if (cause == DisconnectReason::ClosedByRemote || cause == DisconnectReason::ClosedLocally)
            m_IsReturning = false;
        if (m_NetworkClientController) m_NetworkClientController->LastReceivedDisconnectionCause.clear();
        return FailPendingRequests("");
    }
    // Somebody waits for the return's connection now: its end is told as that of any other.
    m_IsReturning = false;
    if (m_IsGameLostPopupShown) {
        // The player is on his way home from the game that he lost, where the lobby finds the master server afresh.
        Log::Info("The master server's link was lost before the player left the lost game: {0} {1}", cause,
                  serverCause);
        if (m_NetworkClientController) m_NetworkClientController->LastReceivedDisconnectionCause.clear();
        return FailPendingRequests(serverCause);
    }

    if (cause == DisconnectReason::ClosedLocally) {
        Log::Info("Connection closed by player.");
        return FailPendingRequests("");
    }
    if (cause == DisconnectReason::ClosedByRemote && gameState == GameState::Gameplay) {
        Log::Info("Disconnected reason {0} :: returning to garage.", cause);
        std::string message;
        if (serverCause == Rt::ServerCode::PlayerKicked) message = Localized("You Have Been Kicked");
        if (serverCause == Rt::ServerCode::PlayerBanned) message = Localized("You Have Been Banned");
        if (serverCause == Rt::ServerCode::ConnectedElsewhere) message = Localized("Play Resumed Elsewhere Message");
        if (!message.empty()) m_NetworkClientController->LastReceivedDisconnectionCause.clear();
        // A room told closing ahead of time said nothing of the chase, which went on until now: its stars go here.
        message = SentOffMessage(std::move(message), serverCause);
        FailPendingRequests(serverCause);
        // The message is worked out even when no popup follows, because SentOffMessage also clears
        // the stars of a chase that ends here.
        if (!m_ShouldIgnoreDisconnectPopup) {
            ShowDisconnectPopup(std::move(message), {this, [] {
                                                         if (const auto scenes = GetManager<GameSceneManager>())
                                                             scenes->LoadBackToGarage();
                                                     }});
        }
        return;
    }
    // In the garage a close by the server brings no popup. The cause goes to a waiting join, if
    // there is one, and the client's record of it is cleared.
    if (cause == DisconnectReason::ClosedByRemote && gameState == GameState::Garage) {
        if (m_NetworkClientController) m_NetworkClientController->LastReceivedDisconnectionCause.clear();
        return FailPendingRequests(serverCause);
    }
    FailPendingRequests(serverCause);
    // Only silence on a game server's link starts the return. A timeout on the master server's
    // link gets the popup alone, and a close by the server in some state other than play or garage
    // does so too.
    const bool isReturning = cause == DisconnectReason::Timeout && m_HasLeftGameServer;
    if (isReturning) {
        m_IsReturning = true;
        StartTask(this, ReturnToMasterServer());
    }
    // Tested after the return has been started, so a room known to be closing holds back the popup
    // but not the way back to the master server.
    if (m_ShouldIgnoreDisconnectPopup) return;
    Log::Error("Disconnected from game server with reason: {}", cause);
    // Raised only along with a return, to keep a failed attempt on the master server from putting
    // a second popup over this one. It comes down when the player confirms or reaches the garage.
    m_IsGameLostPopupShown = isReturning;
    // The player may have come home by another way while the popup stood, so the confirmation
    // loads the garage only if he is still in play.
    StartTask(this, ShowLostGamePopup({this, [this] {
                                           m_IsGameLostPopupShown = false;
                                           if (m_GameState->Value().gameState != GameState::Gameplay) return;
                                           Log::Info("Returning to garage after disconnected.");
                                           if (const auto scenes = GetManager<GameSceneManager>())
                                               scenes->LoadBackToGarage();
                                       }}));
}

// The popup stands over every screen of the game: raised as the link is given up, it hid the server's word on the race
// that the player had just finished, which reaches him by the back-end moments later. So it waits for that word, for
// a while at most, and then for the result screens that tell it.
Routine GameServerNetworkManager::ShowLostGamePopup(Action<> okAction) {
    using SteadyClock = std::chrono::steady_clock;
    // Measured on the steady clock, so a change of the device's time neither shortens nor
    // stretches the wait.
    const SteadyClock::time_point until = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                                                   std::chrono::duration<double>(LostPopupHoldSeconds));
    // The manager is looked up at each test and not held, as it may go away during the wait;
    // without one there is no word to wait for.
    const auto awaitsWord = [] {
        const Ref<ChallengeModeGameManager> challenges = GetManager<ChallengeModeGameManager>();
        return challenges && challenges->AwaitsServersWord();
    };
    if (awaitsWord()) {
        Log::Info("[GameServerNetworkManager] The lost game's popup waits for the server's word on the race");
        // Whichever comes first ends the wait: a word after 4 seconds lets the popup through then,
        // and with none it comes at 30. A player who was waiting for nothing skips this and sees
        // it at once.
        co_await Until([&] { return !awaitsWord() || SteadyClock::now() >= until; });
    }
    m_ShowDisconnectedFromGameMessage->Raise({.okAction = okAction, .isAfterResult = true});
}

void GameServerNetworkManager::ShowDisconnectPopup(std::string message, Action<> okAction) {
    m_ShowDisconnectedFromGameMessage->Raise({std::move(message), std::move(okAction)});
}

// The owner's id arrives with OnGamePropertiesResponse. Before that, or once the joined room has
// been dropped, the answer is false even for the owner.
bool GameServerNetworkManager::IsOwnGame() const {
    const std::shared_ptr<JoinedGameServerRoom>& room = m_PlayerConfig->Value().joinedGameServerRoom;
    return room && !room->ownerId.empty() && room->ownerId == BackendId();
}

// Chooses the text for a player who is sent off and, although const, settles the chase as well: a
// wanted player's stars are cleared unless the closing game is his own.
std::string GameServerNetworkManager::SentOffMessage(std::string message, std::string_view cause) const {
    if (cause == Rt::ServerCode::GameClosed && IsOwnGame()) {
        const bool isWanted = Asset<WantedSystemData>()->Value().drifterConfig.IsPlayerIsWanted();
        return isWanted ? Localized("Own Room Closed Ending Chase") : message;
    }
    // The order of the test matters. Without a key the call is skipped, so other causes leave the
    // stars alone. A kick with stars to clear gives the text that ends the chase; when
    // ClearLocalDrifterStars gives 0, the message passed in is returned unchanged.
    const char* key = nullptr;
    if (cause == Rt::ServerCode::PlayerKicked) key = "Kicked Ending Chase";
    if (cause == Rt::ServerCode::PlayerBanned) key = "Banned Ending Chase";
    if (cause == Rt::ServerCode::GameClosed) key = "Room Closed Ending Chase";
    if (!key || ClearLocalDrifterStars() == 0) return message;
    return Localized(key);
}

// A filled connect slot means that somebody waits for the attempt, and from then on it shows its
// spinner and reports its failure like any other.
bool GameServerNetworkManager::IsReturningUnasked() const {
    return m_IsReturning && !m_ConnectToMasterServerEventArg;
}

// The game server knows only that a link is silent, and keeps a silent player in his game, his race or his chase
// for its whole allowance. A new connection of his, proven by his ticket, ends the old one at once, and the server
// settles what he was in as his leaving; so the game goes back to the master server as soon as it gives up the link,
// and tries again while the link is dark, for as long as the server may still hold it.
Routine GameServerNetworkManager::ReturnToMasterServer() {
    using SteadyClock = std::chrono::steady_clock;
    // The deadline covers all attempts together and is not renewed by a retry.
    const SteadyClock::time_point until = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                                                   std::chrono::duration<double>(ReturnSeconds));
    // OnDisconnected lowers m_IsReturning from outside when the server refuses or the player
    // closes the link, or when a failed attempt had been asked for; the flag is how it ends this
    // loop.
    while (m_IsReturning && m_NetworkClientController) {
        const ClientState state = State();
        // Any other state means that a connection is up or on its way already, perhaps one begun
        // elsewhere during the pause, and a second Connect would cut across it.
        if (state != None && state != DisConnected) break;
        // Looked at before an attempt and not during one, so an attempt begun at 29 seconds is
        // still allowed to finish.
        if (SteadyClock::now() >= until) {
            Log::Info("[GameServerNetworkManager] The master server was not reached after the game's lost link");
            break;
        }
        Log::Info("[GameServerNetworkManager] Back to the master server after the game server's link was lost");
        m_NetworkClientController->Connect(GetConnectNetworkPlayer(), m_BackendPlayer->Value().SessionTicket(),
                                           Rt::ServerConnection::MasterServer);
        // Leaving ConnectingToMasterServer covers success and failure alike; the state then tells
        // which it was.
        co_await Until([this] { return !m_IsReturning || State() != ConnectingToMasterServer; });
        if (State() == ConnectedToMasterServer) {
            Log::Info("[GameServerNetworkManager] Back on the master server after the game server's link was lost");
            break;
        }
        // Without the pause, attempts that fail at once would follow each other as fast as the
        // frames allow.
        co_await Milliseconds(ReturnRetryMilliseconds);
    }
    m_IsReturning = false;
}

void GameServerNetworkManager::OnServerShutdownNotificationResponse(const Rt::ServerShutdownNotificationRpc&) {
    // A room that is closing says so more than once: first ahead of time, then as it closes.
    if (std::exchange(m_ShouldIgnoreDisconnectPopup, true)) return;
    // The popup sends the player home, and the game server closes a wanted drifter in whether he goes by it or waits:
    // his chase ends with the room. His stars go as he goes, or as the room closes on him.
    // His own game's closing is his own leaving, which the server settles so: his stars stay, for the way home to be
    // jailed for.
    const bool isWanted = Asset<WantedSystemData>()->Value().drifterConfig.IsPlayerIsWanted();
    // Settled now and captured by value, because the joined room that IsOwnGame reads may be gone
    // by the time the player confirms.
    const bool isOwnGame = IsOwnGame();
    m_DisconnectMessage = Localized(!isWanted   ? "Room Closed"
                                    : isOwnGame ? "Own Room Closing Ending Chase"
                                                : "Room Closed Ending Chase");
    // A player who is not wanted reads the plain text whoever owns the room; ownership decides the
    // wording only during a chase. While this popup is up m_ShouldIgnoreDisconnectPopup is set, so
    // the link's end that follows does not raise another.
    ShowDisconnectPopup(m_DisconnectMessage,
                        {this, [this, isOwnGame] {
                             if (!isOwnGame) ClearLocalDrifterStars();
                             const auto scenes = GetManager<GameSceneManager>();
                             if (!scenes) return;
                             scenes->LoadBackToGarage({this, [this] { m_ShouldIgnoreDisconnectPopup = false; }});
                         }});
}

void GameServerNetworkManager::OnGameStateChanged(GameState state) {
    if (state != GameState::Garage) return;
    // Only the joined room is forgotten. The player's own room stays in the config, as he still
    // owns it at home and can edit or delete it.
    m_PlayerConfig->Value().joinedGameServerRoom.reset();
    // However the player came home, the next game's popups are shown again.
    m_ShouldIgnoreDisconnectPopup = false;
    m_IsGameLostPopupShown = false;
    // A player sent home by a popup may still be in the game that is closing; the lobby needs the master server.
    if (State() == ConnectedToGameServer) m_NetworkClientController->DisConnect();
}

// The hand-off to a game server

void GameServerNetworkManager::RecordJoinedGame(const auto& answer) {
    // Takes either kind of answer, as both carry these five fields. The owner and the properties
    // are not set here; OnGamePropertiesResponse adds them once the client is in the game.
    JoinedGameServerRoom& room = JoinedRoom();
    room.gameId = answer.gameId.ToString();
    room.serverIp = answer.serverIp.ToString();
    room.serverPort = answer.serverPort;
    room.gameMode = answer.gameMode.ToString();
    room.environment = answer.environment.ToString();
}

// The quick join succeeded, yet its slot is left full: the asker is answered by OnStateChanged
// when the game server is reached, or by a failure on the way there.
void GameServerNetworkManager::OnStartGameResponse(const Rt::StartGameResponseRpc& response) {
    RecordJoinedGame(response);
    SelectMap(response.environment.View());
    const std::shared_ptr<PartyService>& party = m_Party->Value();
    // Only the leader passes the game on, so members who follow him into it do not send the
    // message round again.
    if (party && party->HasCompany() && party->IsImLeader()) {
        party->SendPartyMessage(PartyServiceData::GetPartyGameServerMatchingMessage(response.gameId.ToString()));
    }
    m_Analytics->Log("room_join", {StringAnalyticsParameter("room_id", response.gameId.ToString())});
}

void GameServerNetworkManager::OnStartGameFailedResponse(const Rt::StartGameFailedResponseRpc& response) {
    Log::Error("[GameServerNetworkManager] Quick join failed: {}", response.errorCode);
    // No move to a game server follows a refusal, so the answer has to be given here.
    if (auto request = std::exchange(m_QuickJoinRoomEventArg, std::nullopt)) {
        request->OnQuickJoinRoomResponse->Raise(false);
    }
}

void GameServerNetworkManager::OnCreateOrJoinGameResponse(const Rt::CreateOrJoinGameResponseRpc& response) {
    // Serves both making a room and joining one. A creation is answered at once, since the room
    // exists now; a join stays open until the client reaches the game server.
    RecordJoinedGame(response);
    if (response.isCreateGame) {
        // Has to come before the slot is emptied, because RecordOwnRoom reads the flags and
        // leaders from m_CreateRoomEventArg.
        RecordOwnRoom(response);
        if (auto request = std::exchange(m_CreateRoomEventArg, std::nullopt)) {
            request->OnCreateRoomResponse->Raise({true});
        }
    }
    // Checked at this point because a join request carries just an id and a password, so the mode
    // is first known from the answer. Returning before the client gets the answer keeps the player
    // on the master server.
    if (response.gameMode == DriftersMode && m_Career->GetActiveCareerType() == CareerType::Police) {
        Log::Error("Cannot join drifters only game mode as police career.");
        if (auto request = std::exchange(m_JoinRoomEventArg, std::nullopt)) {
            request->OnJoinRoomResponse->Raise({false, PoliceNotAllowedCode});
        }
        return;
    }
    SelectMap(response.environment.View());
    m_Analytics->Log("room_join", {StringAnalyticsParameter("room_id", response.gameId.ToString())});
    // The client gets the answer last, so the room and the map are already recorded when it acts
    // on it.
    Client()->OnCreateOrJoinGameResponse(response);
}

// Game properties

void GameServerNetworkManager::OnGamePropertiesResponse(const Rt::CurrentGamePropertiesResponseRpc& response) {
    // Answers to a plain fetch and to an update both come here, and a filled update slot is what
    // marks the second. Success replaces the whole set of properties, unlike
    // OnGamePropertiesChanged, which applies differences.
    if (IsSuccess(response.statusCode.View())) {
        JoinedGameServerRoom& room = JoinedRoom();
        room.ownerId = response.ownerId.ToString();
        room.customProperties = GameServerUtil::ConvertToDictionary(response.gameProperties);
        m_IsRetryingGameProperties = false;
        if (auto request = std::exchange(m_UpdateGamePropertiesEventArg, std::nullopt)) {
            request->OnUpdateGamePropertiesResponse->Raise({true});
        }
        return;
    }
    // A failed update goes back to its asker and is not repeated; only a fetch that nobody waits
    // for is tried again.
    if (auto request = std::exchange(m_UpdateGamePropertiesEventArg, std::nullopt)) {
        return request->OnUpdateGamePropertiesResponse->Raise({false});
    }
    // Lets one retry wait at a time. RetryGameProperties lowers the flag before it asks, so a
    // further failure starts the next wait, and the fetch goes on every two seconds or so until it
    // succeeds or the player leaves.
    if (std::exchange(m_IsRetryingGameProperties, true)) return;
    Log::Error("Failed to get game properties from server, retrying in 2 seconds...");
    StartTask(this, RetryGameProperties());
}

Routine GameServerNetworkManager::RetryGameProperties() {
    co_await Seconds(GamePropertiesRetrySeconds);
    // A lowered flag means that an answer succeeded during the two seconds, which makes the retry
    // needless. The state is tested again because the player may have left the game meanwhile.
    if (!std::exchange(m_IsRetryingGameProperties, false) || State() != ConnectedToGameServer) co_return;
    Log::Info("Retrying to fetch game properties from server...");
    Client()->GetNetworkCalls<Rt::InGameCalls>()->GetCurrentGameProperties();
}

void GameServerNetworkManager::OnGamePropertiesChanged(const Rt::GamePropertiesChangedBroadcastRpc& changes) {
    JoinedGameServerRoom& room = JoinedRoom();
    // Changes go in before removals, so a key named in both ends up removed. Listeners are told
    // after both, and so see a finished set.
    for (const auto& [key, value] : changes.changedProperties) room.customProperties[key.ToString()] = value.ToString();
    for (const auto& key : changes.removedKeys) room.customProperties.erase(key.ToString());
    m_Requests->OnGamePropertiesUpdated.Raise();
}

void GameServerNetworkManager::OnUpdateGameProperties(const UpdateGamePropertiesEventArg& request) {
    if (!IsIn(ConnectedToGameServer, "UpdateGameProperties")) {
        return request.OnUpdateGamePropertiesResponse->Raise({false});
    }
    // OnGamePropertiesResponse gives the answer, and the filled slot is how it knows that somebody
    // asked for a change.
    m_UpdateGamePropertiesEventArg = request;
    Client()->GetNetworkCalls<Rt::InGameCalls>()->UpdateGameProperties(request.propertiesToUpdate,
                                                                       request.keysToRemove);
}

// Rooms: listing

void GameServerNetworkManager::OnGetRoomList(const GetRoomListEventArg& request) {
    if (!IsIn(ConnectedToMasterServer, "GetRoomList")) return request.OnGetRoomListResponse->Raise({});
    m_GetRoomListEventArg = request;
    Client()->GetNetworkCalls<Rt::MatchMakingCalls>()->ListGames(Rt::AnyGame, Rt::AnyGame, Rt::AnyGame, true, true);
}

void GameServerNetworkManager::OnListGameRoomsResponse(const Rt::ListGameRoomsResponse& response) {
    if (auto request = std::exchange(m_GetRoomListEventArg, std::nullopt)) {
        // The list is copied out of the response and shared as constant, so listeners can keep it
        // after the response is gone without copying it again.
        request->OnGetRoomListResponse->Raise(
            {true, std::make_shared<const std::vector<Rt::GameRoomBasicData>>(response.games)});
    }
}

void GameServerNetworkManager::OnListGamesFailedResponse(const Rt::ListGamesFailedResponseRpc& response) {
    Log::Error("[GameServerNetworkManager] The list of games failed: {}", response.errorCode);
    // The empty answer differs from a successful one with no games in it: the second says that
    // there are no rooms, this one that nothing is known.
    if (auto request = std::exchange(m_GetRoomListEventArg, std::nullopt)) request->OnGetRoomListResponse->Raise({});
}

// Rooms: the player's own

void GameServerNetworkManager::OnCreateRoom(const CreateRoomEventArg& request) {
    if (!IsIn(ConnectedToMasterServer, "CreateRoom")) return request.OnCreateRoomResponse->Raise({});
    const std::vector<int>& sizes = m_RemoteSettings->remoteSettings.gameSettings.gameServerRoomSize;
    int sizeIndex = request.currentRoomSizeIndex;
    // With sizes 8 and 16, an index of 5 falls back to 0 and gives a room for 8. An empty list
    // fails this test for every index, which is why the size is guarded once more below.
    if (sizeIndex < 0 || sizeIndex >= static_cast<int>(sizes.size())) {
        Log::Error("Invalid room size index --> {0}. Setting to default size index 0.", sizeIndex);
        sizeIndex = 0;
    }
    // Negative settings are raised to 0 before the casts to unsigned types, where they would turn
    // into huge numbers. Seven days give 604,800 seconds; with no sizes configured the room asks
    // for 0 players.
    Rt::CreateGameRpc game{.ownerId = BackendId(),
                           .gameMode = request.isDrifterOnly ? DriftersMode : DriftersAndPoliceMode,
                           .environment = request.environment,
                           .gameRoomType = Rt::GameRoomType::Public,
                           .gameName = request.roomName,
                           .maxPlayers = static_cast<uint16_t>(sizes.empty() ? 0 : std::max(0, sizes[sizeIndex])),
                           .expiresAfterSeconds = static_cast<uint32_t>(std::max(0, maxRoomDays) * SecondsPerDay)};
    // A password of nothing but blanks counts as none, and the room is then public; there is no
    // separate choice of type in the request.
    if (!IsBlank(request.roomPassword)) {
        game.gamePassword = request.roomPassword;
        game.gameRoomType = Rt::GameRoomType::Private;
    }
    if (!request.assignedLeaderProfiles.empty()) {
        std::vector<std::string> ids;
        for (const FriendProfile& leader : request.assignedLeaderProfiles) ids.push_back(leader.friendBackendId);
        game.customRoomProperty.Set(LeadersPropertyKey, GameServerUtil::ConvertLeaderListToString(ids, ""));
    }
    // Both flags are sent even when false, since a missing wanted-system property is read as true
    // when the room is fetched.
    game.customRoomProperty.Set(IsChallengePropertyKey, BoolText(request.isChallengeEnable));
    game.customRoomProperty.Set(IsWantedSystemPropertyKey, BoolText(request.isWantedSystemEnable));
    // Both records are needed later: the request to answer its asker, and the call itself so that
    // RecordOwnRoom can describe the room without another answer from the server.
    m_CreateRoomEventArg = request;
    m_RoomAskedFor = game;
    Client()->GetNetworkCalls<Rt::MatchMakingCalls>()->CreateGameRoom(game);
}

void GameServerNetworkManager::RecordOwnRoom(const Rt::CreateOrJoinGameResponseRpc& response) {
    // The game goes on to its server at once, so the master server's own answer about the player's room may never
    // come on this connection: the room is known from what was asked, until the room list asks again.
    const std::optional<Rt::CreateGameRpc> asked = std::exchange(m_RoomAskedFor, std::nullopt);
    // Nothing is on record when the link was lost or the creation refused in between; the own room
    // then stays as it is.
    if (!asked) return;
    auto room = std::make_shared<OwnGameServerRoom>();
    // The id is the one thing taken from the server. The single player counted is the owner, who
    // is about to enter.
    room->gameServerRoom = {.gameId = response.gameId,
                            .gameMode = asked->gameMode,
                            .environment = asked->environment,
                            .gameRoomType = asked->gameRoomType,
                            .gameName = asked->gameName,
                            .playerCount = 1,
                            .maxPlayers = asked->maxPlayers,
                            .customRoomProperty = asked->customRoomProperty};
    room->isPrivateRoom = asked->gameRoomType == Rt::GameRoomType::Private;
    // If the request is no longer there, the room keeps its default flags and has no leaders.
    if (m_CreateRoomEventArg) {
        room->isChallengeEnable = m_CreateRoomEventArg->isChallengeEnable;
        room->isWantedSystemEnable = m_CreateRoomEventArg->isWantedSystemEnable;
        room->assignedLeaderProfiles = m_CreateRoomEventArg->assignedLeaderProfiles;
    }
    // The request brought whole profiles and not bare ids, so there is nothing to fetch.
    room->isFetchedAssignedLeaderProfiles = true;
    m_PlayerConfig->Value().ownGameServerRoom = std::move(room);
}

void GameServerNetworkManager::OnCreateGameFailedResponse(const Rt::CreateGameFailedResponseRpc& response) {
    Log::Error("[GameServerNetworkManager] The room was not made: {}", response.errorCode);
    // Dropped with the refusal, so that a later answer is not recorded under the details of a room
    // that was not made.
    m_RoomAskedFor.reset();
    if (auto request = std::exchange(m_CreateRoomEventArg, std::nullopt)) {
        request->OnCreateRoomResponse->Raise({.errorCode = response.errorCode.ToString()});
    }
}

void GameServerNetworkManager::OnUpdateRoom(const UpdateRoomEventArg& request) {
    // Holding the pointer keeps the room alive through the method, even if the config lets go of
    // it.
    const std::shared_ptr<OwnGameServerRoom> own = m_PlayerConfig->Value().ownGameServerRoom;
    if (!own) {
        Log::Error("[GameServerNetworkManager] There is no own room to edit.");
        return request.OnUpdateRoomResponse->Raise({});
    }
    if (!IsIn(ConnectedToMasterServer, "UpdateRoom")) return request.OnUpdateRoomResponse->Raise({});
    const Rt::GetGameResponseRpc& stored = own->gameServerRoom;
    // Brought into the fixed-size form of the stored name, so that the two are compared like with
    // like.
    const Rt::FixedString64Bytes newName(request.roomName);

    OrderedMap<std::string, std::string> changed;
    std::vector<std::string> newIds;
    for (const FriendProfile& leader : request.assignedLeaderProfiles) newIds.push_back(leader.friendBackendId);
    const auto isStored = [&](const std::string& id) {
        return std::ranges::any_of(own->assignedLeaderProfiles,
                                   [&](const FriendProfile& leader) { return leader.friendBackendId == id; });
    };
    // Compares the leaders without regard to order: stored A and B against new B and A is no
    // change, A and C is one, and an empty list is one only if there were leaders before. The
    // equal sizes are needed, as A alone would otherwise pass for A and B.
    const bool haveLeadersChanged =
        newIds.empty() ? !own->assignedLeaderProfiles.empty()
                       : newIds.size() != own->assignedLeaderProfiles.size() || !std::ranges::all_of(newIds, isStored);
    if (haveLeadersChanged) {
        const std::string leaders = GameServerUtil::ConvertLeaderListToString(newIds, "");
        Log::Info("Leader string after update : {}", leaders);
        changed[LeadersPropertyKey] = leaders;
    }
    // Only flags that differ are sent. What is left out of the map is not mentioned to the server
    // at all.
    if (request.isChallengeEnable != own->isChallengeEnable)
        changed[IsChallengePropertyKey] = BoolText(request.isChallengeEnable);
    if (request.isWantedSystemEnable != own->isWantedSystemEnable)
        changed[IsWantedSystemPropertyKey] = BoolText(request.isWantedSystemEnable);

    m_UpdateRoomEventArg = request;
    // Name, password, type and expiry go with every edit, changed or not, so an untouched name is
    // sent as it is stored. A public room gets an empty password whatever the request holds. The
    // local record is not altered here; it takes the new values when the own room is next fetched.
    Client()->GetNetworkCalls<Rt::MatchMakingCalls>()->EditGame(
        BackendId(), stored.gameId.View(), newName != stored.gameName ? newName.View() : stored.gameName.View(),
        request.isPrivateRoom ? request.updatedPassword : "",
        request.isPrivateRoom ? Rt::GameRoomType::Private : Rt::GameRoomType::Public, request.expiryInSeconds, changed,
        {});
}

void GameServerNetworkManager::OnEditGameResponseRpc(const Rt::EditGameResponseRpc& response) {
    // A refusal can come as this answer with success false or as the separate failure message;
    // both end in the same slot, and whichever comes first answers it.
    if (!response.success) Log::Error("[GameServerNetworkManager] The room was not edited: {}", response.errorCode);
    if (auto request = std::exchange(m_UpdateRoomEventArg, std::nullopt)) {
        request->OnUpdateRoomResponse->Raise({response.success, response.errorCode.ToString()});
    }
}

void GameServerNetworkManager::OnEditGameFailedResponseRpc(const Rt::EditGameFailedResponseRpc& response) {
    Log::Error("[GameServerNetworkManager] The room was not edited: {}", response.errorCode);
    if (auto request = std::exchange(m_UpdateRoomEventArg, std::nullopt)) {
        request->OnUpdateRoomResponse->Raise({.errorCode = response.errorCode.ToString()});
    }
}

void GameServerNetworkManager::OnDeleteRoom(const DeleteRoomEventArg& request) {
    const std::shared_ptr<OwnGameServerRoom> own = m_PlayerConfig->Value().ownGameServerRoom;
    if (!own) {
        Log::Error("Cannot delete room as ownGameServerRoom is null.");
        return request.OnDeleteRoomResponse->Raise(false);
    }
    if (!IsIn(ConnectedToMasterServer, "DeleteRoom")) return request.OnDeleteRoomResponse->Raise(false);
    m_DeleteRoomEventArg = request;
    // Raised to 0 before the cast, where -1 would become a delay of 4,294,967,295 seconds.
    const int delay = std::max(0, m_RemoteSettings->remoteSettings.gameSettings.roomDeletionSec);
    Client()->GetNetworkCalls<Rt::MatchMakingCalls>()->DeleteGame(BackendId(), own->gameServerRoom.gameId.View(),
                                                                  static_cast<uint32_t>(delay));
}

void GameServerNetworkManager::OnDeleteGameResponse(const Rt::DeleteGameRpcResponse& response) {
    // The room lives on a while for those inside, but it is no longer the player's: no list shows it as such.
    if (response.success) m_PlayerConfig->Value().ownGameServerRoom.reset();
    // Answered once: the slot is emptied, so that a lost connection does not answer it a second time.
    if (auto request = std::exchange(m_DeleteRoomEventArg, std::nullopt)) {
        request->OnDeleteRoomResponse->Raise(response.success);
    }
}

void GameServerNetworkManager::OnGetOwnRoom(const GetOwnRoomEventArg& request) {
    if (!IsIn(ConnectedToMasterServer, "GetOwnRoom")) return request.OnGetOwnRoomResponse->Raise({});
    m_GetOwnRoomEventArg = request;
    Client()->GetNetworkCalls<Rt::MatchMakingCalls>()->GetGame(BackendId());
}

void GameServerNetworkManager::OnGetGameResponseRpc(const Rt::GetGameResponseRpc& response) {
    std::shared_ptr<OwnGameServerRoom>& stored = m_PlayerConfig->Value().ownGameServerRoom;
    // An existing record is updated in place and not replaced, so whoever holds it, or has set its
    // onLeaderProfilesFetched, keeps following the same room.
    if (!stored) stored = std::make_shared<OwnGameServerRoom>();
    const std::shared_ptr<OwnGameServerRoom> room = stored;
    room->gameServerRoom = response;

    const OrderedMap<std::string, std::string> properties =
        GameServerUtil::ConvertToDictionary(response.customRoomProperty);
    std::vector<std::string> leaderIds;
    // Named leaders come as ids, so the flag goes down until their profiles arrive. An empty list
    // clears the old profiles at once. A missing property ends the wait but leaves the profiles as
    // they were.
    if (const std::string* leaders = properties.Find(LeadersPropertyKey)) {
        leaderIds = GameServerUtil::ConvertLeaderStringToList(*leaders);
        room->isFetchedAssignedLeaderProfiles = leaderIds.empty();
        if (leaderIds.empty()) room->assignedLeaderProfiles.clear();
    } else {
        room->isFetchedAssignedLeaderProfiles = true;
    }
    if (const auto challenge = ReadGamePropertyBool(properties, IsChallengePropertyKey)) {
        room->isChallengeEnable = *challenge;
    }
    // A missing wanted-system property means on, while an unreadable one leaves the flag as it
    // was. The challenge flag above has no such default and keeps its value in both cases.
    if (!properties.contains(IsWantedSystemPropertyKey)) {
        room->isWantedSystemEnable = true;
    } else if (const auto wanted = ReadGamePropertyBool(properties, IsWantedSystemPropertyKey)) {
        room->isWantedSystemEnable = *wanted;
    }
    room->isPrivateRoom = response.gameRoomType == Rt::GameRoomType::Private;

    // The asker is not kept waiting for the profiles: he gets the room now, sees from
    // isFetchedAssignedLeaderProfiles whether they are still to come, and hears of them through
    // the room's callback.
    if (auto request = std::exchange(m_GetOwnRoomEventArg, std::nullopt)) {
        request->OnGetOwnRoomResponse->Raise({true, room});
    }
    if (!leaderIds.empty()) FetchLeaderProfiles(room, std::move(leaderIds), 1);
}

// Calls itself from its own answer until the profiles arrive or the attempts run out. The answer
// holds the room by shared pointer, so the record stays alive even if the config drops it
// meanwhile.
void GameServerNetworkManager::FetchLeaderProfiles(std::shared_ptr<OwnGameServerRoom> room,
                                                   std::vector<std::string> leaderIds, int attempt) {
    GetOtherBackendPlayersArgs args{.backendIds = leaderIds};
    args.responseAction = {this, [this, room, leaderIds, attempt](bool isSuccess, const std::string&,
                                                                  const std::vector<FriendProfile>& profiles) {
                               if (isSuccess) {
                                   room->isFetchedAssignedLeaderProfiles = true;
                                   room->assignedLeaderProfiles = profiles;
                                   if (room->onLeaderProfilesFetched) room->onLeaderProfilesFetched(true, profiles);
                                   return;
                               }
                               // The next request goes out straight from the failed answer, with
                               // no pause between. Attempt 5 still leads to a sixth; when the
                               // sixth fails, the fetch gives up.
                               if (attempt < LeaderProfileAttempts) {
                                   Log::Error("Failed to fetch assigned leader profiles again try to get....");
                                   return FetchLeaderProfiles(room, leaderIds, attempt + 1);
                               }
                               Log::Error("Failed to fetch assigned leader profiles after multiple retries.");
                               // The flag says that the fetching is over, not that it succeeded;
                               // left down, it would keep a screen waiting for good. The
                               // callback's false tells the difference.
                               room->isFetchedAssignedLeaderProfiles = true;
                               room->assignedLeaderProfiles.clear();
                               if (room->onLeaderProfilesFetched) room->onLeaderProfilesFetched(false, {});
                           }};
    m_GetOtherBackendPlayers->Raise(args);
}

void GameServerNetworkManager::OnGetGameResponseFailedRpc(const Rt::GetGameResponseFailedRpc& response) {
    Log::Info("[GameServerNetworkManager] No own room: {}", response.errorCode);
    // Any failure of the fetch is taken to mean that the player has no room, so the local record
    // goes and editing or deleting is turned down until one is recorded again.
    m_PlayerConfig->Value().ownGameServerRoom.reset();
    if (auto request = std::exchange(m_GetOwnRoomEventArg, std::nullopt)) request->OnGetOwnRoomResponse->Raise({});
}

// Rooms: entering

void GameServerNetworkManager::OnJoinRoom(const JoinRoomEventArg& request) {
    if (!IsIn(ConnectedToMasterServer, "JoinRoom")) return request.OnJoinRoomResponse->Raise({});
    // The slot stays full after the server accepts and is emptied on arrival at the game server;
    // until then a refusal or a lost link can still answer it.
    m_JoinRoomEventArg = request;
    Client()->GetNetworkCalls<Rt::MatchMakingCalls>()->JoinGame(request.gameId, request.password);
}

void GameServerNetworkManager::OnJoinGameFailedResponse(const Rt::JoinGameFailedResponseRpc& response) {
    Log::Error("[GameServerNetworkManager] The join was refused: {}", response.errorCode);
    // The server's code is passed on unchanged, in the same field as this client's own
    // PoliceNotAllowedCode, so the asker handles both alike.
    if (auto request = std::exchange(m_JoinRoomEventArg, std::nullopt)) {
        request->OnJoinRoomResponse->Raise({false, response.errorCode.ToString()});
    }
}

void GameServerNetworkManager::OnQuickJoinRoom(const QuickJoinRoomEventArg& request) {
    if (!IsIn(ConnectedToMasterServer, "QuickJoinRoom")) return request.OnQuickJoinRoomResponse->Raise(false);
    const char* mode = DriftersAndPoliceMode;
    // This one map is for drifters only and changes the mode asked for; the others are open to
    // both careers. Unlike a room join, the mode is known beforehand here, so the career can be
    // checked before anything is sent.
    if (request.environment == EnumName(GameplayMapType::HighwayLite)) {
        // Tested as not being a drifter, so a player who has no career yet is turned away along
        // with the police.
        if (m_Career->GetActiveCareerType() != CareerType::Drifter) {
            Log::Error("Cannot quick join highway lite environment as police or none career.");
            m_QuickJoinRoomEventArg.reset();
            return request.OnQuickJoinRoomResponse->Raise(false);
        }
        mode = DriftersMode;
    }
    m_QuickJoinRoomEventArg = request;
    Client()->GetNetworkCalls<Rt::MatchMakingCalls>()->StartGame(mode, request.environment);
}

// Players, kicks and bans

void GameServerNetworkManager::OnGetGamePlayers(const GetGamePlayersEventArg& request) {
    if (!IsIn(ConnectedToMasterServer, "GetGamePlayers")) return request.OnGetGamePlayersResponse->Raise({});
    m_GetGamePlayersEventArg = request;
    Client()->GetNetworkCalls<Rt::MatchMakingCalls>()->ListGamePlayers(request.gameId);
}

void GameServerNetworkManager::OnListGamePlayersAdvancedResponse(const Rt::ListGamePlayersAdvancedResponse& response) {
    // Emptied before the status is looked at, so a failed answer uses up the request just as a
    // good one does.
    const auto request = std::exchange(m_GetGamePlayersEventArg, std::nullopt);
    if (!request) return;
    if (!IsSuccess(response.statusCode.View())) return request->OnGetGamePlayersResponse->Raise({});
    request->OnGetGamePlayersResponse->Raise(
        {true, response.ownerPlayerId.ToString(),
         GameServerUtil::GetSortedListOfPlayers(response.ownerPlayerId.View(),
                                                GameServerUtil::ConvertToStringList(response.leadersIds),
                                                GameServerUtil::ConvertToStringList(response.playersIds),
                                                GameServerUtil::ConvertToStringList(response.playersNames))});
}

void GameServerNetworkManager::OnKickPlayer(const KickPlayerEventArg& request) {
    // The owner can kick from the lobby or from within a game. The master server has to be told
    // which game is meant; the game server is asked with the player's id alone.
    if (State() == ConnectedToMasterServer) {
        m_KickPlayerEventArg = request;
        return Client()->GetNetworkCalls<Rt::MatchMakingCalls>()->KickPlayer(request.playerId, request.gameId);
    }
    if (State() == ConnectedToGameServer) {
        m_KickPlayerEventArg = request;
        return Client()->GetNetworkCalls<Rt::InGameCalls>()->KickPlayer(request.playerId);
    }
    // The slot is not touched on this path, because no call was made and no answer will come to
    // empty it.
    Log::Error("[GameServerNetworkManager] A kick needs a server, and the client is {}", State());
    request.OnKickPlayerResponse->Raise({});
}

void GameServerNetworkManager::OnKickPlayerFromGameResponse(const Rt::KickPlayerFromGameResponseRpc& response) {
    if (auto request = std::exchange(m_KickPlayerEventArg, std::nullopt)) {
        request->OnKickPlayerResponse->Raise({IsSuccess(response.responseCode.View())});
    }
}

void GameServerNetworkManager::OnBanPlayer(const BanPlayerEventArg& request) {
    // Takes the same two routes as a kick, with the length of the ban added. It is worked out at
    // the time of the call, so the career settings of that moment apply.
    if (State() == ConnectedToMasterServer) {
        m_BanPlayerEventArg = request;
        return Client()->GetNetworkCalls<Rt::MatchMakingCalls>()->BanPlayer(request.playerId, request.gameId,
                                                                            BanDurationSeconds());
    }
    if (State() == ConnectedToGameServer) {
        m_BanPlayerEventArg = request;
        return Client()->GetNetworkCalls<Rt::InGameCalls>()->BanPlayer(request.playerId, BanDurationSeconds());
    }
    Log::Error("[GameServerNetworkManager] A ban needs a server, and the client is {}", State());
    request.OnBanPlayerResponse->Raise({});
}

void GameServerNetworkManager::OnBanPlayerInGameResponseRpc(const Rt::BanPlayerInGameResponseRpc& response) {
    // Serves both routes, as there is one slot whichever server was asked. An answer that finds it
    // empty, for instance after the request was failed by a lost link, is ignored.
    if (auto request = std::exchange(m_BanPlayerEventArg, std::nullopt)) {
        request->OnBanPlayerResponse->Raise({IsSuccess(response.responseCode.View())});
    }
}

}  // namespace NORV::Velkor
