#include "local_services/rooms/room_server.h"

#include <algorithm>
#include <cmath>
#include <ranges>
#include <unordered_map>

#include "backend/data/player_tag_data.h"
#include "gameplay/career/data/career_type.h"
#include "gameplay/missions/data/challenge_data.h"
#include "local_services/realtime/challenge_sites.h"
#include "online/data/room_service_wire.h"
#include "online/data/user_custom_properties.h"
#include "platform/base/confusables.h"
#include "platform/base/crypto.h"
#include "platform/base/elapsed_time.h"
#include "platform/base/enum_names.h"
#include "platform/base/log.h"
#include "platform/net/address_key.h"
#include "platform/net/buffer.h"

namespace NORV::LocalServices {
namespace {

namespace Code = RoomWire::Code;

constexpr size_t MostNameBytes = 64;
constexpr size_t MostPropertyBytes = 4096;
constexpr size_t MostMethodBytes = 64;
constexpr size_t MostFriends = 256;
/// Invitations of one room that wait to be used, and of one member of it.
constexpr size_t MostInvited = 256;
constexpr size_t MostInvitedByMember = 32;
/// Channels that one player hears, on all of his connections together.
constexpr size_t MostChannels = 32;
/// Channels that the players of one address hear together: an eighth of those whose lines are kept, as an address's
/// connections are an eighth of the places, so that accounts made from one address cannot hear every kept channel and
/// keep everyone's new channel out. Players behind one address who hear the same channels count them once.
constexpr size_t MostChannelsPerAddress = 512;
constexpr size_t MostChatBytes = 3000;
constexpr size_t MostHistory = 100;
constexpr size_t MostKeptChannels = 4096;
/// The room property that names the kind of challenge that a room was made for.
constexpr char ChallengeRoomKey[] = "C3";
/// How often a channel's subscribers hear their count once it changed: each join and leave of a channel that many
/// hear would otherwise be a message to each of them.
constexpr double SubscriberCountSeconds = 0.5;
/// Connections of one player at once, of different purposes: a game holds two.
constexpr size_t MostConnectionsPerPlayer = 4;
/// Rooms in which one player has a place, his own or kept for his return, beyond which he makes no other.
constexpr size_t MostRoomsPerPlayer = 4;
/// The connections whose presence friends follow.
constexpr std::string_view ChatPurpose = "chat";

std::string TextOf(const Json& request, const char* key) {
    const auto found = request.find(key);
    if (found == request.end() || !found->is_string()) return {};
    return found->get<std::string>();
}

constexpr char BannedFromChat[] = "You have been banned from using chat!";
/// The calls that describe a player's car to the room: a room's game, and a game server's.
bool DescribesCar(std::string_view method) {
    return method == "GeneratePlayerCarRpc" || method == "GenerateGameServerPlayerCarRpc";
}
/// Why a member whom the master removed left.
constexpr char KickedCause[] = "Kicked";
/// What the sender of a call refused for its pace is told.
constexpr char CallingTooFastReason[] = "You are sending calls too fast";

int IntOf(const Json& request, const char* key, int fallback = 0) {
    const auto found = request.find(key);
    if (found == request.end() || !found->is_number_integer()) return fallback;
    return found->get<int>();
}

bool BoolOf(const Json& request, const char* key, bool fallback) {
    const auto found = request.find(key);
    if (found == request.end() || !found->is_boolean()) return fallback;
    return found->get<bool>();
}

/// The value under `key`, as many finite numbers as `fallback` has, or `fallback` when there is none; nothing when it
/// is anything else.
std::optional<Json> NumbersOf(const Json& request, const char* key, std::initializer_list<double> fallback) {
    const auto found = request.find(key);
    if (found == request.end()) return Json(fallback);
    if (!found->is_array() || found->size() != fallback.size()) return std::nullopt;
    Json numbers = Json::array();
    for (const Json& number : *found) {
        if (!number.is_number() || !std::isfinite(number.get<double>())) return std::nullopt;
        numbers.push_back(number.get<double>());
    }
    return numbers;
}

/// Only text values are properties; anything else in the table is dropped.
Json TextTable(const Json& request, const char* key) {
    Json table = Json::object();
    const auto found = request.find(key);
    if (found == request.end() || !found->is_object()) return table;
    for (const auto& [name, value] : found->items()) {
        if (value.is_string() && !name.empty() && name.size() <= MostNameBytes) table[name] = value;
    }
    if (table.dump().size() > MostPropertyBytes) throw std::invalid_argument("properties too large");
    return table;
}

/// The bytes that entries may take in one event to a client beside what the event holds without them: a client
/// takes in no message beyond RoomWire::MaxMessageBytes, and one longer would never reach it.
size_t RoomForEntries(const Json& envelope) {
    return RoomWire::MaxMessageBytes - RoomWire::Encode(RoomWire::Kind::Event, envelope).size();
}

/// What an item adds to the array of an event that it goes in, with the comma before the next.
size_t BytesOfItem(const Json& item) {
    return item.dump().size() + 1;
}

}  // namespace

RoomServer::RoomServer(RoomLink& link, RoomServiceSettings settings) : m_Link(link), m_Settings(std::move(settings)) {
    if (m_Settings.regions.empty()) m_Settings.regions.push_back("asia");
}

int RoomServer::PlayersOnline() const {
    std::set<std::string> players;
    for (const auto& [peer, client] : m_Clients) {
        if (client.connected) players.insert(client.nickname);
    }
    return static_cast<int>(players.size());
}

void RoomServer::OnConnected(PeerId peer) {
    m_Clients[peer] = {.peer = peer, .address = AddressKey(m_Link.AddressOf(peer)), .madeAt = m_Now};
}

void RoomServer::OnDisconnected(PeerId peer, bool isSilent) {
    Client* client = ClientOf(peer);
    if (!client) return;
    // Those who were never told that he came, his statuses having waited, need not hear that he went.
    if (client->connected && client->purpose == ChatPurpose && client->isStatusHeard) AnnounceStatus(*client, true);
    const std::set<std::string> channels = std::move(client->channels);
    client->channels.clear();
    for (const std::string& channel : channels) CountHeard(*client, channel, -1);
    if (Room* room = RoomOf(*client)) {
        // A game that fell silent has already been waited for the whole allowance: it leaves now, as it leaves a game
        // of the game server, rather than being kept a while longer for a return that a closed connection may make.
        if (isSilent) {
            Remove(*room, client->actor, "TimedOut");
        } else if (Member* member = MemberOf(*room, client->actor)) {
            SetAway(*room, *member);
        }
    }
    m_Clients.erase(peer);
    for (const std::string& channel : channels) SendSubscriberCount(channel);
}

void RoomServer::OnMessage(PeerId peer, std::string_view bytes) {
    Client* client = ClientOf(peer);
    if (!client || bytes.empty()) return;
    try {
        if (static_cast<RoomWire::Kind>(bytes[0]) == RoomWire::Kind::Stream) {
            if (client->connected) OnStream(*client, bytes.substr(1));
            return;
        }
        Handle(*client, RoomWire::Decode(RoomWire::Kind::Request, bytes));
    } catch (const std::exception& error) {
        Log::Warning("Room service: dropping client {0} for a malformed message: {1}", peer, error.what());
        OnDisconnected(peer);
        m_Link.Close(peer, static_cast<uint32_t>(RoomWire::CloseCode::Malformed));
    }
}

void RoomServer::Update(double nowSeconds) {
    m_Now = nowSeconds;
    std::vector<PeerId> late;
    for (const auto& [peer, client] : m_Clients) {
        if (!client.connected && m_Now - client.madeAt >= m_Settings.signInSeconds) late.push_back(peer);
    }
    for (const PeerId peer : late) {
        OnDisconnected(peer);
        m_Link.Close(peer, static_cast<uint32_t>(RoomWire::CloseCode::Ordinary));
    }
    for (auto room = m_Rooms.begin(); room != m_Rooms.end();) {
        std::vector<int> expired;
        for (const Member& member : room->second.members) {
            if (member.peer == 0 && member.awayUntil <= m_Now) expired.push_back(member.actor);
        }
        for (const int actor : expired) Remove(room->second, actor, "TimedOut");
        // A challenger's word given before the time was over decides once it is, unless the other said otherwise.
        for (size_t index = room->second.challenges.size(); index-- > 0;) Decide(room->second, index);
        for (Member& member : room->second.members) {
            AnnounceProperties(room->second, member);
            StreamViews(room->second, member);
        }
        room = room->second.members.empty() ? m_Rooms.erase(room) : std::next(room);
    }
    SendDueSubscriberCounts();
    for (auto& [peer, client] : m_Clients) AnnounceLatestStatus(client);
}

void RoomServer::Handle(Client& client, const Json& request) {
    const std::string op = request["op"];
    if (op == "Connect") return OnConnect(client, request);
    if (!client.connected) return Fail(client, op + "Failed", Code::NotConnected, "Connect first");
    if (op == "Ping") {
        return Send(client.peer,
                    {{"op", "Pong"}, {"clientTime", request.value("clientTime", 0.0)}, {"serverTime", ServerTime()}});
    }
    if (op == "JoinLobby") {
        client.lobby = TextOf(request, "lobby");
        return Send(client.peer, {{"op", "JoinedLobby"}, {"lobby", client.lobby}});
    }
    if (op == "LeaveLobby") {
        client.lobby.clear();
        return Send(client.peer, {{"op", "LeftLobby"}});
    }
    if (op == "GetRoomList") return OnRoomList(client, request);
    if (op == "Stats") {
        return Send(client.peer, {{"op", "Stats"}, {"playersOnline", PlayersOnline()}, {"rooms", RoomCount()}});
    }
    if (op == "FindFriends") return OnFindFriends(client, request);
    if (op == "Subscribe") return OnSubscribe(client, request);
    if (op == "Unsubscribe") return OnUnsubscribe(client, request);
    if (op == "Publish") return OnPublish(client, request);
    if (op == "PrivateMessage") return OnPrivateMessage(client, request);
    if (op == "SetStatus") return OnSetStatus(client, request);
    if (op == "AddFriends") return OnAddFriends(client, request);
    if (op == "SetPlayerProperties") return OnPlayerProperties(client, request);
    if (op == "CreateRoom" || op == "JoinRoom" || op == "JoinRandomRoom" || op == "JoinOrCreateRoom" ||
        op == "Rejoin") {
        if (RoomOf(client))
            return Fail(client, op == "CreateRoom" ? "CreateRoomFailed" : "JoinRoomFailed", Code::AlreadyInRoom,
                        "Already in a room");
        // Each entry reaches every member of the room, and so does the leaving after it: one player's flood of joins
        // and leaves would reach them all.
        if (op != "Rejoin" && m_Entries.WaitSeconds(client.nickname, m_Now) > 0)
            return Fail(client, op == "CreateRoom" ? "CreateRoomFailed" : "JoinRoomFailed", Code::NotAllowed,
                        "You are joining rooms too fast");
        if (op == "CreateRoom") {
            if (Room* room = Create(client, request, "CreateRoomFailed")) Enter(client, *room);
            return;
        }
        if (op == "JoinRoom") return OnJoin(client, request);
        if (op == "JoinRandomRoom") return OnJoinRandom(client, request);
        if (op == "JoinOrCreateRoom") return OnJoinOrCreate(client, request);
        return OnRejoin(client, request);
    }
    Room* room = RoomOf(client);
    if (!room) return Fail(client, op + "Failed", Code::NotAllowed, "Not in a room");
    if (op == "LeaveRoom") {
        Room& left = *room;
        const int actor = client.actor;
        client.room.clear();
        client.actor = 0;
        Send(client.peer, {{"op", "LeftRoom"}, {"cause", "Left"}});
        Remove(left, actor, "Left");
        if (left.members.empty()) m_Rooms.erase(left.key);
        return;
    }
    if (op == "SetRoomProperties") return OnRoomProperties(client, request);
    if (op == "Kick") return OnKick(client, request);
    if (op == "Invite") return OnInvite(client, request);
    if (op == "Instantiate") return OnInstantiate(client, request);
    if (op == "Destroy") return OnDestroy(client, request);
    if (op == "Rpc") return OnCall(client, request);
    throw std::invalid_argument("unknown op " + op);
}

void RoomServer::OnConnect(Client& client, const Json& request) {
    if (client.connected) return;
    if (request.value("version", 0) != RoomWire::ProtocolVersion) {
        Send(client.peer, {{"op", "ConnectFailed"}, {"code", Code::NotAllowed}, {"message", "Unknown version"}});
        m_Link.Close(client.peer, static_cast<uint32_t>(RoomWire::CloseCode::Ordinary));
        return;
    }
    std::string nickname = TextOf(request, "nickname");
    // A service that cannot check tickets takes nobody's word for a name.
    const std::optional<std::string> proven =
        m_Settings.checkTicket ? m_Settings.checkTicket(TextOf(request, "ticket")) : std::nullopt;
    if (!proven || *proven != nickname) {
        Send(client.peer, {{"op", "ConnectFailed"}, {"code", Code::NotAllowed}, {"message", "Invalid ticket"}});
        m_Link.Close(client.peer, static_cast<uint32_t>(RoomWire::CloseCode::Ordinary));
        return;
    }
    if (nickname.empty() || nickname.size() > MostNameBytes) throw std::invalid_argument("bad nickname");
    std::string region = TextOf(request, "region");
    if (std::find(m_Settings.regions.begin(), m_Settings.regions.end(), region) == m_Settings.regions.end()) {
        region = m_Settings.regions.front();
    }
    // One connection for each player and purpose, and a few for each player: a newer one ends the older of the same
    // purpose, or else the oldest, whose room place waits for a rejoin. However many purposes one account names, it
    // holds no more of the service's places than that.
    const std::string purpose = TextOf(request, "purpose").substr(0, MostNameBytes);
    std::optional<PeerId> samePurpose;
    // In the order in which they came, since ids rise with time.
    std::vector<PeerId> others;
    for (const auto& [peer, other] : m_Clients) {
        if (peer == client.peer || !other.connected || other.nickname != nickname) continue;
        if (other.purpose == purpose) {
            samePurpose = peer;
        } else {
            others.push_back(peer);
        }
    }
    std::vector<PeerId> replaced;
    if (samePurpose) replaced.push_back(*samePurpose);
    for (size_t i = 0; i + MostConnectionsPerPlayer <= others.size(); ++i) replaced.push_back(others[i]);
    // Beyond its address's share the service is full for it, as for one more connection. The older ones give their
    // places, but only to a connection that is taken: a refused one leaves them as they were.
    if (!m_Link.SetSignedIn(client.peer, replaced)) {
        return m_Link.Close(client.peer, static_cast<uint32_t>(RoomWire::CloseCode::Full));
    }
    for (const PeerId older : replaced) {
        OnDisconnected(older);
        m_Link.Close(older, static_cast<uint32_t>(RoomWire::CloseCode::Replaced));
    }
    client.connected = true;
    client.purpose = purpose;
    client.nickname = std::move(nickname);
    client.region = region;
    client.properties = TextTable(request, "properties");
    StampIdentity(client, client.properties);
    Send(client.peer,
         {{"op", "Connected"}, {"region", region}, {"regions", m_Settings.regions}, {"serverTime", ServerTime()}});
}

void RoomServer::OnRoomList(Client& client, const Json& request) {
    RoomFilter filter;
    try {
        filter = RoomFilter::Parse(TextOf(request, "filter"));
    } catch (const std::invalid_argument& error) {
        return Fail(client, "RoomListFailed", Code::BadFilter, error.what());
    }
    const std::string lobby = TextOf(request, "lobby");
    std::vector<Json> listings;
    for (const auto& [key, room] : m_Rooms) {
        if (room.region != client.region || room.lobby != lobby || !room.isVisible) continue;
        Json listing = Listing(room);
        if (filter.Matches(listing["properties"])) listings.push_back(std::move(listing));
    }
    // The list is one message: if they do not all fit, the largest listings are left out, so that a few rooms of
    // large properties keep no others off it.
    Json answer{{"op", "RoomList"}, {"lobby", lobby}, {"rooms", Json::array()}};
    std::vector<std::pair<size_t, size_t>> sizes;
    for (size_t i = 0; i < listings.size(); ++i) sizes.emplace_back(BytesOfItem(listings[i]), i);
    std::ranges::sort(sizes);
    std::vector<bool> isListed(listings.size());
    for (size_t room = RoomForEntries(answer); const auto& [bytes, index] : sizes) {
        if (bytes > room) break;
        room -= bytes;
        isListed[index] = true;
    }
    for (size_t i = 0; i < listings.size(); ++i) {
        if (isListed[i]) answer["rooms"].push_back(std::move(listings[i]));
    }
    Send(client.peer, answer);
}

RoomServer::Room* RoomServer::Create(Client& client, const Json& request, std::string_view failedOp) {
    std::string name = TextOf(request, "name");
    if (name.size() > MostNameBytes) {
        Fail(client, failedOp, Code::NotAllowed, "Name too long");
        return nullptr;
    }
    // Every player of the lobby reads it in his list, as it is written.
    if (!name.empty() && !IsShowableName(name)) {
        Fail(client, failedOp, Code::NotAllowed, "The name holds a hidden character or shows nothing");
        return nullptr;
    }
    // A player makes no room while he has a place, his own or kept for his return, in a few: so one account that
    // makes room after room and drops from each holds no more names nor rooms than those, until they close.
    const auto holdsPlace = [&](const auto& entry) {
        return std::ranges::any_of(entry.second.members,
                                   [&](const Member& member) { return member.nickname == client.nickname; });
    };
    if (std::ranges::count_if(m_Rooms, holdsPlace) >= static_cast<long>(MostRoomsPerPlayer)) {
        Fail(client, failedOp, Code::NotAllowed, "You have a place in too many rooms");
        return nullptr;
    }
    if (name.empty()) name = Crypto::ToHex(Crypto::RandomBytes(8));
    const std::string key = client.region + "/" + name;
    if (m_Rooms.contains(key)) {
        Fail(client, failedOp, Code::RoomExists, "A room of that name exists");
        return nullptr;
    }
    const Json options = request.value("options", Json::object());
    Room room;
    room.key = key;
    room.name = name;
    room.region = client.region;
    room.lobby = TextOf(request, "lobby");
    const int asked = IntOf(options, "maxPlayers", m_Settings.mostPlayersPerRoom);
    room.maxPlayers = asked <= 0 ? m_Settings.mostPlayersPerRoom : std::min(asked, m_Settings.mostPlayersPerRoom);
    room.isOpen = BoolOf(options, "isOpen", true);
    room.isVisible = BoolOf(options, "isVisible", true);
    room.properties = TextTable(options, "properties");
    // The password stays here; what everyone sees is only whether there is one.
    if (room.properties.contains(RoomWire::PasswordKey)) {
        room.password = room.properties[RoomWire::PasswordKey].get<std::string>();
        room.properties[RoomWire::PasswordKey] = room.password.empty() ? "" : std::string(RoomWire::PasswordMark);
    }
    if (const auto keys = options.find("lobbyKeys"); keys != options.end() && keys->is_array()) {
        for (const Json& lobbyKey : *keys) {
            if (lobbyKey.is_string()) room.lobbyKeys.push_back(lobbyKey.get<std::string>());
        }
    }
    Room& made = m_Rooms.emplace(key, std::move(room)).first->second;
    Send(client.peer, {{"op", "CreatedRoom"}, {"name", made.name}});
    return &made;
}

bool RoomServer::IsPresent(const Room& room, const std::string& nickname) {
    return std::ranges::any_of(room.members,
                               [&](const Member& member) { return member.peer != 0 && member.nickname == nickname; });
}

size_t RoomServer::SeatsTakenFor(const Room& room, const std::string& joiner) {
    // A place kept for the joiner's return is his own seat, which his join takes back.
    return std::ranges::count_if(room.members,
                                 [&](const Member& member) { return member.peer != 0 || member.nickname != joiner; });
}

void RoomServer::OnJoin(Client& client, const Json& request) {
    const auto found = m_Rooms.find(client.region + "/" + TextOf(request, "name"));
    if (found == m_Rooms.end()) return Fail(client, "JoinRoomFailed", Code::RoomNotFound, "No such room");
    Room& room = found->second;
    if (!room.isOpen) return Fail(client, "JoinRoomFailed", Code::RoomClosed, "The room is closed");
    if (static_cast<int>(SeatsTakenFor(room, client.nickname)) >= room.maxPlayers) {
        return Fail(client, "JoinRoomFailed", Code::RoomFull, "The room is full");
    }
    // A player's other connections hold no second place of his in the room, nor a second share of its objects and
    // calls.
    if (IsPresent(room, client.nickname)) {
        return Fail(client, "JoinRoomFailed", Code::AlreadyInRoom, "You are in that room already");
    }
    const bool invited =
        std::erase_if(room.invited, [&](const auto& entry) { return entry.first == client.nickname; }) > 0;
    if (!room.password.empty() && !invited) {
        PasswordGuesses& guesses = room.passwordGuesses;
        if (const double wait = guesses.WaitLeft(client.nickname, m_Now); wait > 0) {
            return Fail(
                client, "JoinRoomFailed", Code::TooManyTries,
                fmt::format("Too many wrong passwords: try again in {0} seconds", static_cast<int>(std::ceil(wait))));
        }
        if (!Crypto::SecretsEqual(TextOf(request, "password"), room.password)) {
            guesses.CountWrong(client.nickname, m_Now);
            return Fail(client, "JoinRoomFailed", Code::WrongPassword, "Wrong password");
        }
        guesses.CountRight(client.nickname);
    }
    Enter(client, room);
}

void RoomServer::OnJoinRandom(Client& client, const Json& request) {
    RoomFilter filter;
    try {
        filter = RoomFilter::Parse(TextOf(request, "filter"));
    } catch (const std::invalid_argument& error) {
        return Fail(client, "JoinRandomFailed", Code::BadFilter, error.what());
    }
    const Json expected = TextTable(request, "expected");
    const int expectedMax = IntOf(request, "maxPlayers");
    const std::string lobby = TextOf(request, "lobby");
    for (auto& [key, room] : m_Rooms) {
        if (room.region != client.region || room.lobby != lobby || !room.isOpen || !room.isVisible) continue;
        if (!room.password.empty() || static_cast<int>(SeatsTakenFor(room, client.nickname)) >= room.maxPlayers)
            continue;
        if ((expectedMax > 0 && room.maxPlayers != expectedMax) || IsPresent(room, client.nickname)) continue;
        const Json listing = Listing(room);
        bool matches = filter.Matches(listing["properties"]);
        for (const auto& [name, value] : expected.items()) {
            matches = matches && room.properties.value(name, Json()) == value;
        }
        if (matches) return Enter(client, room);
    }
    if (request.contains("create")) {
        if (Room* room = Create(client, request["create"], "CreateRoomFailed")) Enter(client, *room);
        return;
    }
    Fail(client, "JoinRandomFailed", Code::NoMatch, "No match found");
}

void RoomServer::OnJoinOrCreate(Client& client, const Json& request) {
    const auto found = m_Rooms.find(client.region + "/" + TextOf(request, "name"));
    if (found == m_Rooms.end()) {
        if (Room* room = Create(client, request, "CreateRoomFailed")) Enter(client, *room);
        return;
    }
    OnJoin(client, request);
}

void RoomServer::OnRejoin(Client& client, const Json& request) {
    const auto found = m_Rooms.find(client.region + "/" + TextOf(request, "name"));
    if (found == m_Rooms.end()) return Fail(client, "JoinRoomFailed", Code::RoomNotFound, "No such room");
    Room& room = found->second;
    const std::string token = TextOf(request, "token");
    for (Member& member : room.members) {
        if (member.peer != 0 || member.nickname != client.nickname || !Crypto::SecretsEqual(member.token, token))
            continue;
        member.peer = client.peer;
        client.room = room.key;
        client.actor = member.actor;
        if (room.master == 0) room.master = member.actor;
        SendToRoom(room, {{"op", "PlayerBack"}, {"actor", member.actor}}, member.actor);
        Enter(client, room);
        return;
    }
    Fail(client, "JoinRoomFailed", Code::NotAllowed, "No place to return to");
}

void RoomServer::Enter(Client& client, Room& room) {
    Member* member = client.room == room.key ? MemberOf(room, client.actor) : nullptr;
    if (!member) {
        // One who comes back by a join rather than by his token leaves the place kept for him, with its objects and
        // calls: a player holds one place in a room, however often he drops and joins again.
        const auto kept = std::ranges::find_if(
            room.members, [&](const Member& each) { return each.peer == 0 && each.nickname == client.nickname; });
        if (kept != room.members.end()) Remove(room, kept->actor, "Left");
        Member joined{.actor = room.nextActor++,
                      .nickname = client.nickname,
                      .properties = client.properties,
                      .peer = client.peer,
                      .token = Crypto::ToHex(Crypto::RandomBytes(16)),
                      .joined = Clock::Elapsed()};
        room.members.push_back(std::move(joined));
        member = &room.members.back();
        m_Entries.Take(client.nickname, m_Now);
        if (m_Settings.recordWhereabouts) m_Settings.recordWhereabouts(member->nickname, room.region, room.name, true);
        client.room = room.key;
        client.actor = member->actor;
        if (room.master == 0) room.master = member->actor;
        SendToRoom(room, {{"op", "PlayerJoined"}, {"player", Describe(*member)}}, member->actor);
    }
    Json joined{{"op", "JoinedRoom"},       {"name", room.name},           {"actor", member->actor},
                {"master", room.master},    {"token", member->token},      {"maxPlayers", room.maxPlayers},
                {"isOpen", room.isOpen},    {"isVisible", room.isVisible}, {"properties", room.properties},
                {"players", Json::array()}, {"serverTime", ServerTime()}};
    // The members that one message holds beside the joiner, in the order they came; each of the others follows it as
    // one who joins, since a message beyond what a game takes in would never reach him.
    size_t space = RoomForEntries(joined) - BytesOfItem(Describe(*member));
    std::vector<Json> later;
    for (const Member& each : room.members) {
        Json described = Describe(each);
        const size_t bytes = BytesOfItem(described);
        if (&each != member && bytes > space) {
            later.push_back(std::move(described));
            continue;
        }
        if (&each != member) space -= bytes;
        joined["players"].push_back(std::move(described));
    }
    Send(client.peer, joined);
    for (Json& player : later) Send(client.peer, {{"op", "PlayerJoined"}, {"player", std::move(player)}});
    // What the room kept, in the order it happened.
    for (const KeptObject& object : room.objects) Send(client.peer, object.event);
    for (const KeptCall& call : room.calls) {
        if (call.event["target"] == static_cast<int>(RoomWire::Target::OthersBuffered) &&
            call.sender == member->actor) {
            continue;
        }
        Send(client.peer, call.event);
    }
}

void RoomServer::SetAway(Room& room, Member& member) {
    member.peer = 0;
    member.unsentViews.clear();
    member.awayUntil = m_Now + m_Settings.playerTtlSeconds;
    SendToRoom(room, {{"op", "PlayerAway"}, {"actor", member.actor}}, member.actor);
    if (room.master == member.actor) ChooseMaster(room);
}

namespace {

/// The shortest challenge's time, for a kind that no map has: after it, the challenger's own word decides.
constexpr double ShortestChallengeSeconds = 120;
/// From the master's start to the countdown, as the clients count it.
constexpr double ChallengeStartDelaySeconds = 7;
/// How long an invitation waits for its answer, and an agreed challenge for the master's start.
constexpr double ChallengeOfferSeconds = 120;
/// After which a started challenge that nobody ended is forgotten: longer than any slot's time.
constexpr double ChallengeRecordSeconds = 600;
/// Invitations and records of one room.
constexpr size_t MostChallengeEntries = 256;
/// The invitations that one member leaves waiting: those of every member of the largest room fit in what it keeps.
constexpr long MostInvitationsPerMember = 8;

/// The argument of that type at that place, or null.
const Json* TypedArg(const Json& args, size_t index, std::string_view type) {
    if (!args.is_array() || index >= args.size() || !args[index].is_object()) return nullptr;
    const Json& arg = args[index];
    if (arg.value("t", "") != type || !arg.contains("v")) return nullptr;
    return &arg["v"];
}

std::optional<int> IntArg(const Json& args, size_t index, std::string_view type) {
    const Json* value = TypedArg(args, index, type);
    if (!value || !value->is_number_integer()) return std::nullopt;
    return value->get<int>();
}

std::optional<Velkor::ChallengeModeRequestConfig> RequestArg(const Json& args) {
    const Json* value = TypedArg(args, 0, "u8[]");
    if (!value || !value->is_array()) return std::nullopt;
    std::string bytes;
    for (const Json& byte : *value) {
        if (!byte.is_number_integer() || byte.get<int>() < 0 || byte.get<int>() > 255) return std::nullopt;
        bytes.push_back(static_cast<char>(byte.get<int>()));
    }
    return Velkor::ChallengeModeRequestConfig::FromByteArray(bytes);
}

/// When the record's challenge could first have been decided, in the service's seconds: a leaving or a concession
/// before it pays nobody.
double CouldBeRacedAt(int type, int slotId, double startTime) {
    return startTime + ChallengeCountDownSeconds + LeastRacingSeconds(static_cast<uint8_t>(type), slotId);
}

}  // namespace

void RoomServer::Vouch(Room& room, size_t index, std::string winnerId) {
    const ChallengeRecord record = room.challenges[index];
    room.challenges.erase(room.challenges.begin() + index);
    const std::string& loserId = record.participants[record.participants[0] == winnerId ? 1 : 0];
    if (m_Settings.recordChallengeWin)
        m_Settings.recordChallengeWin(winnerId, loserId, static_cast<uint8_t>(record.type));
}

void RoomServer::Decide(Room& room, size_t index) {
    const ChallengeRecord& record = room.challenges[index];
    if (record.slotId < 0) return;
    const auto& [challenger, challenged] = record.participants;
    const auto& [challengerSays, challengedSays] = record.claims;
    const bool isDisputed = !challengerSays.empty() && !challengedSays.empty() && challengerSays != challengedSays;
    const bool isConceded = challengerSays == challenged || challengedSays == challenger;
    // The challenged player's report that it got there first stands against the challenger's word at the end.
    const bool isClaimedByChallenged = !challengedSays.empty() || record.hasReached[1];
    if (isDisputed || (isConceded && ServerTime() < CouldBeRacedAt(record.type, record.slotId, record.startTime))) {
        // Each named itself, or each the other; or one gave up what could not have been raced yet: nobody wins.
        room.challenges.erase(room.challenges.begin() + index);
    } else if (isConceded) {
        Vouch(room, index, challengerSays == challenged ? challenged : challenger);
    } else if (challengerSays == challenger && !isClaimedByChallenged &&
               ServerTime() >= record.startTime + LeastChallengeSeconds(static_cast<uint8_t>(record.type),
                                                                        record.slotId, ShortestChallengeSeconds)) {
        // Once the time is over, the challenger decides, as its game does; a longer kind's time is not over at the
        // shorter one's.
        Vouch(room, index, challenger);
    }
}

bool RoomServer::VouchForChallenge(Room& room, const Member& sender, const std::string& method, const Json& args,
                                   int targetActor) {
    const double now = ServerTime();
    std::erase_if(room.invitations,
                  [&](const Invitation& invitation) { return invitation.at + ChallengeOfferSeconds < now; });
    std::erase_if(room.challenges, [&](const ChallengeRecord& record) {
        return record.slotId < 0 ? record.agreedAt + ChallengeOfferSeconds < now
                                 : record.startTime + ChallengeRecordSeconds < now;
    });
    const auto isPresent = [&](const std::string& nickname) {
        return std::ranges::any_of(room.members,
                                   [&](const Member& member) { return member.nickname == nickname && member.peer; });
    };
    const auto lists = [](const ChallengeRecord& record, const std::string& nickname) {
        return record.participants[0] == nickname || record.participants[1] == nickname;
    };
    const Member* target = MemberOf(room, targetActor);

    if (method == "ChallengePlayerRpc") {
        const std::optional<int> type = IntArg(args, 0, "enum");
        if (!type || !target || target->nickname == sender.nickname) return true;
        // A member's invitation takes the place of his earlier one to that player, and his oldest make way beyond a
        // few: one member's flood of them, each within the pace of his calls, would otherwise fill the room's
        // invitations and keep every other pair's challenge from counting.
        const auto bySender = [&](const Invitation& entry) { return entry.from == sender.nickname; };
        std::erase_if(room.invitations, [&](const Invitation& entry) {
            return bySender(entry) && entry.to == target->nickname && entry.type == *type;
        });
        if (std::ranges::count_if(room.invitations, bySender) >= MostInvitationsPerMember)
            room.invitations.erase(std::ranges::find_if(room.invitations, bySender));
        if (room.invitations.size() >= MostChallengeEntries) return true;
        room.invitations.push_back({sender.nickname, target->nickname, *type, now});
        return true;
    }
    if (method == "ChallengeModeApprovalRequestRpc") {
        // The invited member agrees to the invitation that it had.
        const std::optional<Velkor::ChallengeModeRequestConfig> request = RequestArg(args);
        if (!request || request->participantId.size() != 2 || request->participantId[1] != sender.nickname) return true;
        const std::string& challenger = request->participantId[0];
        const int type = static_cast<int>(request->challengeModeType);
        const auto invitation = std::ranges::find_if(room.invitations, [&](const Invitation& entry) {
            return entry.from == challenger && entry.to == sender.nickname && entry.type == type;
        });
        if (invitation == room.invitations.end() || !isPresent(challenger)) return true;
        room.invitations.erase(invitation);
        std::erase_if(room.challenges, [&](const ChallengeRecord& record) {
            return record.slotId < 0 && (lists(record, challenger) || lists(record, sender.nickname));
        });
        if (room.challenges.size() >= MostChallengeEntries) return true;
        room.challenges.push_back({{challenger, sender.nickname}, type, -1, now, 0});
        return true;
    }
    if (method == "StartChallenge") {
        // Only the master starts an agreed challenge, for its two members present.
        const std::optional<int> slotId = IntArg(args, 0, "u8");
        if (!slotId || room.master != sender.actor || !target) return true;
        const auto agreed = std::ranges::find_if(room.challenges, [&](const ChallengeRecord& record) {
            return record.slotId < 0 && lists(record, target->nickname);
        });
        if (agreed == room.challenges.end()) return true;
        // The master tells each participant; a start beyond the limit is refused to both.
        if (agreed->isRefused) return false;
        if (!isPresent(agreed->participants[0]) || !isPresent(agreed->participants[1])) return true;
        const bool mayPlay = m_Settings.countChallengePlay &&
                             m_Settings.countChallengePlay(agreed->participants[0], agreed->participants[1],
                                                           static_cast<uint8_t>(agreed->type));
        if (!mayPlay) {
            agreed->isRefused = true;
            return false;
        }
        agreed->slotId = *slotId;
        agreed->startTime = now + ChallengeStartDelaySeconds;
        // The pair's new challenge is the one that counts now.
        const std::array<std::string, 2> pair = agreed->participants;
        std::erase_if(room.challenges,
                      [&](const ChallengeRecord& record) { return record.isCleared && record.participants == pair; });
        return true;
    }
    if (method == "OnPlayerReachedTargetRpc") {
        // The sender's word that it got to the target first, in its latest challenge that was started.
        const Json* reacher = TypedArg(args, 0, "str");
        if (!reacher || *reacher != sender.nickname) return true;
        const auto running = std::ranges::find_if(
            room.challenges | std::views::reverse,
            [&](const ChallengeRecord& record) { return record.slotId >= 0 && lists(record, sender.nickname); });
        if (running != room.challenges.rend())
            running->hasReached[running->participants[0] == sender.nickname ? 0 : 1] = true;
        return true;
    }
    const std::optional<int> slotId = IntArg(args, 0, "u8");
    if (!slotId) return true;
    // The latest of the sender's in that slot.
    const auto started = std::ranges::find_if(
        room.challenges | std::views::reverse,
        [&](const ChallengeRecord& record) { return record.slotId == *slotId && lists(record, sender.nickname); });
    if (started == room.challenges.rend()) return true;
    const size_t index = room.challenges.rend() - started - 1;
    if (method == "ClearSlotRcp") {
        // Its player ended it. That frees the master's slot, but takes from the other nothing that the service would
        // still vouch for.
        started->isCleared = true;
        return true;
    }
    if (method != "OnCompleteChallengeRpc") return true;
    const Json* winner = TypedArg(args, 1, "str");
    if (!winner || !winner->is_string()) return true;
    const std::string winnerId = winner->get<std::string>();
    if (!lists(*started, winnerId)) return true;
    started->claims[started->participants[0] == sender.nickname ? 0 : 1] = winnerId;
    Decide(room, index);
    return true;
}

void RoomServer::VouchForStayers(Room& room, const std::string& leaver, bool isKicked) {
    for (size_t index = room.challenges.size(); index-- > 0;) {
        const ChallengeRecord& record = room.challenges[index];
        if (record.slotId < 0 || (record.participants[0] != leaver && record.participants[1] != leaver)) continue;
        const int left = record.participants[0] == leaver ? 0 : 1;
        const std::string stayer = record.participants[1 - left];
        const bool isHere =
            std::ranges::any_of(room.members, [&](const Member& member) { return member.nickname == stayer; });
        // The leaver's own word that it won stands against a win by its leaving, and a challenge left before it
        // could have been raced was never run.
        const bool hasClaimed =
            record.claims[left] == leaver || (record.hasReached[left] && record.claims[left].empty());
        // One whom the master removed gave nothing up: his absence wins the master, or the friend he removed the rival
        // of, nothing.
        const bool isWon = isHere && !hasClaimed && !isKicked &&
                           ServerTime() >= CouldBeRacedAt(record.type, record.slotId, record.startTime);
        if (isWon) {
            Vouch(room, index, stayer);
        } else {
            room.challenges.erase(room.challenges.begin() + index);
        }
    }
}

void RoomServer::Remove(Room& room, int actor, std::string_view cause) {
    if (const Member* leaving = MemberOf(room, actor)) {
        VouchForStayers(room, leaving->nickname, cause == KickedCause);
        if (m_Settings.recordWhereabouts)
            m_Settings.recordWhereabouts(leaving->nickname, room.region, room.name, false);
        if (m_Settings.recordPlay) {
            const DateTime left = Clock::UtcNow();
            m_Settings.recordPlay(leaving->nickname, left - (Clock::Elapsed() - leaving->joined), left);
        }
    }
    std::erase_if(room.members, [actor](const Member& member) { return member.actor == actor; });
    Json destroyed = Json::array();
    for (const KeptObject& object : room.objects) {
        if (RoomWire::OwnerOfView(object.viewId) == actor) destroyed.push_back(object.viewId);
    }
    std::erase_if(room.objects, [actor](const KeptObject& o) { return RoomWire::OwnerOfView(o.viewId) == actor; });
    std::erase_if(room.calls, [actor](const KeptCall& call) {
        return call.sender == actor || RoomWire::OwnerOfView(call.viewId) == actor;
    });
    if (!destroyed.empty()) SendToRoom(room, {{"op", "Destroyed"}, {"viewIds", destroyed}});
    SendToRoom(room, {{"op", "PlayerLeft"}, {"actor", actor}, {"cause", cause}});
    if (room.master == actor) ChooseMaster(room);
}

void RoomServer::ChooseMaster(Room& room) {
    // The member who has been present longest, among those who are connected.
    int chosen = 0;
    for (const Member& member : room.members) {
        if (member.peer != 0) {
            chosen = member.actor;
            break;
        }
    }
    if (chosen == room.master) return;
    room.master = chosen;
    if (chosen != 0) SendToRoom(room, {{"op", "MasterChanged"}, {"actor", chosen}});
}

void RoomServer::OnRoomProperties(Client& client, const Json& request) {
    Room& room = *RoomOf(client);
    if (room.master != client.actor) {
        return Fail(client, "SetRoomPropertiesFailed", Code::NotAllowed, "Only the master client changes the room");
    }
    Json changed = TextTable(request, "properties");
    // The password is set when the room is made; what a client sends back under its key is at most the mark.
    changed.erase(std::string(RoomWire::PasswordKey));
    // Bounded as a whole, as a player's are: a change that would take the room beyond it changes nothing, since
    // keys added a few at a time would grow without end and every joiner gets them all.
    Json merged = room.properties;
    merged.update(changed);
    if (merged.dump().size() > MostPropertyBytes)
        return Fail(client, "SetRoomPropertiesFailed", Code::NotAllowed, "Too many properties");
    Json changes = Json::object();
    for (const auto& [key, value] : changed.items()) {
        if (room.properties.value(key, Json()) != value) changes[key] = value;
    }
    room.properties = std::move(merged);
    SendToRoom(room, {{"op", "RoomProperties"}, {"changed", changes}, {"by", client.actor}});
}

void RoomServer::ReadRecord(Client& client) {
    client.record = m_Settings.findPlayer ? m_Settings.findPlayer(client.nickname) : std::nullopt;
    client.recordTag =
        client.record ? Json::parse(client.record->tagData, nullptr, false) : Json(Json::value_t::discarded);
    client.isRecordRead = true;
    client.stampedIdentity.clear();
}

RoomServer::ChatSender RoomServer::ChatSenderOf(Client& client) {
    // Read at the pace that identities are, so that a rename shows a few seconds on.
    if (!client.isRecordRead || m_IdentityReads.Take(client.nickname, m_Now)) ReadRecord(client);
    if (!client.record) return {client.nickname, "", ""};
    // A profile that cannot be read is none, as in the player's identity.
    return {client.record->displayName, client.record->avatarUrl,
            client.recordTag.is_discarded() ? std::string() : client.record->tagData};
}

RoomServer::Career RoomServer::CareerOf(Client& client) {
    if (!client.isRecordRead) ReadRecord(client);
    const Json& tag = client.recordTag.is_object() ? client.recordTag : Json::object();
    const int career = tag.value("cT", 0);
    const bool isPolice = career == static_cast<int>(Velkor::CareerType::Police);
    const int rank = isPolice                                                  ? tag.value("pr", 0)
                     : career == static_cast<int>(Velkor::CareerType::Drifter) ? tag.value("dr", 0)
                                                                               : 0;
    return {static_cast<Velkor::CareerType>(career), rank, isPolice && rank >= m_Settings.undercoverRank};
}

bool RoomServer::DescribeCar(Client& client, Json& args) {
    if (!args.is_array() || args.empty() || !args[0].is_object() || !args[0].value("v", Json()).is_string())
        return false;
    const Career career = CareerOf(client);
    const std::optional<std::string> car = Velkor::UserCustomProperties::Vouched(
        args[0]["v"].get_ref<const std::string&>(), career.type, career.rank, career.mayGoUndercover);
    if (!car) return false;
    args[0]["v"] = *car;
    return true;
}

void RoomServer::StampIdentity(Client& client, Json& properties) {
    const auto found = properties.find(RoomWire::IdentityKey);
    if (found == properties.end()) return;
    // Each read holds the back-end's one data lock, and this thread, for every player.
    if (!client.isRecordRead || m_IdentityReads.Take(client.nickname, m_Now)) {
        ReadRecord(client);
    } else if (!client.stampedIdentity.empty() && found->get_ref<const std::string&>() == client.sentIdentity) {
        *found = client.stampedIdentity;
        return;
    }
    const std::string sent = found->get<std::string>();
    // Read as every game reads it; what cannot be read is no identity at all, and the other members leave such a
    // player out of their lists.
    Velkor::OnlineUserModel identity;
    try {
        identity = FromClientJson<Velkor::OnlineUserModel>(sent);
    } catch (const JsonError&) {
        *found = "";
        return;
    }
    const std::optional<RoomPlayerRecord>& record = client.record;
    identity.userId = client.nickname;
    identity.playerName = record ? record->displayName : client.nickname;
    identity.extraPayload.avatarUrl = record ? record->avatarUrl : "";
    // The profile as the back-end keeps it, or none.
    Json written = ToJsonTree(identity);
    Json& payload = written["extraPayload"];
    if (client.recordTag.is_discarded()) {
        payload.erase("playerTagData");
    } else {
        payload["playerTagData"] = client.recordTag;
    }
    *found = JsonText(written);
    client.sentIdentity = sent;
    client.stampedIdentity = found->get<std::string>();
}

void RoomServer::OnPlayerProperties(Client& client, const Json& request) {
    Json changed = TextTable(request, "properties");
    // A player's properties are bounded as a whole, as at his connection, the identity that the service writes
    // aside: keys added a few at a time would grow without end, and every joiner gets them all.
    Json merged = client.properties;
    merged.update(changed);
    merged.erase(RoomWire::IdentityKey);
    if (merged.dump().size() > MostPropertyBytes)
        return Fail(client, "SetPlayerPropertiesFailed", Code::NotAllowed, "Too many properties");
    StampIdentity(client, changed);
    for (const auto& [key, value] : changed.items()) client.properties[key] = value;
    Room* room = RoomOf(client);
    if (!room) return;
    Member& member = *MemberOf(*room, client.actor);
    member.properties = client.properties;
    // A joiner gets them at once; the others hear them at the pace of changes, the latest value of each.
    member.unheardProperties.update(changed);
    AnnounceProperties(*room, member);
}

void RoomServer::AnnounceProperties(const Room& room, Member& member) {
    if (member.unheardProperties.empty() || !m_PropertyChanges.Take(member.nickname, m_Now)) return;
    SendToRoom(room, {{"op", "PlayerProperties"},
                      {"actor", member.actor},
                      {"changed", std::exchange(member.unheardProperties, Json::object())}});
}

void RoomServer::OnKick(Client& client, const Json& request) {
    Room& room = *RoomOf(client);
    const int actor = IntOf(request, "actor");
    if (room.master != client.actor || actor == client.actor) {
        return Fail(client, "KickFailed", Code::NotAllowed, "Only the master client removes others");
    }
    Member* member = MemberOf(room, actor);
    if (!member) return Fail(client, "KickFailed", Code::NotAllowed, "No such player");
    if (Client* kicked = ClientOf(member->peer)) {
        kicked->room.clear();
        kicked->actor = 0;
        Send(kicked->peer, {{"op", "LeftRoom"}, {"cause", KickedCause}});
    }
    Remove(room, actor, KickedCause);
}

void RoomServer::Invite(Room& room, const std::string& invitee, const std::string& inviter) {
    auto& invited = room.invited;
    std::erase_if(invited, [&](const auto& entry) { return entry.first == invitee; });
    // A member's invitations that nobody used make way for his newer ones, and once the room holds its most, those of
    // the member who holds the most make way: one member's invitations to ever new names keep no other's out.
    std::map<std::string_view, size_t> byInviter;
    for (const auto& [name, by] : invited) ++byInviter[by];
    std::string_view pushedOut;
    if (byInviter[inviter] >= MostInvitedByMember) {
        pushedOut = inviter;
    } else if (invited.size() >= MostInvited) {
        pushedOut = std::ranges::max_element(byInviter, {}, &decltype(byInviter)::value_type::second)->first;
    }
    if (!pushedOut.empty()) {
        const std::string oldest = std::string(pushedOut);
        invited.erase(std::ranges::find(invited, oldest, &std::pair<std::string, std::string>::second));
    }
    invited.emplace_back(invitee, inviter);
}

void RoomServer::OnInvite(Client& client, const Json& request) {
    Room& room = *RoomOf(client);
    const std::string invitee = TextOf(request, "userId");
    if (invitee.empty() || invitee.size() > MostNameBytes) return;
    // Each invitation is a notice on the invitee's screen: a member's go at a person's pace, as its lines do.
    if (!TakeChatLine(client, "invite", invitee))
        return Fail(client, "InviteFailed", Code::NotAllowed, Chat::SendingTooFastReason);
    Invite(room, invitee, client.nickname);
    for (auto& [peer, other] : m_Clients) {
        if (other.connected && other.nickname == invitee) {
            Send(peer, {{"op", "Invited"},
                        {"room", room.name},
                        {"from", client.nickname},
                        {"map", room.properties.value("C2", "")}});
        }
    }
}

void RoomServer::OnInstantiate(Client& client, const Json& request) {
    Room& room = *RoomOf(client);
    const int viewId = IntOf(request, "viewId");
    const std::string templateName = TextOf(request, "template");
    const bool taken = std::any_of(room.objects.begin(), room.objects.end(),
                                   [viewId](const KeptObject& object) { return object.viewId == viewId; });
    if (RoomWire::OwnerOfView(viewId) != client.actor || viewId % RoomWire::ViewIdsPerActor == 0 || taken ||
        templateName.empty() || templateName.size() > MostNameBytes) {
        return Fail(client, "InstantiateFailed", Code::NotAllowed, "Not a view id of this player");
    }
    // Every joiner gets each kept object: each is a name, a point and a turn, and a member keeps only a few.
    const std::optional<Json> position = NumbersOf(request, "position", {0, 0, 0});
    const std::optional<Json> rotation = NumbersOf(request, "rotation", {0, 0, 0, 1});
    if (!position || !rotation) {
        return Fail(client, "InstantiateFailed", Code::NotAllowed, "Not a position and a rotation");
    }
    const auto owned = std::ranges::count_if(
        room.objects, [&](const KeptObject& object) { return RoomWire::OwnerOfView(object.viewId) == client.actor; });
    if (static_cast<size_t>(owned) >= m_Settings.mostObjectsPerMember) {
        return Fail(client, "InstantiateFailed", Code::NotAllowed, "The room keeps no more objects of yours");
    }
    Json event{{"op", "Instantiated"}, {"viewId", viewId}, {"owner", client.actor}, {"template", templateName}};
    event["position"] = *position;
    event["rotation"] = *rotation;
    event["serverTime"] = ServerTime();
    room.objects.push_back({viewId, event});
    SendToRoom(room, event, client.actor);
}

void RoomServer::OnDestroy(Client& client, const Json& request) {
    Room& room = *RoomOf(client);
    const int viewId = IntOf(request, "viewId");
    if (RoomWire::OwnerOfView(viewId) != client.actor) return;
    const size_t before = room.objects.size();
    std::erase_if(room.objects, [viewId](const KeptObject& object) { return object.viewId == viewId; });
    if (room.objects.size() == before) return;
    std::erase_if(room.calls, [viewId](const KeptCall& call) { return call.viewId == viewId; });
    SendToRoom(room, {{"op", "Destroyed"}, {"viewIds", {viewId}}}, client.actor);
}

void RoomServer::OnCall(Client& client, const Json& request) {
    Room& room = *RoomOf(client);
    const int viewId = IntOf(request, "viewId");
    const std::string method = TextOf(request, "method");
    const int targetNumber = IntOf(request, "target", -1);
    const auto target = static_cast<RoomWire::Target>(targetNumber);
    const bool known = std::any_of(room.objects.begin(), room.objects.end(),
                                   [viewId](const KeptObject& object) { return object.viewId == viewId; });
    if (!known || method.empty() || method.size() > MostMethodBytes || targetNumber < 0 || targetNumber > 7 ||
        targetNumber == 5 || targetNumber == 6) {
        return Fail(client, "RpcFailed", Code::NotAllowed, "Unknown view or target");
    }
    // An invitation that has its invitee's game accept by itself is for a room made for a challenge, which both came
    // to: elsewhere it would set a stranger's car on a start and spend one of his day's plays unasked.
    Json args = request.value("args", Json::array());
    // A player describes his own car to the room only as the back-end knows him, and as the others will read it.
    if (DescribesCar(method) && RoomWire::OwnerOfView(viewId) == client.actor && !DescribeCar(client, args))
        return Fail(client, "RpcFailed", Code::NotAllowed, "The car's description cannot be read");
    const bool isAcceptedUnasked = method == "ChallengePlayerRpc" && args.is_array() && args.size() > 1 &&
                                   args[1].is_object() && args[1].value("v", Json()) == true;
    if (isAcceptedUnasked && room.properties.value(ChallengeRoomKey, "").empty()) {
        return Fail(client, "RpcFailed", Code::NotAllowed, "Only a room made for a challenge starts one unasked");
    }
    // Paced before the service follows it, so that a call refused for its pace changes no challenge either.
    if (!TakeCall(client, room, targetNumber, IntOf(request, "actor")))
        return Fail(client, "RpcFailed", Code::NotAllowed, CallingTooFastReason);
    const Member* sender = MemberOf(room, client.actor);
    if (sender && !VouchForChallenge(room, *sender, method, args,
                                     target == RoomWire::Target::Player ? IntOf(request, "actor") : 0)) {
        return Fail(client, "RpcFailed", Code::NotAllowed, "A participant has played that challenge enough today");
    }
    Json event{{"op", "Rpc"},
               {"viewId", viewId},
               {"method", method},
               {"sender", client.actor},
               {"target", targetNumber},
               {"args", std::move(args)},
               {"serverTime", ServerTime()}};
    if (RoomWire::IsBuffered(target)) {
        // Only the view's owner, or the master client who runs the room, leaves calls for those who come later.
        if (RoomWire::OwnerOfView(viewId) != client.actor && room.master != client.actor) {
            return Fail(client, "RpcFailed", Code::NotAllowed, "Only the owner keeps calls on a view");
        }
        const size_t bytes = event.dump().size();
        size_t keptCalls = 0, keptBytes = bytes;
        for (const KeptCall& call : room.calls) {
            if (call.sender != client.actor) continue;
            ++keptCalls;
            keptBytes += call.bytes;
        }
        if (keptCalls >= m_Settings.mostKeptCallsPerMember || keptBytes > m_Settings.mostKeptCallBytesPerMember) {
            return Fail(client, "RpcFailed", Code::NotAllowed, "The room keeps no more calls of yours");
        }
        room.calls.push_back({viewId, client.actor, event, bytes});
    }
    switch (target) {
        case RoomWire::Target::All:
        case RoomWire::Target::AllBuffered:
            return SendToRoom(room, event);
        case RoomWire::Target::Others:
        case RoomWire::Target::OthersBuffered:
            return SendToRoom(room, event, client.actor);
        case RoomWire::Target::MasterClient:
            if (Member* master = MemberOf(room, room.master); master && master->peer) Send(master->peer, event);
            return;
        case RoomWire::Target::Player:
            if (Member* to = MemberOf(room, IntOf(request, "actor")); to && to->peer) Send(to->peer, event);
            return;
    }
}

bool RoomServer::TakeCall(const Client& client, const Room& room, int target, int targetActor) {
    // A call to the whole room is a message to each member; one to a member or the master is paced for that member
    // alone, so that the master's calls to each player at a challenge's start go together.
    std::string to = "room";
    if (target == static_cast<int>(RoomWire::Target::MasterClient)) targetActor = room.master;
    if (target == static_cast<int>(RoomWire::Target::MasterClient) ||
        target == static_cast<int>(RoomWire::Target::Player)) {
        const auto member = std::ranges::find(room.members, targetActor, &Member::actor);
        to = member == room.members.end() ? std::string() : "player\n" + member->nickname;
    }
    // Calls that the service was too busy to read come together, and count as made while it did not read.
    const double late = std::min(m_Link.BacklogSeconds(), Chat::LongestForgivenDelaySeconds);
    return m_Calls.Take(fmt::format("{}\n{}", client.nickname, to), m_Now, late);
}

void RoomServer::OnFindFriends(Client& client, const Json& request) {
    const Json ids = request.value("userIds", Json::array());
    if (!ids.is_array() || ids.size() > MostFriends) throw std::invalid_argument("bad friend list");
    // One pass over the connections for every name asked, not one for each name: a list of made-up names would
    // otherwise hold the service up for everyone while it went over every connection once a name.
    std::unordered_map<std::string_view, Json> found;
    for (const Json& id : ids) {
        if (id.is_string())
            found.try_emplace(id.get_ref<const std::string&>(),
                              Json{{"userId", id}, {"isOnline", false}, {"room", ""}});
    }
    for (const auto& [peer, other] : m_Clients) {
        const auto entry = other.connected ? found.find(other.nickname) : found.end();
        if (entry == found.end()) continue;
        entry->second["isOnline"] = true;
        if (const auto room = m_Rooms.find(other.room); room != m_Rooms.end() && room->second.isVisible) {
            entry->second["room"] = room->second.name;
        }
    }
    Json friends = Json::array();
    for (const Json& id : ids) {
        if (id.is_string()) friends.push_back(found.at(id.get_ref<const std::string&>()));
    }
    Send(client.peer, {{"op", "FriendList"}, {"friends", std::move(friends)}});
}

void RoomServer::OnStream(Client& client, std::string_view bytes) {
    Room* room = RoomOf(client);
    Member* member = room ? MemberOf(*room, client.actor) : nullptr;
    if (!member) return;
    // Each update is checked whole: a view of another player, or a count that runs past the end, drops it all.
    BufferReader reader(bytes);
    std::vector<std::pair<int32_t, std::string_view>> views;
    const uint8_t count = reader.Read<uint8_t>();
    for (uint8_t i = 0; i < count; ++i) {
        const int32_t viewId = reader.Read<int32_t>();
        if (RoomWire::OwnerOfView(viewId) != client.actor) return;
        views.emplace_back(viewId, reader.ReadBytes(reader.Read<uint16_t>()));
    }
    if (!reader.Rest().empty()) return;
    // A flood of them costs the others nothing: what waits is the latest of each view, in one datagram at most.
    std::map<int32_t, std::string>& unsent = member->unsentViews;
    for (const auto& [viewId, update] : views) unsent[viewId] = update;
    size_t size = 1 + sizeof(int32_t) + 1;
    for (const auto& [viewId, update] : unsent) size += sizeof(int32_t) + sizeof(uint16_t) + update.size();
    if (unsent.size() > UINT8_MAX || size > RoomWire::MaxMessageBytes) {
        unsent.clear();
        for (const auto& [viewId, update] : views) unsent[viewId] = update;
    }
    StreamViews(*room, *member);
}

void RoomServer::StreamViews(const Room& room, Member& member) {
    if (member.unsentViews.empty() || member.peer == 0 || !m_Streams.Take(member.nickname, m_Now)) return;
    std::string forwarded(1, static_cast<char>(RoomWire::Kind::Stream));
    const int32_t actor = member.actor;
    forwarded.append(reinterpret_cast<const char*>(&actor), sizeof(actor));
    forwarded += static_cast<char>(member.unsentViews.size());
    for (const auto& [viewId, update] : std::exchange(member.unsentViews, {})) {
        const auto length = static_cast<uint16_t>(update.size());
        forwarded.append(reinterpret_cast<const char*>(&viewId), sizeof(viewId));
        forwarded.append(reinterpret_cast<const char*>(&length), sizeof(length));
        forwarded += update;
    }
    std::vector<PeerId> peers;
    for (const Member& other : room.members) {
        if (other.peer != 0 && other.actor != member.actor) peers.push_back(other.peer);
    }
    m_Link.Send(peers, forwarded, Delivery::Latest);
}

// Chat

void RoomServer::OnSubscribe(Client& client, const Json& request) {
    const Json channels = request.value("channels", Json::array());
    const int history = std::clamp(IntOf(request, "history"), 0, static_cast<int>(MostHistory));
    Json names = Json::array(), results = Json::array();
    for (const Json& channel : channels) {
        if (!channel.is_string()) continue;
        const std::string name = channel.get<std::string>();
        const bool isTaken =
            !name.empty() && name.size() <= MostNameBytes && (client.channels.contains(name) || MayHear(client, name));
        names.push_back(name);
        results.push_back(isTaken);
        if (isTaken && client.channels.insert(name).second) CountHeard(client, name, +1);
    }
    Send(client.peer, {{"op", "Subscribed"}, {"channels", names}, {"results", results}});
    for (size_t i = 0; i < names.size(); ++i) {
        if (!results[i].get<bool>()) continue;
        const std::string& name = names[i].get_ref<const std::string&>();
        static const std::deque<ChatLine> None;
        const auto found = m_ChannelHistory.find(name);
        const std::deque<ChatLine>& kept = found != m_ChannelHistory.end() ? found->second : None;
        // The latest lines that one message holds, however long each: one beyond it would never reach the player.
        const size_t first = kept.size() - std::min<size_t>(kept.size(), history);
        size_t room = RoomForEntries(ChannelMessages(name, kept, kept.size()));
        size_t from = kept.size();
        for (; from > first; --from) {
            size_t bytes = 0;
            for (const std::string* field : kept[from - 1].Fields()) bytes += BytesOfItem(*field);
            if (bytes > room) break;
            room -= bytes;
        }
        if (from < kept.size()) Send(client.peer, ChannelMessages(name, kept, from));
        SendSubscriberCount(name);
    }
}

void RoomServer::OnUnsubscribe(Client& client, const Json& request) {
    Json names = Json::array();
    for (const Json& channel : request.value("channels", Json::array())) {
        if (!channel.is_string() || !client.channels.erase(channel.get<std::string>())) continue;
        CountHeard(client, channel.get<std::string>(), -1);
        names.push_back(channel);
        SendSubscriberCount(channel.get<std::string>());
    }
    Send(client.peer, {{"op", "Unsubscribed"}, {"channels", names}});
}

bool RoomServer::MayHear(const Client& client, const std::string& channel) const {
    const auto isWithin = [&](const HeardChannels& heard, const std::string& holder, size_t most) {
        const auto found = heard.find(holder);
        return found == heard.end() || found->second.size() < most || found->second.contains(channel);
    };
    return isWithin(m_HeardByPlayer, client.nickname, MostChannels) &&
           isWithin(m_HeardByAddress, client.address, MostChannelsPerAddress);
}

void RoomServer::CountHeard(const Client& client, const std::string& channel, int change) {
    for (auto [heard, holder] : {std::pair{&m_HeardByPlayer, &client.nickname}, {&m_HeardByAddress, &client.address}}) {
        std::map<std::string, int>& channels = (*heard)[*holder];
        if ((channels[channel] += change) <= 0) channels.erase(channel);
        if (channels.empty()) heard->erase(*holder);
    }
}

bool RoomServer::IsChatBanned(Client& client) {
    constexpr double BanReadSeconds = 5;
    if (!m_Settings.isChatBanned) return true;
    if (m_Now - client.bansReadAt >= BanReadSeconds) {
        client.isChatBanned = m_Settings.isChatBanned(client.nickname);
        client.bansReadAt = m_Now;
    }
    return client.isChatBanned;
}

bool RoomServer::TakeChatLine(const Client& client, std::string_view kind, const std::string& place) {
    // Lines that a player typed while the service was too busy to read them come together, and count as typed then.
    const double late = std::min(m_Link.BacklogSeconds(), Chat::LongestForgivenDelaySeconds);
    return m_ChatLines.Take(fmt::format("{}\n{}\n{}", client.nickname, kind, place), m_Now, late);
}

bool RoomServer::TakeAddressLine(const Client& client, const std::string& to) {
    const double late = std::min(m_Link.BacklogSeconds(), Chat::LongestForgivenDelaySeconds);
    // A client whose address is unknown counts as his own; an address holds no line break, and a player's id no space.
    const std::string from = client.address.empty() ? "player " + client.nickname : client.address;
    return m_AddressLines.Take(fmt::format("{}\n{}", from, to), m_Now, late);
}

void RoomServer::OnPublish(Client& client, const Json& request) {
    const std::string channel = TextOf(request, "channel");
    const std::string message = TextOf(request, "message");
    if (channel.empty() || channel.size() > MostNameBytes || message.size() > MostChatBytes) {
        return Fail(client, "PublishFailed", Code::NotAllowed, "Not a channel message");
    }
    // Whatever kind of line it is: a banned player has nothing to say in public.
    if (IsChatBanned(client)) return Fail(client, "PublishFailed", Code::NotAllowed, BannedFromChat);
    if (!TakeChatLine(client, "channel", channel)) {
        return Fail(client, "PublishFailed", Code::NotAllowed, Chat::SendingTooFastReason);
    }
    if (!m_ChannelHistory.contains(channel) && !MakeRoomForChannel()) {
        return Fail(client, "PublishFailed", Code::NotAllowed, "Too many channels");
    }
    // The sender is the connection's player, and his name, picture and profile the back-end's, whatever the message
    // says of itself.
    const ChatSender from = ChatSenderOf(client);
    auto& kept = m_ChannelHistory[channel];
    kept.push_back({client.nickname, from, message});
    if (kept.size() > MostHistory) kept.pop_front();
    const Json event = ChannelMessages(channel, kept, kept.size() - 1);
    for (const auto& [peer, other] : m_Clients) {
        if (other.connected && other.channels.contains(channel)) Send(peer, event);
    }
}

Json RoomServer::ChannelMessages(const std::string& channel, const std::deque<ChatLine>& kept, size_t from) {
    Json event{{"op", "ChannelMessages"}, {"channel", channel}};
    for (const char* key : ChatLine::Keys) event[key] = Json::array();
    for (size_t at = from; at < kept.size(); ++at) {
        const auto fields = kept[at].Fields();
        for (size_t i = 0; i < fields.size(); ++i) event[ChatLine::Keys[i]].push_back(*fields[i]);
    }
    return event;
}

bool RoomServer::MakeRoomForChannel() {
    if (m_ChannelHistory.size() < MostKeptChannels) return true;
    // The lines of a channel that nobody hears make way, so that one sender's many channels never keep the others'
    // new ones out.
    std::set<std::string_view> heard;
    for (const auto& [peer, client] : m_Clients) heard.insert(client.channels.begin(), client.channels.end());
    for (auto channel = m_ChannelHistory.begin(); channel != m_ChannelHistory.end(); ++channel) {
        if (heard.contains(channel->first)) continue;
        m_ChannelHistory.erase(channel);
        return true;
    }
    // Then those of a channel that only the address hearing the most hears: each address hears only its share, but a
    // crowd of addresses would otherwise hear every kept channel and keep every new one out.
    const auto crowded =
        std::ranges::max_element(m_HeardByAddress, {}, [](const auto& each) { return each.second.size(); });
    if (crowded == m_HeardByAddress.end()) return false;
    for (const auto& [channel, listeners] : crowded->second) {
        const bool isHeardElsewhere = std::ranges::any_of(
            m_HeardByAddress, [&](const auto& other) { return &other != &*crowded && other.second.contains(channel); });
        if (!isHeardElsewhere && m_ChannelHistory.erase(channel) > 0) return true;
    }
    return false;
}

void RoomServer::OnPrivateMessage(Client& client, const Json& request) {
    const std::string to = TextOf(request, "to");
    const std::string message = TextOf(request, "message");
    if (to.empty() || message.size() > MostChatBytes) {
        return Fail(client, "PrivateMessageFailed", Code::NotAllowed, "Not a private message");
    }
    // What a player writes, as against the notices that a game sends by itself: a JSON object with a "message", or
    // anything that is no JSON object.
    Json parsed;
    try {
        parsed = ParseClientJson(message);
    } catch (const JsonError&) {
        parsed = Json(Json::value_t::discarded);
    }
    if ((!parsed.is_object() || parsed.contains("message")) && IsChatBanned(client))
        return Fail(client, "PrivateMessageFailed", Code::NotAllowed, BannedFromChat);
    if (!TakeChatLine(client, "private", to)) {
        return Fail(client, "PrivateMessageFailed", Code::NotAllowed, Chat::SendingTooFastReason);
    }
    std::vector<PeerId> receivers;
    for (const auto& [peer, other] : m_Clients) {
        if (other.connected && other.nickname == to) receivers.push_back(peer);
    }
    // Nor do the many accounts that one address makes, together, when their lines reach him.
    if (!receivers.empty() && !TakeAddressLine(client, to)) {
        return Fail(client, "PrivateMessageFailed", Code::NotAllowed, Chat::SendingTooFastReason);
    }
    const ChatSender from = receivers.empty() ? ChatSender() : ChatSenderOf(client);
    for (const PeerId peer : receivers) {
        Send(peer, {{"op", "PrivateMessage"},
                    {"from", client.nickname},
                    {"fromName", from.name},
                    {"message", message},
                    {"fromAvatar", from.avatarUrl},
                    {"fromTag", from.tagData}});
    }
}

void RoomServer::OnSetStatus(Client& client, const Json& request) {
    client.status = std::clamp(IntOf(request, "status"), 0, 255);
    client.hasStatusMessage = request.contains("message") && request["message"].is_string();
    client.statusMessage = client.hasStatusMessage ? request["message"].get<std::string>() : "";
    if (client.statusMessage.size() > MostChatBytes) throw std::invalid_argument("status message too large");
    client.isStatusUnheard = true;
    AnnounceLatestStatus(client);
}

void RoomServer::AnnounceLatestStatus(Client& client) {
    if (!client.isStatusUnheard || !m_Statuses.Take(client.nickname, m_Now)) return;
    client.isStatusUnheard = false;
    client.isStatusHeard = true;
    AnnounceStatus(client, false);
}

void RoomServer::OnAddFriends(Client& client, const Json& request) {
    const Json ids = request.value("userIds", Json::array());
    if (!ids.is_array() || client.friends.size() + ids.size() > MostFriends) {
        return Fail(client, "AddFriendsFailed", Code::NotAllowed, "Too many friends");
    }
    for (const Json& id : ids) {
        if (!id.is_string()) continue;
        const std::string& friendId = id.get_ref<const std::string&>();
        client.friends.insert(friendId);
        Json update{{"op", "StatusUpdate"}, {"user", friendId}, {"status", 0}, {"hasMessage", false}, {"message", ""}};
        for (auto& [peer, other] : m_Clients) {
            if (!other.connected || other.nickname != friendId || other.purpose != ChatPurpose) continue;
            update["status"] = other.status;
            update["hasMessage"] = other.hasStatusMessage;
            update["message"] = other.statusMessage;
            // Told that he is there, the follower is to hear that he went.
            other.isStatusHeard = true;
        }
        Send(client.peer, update);
    }
}

void RoomServer::AnnounceStatus(const Client& client, bool isGone) {
    const Json update{{"op", "StatusUpdate"},
                      {"user", client.nickname},
                      {"status", isGone ? 0 : client.status},
                      {"hasMessage", !isGone && client.hasStatusMessage},
                      {"message", isGone ? "" : client.statusMessage}};
    for (const auto& [peer, other] : m_Clients) {
        if (peer != client.peer && other.connected && other.friends.contains(client.nickname)) Send(peer, update);
    }
}

void RoomServer::SendSubscriberCount(const std::string& channel) {
    m_CountsDue.insert(channel);
}

void RoomServer::SendDueSubscriberCounts() {
    if (m_CountsDue.empty() || m_Now - m_CountsSentAt < SubscriberCountSeconds) return;
    m_CountsSentAt = m_Now;
    for (const std::string& channel : std::exchange(m_CountsDue, {})) {
        int count = 0;
        for (const auto& [peer, other] : m_Clients) count += other.connected && other.channels.contains(channel);
        const Json event{{"op", "Subscribers"}, {"channel", channel}, {"count", count}};
        for (const auto& [peer, other] : m_Clients) {
            if (other.connected && other.channels.contains(channel)) Send(peer, event);
        }
    }
}

void RoomServer::Fail(const Client& client, std::string_view op, int code, std::string_view message) {
    Send(client.peer, {{"op", op}, {"code", code}, {"message", message}});
}

RoomServer::Room* RoomServer::RoomOf(const Client& client) {
    const auto found = m_Rooms.find(client.room);
    return found == m_Rooms.end() || client.room.empty() ? nullptr : &found->second;
}

RoomServer::Member* RoomServer::MemberOf(Room& room, int actor) {
    for (Member& member : room.members) {
        if (member.actor == actor) return &member;
    }
    return nullptr;
}

RoomServer::Client* RoomServer::ClientOf(PeerId peer) {
    const auto found = m_Clients.find(peer);
    return found == m_Clients.end() ? nullptr : &found->second;
}

Json RoomServer::Describe(const Member& member) const {
    return {{"actor", member.actor},
            {"nickname", member.nickname},
            {"properties", member.properties},
            {"isActive", member.peer != 0}};
}

Json RoomServer::PlayerList(const Room& room) {
    // Every lobby reads it, so it names the members that the service holds in the room, each under the name and with
    // the payload of the identity that it stamped, never what the master wrote: his table could name anybody, spelt
    // any way.
    Json table = Json::object();
    for (const Member& member : room.members) {
        const auto found = member.properties.find(RoomWire::IdentityKey);
        if (member.peer == 0 || found == member.properties.end() || !found->is_string()) continue;
        try {
            const Json identity = ParseClientJson(found->get_ref<const std::string&>());
            const std::string& name = identity.at("playerName").get_ref<const std::string&>();
            if (IsShowableName(name)) table[name] = JsonText(identity.at("extraPayload"));
        } catch (const std::exception&) {
            // An identity that could not be read was stamped empty: such a member is left out, as every game does.
        }
    }
    return JsonText(table);
}

Json RoomServer::Listing(const Room& room) const {
    Json shown = Json::object();
    for (const std::string& key : room.lobbyKeys) {
        if (!room.properties.contains(key)) continue;
        shown[key] = key == RoomWire::PlayerListKey ? PlayerList(room) : room.properties[key];
    }
    return {{"name", room.name},
            {"isOpen", room.isOpen},
            {"isVisible", room.isVisible},
            {"removed", false},
            {"maxPlayers", room.maxPlayers},
            {"playerCount", static_cast<int>(room.members.size())},
            {"properties", std::move(shown)}};
}

void RoomServer::Send(PeerId peer, const Json& event) {
    m_Link.Send(peer, RoomWire::Encode(RoomWire::Kind::Event, event), Delivery::Reliable);
}

void RoomServer::SendToRoom(const Room& room, const Json& event, int exceptActor) {
    const std::string bytes = RoomWire::Encode(RoomWire::Kind::Event, event);
    for (const Member& member : room.members) {
        if (member.peer != 0 && member.actor != exceptActor) m_Link.Send(member.peer, bytes, Delivery::Reliable);
    }
}

}  // namespace NORV::LocalServices
