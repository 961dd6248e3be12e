/*
 * Keeps the list of player rooms in memory, answers the requests to make, find, join, leave and
 * change them, and relays each change to those inside. A frame enters through Receive, which
 * offers it to the views of the sender's room first and then routes it by type to a handler; those
 * that bring a player in all end in Enter, and those that take one out in Leave. An emptied room
 * stays listed for a while, with a keeper whose share of such rooms is bounded. Changes gather in
 * the room's unheard part until the sender's allowance or the steady Tick lets them out.
 */
#include "local_services/realtime/room_service.h"

#include "platform/base/confusables.h"
#include "platform/base/crypto.h"
#include "platform/net/address_key.h"

namespace NORV::LocalServices {
namespace {

using CreateCode = Rt::RoomCreateFailedResponseCode;
using JoinCode = Rt::RoomJoinResponseCode;

/// The answer to a join holds every player, and must fit one payload.
constexpr uint8_t MaxRoomPlayers = 20;
/// Rooms can outlive their players, so connections alone do not bound them.
constexpr size_t MaxRooms = 1024;
/// The empty rooms that stay on one player's account, so that one who makes and leaves rooms, each kept for hours,
/// cannot take all of them.
constexpr int MostEmptyRoomsPerPlayer = 2;
/// The same for the players of one address together (an IPv6 one by its /64): with its 64 signed-in players each in a
/// room, an eighth of the rooms at most, so that guests made from one address over hours cannot take them all. Its
/// players still each make a room; their oldest empty ones make way.
constexpr int MostEmptyRoomsPerAddress = 64;

}  // namespace

RoomService::Room::Room(const ServerContext& context, Rt::RoomComponent settings)
    : settings(std::move(settings)), players(context), views(context, players, ViewRelay::Place::Room) {}

// The stored settings hold neither the player count nor the current master, so both are filled
// into a copy on each call. In an empty room the master's id stays as the settings have it.
Rt::RoomComponent RoomService::Room::Describe() const {
    Rt::RoomComponent room = settings;
    room.currentPlayerCount = players.Count();
    if (const Connection* master = players.Master()) room.masterPlayerId = master->player.playerId;
    return room;
}

Rt::RoomPlayerData RoomService::Room::PlayerData() const {
    Rt::RoomPlayerData data;
    for (const Connection* player : players) data[player->actorId] = player->player;
    return data;
}

// Passes over rooms that are over but not yet purged, so that such a room can be neither joined
// nor block its name. The pointer goes into m_Rooms itself and holds until that room is erased.
RoomService::Room* RoomService::FindRoom(const auto& matches) {
    const auto found = std::ranges::find_if(m_Rooms, [&](const Room& room) { return !IsOver(room) && matches(room); });
    return found == m_Rooms.end() ? nullptr : &*found;
}

RoomService::Room* RoomService::RoomNamed(const Rt::FixedString64Bytes& name) {
    return FindRoom([&](const Room& room) { return room.settings.roomName == name; });
}

RoomService::Room* RoomService::RoomOf(const Connection& player) {
    // An actor id counts only within one room, so another room may have a player of the same
    // number; comparing the connection's address tells them apart.
    return FindRoom([&](const Room& room) { return room.players.Find(player.actorId) == &player; });
}

// Takes the first match in list order, which is the oldest room, and draws no lots. Each expected
// pair must be there with key and value alike; no expected pairs, or a maximum of 0, leave that
// condition out.
RoomService::Room* RoomService::RandomRoom(const Rt::PropertyDictionary& expected, uint8_t expectedMaxPlayers) {
    return FindRoom([&](const Room& room) {
        const Rt::RoomOptions& options = room.settings.roomOptions;
        const auto isMet = [&](const auto& pair) {
            return std::ranges::count(room.settings.roomProperty.customRoomProperty, pair) > 0;
        };
        return options.isVisible && options.isOpen && room.players.Count() < options.maxPlayers &&
               (expectedMaxPlayers == 0 || expectedMaxPlayers == options.maxPlayers) &&
               std::ranges::all_of(expected, isMet);
    });
}

int RoomService::PlayerCount() const {
    int count = 0;
    for (const Room& room : m_Rooms) count += room.players.Count();
    return count;
}

// False tells RealtimeServer::Dispatch that the frame is not for a room, and it then offers it to
// the master server.
bool RoomService::Receive(Connection& from, const Rt::Frame& frame) {
    using Self = RoomService;
    if (Room* room = RoomOf(from); room && room->views.Receive(from, frame)) return true;
    return Route(*this, from, frame, &Self::OnCreate, &Self::OnJoin, &Self::OnJoinRandom, &Self::OnJoinOrCreate,
                 &Self::OnLeave, &Self::OnSearch, &Self::OnPlayerList, &Self::OnProperties, &Self::OnVisibility,
                 &Self::OnOpenStatus, &Self::OnPlayerProperties);
}

void RoomService::Tick() {
    m_Rooms.remove_if([this](const Room& room) { return IsOver(room); });
    for (Room& room : m_Rooms) {
        // A place whose time has come is given up here; its player can still join afterwards, but
        // as a newcomer, and only while the room is open.
        std::erase_if(room.awaited, [this](const auto& entry) { return entry.second <= m_Context.now; });
        room.views.SendSnapshots();
        // What waited goes together, once a second at most.
        if (m_Context.Seconds() - room.heardAt >= 1) SendUnheard(room);
    }
}

void RoomService::SendPayload(const Connection& to, const Rt::TypedPayload& payload) {
    // All fragments of one payload carry the same message id, and the next payload gets another.
    // The counter is shared by all receivers.
    for (const Rt::RpcMessage& message :
         Rt::SplitRpcMessage(++m_LastMessageId, Rt::DataSerializer::Serialize(payload))) {
        to.Send(message);
    }
}

// Coming and going

void RoomService::OnCreate(Connection& from, const Rt::RoomCreateRequestRpc& request) {
    if (RoomOf(from)) return from.Send(Rt::RoomCreateResponseRpc{CreateCode::AlreadyInRoom});
    // Others find it by its name in their lists.
    if (!request.roomName.IsEmpty() && !IsShowableName(request.roomName.View()))
        return from.Send(Rt::RoomCreateResponseRpc{CreateCode::FailedToAddPlayer});
    // An empty name passes here, since each nameless room gets a GUID as its name below before it
    // is listed.
    if (RoomNamed(request.roomName)) return from.Send(Rt::RoomCreateResponseRpc{CreateCode::SameNameRoomAlreadyExist});
    // Comes after the other checks because it may erase somebody's empty room, which a request
    // that is refused anyway must not cost.
    if (!MakeWayForARoom()) return from.Send(Rt::RoomCreateResponseRpc{CreateCode::FailedToAddPlayer});

    Rt::RoomComponent settings{
        .roomName = request.roomName, .roomOptions = request.roomOptions, .roomProperty = request.roomProperty};
    if (settings.roomName.IsEmpty()) settings.roomName = Crypto::NewGuid();
    uint8_t& maxPlayers = settings.roomOptions.maxPlayers;
    // A request for 0 or for 50 players becomes 20, while one for 8 stays 8.
    if (maxPlayers == 0 || maxPlayers > MaxRoomPlayers) maxPlayers = MaxRoomPlayers;
    Enter(from, m_Rooms.emplace_back(m_Context, settings), true, false);
}

void RoomService::OnJoin(Connection& from, const Rt::RoomJoinRequestRpc& request) {
    Join(from, RoomNamed(request.roomName), false);
}

void RoomService::OnJoinRandom(Connection& from, const Rt::RandomRoomJoinRequestRpc& request) {
    Join(from, RandomRoom(request.expectedRoomProperty, request.expectedMaxPlayers), true);
}

void RoomService::OnJoinOrCreate(Connection& from, const Rt::RoomJoinOrCreateRequestRpc& request) {
    using enum Rt::RoomOperationType;
    const Rt::RoomOperationType operation = request.roomOperationType;
    const bool isRandom = operation == JoinRandomOrCreateRoom || operation == JoinRandomRoom;
    Room* room = isRandom ? RandomRoom(request.roomProperty.customRoomProperty, 0) : RoomNamed(request.roomName);
    const bool mayCreate = operation == CreateOrJoinRoom || operation == JoinRandomOrCreateRoom;
    // A plain CreateRoom goes on to OnCreate even when the name is taken, and is refused there.
    // CreateOrJoinRoom with a taken name joins that room instead, and a JoinRandomRoom without a
    // match falls through to Join, which answers RoomNotFound.
    if (operation == CreateRoom || (!room && mayCreate)) {
        return OnCreate(from, {request.roomName, request.roomProperty, request.roomOptions});
    }
    Join(from, room, isRandom);
}

void RoomService::Join(Connection& player, Room* room, bool isRandom) {
    const auto refuse = [&](JoinCode code) { player.Send(Rt::RoomJoinFailedResponseRpc{isRandom, code}); };
    if (RoomOf(player)) return refuse(JoinCode::AlreadyInRoom);
    if (!room) return refuse(JoinCode::RoomNotFound);
    // Awaited players hold no seat: if others filled the room meanwhile, the returning one is
    // refused too. His entry is erased only after this check, so he can try again until it lapses.
    if (room->Describe().IsRoomFull()) return refuse(JoinCode::RoomFull);
    // Erasing the entry is also the test: one who was awaited gets in even when the room has been
    // closed to newcomers.
    const bool isResumed = room->awaited.erase(player.player.playerId.ToString()) > 0;
    if (!isResumed && !room->settings.roomOptions.isOpen) return refuse(JoinCode::RoomNotOpen);
    Enter(player, *room, false, isResumed);
}

void RoomService::Enter(Connection& player, Room& room, bool isCreated, bool isResumed) {
    // The player is added before anything is sent, so that the description and the player list he
    // receives already include him.
    room.players.Add(player);
    room.views.OnJoined(player);
    SendPayload(player, Rt::RoomJoinSuccessRpc{isCreated, room.Describe(), isResumed, room.PlayerData()});
    for (const Connection* other : room.players) {
        if (other != &player) other->Send(Rt::OnOtherPlayerJoinRoomRpc{player.actorId, player.player});
    }
}

void RoomService::OnLeave(Connection& from, const Rt::LeaveRoomRequestRpc& request) {
    using enum Rt::RoomLeaveResponseCode;
    Room* room = RoomNamed(request.roomId);
    // The room is looked up by the name in the request, and leaving works only if it is the one
    // the sender is in.
    const Rt::RoomLeaveResponseCode code = !room ? RoomNotFound : room == RoomOf(from) ? Success : NotInRoom;
    if (code == Success) {
        Leave(from, *room);
        // Must follow Leave, which names the keeper that the shares are counted by.
        EndSurplusRoomsOf(from);
    }
    from.Send(Rt::RoomLeaveResponseRpc{request.roomId, code});
}

// Called before the connection is erased, since the room holds a pointer to it that Leave must
// take out. Unlike OnLeave it may keep the player's place, for playerTtl seconds.
void RoomService::OnConnectionLost(const Connection& player) {
    Room* room = RoomOf(player);
    if (!room) return;
    Leave(player, *room);
    const uint16_t seconds = room->settings.roomOptions.playerTtl;
    if (seconds == 0) return;
    const DateTime until = room->awaited[player.player.playerId.ToString()] = m_Context.now.AddSeconds(seconds);
    // The room must last as long as the place in it: with an emptyRoomTtl of 10 and a playerTtl of
    // 60 it is kept for 60 seconds.
    room->keptUntil = std::max(room->keptUntil, until);
    EndSurplusRoomsOf(player);
}

bool RoomService::MakeWayForARoom() {
    m_Rooms.remove_if([this](const Room& room) { return IsOver(room); });
    if (m_Rooms.size() < MaxRooms) return true;
    // A full server makes a new room in place of the oldest empty one of the address that keeps the most: each address
    // keeps only its share, but a crowd of addresses would otherwise keep every room for hours, and nobody else could
    // make one until they lapsed. A room that somebody is in stays.
    std::map<std::string, int> emptyRooms;
    for (const Room& room : m_Rooms) {
        if (room.players.Count() == 0) ++emptyRooms[room.keeperAddress];
    }
    // Nobody's room is empty, so there is nothing to replace and the new room is refused.
    if (emptyRooms.empty()) return false;
    // With three empty rooms kept from one address and one from another, the first address loses
    // its oldest. The reference points into the map and not into a room, so erasing the room
    // leaves it intact.
    const std::string& address =
        std::ranges::max_element(emptyRooms, {}, [](const auto& each) { return each.second; })->first;
    m_Rooms.erase(std::ranges::find_if(
        m_Rooms, [&](const Room& room) { return room.players.Count() == 0 && room.keeperAddress == address; }));
    return true;
}

void RoomService::EndSurplusRoomsOf(const Connection& player) {
    const std::string playerId = player.player.playerId.ToString();
    const std::string address = AddressKey(player.address);
    int keptByPlayer = 0, keptByAddress = 0;
    // New rooms are appended, so walking backwards meets the newest first and the oldest become
    // surplus. If a player keeps three empty rooms, the third and second made are counted as kept
    // and the first is ended.
    for (auto room = m_Rooms.rbegin(); room != m_Rooms.rend(); ++room) {
        if (IsOver(*room) || room->players.Count() > 0) continue;
        const bool isOwn = room->keeper == playerId, isNeighbours = room->keeperAddress == address;
        // A room stays only if it is within both shares, where a share that it does not belong to
        // sets no limit. A room that the player keeps from another address thus counts for him but
        // not for this address.
        if ((!isOwn || keptByPlayer < MostEmptyRoomsPerPlayer) &&
            (!isNeighbours || keptByAddress < MostEmptyRoomsPerAddress)) {
            keptByPlayer += isOwn;
            keptByAddress += isNeighbours;
            continue;
        }
        // The list is left alone during the walk; the room is only made to lapse, and the purge in
        // Tick or MakeWayForARoom takes it out.
        room->keptUntil = m_Context.now;
        room->awaited.clear();
    }
}

void RoomService::Leave(const Connection& player, Room& room) {
    // Whether the master is leaving must be read before he is removed, and who follows him only
    // afterwards.
    Rt::OnOtherPlayerLeaveRoomRpc notice{player.player.playerId, room.players.Master() == &player};
    room.players.Remove(player);
    room.views.OnLeft(player);
    if (notice.isMasterSwitched) notice.newMasterId = room.Describe().masterPlayerId;
    room.players.Broadcast(notice);
    // Each departure can extend the time but not shorten it, so a longer wait for an awaited
    // player survives a later leave with a shorter emptyRoomTtl.
    room.keptUntil = std::max(room.keptUntil, m_Context.now.AddSeconds(room.settings.roomOptions.emptyRoomTtl));
    if (room.players.Count() == 0) {
        // The last one out becomes the keeper, whoever made the room.
        room.keeper = player.player.playerId.ToString();
        room.keeperAddress = AddressKey(player.address);
    }
}

// Reading

void RoomService::OnSearch(Connection& from, const Rt::GetCustomRoomListRequestRpc& request) {
    Rt::RoomSearchResultRpc result;
    // Starts from the size of an empty answer, so that the sum covers the frame around the rooms
    // as well.
    size_t bytes = Rt::DataSerializer::Serialize(result).size();
    for (const Room& room : m_Rooms) {
        const Rt::RoomComponent described = room.Describe();
        if (IsOver(room) || !described.roomOptions.isVisible) continue;
        if (!Rt::RoomSearchUtility::MatchRoom(request.searchQuery, described)) continue;
        // The full form is never shorter than the one that is sent.
        bytes += Rt::Encode(described).size();
        // The list ends at the first room that does not fit, even if a smaller one follows, and
        // the searcher gets the older rooms found so far.
        if (bytes > Rt::DataSerializer::MaxFragmentedPackedDataSize) break;
        result.roomComponents.push_back(described);
    }
    SendPayload(from, result);
}

void RoomService::OnPlayerList(Connection& from, const Rt::GetRoomPlayerListRequestRpc& request) {
    const Room* room = RoomNamed(request.roomName);
    // An unknown room is answered with an empty list, so that the asker is not left waiting. He
    // need not be in the room himself.
    SendPayload(from, Rt::RoomPlayerListRpc{request.roomName, room ? room->PlayerData() : Rt::RoomPlayerData()});
}

// Changing

void RoomService::OnProperties(Connection& from, const Rt::UpdateRoomCustomPropertiesRpc& request) {
    Room* room = RoomOf(from);
    if (!room) return;
    // The others hear what the room holds: a key that no longer fits in it is no change.
    for (const auto& [key, value] : request.customRoomPropertiesData) {
        // Several changes of one key before the next sending merge into the last value.
        if (room->settings.roomProperty.customRoomProperty.TrySet(key, value)) room->unheard.properties.Set(key, value);
    }
    Announce(from, *room);
}

void RoomService::OnVisibility(Connection& from, const Rt::SetRoomVisibilityRpc& request) {
    Room* room = RoomOf(from);
    if (!room) return;
    // emplace returns the value it stored, so the room and the pending notice are set together.
    // The room itself changes at once, and a search sees it even while the notice waits.
    room->settings.roomOptions.isVisible = room->unheard.isVisible.emplace(request.isVisible);
    Announce(from, *room);
}

void RoomService::OnOpenStatus(Connection& from, const Rt::SetRoomOpenStatusRpc& request) {
    Room* room = RoomOf(from);
    if (!room) return;
    room->settings.roomOptions.isOpen = room->unheard.isOpen.emplace(request.isOpen);
    Announce(from, *room);
}

void RoomService::OnPlayerProperties(Connection& from, const Rt::UpdatePlayerCustomPropertiesRpc& request) {
    // Properties too many to be packed with the record's are refused: the sender alone hears those it still has.
    const bool isTaken = from.SetProperties(request.customPlayerPropertiesData);
    Room* room = RoomOf(from);
    if (!isTaken || !room)
        return from.Send(Rt::UpdatePlayerCustomPropertiesRpc{from.player.playerId, from.player.extraData});
    // Only the actor id is noted. The properties are read when they are sent, so several quick
    // changes go out as one message with the latest state.
    room->unheard.players.insert(from.actorId);
    Announce(from, *room);
}

void RoomService::Announce(const Connection& changer, Room& room) {
    // The allowance is counted by player id. When it is used up nothing is lost: the change stays
    // in unheard until another sending or Tick takes it along.
    if (m_Changes.Take(changer.player.playerId.ToString(), m_Context.Seconds())) SendUnheard(room);
}

void RoomService::SendUnheard(Room& room) {
    // Takes the pending changes and leaves the room with none, so that each is sent once.
    Room::Unheard unheard = std::exchange(room.unheard, {});
    room.heardAt = m_Context.Seconds();
    if (!unheard.properties.IsEmpty()) room.players.Broadcast(Rt::UpdateRoomCustomPropertiesRpc{unheard.properties});
    if (unheard.isVisible) room.players.Broadcast(Rt::SetRoomVisibilityRpc{*unheard.isVisible});
    if (unheard.isOpen) room.players.Broadcast(Rt::SetRoomOpenStatusRpc{*unheard.isOpen});
    for (const uint8_t actorId : unheard.players) {
        // A player may have left between his change and this sending; his id then finds nobody and
        // is skipped.
        if (const Connection* player = room.players.Find(actorId))
            room.players.Broadcast(
                Rt::UpdatePlayerCustomPropertiesRpc{player->player.playerId, player->player.extraData});
    }
}

}  // namespace NORV::LocalServices
