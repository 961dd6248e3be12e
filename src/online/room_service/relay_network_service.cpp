/*
 * Decides when and in which region the room-service client connects, and turns requests to create,
 * join or leave rooms into client calls. A request made while the client is ready goes straight
 * out; otherwise a routine hosted by the manager connects, waits up to ConnectTimeoutSeconds, then
 * carries on or reports failure. Login data supplies the address and the best region, and a join
 * request can point m_CurrentRegionToJoin elsewhere. Leaving a region is done by disconnecting:
 * when relay use is allowed, OnDisconnected schedules a retry, which reads the region wanted by
 * then. Initialize stores the manager pointer that routines and retries depend on.
 */
#include "online/room_service/relay_network_service.h"

#include <chrono>

#include "backend/data/backend_events.h"
#include "backend/data/backend_player.h"
#include "online/data/room_service_events.h"
#include "online/room_service/relay_network_manager.h"
#include "online/room_service/relay_room_service.h"
#include "online/room_service/relay_scene_service.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/json_record.h"
#include "platform/base/log.h"
#include "platform/base/url.h"
#include "social/data/party_service.h"
#include "ui/data/message_data.h"

namespace NORV::Velkor {
namespace {

// Seconds on a steady clock with no fixed origin, so only the difference between two readings
// means anything. Changes to the system's date or time do not disturb it.
double RealNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// An empty string counts as blank, since all_of holds for an empty range. The unsigned char
// parameter matters: std::isspace is undefined for negative values, which plain char can give for
// bytes above 127.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

DEFINE_JSON(RelayRegionSetting, (), (regionCountryMap, regionMap));
DEFINE_JSON(RoomServiceConfig, (), (address, port));

RelayRegionSetting RelayRegionSetting::GetRegionSetting(const std::string& json) {
    return FromJson<RelayRegionSetting>(json);
}

// The vector owns the services, while the client is later given plain pointers to them, so they
// have to stay in place as long as the client may call back.
RelayNetworkService::RelayNetworkService() {
    m_RelayServices.push_back(std::make_unique<RelayRoomService>());
    m_RelayServices.push_back(std::make_unique<RelaySceneService>());
}

RelayNetworkService::~RelayNetworkService() = default;

void RelayNetworkService::SetUp() {
    m_NetworkMaxPlayer = 8;
    m_Client.AddCallbackTarget(this);
    for (const auto& service : m_RelayServices) {
        // Init runs before the service is registered, so no callback can reach it without its link
        // to this object.
        service->Init(*this);
        m_Client.AddCallbackTarget(service.get());
    }
    m_BackendLoginEvent->AddListener(this, &RelayNetworkService::OnBackendLogin);
    m_GameStateChangeEvent->AddListener(this, &RelayNetworkService::GameStateChangeEvent);
    Asset<JoinOrCreateRoomEvent>()->AddListener(this, [this](const JoinOrCreateRoomEventArgs& room) {
        JoinOrCreate(room.roomId, room.region, room.selectedMap);
    });
    Asset<CreateRelayRoomEvent>()->AddListener(this, [this](const CreateRelayRoomEventArgs& room) {
        // Stored before CreateRoom, which can fail before it returns and would then find no
        // callback to tell. A newer request replaces the callback of an older one.
        m_OnCreateFailed = room.onCreateFailed;
        CreateRoom({.name = room.name,
                    .password = room.password,
                    .isGameStarted = room.isGameStarted,
                    .gameplayMapType = room.gameplayMapType});
    });
    // The party service may be absent; then the region changes only through login, game state and
    // join requests.
    if (const auto& party = m_PartyServiceData->Value()) {
        party->partyLeftAction.Add(this, &RelayNetworkService::PartyLeftAction);
        party->partyUpdateAction.Add(this, &RelayNetworkService::PartyUpdateAction);
    }
}

void RelayNetworkService::TearDown() {
    m_Client.RemoveCallbackTarget(this);
    m_BackendLoginEvent->RemoveListeners(this);
    m_GameStateChangeEvent->RemoveListeners(this);
    Asset<JoinOrCreateRoomEvent>()->RemoveListeners(this);
    Asset<CreateRelayRoomEvent>()->RemoveListeners(this);
    if (const auto& party = m_PartyServiceData->Value()) {
        party->partyLeftAction.Remove(this, &RelayNetworkService::PartyLeftAction);
        party->partyUpdateAction.Remove(this, &RelayNetworkService::PartyUpdateAction);
    }
    // This object is no longer a callback target by now, so the disconnect does not come back
    // through OnDisconnected and schedule a retry.
    m_Client.Disconnect();
    // With no manager, Run and RetryConnectAfterTime refuse to start anything new.
    m_RelayNetworkManager = nullptr;
}

void RelayNetworkService::Initialize(RelayNetworkManager& manager, bool canUseRelay) {
    // Set before Connect, because a connection that fails at once needs the manager to host its
    // retry.
    m_RelayNetworkManager = &manager;
    m_CanUseRelay = canUseRelay;
    if (canUseRelay) Connect();
}

RoomProperties RelayNetworkService::PlayerProperties() {
    RoomProperties properties;
    properties[OnlineUserModelPlayerPropKey] = ToJson(m_BackendPlayerData->GetOnlineUserModel());
    return properties;
}

// Reads the id, region and player properties afresh at each call, so a retry uses the values of
// that moment and not those of the attempt that failed.
void RelayNetworkService::Connect() {
    Connect(m_BackendPlayerData->BackendId(), m_CurrentRegionToJoin, PlayerProperties());
}

std::pair<std::string, uint16_t> RelayNetworkService::ServiceAddress() const {
    // Without a configured address the room service is looked for on the backend's own host. A
    // backend address that cannot be parsed falls back to a default Url, and Connect turns down an
    // empty host.
    const std::string host = m_ServiceConfig.address.empty()
                                 ? Url::Parse(BackendClient::Instance().Address()).value_or(Url()).host
                                 : m_ServiceConfig.address;
    return {host, m_ServiceConfig.port};
}

void RelayNetworkService::Connect(const std::string& userId, const std::string& regionToConnect,
                                  const RoomProperties& playerCustomProperty) {
    Log::Info("CONNECTING TO RELAY WITH REGION : {0}", regionToConnect);
    // Lets callers ask for a connection freely. It also means that a live connection keeps its
    // region: to change it, disconnect first.
    if (m_Client.IsConnected()) return;
    try {
        const auto [host, port] = ServiceAddress();
        // Thrown so that every failure to start shares the path below. A missing host or port
        // counts as "not yet": the retry looks again, after OnBackendLogin may have filled them
        // in.
        if (host.empty() || port == 0) throw std::runtime_error("the room service is not known yet");
        // The backend id goes in as the nickname; the user model travels in the properties.
        const bool started = m_Client.Connect({.address = host,
                                               .port = m_ServiceConfig.port,
                                               .nickname = userId,
                                               .ticket = m_BackendPlayerData->Value().SessionTicket(),
                                               .region = regionToConnect,
                                               .properties = playerCustomProperty});
        if (!started) throw std::runtime_error("the connection could not be started");
    } catch (const std::exception& error) {
        Log::Error("Room service connection failed: {0}", error.what());
        m_Client.Disconnect();
        RetryConnectAfterTime();
    }
}

void RelayNetworkService::RetryConnectAfterTime() {
    // One retry at a time. A failed Connect asks for a retry and its Disconnect may lead to
    // another request through OnDisconnected; the flag folds them into one.
    if (!m_RelayNetworkManager || m_IsRetrying) return;
    m_IsRetrying = true;
    m_RelayNetworkManager->StartRoutine([this]() -> Routine {
        co_await RealSeconds(RetryDelaySeconds);
        // Cleared before Connect, because a new failure there asks for the next retry and would be
        // refused while the flag was still set.
        m_IsRetrying = false;
        // A room request may have opened the connection during the delay.
        if (!m_Client.IsConnected()) Connect();
    });
}

void RelayNetworkService::UpdatePlayerCustomProp() {
    m_Client.SetLocalPlayerProperties(PlayerProperties());
}

void RelayNetworkService::OnConnected() {
    Log::Info("OnConnected");
}

void RelayNetworkService::OnConnectedToMaster() {
    // Getting through ends the run of refusals, so a later Full shows its message again.
    m_HasToldFull = false;
    Log::Info("OnConnectedToMaster {0}", m_Client.CurrentRegion());
    if (onConnectedToMaster) onConnectedToMaster();
}

void RelayNetworkService::OnDisconnected(RoomDisconnectCause cause) {
    Log::Warning("OnDisconnected {0}", EnumName(cause));
    // Once for each run of refusals: the retries go on quietly until a place is free.
    if (cause == RoomDisconnectCause::Full && !std::exchange(m_HasToldFull, true))
        Asset<ShowToastMessageEvent>()->Raise({"Room Service Full", MessageType::Error});
    // With relay use switched off, a connection exists only because a room request opened it, so
    // losing it does not bring it back.
    if (m_RelayNetworkManager && m_CanUseRelay) RetryConnectAfterTime();
}

void RelayNetworkService::OnBackendLogin(const LoginResult& login) {
    if (const auto found = login.TitleData.find(RoomServiceConfig::TitleKey); found != login.TitleData.end()) {
        try {
            // FromJson throws before the assignment takes place, so an unreadable record leaves
            // the previous address and port in force.
            m_ServiceConfig = FromJson<RoomServiceConfig>(found->second);
        } catch (const std::exception& error) {
            Log::Error("{0} cannot be read: {1}", RoomServiceConfig::TitleKey, error.what());
        }
    }
    if (const auto found = login.TitleData.find(RelayRegionSetting::RelayRegionTitleKey);
        found != login.TitleData.end()) {
        // A malformed table ends the sign-in's handling here: the region stays unset.
        m_RelayRegionSetting = RelayRegionSetting::GetRegionSetting(found->second);
    }
    std::optional<PlayerLocation> location;
    // Only the first location counts. Without one, GetBestRelayRegion logs an error and gives
    // DefaultRegion.
    if (login.Profile && !login.Profile->Locations.empty()) location = login.Profile->Locations.front();
    m_BestRegionToJoin = GetBestRelayRegion(location);
    // A new login also drops a region that an earlier join request had chosen.
    m_CurrentRegionToJoin = m_BestRegionToJoin;
}

// A country match beats a continent match, and DefaultRegion is the last resort. If
// regionCountryMap lists JP under region "a" and regionMap sends AS to "b", a player in JP gets
// "a" and one in KR, also AS, gets "b".
std::string RelayNetworkService::GetBestRelayRegion(const std::optional<PlayerLocation>& location) const {
    try {
        if (!location) throw std::runtime_error("the player has no location");
        if (!location->CountryCode.empty()) {
            for (const auto& [region, countries] : m_RelayRegionSetting.regionCountryMap) {
                // A country listed under several regions gets the first one in the map's iteration
                // order.
                if (std::find(countries.begin(), countries.end(), location->CountryCode) == countries.end()) continue;
                Log::Info("Found Country Specific Region {0} For Country {1}", region, location->CountryCode);
                return region;
            }
        }
        if (const auto found = m_RelayRegionSetting.regionMap.find(location->ContinentCode);
            !location->ContinentCode.empty() && found != m_RelayRegionSetting.regionMap.end()) {
            Log::Info("Found Continent Specific Region {0} For Continent {1}", found->second, location->ContinentCode);
            return found->second;
        }
        return DefaultRegion;
    } catch (const std::exception& error) {
        Log::Error("Failed To Get Best Region : {0} - Stack Trace : ", error.what());
        return DefaultRegion;
    }
}

void RelayNetworkService::CheckForRegionSwitch() {
    const auto& party = m_PartyServiceData->Value();
    // Company in the party keeps the current choice, so that a party update does not pull the
    // player away from the region in use. Alone, the player goes back to the best one.
    if (!party || !party->HasCompany()) m_CurrentRegionToJoin = m_BestRegionToJoin;
    // Players in a room are left alone, so a match is not cut off; the region is compared again at
    // the next party event or return to the garage. Only the disconnect happens here, and
    // reconnecting is left to OnDisconnected.
    if (m_Client.IsConnectedAndReady() && !m_Client.InRoom() && m_Client.CurrentRegion() != m_CurrentRegionToJoin) {
        m_Client.Disconnect();
    }
}

void RelayNetworkService::PartyLeftAction(const std::string& partyId) {
    // Set here as well, so the result does not depend on whether the party service still reports
    // company while it announces the departure.
    m_CurrentRegionToJoin = m_BestRegionToJoin;
    CheckForRegionSwitch();
}

void RelayNetworkService::PartyUpdateAction() {
    CheckForRegionSwitch();
}

void RelayNetworkService::GameStateChangeEvent(GameState state) {
    if (state != GameState::Garage) return;
    CheckForRegionSwitch();
    // Closes a connection that was opened for a challenge game while relay use is otherwise off.
    // JoinChallengeRoom sets the flag.
    if (m_RelayNetworkManager && !m_CanUseRelay && m_ShouldDisconnectAfterGameEnd) {
        m_RelayNetworkManager->StartRoutine(WaitForConnectionUntilDisconnected());
    }
}

// Holds the disconnect back until the client is ready, and the flag stays set until then.
Routine RelayNetworkService::WaitForConnectionUntilDisconnected() {
    while (!m_Client.IsConnectedAndReady()) co_await NextFrame();
    m_ShouldDisconnectAfterGameEnd = false;
    m_Client.Disconnect();
}

void RelayNetworkService::JoinNetworkLobby() {
    if (!m_Client.InLobby()) m_Client.JoinLobby(lobbyName);
}

void RelayNetworkService::LeaveNetworkLobby() {
    if (m_Client.InLobby()) m_Client.LeaveLobby();
}

// The result tells whether the routine was handed over, not whether its work succeeded. It is
// false before Initialize and after TearDown, and callers with a failure callback then report at
// once.
bool RelayNetworkService::Run(std::function<Routine()> routine) {
    if (!m_RelayNetworkManager) return false;
    m_RelayNetworkManager->StartRoutine(std::move(routine));
    return true;
}

void RelayNetworkService::CreateRoom(const RoomCreateProperty& property) {
    if (m_Client.IsConnectedAndReady()) {
        UpdatePlayerCustomProp();
        // A refusal here is not final: the routine below tries once more from the next frame, and
        // only its failure reaches the callbacks.
        if (CreateRoomInNetwork(property)) return;
    }
    if (!Run([this, property] { return ConnectAndCreateRoom(property); })) InvokeCreateFail();
}

bool RelayNetworkService::CreateRoomInNetwork(const RoomCreateProperty& property) {
    RoomProperties properties;
    // The service keeps the password and shows everyone only a mark in its place.
    properties[RoomPassword] = property.password;
    properties[GameStartedStat] = "1";
    properties[SelectedMap] = EnumName(property.gameplayMapType);
    if (!property.isGameStarted) properties[GameStartedStat] = "0";
    // The lobby list names the properties that are visible from outside the room; anything left
    // out of it can be read only by those inside.
    const RoomOptions options{
        .maxPlayers = m_NetworkMaxPlayer,
        .customRoomProperties = properties,
        .customRoomPropertiesForLobby = {GameStartedStat, RoomPassword, SelectedMap, RoomPlayerList}};
    return m_Client.CreateRoom(property.name, options, lobbyName);
}

RoomCreateProperty RelayNetworkService::GetRoomCreateProperty(const std::string& roomName,
                                                              const std::string& password) const {
    // A name made only of spaces, such as "   ", becomes "". The room starts out as not started,
    // and StartMultiPlayerGame changes that later.
    return {.name = IsBlank(roomName) ? "" : roomName,
            .password = password,
            .isGameStarted = false,
            .gameplayMapType = m_SelectedMapTypeData->SelectedMap()};
}

void RelayNetworkService::JoinRoom(const std::string& roomName, const std::string& password) {
    if (m_Client.IsConnectedAndReady()) {
        UpdatePlayerCustomProp();
        // As in CreateRoom, a request that the client turns down goes on to the routine for a
        // second try before failure is reported.
        if (m_Client.JoinRoom(roomName, password)) return;
    }
    if (!Run([this, roomName, password] { return ConnectAndJoinRoom(roomName, password); })) InvokeJoinFail();
}

void RelayNetworkService::JoinRandomRoom() {
    if (!m_Client.IsConnectedAndReady()) {
        Run([this] { return ConnectAndJoinRandomRoom(); });
        return;
    }
    // The map goes in by its EnumName, the same spelling that CreateRoomInNetwork stores under
    // SelectedMap; the two have to stay alike for rooms to match.
    const std::string filter = "C0='' AND C1='1' AND C2='" + EnumName(m_SelectedMapTypeData->SelectedMap()) + "'";
    UpdatePlayerCustomProp();
    // When the client does not accept the search, the player gets a new room of the selected map,
    // with no name and no password.
    if (!m_Client.JoinRandomRoom({}, m_NetworkMaxPlayer, lobbyName, filter)) {
        CreateRoom(GetRoomCreateProperty("", ""));
    }
}

void RelayNetworkService::JoinChallengeRoom(ChallengeModeType type) {
    Log::Error("Join Challenge Room Called");
    if (!m_Client.IsConnectedAndReady()) {
        Run([this, type] { return ConnectAndJoinChallengeRoom(type); });
        return;
    }
    Log::Info("If Condition Called");
    const std::string typeName = EnumName(type);
    const std::string filter = "C3='" + typeName + "'";
    // The type name goes into both the filter and the properties of a room created here, so a room
    // opened by one player carries what the next player's search asks for.
    RoomProperties expected;
    expected[SelectedMap] = EnumName(GameplayMapType::HighwayDefault);
    expected[ChallengeModeTypeKey] = typeName;
    // A challenge is for two: the same limit is used for the search and for a new room.
    const RoomOptions options{.maxPlayers = 2,
                              .customRoomProperties = expected,
                              .customRoomPropertiesForLobby = {SelectedMap, ChallengeModeTypeKey}};
    UpdatePlayerCustomProp();
    m_Client.JoinRandomOrCreateRoom(expected, 2, lobbyName, filter, "", options);
    // Marks the connection as opened for this game only, so that the next return to the garage
    // closes it.
    if (!m_CanUseRelay) m_ShouldDisconnectAfterGameEnd = true;
}

ChallengeRoomProperty RelayNetworkService::GetChallengeRoomProperty(ChallengeModeType type) {
    return {.name = "", .challengeModeType = type, .gameplayMapType = GameplayMapType::HighwayDefault};
}

void RelayNetworkService::JoinOrCreate(const std::string& roomId, const std::string& region,
                                       const std::string& selectedMap) {
    // Being ready is not enough: the room has to be reached in the region that was asked for, so a
    // mismatch goes through the routine, which comes back here once connected.
    if (!m_Client.IsConnectedAndReady() || region != m_Client.CurrentRegion()) {
        Run([this, roomId, region, selectedMap] { return SwitchRegionAndJoinRoom(roomId, region, selectedMap); });
        return;
    }
    RoomProperties properties;
    properties[RoomPassword] = "";
    // Rooms made this way count as started from the outset and do not wait for
    // StartMultiPlayerGame.
    properties[GameStartedStat] = "1";
    // A blank map leaves the property out altogether instead of storing an empty value.
    if (!IsBlank(selectedMap)) {
        Log::Info("Adding selected map to room properties: {0}", selectedMap);
        properties[SelectedMap] = selectedMap;
    }
    const RoomOptions options{
        .maxPlayers = m_NetworkMaxPlayer,
        .customRoomProperties = properties,
        .customRoomPropertiesForLobby = {GameStartedStat, RoomPassword, SelectedMap, RoomPlayerList}};
    Log::Info("region same {0}", region);
    UpdatePlayerCustomProp();
    m_Client.JoinOrCreateRoom(roomId, options, lobbyName);
}

void RelayNetworkService::JoinOrCreate() {
    // The id comes from the roomId field, which has to be set beforehand.
    m_Client.JoinOrCreateRoom(roomId, {}, "");
}

void RelayNetworkService::LeaveRoom() {
    if (m_Client.InRoom()) m_Client.LeaveRoom();
}

void RelayNetworkService::StartMultiPlayerGame() {
    const CurrentRoom* room = m_Client.Room();
    if (!room) return;
    RoomProperties properties = room->customProperties;
    properties[GameStartedStat] = "1";
    m_Client.SetRoomProperties(properties);
}

bool RelayNetworkService::IsPrivateRoom() const {
    const CurrentRoom* room = m_Client.Room();
    if (!room) return false;
    const auto found = room->customProperties.find(RoomPassword);
    // Any non-empty value will do, so the mark that the service shows in place of the password is
    // enough to tell.
    return found != room->customProperties.end() && !found->second.empty();
}

bool RelayNetworkService::KickPlayer(int actorNumber) {
    return m_Client.KickPlayer(actorNumber);
}

bool RelayNetworkService::InvitePlayer(const std::string& userId) {
    return m_Client.InvitePlayer(userId);
}

// A Routine hands back no value, so the outcome goes through a shared bool that both coroutines
// keep alive. It is read again after the loop, so a client that becomes ready just as time runs
// out still counts as ready.
Routine RelayNetworkService::WaitUntilReady(std::shared_ptr<bool> ready) {
    const double start = RealNow();
    while (!m_Client.IsConnectedAndReady() && RealNow() - start < ConnectTimeoutSeconds) {
        co_await NextFrame();
    }
    *ready = m_Client.IsConnectedAndReady();
}

// Parameters are taken by value because the coroutine outlives the call that started it;
// references could dangle after the first co_await.
Routine RelayNetworkService::ConnectAndCreateRoom(RoomCreateProperty property) {
    // Puts the work off to a later frame, so neither the connection attempt nor a failure callback
    // runs inside the request that started it.
    co_await NextFrame();
    Connect();
    const auto ready = std::make_shared<bool>(false);
    co_await WaitUntilReady(ready);
    // Short-circuits: after a timeout no room request is sent. Either failure gives one report.
    if (!*ready || !CreateRoomInNetwork(property)) InvokeCreateFail();
}

Routine RelayNetworkService::ConnectAndJoinRoom(std::string roomName, std::string password) {
    co_await NextFrame();
    Connect();
    const auto ready = std::make_shared<bool>(false);
    co_await WaitUntilReady(ready);
    if (!*ready || !m_Client.JoinRoom(roomName, password)) InvokeJoinFail();
}

Routine RelayNetworkService::ConnectAndJoinRandomRoom() {
    co_await NextFrame();
    Connect();
    const auto ready = std::make_shared<bool>(false);
    co_await WaitUntilReady(ready);
    if (!*ready) {
        // Random joins report through a callback of their own, not through InvokeJoinFail.
        if (auto* rooms = GetRelayService<RelayRoomService>(); rooms && rooms->onRandomRoomJoinFail) {
            rooms->onRandomRoomJoinFail();
        }
        co_return;
    }
    // The client was ready a moment ago, so this normally takes the direct path, with its filter
    // and its fallback to a new room.
    JoinRandomRoom();
}

Routine RelayNetworkService::ConnectAndJoinChallengeRoom(ChallengeModeType type) {
    co_await NextFrame();
    Connect();
    const auto ready = std::make_shared<bool>(false);
    co_await WaitUntilReady(ready);
    if (!*ready) {
        InvokeJoinFail();
        co_return;
    }
    // Goes back through the public method, which also sets the flag for closing the connection
    // afterwards.
    JoinChallengeRoom(type);
}

Routine RelayNetworkService::SwitchRegionAndJoinRoom(std::string roomId, std::string region, std::string selectedMap) {
    // Comes first, because both Connect and a retry after the disconnect read the region from this
    // field.
    m_CurrentRegionToJoin = region;
    // A connection that is ready is dropped, and so is an unfinished one to another region. One
    // still being set up to the right region is kept: if "eu" is wanted and "eu" is under way, the
    // routine just waits for it.
    if (m_Client.IsConnectedAndReady() || (m_Client.IsConnected() && m_Client.CurrentRegion() != region)) {
        m_Client.Disconnect();
    }
    if (!m_Client.IsConnected()) Connect();
    const auto ready = std::make_shared<bool>(false);
    co_await WaitUntilReady(ready);
    if (!*ready) {
        InvokeJoinFail();
        co_return;
    }
    JoinOrCreate(roomId, region, selectedMap);
}

void RelayNetworkService::InvokeJoinFail() {
    if (auto* rooms = GetRelayService<RelayRoomService>(); rooms && rooms->onRoomJoinFail) rooms->onRoomJoinFail();
}

void RelayNetworkService::NotifyCreateRoomFailed() {
    // The callback is taken out before it is called, so it runs once per request. It may also ask
    // for another room, and the new callback stored by that request is not wiped out.
    if (const Action<> onFailed = std::exchange(m_OnCreateFailed, {})) onFailed();
}

// The requester's one-time callback goes first, then the room service's standing one.
void RelayNetworkService::InvokeCreateFail() {
    NotifyCreateRoomFailed();
    if (auto* rooms = GetRelayService<RelayRoomService>(); rooms && rooms->onRoomCreateFail) rooms->onRoomCreateFail();
}

}  // namespace NORV::Velkor
