/*
 * Answers the room service's matchmaking, in-room and lobby callbacks and keeps two tables from
 * them: the members of the current room by nickname, and the rooms the lobby offers. Joining a
 * room fills the member table, players who enter or leave change it one at a time, and leaving the
 * room empties it. While this player is master, each such change is also written back to the room
 * as its "PlayerList" property. A list update replaces the room table whole. Handlers change the
 * tables before they run the screens' callbacks, so a screen that reads them there sees the new
 * state.
 */
#include "online/room_service/relay_room_service.h"

#include "online/data/room_service_wire.h"
#include "online/room_service/relay_network_service.h"
#include "platform/base/json_record.h"
#include "platform/base/log.h"
#include "social/data/voice_service.h"

namespace NORV::Velkor {

// The plain fields are copied before the map is parsed, so a throw leaves the detail half updated;
// OnRoomListUpdate fills a local one and drops it in that case. Without "C2" the map type keeps
// the value it had, which is HighwayDefault for a new detail.
void RoomDetail::UpdateRoomDetail(const RoomInfo& info) {
    roomName = info.name;
    isVisible = info.isVisible;
    isOpen = info.isOpen;
    customProperty = info.customProperties;
    maxPlayer = info.maxPlayers;
    currentPlayer = info.playerCount;
    if (const auto map = customProperty.find(RelayNetworkService::SelectedMap); map != customProperty.end()) {
        const std::optional<GameplayMapType> parsed = ParseEnum<GameplayMapType>(map->second);
        if (!parsed) throw std::invalid_argument("no map is named " + map->second);
        gameplayMapType = *parsed;
    }
}

// The base class stores the service pointer that Client() dereferences, so this must run before
// the methods that reach the client.
void RelayRoomService::Init(RelayNetworkService& relayNetworkService) {
    RelayService::Init(relayNetworkService);
    m_RoomMembers.clear();
    m_RoomsDetail.clear();
}

RoomServiceClient& RelayRoomService::Client() const {
    return m_RelayNetworkService->Client();
}

std::vector<OnlineUserModel> RelayRoomService::RoomMembers() const {
    std::vector<OnlineUserModel> members;
    for (const auto& [id, model] : m_RoomMembers) members.push_back(model);
    return members;
}

std::string RelayRoomService::RoomName() const {
    const CurrentRoom* room = Client().Room();
    return room ? room->name : "";
}

// The pointer leads into the member table: do not keep it past the next change of members. It is
// null for a player who is present but whose identity could not be read.
const OnlineUserModel* RelayRoomService::GetRoomMemberModel(const std::string& playerId) const {
    const auto found = m_RoomMembers.find(playerId);
    return found == m_RoomMembers.end() ? nullptr : &found->second;
}

// Searches the room's own player list instead of m_RoomMembers, so it also finds a player whose
// identity could not be read. Outside a room the answer is 0 as well.
int RelayRoomService::ActorOf(const std::string& playerId) const {
    if (const CurrentRoom* room = Client().Room()) {
        for (const RoomPlayer& player : room->players) {
            if (player.nickName == playerId) return player.actorNumber;
        }
    }
    return 0;
}

// Outside the lobby nothing is asked and the present list stays. The rooms come back through
// OnRoomListUpdate, not as a result here.
void RelayRoomService::GetRoomListFromNetwork() {
    if (Client().InLobby()) Client().GetCustomRoomList(RelayNetworkService::lobbyName, "C1 != ''");
}

void RelayRoomService::FillRoomMembers() {
    m_RoomMembers.clear();
    if (const CurrentRoom* room = Client().Room()) {
        // A copy, because each added member runs listeners and may send room properties, and the
        // loop must not depend on the room's list staying unchanged meanwhile.
        const std::vector<RoomPlayer> players = room->players;
        for (const RoomPlayer& player : players) AddMemberAndUpdateList(player);
    }
}

// Adding a nickname that is already in the table replaces its identity. The listeners are told
// even when the identity is absent or unreadable, since the room's players have changed all the
// same. FillRoomMembers comes through here once per player, so a room of five gives five
// notifications.
void RelayRoomService::AddMemberAndUpdateList(const RoomPlayer& player) {
    if (const auto found = player.customProperties.find(RelayNetworkService::OnlineUserModelPlayerPropKey);
        found != player.customProperties.end()) {
        // Another player's identity may be anything: one that cannot be read leaves the member out of the table.
        try {
            m_RoomMembers[player.nickName] = FromClientJson<OnlineUserModel>(found->second);
        } catch (const std::exception& error) {
            Log::Error("The identity of {0} cannot be read: {1}", player.nickName, error.what());
        }
    }
    // Only the master writes the shared table, so the members do not overwrite one another's
    // version.
    if (m_RelayNetworkService->IsMasterPlayer()) UpdateRoomPlayerList();
    membersChanged.Invoke();
    if (onMemberUpdate) onMemberUpdate();
}

void RelayRoomService::RemoveMemberAndUpdateList(const RoomPlayer& player) {
    m_RoomMembers.erase(player.nickName);
    if (m_RelayNetworkService->IsMasterPlayer()) UpdateRoomPlayerList();
    membersChanged.Invoke();
    if (onMemberUpdate) onMemberUpdate();
}

// Builds the table from the players now in the room and takes their data from m_RoomMembers; a
// player without a readable identity is left out.
void RelayRoomService::UpdateRoomPlayerList() {
    const CurrentRoom* room = Client().Room();
    if (!room) return;
    Json table = Json::object();
    for (const RoomPlayer& player : room->players) {
        const auto found = m_RoomMembers.find(player.nickName);
        if (found == m_RoomMembers.end()) continue;
        table[found->second.playerName] = ToJson(found->second.extraPayload);
    }
    // Starts from the room's present properties, so the started mark and the map are sent along
    // with the new table.
    RoomProperties properties = room->customProperties;
    properties[RelayNetworkService::RoomPlayerList] = table.dump();
    Client().SetRoomProperties(properties);
}

void RelayRoomService::OnCreatedRoom() {
    Log::Info("OnCreatedRoom");
    if (onRoomCreated) onRoomCreated();
}

void RelayRoomService::OnCreateRoomFailed(int16_t code, const std::string& message) {
    Log::Info("OnCreateRoomFailed");
    // Two parties may be waiting: whoever asked through CreateRelayRoomEvent hears first, then the
    // screen.
    if (m_RelayNetworkService) m_RelayNetworkService->NotifyCreateRoomFailed();
    if (onRoomCreateFail) onRoomCreateFail();
}

void RelayRoomService::OnJoinRoomFailed(int16_t code, const std::string& message) {
    // Stored before the callback, which takes no argument and has to read the code from this
    // field.
    lastJoinFailCode = code;
    if (onRoomJoinFail) onRoomJoinFail();
}

void RelayRoomService::OnJoinRandomFailed(int16_t code, const std::string& message) {
    Log::Error("Random Room Join Failed");
    // Finding no room is not reported as a failure: a new room is created, and the return keeps
    // onRandomRoomJoinFail silent. Success or failure then arrives through the creation and join
    // callbacks. Any other code goes to the screen.
    if (code == RoomWire::Code::NoMatch) {
        RoomCreateProperty property = m_RelayNetworkService->GetRoomCreateProperty("", "");
        property.isGameStarted = true;
        m_RelayNetworkService->CreateRoom(property);
        return;
    }
    if (onRandomRoomJoinFail) onRandomRoomJoinFail();
}

void RelayRoomService::OnJoinedRoom() {
    Log::Info("OnJoinedRoom => Connecting to voice room {0}", m_LastJoinedRoomName);
    FillRoomMembers();
    // Name and channel are kept in fields because OnLeftRoom still needs them when the client may
    // no longer have a current room.
    m_LastJoinedRoomName = RoomName();
    m_LastJoinedRoomChannel =
        m_LastJoinedRoomName.empty() ? "" : VoiceService::RoomChannel(Client().CurrentRegion(), m_LastJoinedRoomName);
    VoiceService::JoinGameChannel(m_LastJoinedRoomChannel);
    // Stays false when the property is missing or holds anything but "1".
    bool started = false;
    if (const CurrentRoom* room = Client().Room()) {
        const auto found = room->customProperties.find(RelayNetworkService::GameStartedStat);
        started = found != room->customProperties.end() && found->second == "1";
    }
    if (onRoomJoined) onRoomJoined(started);
}

void RelayRoomService::OnLeftRoom() {
    Log::Info("OnLeftRoom => disconnecting from voice {0}", m_LastJoinedRoomName);
    VoiceService::LeaveGameChannel(m_LastJoinedRoomChannel);
    // Clears the table directly instead of removing members one by one, so no "PlayerList" is
    // written for a room this player has left. The screen hears of it through onLeftRoom, not
    // onMemberUpdate.
    m_RoomMembers.clear();
    membersChanged.Invoke();
    if (Client().InLobby()) m_RelayNetworkService->LeaveNetworkLobby();
    if (onLeftRoom) onLeftRoom();
}

void RelayRoomService::OnPlayerEnteredRoom(const RoomPlayer& player) {
    // The table comes first, so the screen's callback can already look the new player up with
    // GetRoomMemberModel.
    AddMemberAndUpdateList(player);
    if (onOtherPlayerJoined) onOtherPlayerJoined(player);
}

void RelayRoomService::OnPlayerLeftRoom(const RoomPlayer& player) {
    // By the time the screen is told, the member is out of the table; the callback gets the
    // RoomPlayer itself for what it still needs.
    RemoveMemberAndUpdateList(player);
    if (onOtherPlayerLeft) onOtherPlayerLeft(player);
}

void RelayRoomService::OnMasterClientSwitched(const RoomPlayer& master) {
    if (onRoomMasterClientSwitch) onRoomMasterClientSwitch();
}

void RelayRoomService::OnJoinedLobby() {
    Log::Info("OnJoinLobby");
    // Rooms of an earlier lobby visit go before the new list is requested, so the table is empty
    // until the answer comes.
    m_RoomsDetail.clear();
    GetRoomListFromNetwork();
    if (m_RelayNetworkService->onLobbyJoined) m_RelayNetworkService->onLobbyJoined();
}

void RelayRoomService::OnLeftLobby() {
    Log::Info("OnLeftLobby");
    m_RoomsDetail.clear();
    if (m_RelayNetworkService->onLobbyLeaved) m_RelayNetworkService->onLobbyLeaved();
}

// Takes the update as the complete list: a room that is not in it disappears from the table.
// Closed, hidden and removed rooms are passed over.
void RelayRoomService::OnRoomListUpdate(const std::vector<RoomInfo>& rooms) {
    m_RoomsDetail.clear();
    for (const RoomInfo& info : rooms) {
        if (!info.isOpen || !info.isVisible || info.removedFromList) continue;
        // The guard is around one room, so a bad entry costs only itself: of three rooms where the
        // second names an unknown map, the first and third are still listed.
        try {
            // Of two entries with the same name the first one stays.
            if (m_RoomsDetail.contains(info.name))
                throw std::invalid_argument("the room " + info.name + " is listed twice");
            RoomDetail detail;
            detail.UpdateRoomDetail(info);
            m_RoomsDetail[info.name] = std::move(detail);
        } catch (const std::exception& error) {
            Log::Error("Error In Room List Update {0}", error.what());
        }
    }
    if (onRoomDetailUpdated) onRoomDetailUpdated();
}

}  // namespace NORV::Velkor
