/*
 * Keeps one client's connection to the room service: requests leave as JSON objects named by their
 * "op", and answers come back as events that change the state and call the listeners. Service
 * drives it and has to be called repeatedly. It lets Receive empty the host, then hands the queued
 * messages through Deliver to OnEvent, while clock, connection and chat answers skip that queue.
 * m_State, m_Room and m_RecoveringUntil decide which requests are accepted and how an answer is
 * read. When the link falls silent in a room, TryToRecover opens a new one under the same m_Room,
 * and DropConnection ends everything if that fails.
 */
#include "online/room_service/room_service_client.h"

#include <chrono>

#include "online/data/room_service_wire.h"
#include "platform/base/log.h"
#include "platform/net/buffer.h"
#include "platform/net/datagram_host.h"

namespace NORV::Velkor {
namespace {

constexpr double ConnectTimeoutSeconds = 10;
// Checked when Service runs, so this is a minimum: after a ping at 100.0 the next one leaves in
// the first Service call later than 105.0.
constexpr double PingIntervalSeconds = 5;

// These events are handled as soon as they are received, so chat goes on while the message queue
// is stopped. A new chat event has to be added here as well as in OnEvent, or it waits in m_Held
// with the room's events.
bool IsChatEvent(std::string_view op) {
    return op == "ChannelMessages" || op == "PrivateMessage" || op == "Subscribed" || op == "Unsubscribed" ||
           op == "StatusUpdate" || op == "Subscribers" || op == "PublishFailed" || op == "PrivateMessageFailed";
}

// A steady clock does not jump when the system time is changed, which the deadlines and ping times
// rely on. Its zero point is arbitrary, so a value means something only against another Now or
// with m_ClockOffset added.
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Json AsTree(const RoomProperties& properties) {
    Json table = Json::object();
    for (const auto& [key, value] : properties) table[key] = value;
    return table;
}

// Tolerant on purpose of the result: anything but an object gives an empty set, and an entry whose
// value is not text is left out without a message. For {"a": "1", "b": 2} only "a" remains.
RoomProperties PropertiesFrom(const Json& table) {
    RoomProperties properties;
    if (!table.is_object()) return properties;
    for (const auto& [key, value] : table.items()) {
        if (value.is_string()) properties[key] = value.get<std::string>();
    }
    return properties;
}

Json AsTree(const RoomOptions& options) {
    return {{"maxPlayers", options.maxPlayers},
            {"isOpen", options.isOpen},
            {"isVisible", options.isVisible},
            {"properties", AsTree(options.customRoomProperties)},
            {"lobbyKeys", options.customRoomPropertiesForLobby}};
}

Json AsTree(const Vector3& vector) {
    return Json::array({vector.x, vector.y, vector.z});
}

// Throws rather than filling in zeros, so that a message with a bad vector is dropped as a whole.
// An element that is not a number throws too, from get.
Vector3 VectorFrom(const Json& value) {
    if (!value.is_array() || value.size() != 3) throw std::runtime_error("Not a vector");
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

}  // namespace

// The pointer leads into the players list, so it holds only until a player is added or removed or
// the room is replaced or reset. Copy the player before anything that may run callbacks.
const RoomPlayer* CurrentRoom::GetPlayer(int actorNumber) const {
    for (const RoomPlayer& player : players) {
        if (player.actorNumber == actorNumber) return &player;
    }
    return nullptr;
}

// Each argument becomes a pair of its kind "t" and its value "v", because JSON alone could not
// tell a byte from an int or an enum. The int32_t 7 becomes {"t": "i32", "v": 7}. The kinds must
// match those in RoomRpcArgsFromJson, and a type without a line here would vanish from the list
// and shift the arguments after it.
Json RoomRpcArgsToJson(const RoomRpcArgs& args) {
    Json list = Json::array();
    for (const RoomRpcValue& arg : args) {
        std::visit(
            [&list]<class T>(const T& value) {
                if constexpr (std::is_same_v<T, uint8_t>) list.push_back({{"t", "u8"}, {"v", value}});
                if constexpr (std::is_same_v<T, bool>) list.push_back({{"t", "bool"}, {"v", value}});
                if constexpr (std::is_same_v<T, int32_t>) list.push_back({{"t", "i32"}, {"v", value}});
                // Only the number travels. The receiver gets a RoomEnumValue again and has to know
                // itself which enum was meant.
                if constexpr (std::is_same_v<T, RoomEnumValue>) list.push_back({{"t", "enum"}, {"v", value.value}});
                if constexpr (std::is_same_v<T, std::string>) list.push_back({{"t", "str"}, {"v", value}});
                if constexpr (std::is_same_v<T, Vector3>) list.push_back({{"t", "vec3"}, {"v", AsTree(value)}});
                if constexpr (std::is_same_v<T, std::vector<uint8_t>>) list.push_back({{"t", "u8[]"}, {"v", value}});
                if constexpr (std::is_same_v<T, std::vector<Vector3>>) {
                    Json vectors = Json::array();
                    for (const Vector3& vector : value) vectors.push_back(AsTree(vector));
                    list.push_back({{"t", "vec3[]"}, {"v", std::move(vectors)}});
                }
            },
            arg);
    }
    return list;
}

// Reverses RoomRpcArgsToJson. One bad entry throws and gives up the whole list, since skipping it
// would move later arguments to the wrong places; during an "Rpc" event Deliver catches this and
// the call is not run.
RoomRpcArgs RoomRpcArgsFromJson(const Json& args) {
    RoomRpcArgs values;
    if (!args.is_array()) throw std::runtime_error("Arguments are not a list");
    for (const Json& arg : args) {
        const std::string kind = arg.at("t").get<std::string>();
        const Json& value = arg.at("v");
        if (kind == "u8") {
            values.emplace_back(value.get<uint8_t>());
        } else if (kind == "bool") {
            values.emplace_back(value.get<bool>());
        } else if (kind == "i32") {
            values.emplace_back(value.get<int32_t>());
        } else if (kind == "enum") {
            values.emplace_back(RoomEnumValue{value.get<int>()});
        } else if (kind == "str") {
            values.emplace_back(value.get<std::string>());
        } else if (kind == "vec3") {
            values.emplace_back(VectorFrom(value));
        } else if (kind == "u8[]") {
            values.emplace_back(value.get<std::vector<uint8_t>>());
        } else if (kind == "vec3[]") {
            std::vector<Vector3> vectors;
            for (const Json& vector : value) vectors.push_back(VectorFrom(vector));
            values.emplace_back(std::move(vectors));
        } else {
            throw std::runtime_error("Unknown argument kind " + kind);
        }
    }
    return values;
}

RoomServiceClient::RoomServiceClient() = default;
RoomServiceClient::~RoomServiceClient() = default;

void RoomServiceClient::Raise(auto&& call, auto& targets) {
    // A callback may add or remove targets; those added now hear the next one.
    const auto snapshot = targets;
    // Each target is looked up again just before its call, because an earlier callback in the same
    // round may have removed it, and its object may be gone by then.
    for (auto* target : snapshot) {
        if (std::find(targets.begin(), targets.end(), target) != targets.end()) call(*target);
    }
}

// True means only that an attempt has begun; the outcome comes later through Service. Refused
// unless disconnected, so a live connection is not replaced. Each failure resets m_Host and leaves
// m_State at Disconnected, so the caller can try again.
bool RoomServiceClient::Connect(const RoomConnectSettings& settings) {
    if (m_State != State::Disconnected) return false;
    try {
        m_Host = std::make_unique<DatagramHost>(DatagramSettings{
            .maxPeers = 1, .maxMessageBytes = RoomWire::MaxMessageBytes, .timeoutSeconds = ConnectTimeoutSeconds});
        const std::optional<PeerId> peer = m_Host->Connect(settings.address, settings.port);
        if (!peer) {
            m_Host.reset();
            return false;
        }
        m_Peer = *peer;
    } catch (const std::exception& error) {
        Log::Error("Room service: cannot connect: {0}", error.what());
        m_Host.reset();
        return false;
    }
    // Kept for later: Receive builds the "Connect" request from them once the link is up, and
    // TryToRecover uses the address and port again.
    m_Settings = settings;
    m_State = State::Connecting;
    return true;
}

// m_Host is set in each state but Disconnected, so it needs no test after the first line. The
// close has to be flushed before DropConnection, which destroys the host and anything still
// waiting in it.
void RoomServiceClient::Disconnect() {
    if (m_State == State::Disconnected) return;
    m_Host->Close(m_Peer, static_cast<uint32_t>(RoomWire::CloseCode::Ordinary));
    m_Host->Flush();
    DropConnection(RoomDisconnectCause::DisconnectByClientLogic);
}

// Opens a new link for the same room and leaves m_State, m_Room and m_Held as they are, so events
// received before the silence are still delivered, ahead of the answer to the rejoin. Needs a room
// and the token that EnterRoom stored. False means giving up, and both callers then call
// DropConnection.
bool RoomServiceClient::TryToRecover() {
    if (!m_Room || m_RejoinToken.empty()) return false;
    // Set by the first attempt alone, so that repeated attempts share one limit: if the first
    // starts at 100, the limit stays 100 + RecoverSeconds however many follow. While it is set,
    // OnEvent reads "Connected", "JoinedRoom" and "JoinRoomFailed" as parts of a return.
    if (!m_RecoveringUntil) m_RecoveringUntil = Now() + RecoverSeconds;
    if (Now() > *m_RecoveringUntil) return false;
    try {
        // The connection that comes back is the one that play goes on with: it may stay silent as long as the first.
        // Only the attempt itself is held to a shorter time, by Service.
        m_Host = std::make_unique<DatagramHost>(DatagramSettings{
            .maxPeers = 1, .maxMessageBytes = RoomWire::MaxMessageBytes, .timeoutSeconds = ConnectTimeoutSeconds});
        const std::optional<PeerId> peer = m_Host->Connect(m_Settings.address, m_Settings.port);
        if (!peer) return false;
        m_Peer = *peer;
        m_AttemptUntil = Now() + RecoverAttemptSeconds;
    } catch (const std::exception& error) {
        Log::Error("Room service: cannot connect again: {0}", error.what());
        return false;
    }
    Log::Warning("Room service: the connection fell silent; connecting again to return to room {0}", m_Room->name);
    return true;
}

// Everything is reset before a callback runs, so listeners find the client already disconnected
// and without a room. The recovery marks must go too, or the "Connected" of a later connection
// would be taken for a return and answered with a rejoin.
void RoomServiceClient::DropConnection(RoomDisconnectCause cause) {
    m_RecoveringUntil.reset();
    m_AttemptUntil.reset();
    const bool wasInRoom = m_Room.has_value();
    m_Host.reset();
    m_Peer = 0;
    m_State = State::Disconnected;
    m_InLobby = false;
    m_Room.reset();
    m_LocalActor = 0;
    // Messages still waiting belong to the lost connection and must not be applied to a room
    // entered later.
    m_Held.clear();
    if (wasInRoom) {
        m_LastLeftCause = "Dropped";
        // The room goes first; the connection is reported gone on the next frame.
        Raise([](IRoomMatchmakingCallbacks& target) { target.OnLeftRoom(); }, m_Matchmaking);
        m_PendingDisconnect = cause;
        return;
    }
    Raise([cause](IRoomConnectionCallbacks& target) { target.OnDisconnected(cause); }, m_Connection);
}

// The order matters: a disconnect left over from the last call is reported first, then messages
// are received, so an answer to a recovery attempt that has just arrived counts before its time
// limit is checked. Held messages follow, then the ping and the flush.
void RoomServiceClient::Service() {
    if (m_PendingDisconnect) {
        // Emptied before the callbacks run, so the same disconnect is not reported twice.
        const RoomDisconnectCause cause = *std::exchange(m_PendingDisconnect, std::nullopt);
        Raise([cause](IRoomConnectionCallbacks& target) { target.OnDisconnected(cause); }, m_Connection);
    }
    if (m_Host) Receive();
    // An attempt to come back that the service has not answered in time makes way for the next one.
    if (m_AttemptUntil && Now() > *m_AttemptUntil && !TryToRecover()) DropConnection(RoomDisconnectCause::Timeout);
    // The flag is read again for each message because a callback may stop the queue midway. What
    // is left stays in order for a later call.
    while (m_IsMessageQueueRunning && !m_Held.empty()) {
        // Taken off the queue before delivery, since a callback may disconnect, which clears
        // m_Held while this message is still in use.
        const Held held = std::move(m_Held.front());
        m_Held.pop_front();
        Deliver(held);
    }
    // m_Host is tested again because the deliveries above may have dropped the connection. The
    // time sent along comes back in the "Pong", so no list of open pings is needed.
    if (m_Host && IsConnectedAndReady() && Now() - m_LastPing > PingIntervalSeconds) {
        m_LastPing = Now();
        Request({{"op", "Ping"}, {"clientTime", m_LastPing}});
    }
    // Last, so that it also covers requests made by the callbacks above.
    if (m_Host) m_Host->Flush();
}

// Polls until nothing is left. The loop tests m_Host each time because a callback may disconnect
// and destroy it. If Poll throws, the event stays empty and polling ends until the next Service
// call.
void RoomServiceClient::Receive() {
    while (m_Host) {
        std::optional<DatagramEvent> event;
        try {
            event = m_Host->Poll();
        } catch (const std::exception& error) {
            Log::Error("Room service: {0}", error.what());
        }
        if (!event) return;
        switch (event->kind) {
            case DatagramEvent::Kind::Connected:
                // The link is up, so the short limit on the attempt ends. The service has not
                // accepted the client yet: a first connection stays Connecting until the
                // "Connected" event. OnConnected is raised for a returning link as well.
                m_AttemptUntil.reset();
                Raise([](IRoomConnectionCallbacks& target) { target.OnConnected(); }, m_Connection);
                Request({{"op", "Connect"},
                         {"version", RoomWire::ProtocolVersion},
                         {"nickname", m_Settings.nickname},
                         {"ticket", m_Settings.ticket},
                         {"region", m_Settings.region},
                         {"purpose", m_Settings.purpose},
                         {"properties", AsTree(m_Settings.properties)}});
                break;
            case DatagramEvent::Kind::Disconnected: {
                // The cause is picked by the first test that holds. Full wins even while
                // connecting, but Replaced while connecting gives ExceptionOnConnect. In a joined
                // room, code 0 gives Timeout once recovery is refused, and a code not named here
                // gives DisconnectByClientLogic.
                const auto code = static_cast<RoomWire::CloseCode>(event->closeCode);
                // A connection that fell silent in a room comes back, if it can, while the room keeps the place.
                if (event->closeCode == 0 && TryToRecover()) return;
                DropConnection(code == RoomWire::CloseCode::Full        ? RoomDisconnectCause::Full
                               : m_State == State::Connecting           ? RoomDisconnectCause::ExceptionOnConnect
                               : code == RoomWire::CloseCode::Replaced  ? RoomDisconnectCause::Replaced
                               : code == RoomWire::CloseCode::Malformed ? RoomDisconnectCause::Malformed
                               : event->closeCode == 0                  ? RoomDisconnectCause::Timeout
                                                                        : RoomDisconnectCause::DisconnectByClientLogic);
                return;
            }
            case DatagramEvent::Kind::Message:
                try {
                    if (!event->bytes.empty() &&
                        static_cast<RoomWire::Kind>(event->bytes[0]) == RoomWire::Kind::Stream) {
                        // Stored without its kind byte, in the same queue as the events. Reading
                        // streams at once would let an update overtake the "Instantiated" event of
                        // the view it belongs to.
                        m_Held.push_back({.isStream = true, .bytes = event->bytes.substr(1)});
                        break;
                    }
                    // Decoding and reading the op can both throw, for instance when "op" is
                    // missing or not text. That costs this one message and the loop goes on. The
                    // op refers into body, so it must not be used after body is moved.
                    Json body = RoomWire::Decode(RoomWire::Kind::Event, event->bytes);
                    // The clock and the answers that are no room events are not held.
                    const std::string& op = body["op"].get_ref<const std::string&>();
                    if (op == "Pong" || op == "Connected" || op == "ConnectFailed" || IsChatEvent(op)) {
                        OnEvent(body);
                    } else {
                        m_Held.push_back({.event = std::move(body)});
                    }
                } catch (const std::exception& error) {
                    Log::Error("Room service: dropping a message that cannot be read: {0}", error.what());
                }
                break;
        }
    }
}

// Exceptions are caught here so that one bad message does not stop the rest of the queue. For
// events that includes what a callback throws, and changes OnEvent made before the throw remain.
void RoomServiceClient::Deliver(const Held& held) {
    if (held.isStream) {
        try {
            BufferReader reader(held.bytes);
            // The first four bytes name the sender and the rest is the update: of 20 bytes, 16 go
            // to onStream. Fewer than four raise BufferError.
            const int actor = reader.Read<int32_t>();
            if (onStream) onStream(actor, reader.Rest());
        } catch (const BufferError& error) {
            Log::Error("Room service: a stream update too short: {0}", error.what());
        }
        return;
    }
    try {
        OnEvent(held.event);
    } catch (const std::exception& error) {
        Log::Error("Room service: dropping {0}: {1}", held.event.value("op", ""), error.what());
    }
}

// Applies one event: state is changed first and listeners are called after, so they see the new
// state and may send requests at once. The order of the branches counts. Those for a return to a
// room stand before the ordinary ones of the same op, and those that use m_Room stand after the
// test for an empty one.
void RoomServiceClient::OnEvent(const Json& event) {
    // A lookup in a const Json requires the key to exist; Receive has already checked that "op" is
    // there and is text.
    const std::string op = event["op"];
    const auto failure = [&event](const auto& raise) {
        raise(static_cast<int16_t>(event.value("code", 0)), event.value("message", ""));
    };
    if (op == "Connected" && m_RecoveringUntil) {
        // Back on the service: the room is asked for the place it kept.
        m_Region = event.value("region", "");
        m_ClockOffset = event.value("serverTime", 0.0) - Now();
        Request({{"op", "Rejoin"}, {"name", m_Room->name}, {"token", m_RejoinToken}});
    } else if (op == "Connected") {
        // Set before the callbacks, because CreateRoom and the join methods refuse any other state
        // and a listener may call them from OnConnectedToMaster. The regions are handed out first,
        // so they are known by then.
        m_State = State::ConnectedToMaster;
        m_Region = event.value("region", "");
        m_ClockOffset = event.value("serverTime", 0.0) - Now();
        const std::vector<std::string> regions = event.value("regions", std::vector<std::string>{});
        Raise([&regions](IRoomConnectionCallbacks& target) { target.OnRegionListReceived(regions); }, m_Connection);
        Raise([](IRoomConnectionCallbacks& target) { target.OnConnectedToMaster(); }, m_Connection);
    } else if (op == "ConnectFailed") {
        // Only logged; m_State stays as it is. Listeners hear of the failure through
        // OnDisconnected when the link closes.
        Log::Error("Room service: connection refused: {0}", event.value("message", ""));
    } else if (op == "Pong") {
        const double sent = event.value("clientTime", 0.0);
        // Takes the answer to have travelled for half the round trip. Sent at 100.0, received at
        // 100.2 with a server time of 500.0: 500.0 + 0.1 - 100.2 = 399.9, so ServerTime now gives
        // 500.1. Time spent in m_Held would count as travel, which is why "Pong" is not queued.
        m_ClockOffset = event.value("serverTime", 0.0) + (Now() - sent) / 2 - Now();
    } else if (op == "ChannelMessages") {
        if (onChannelMessages) {
            const auto senders = event.value("senders", std::vector<std::string>{});
            const auto names = event.value("names", std::vector<std::string>{});
            const auto avatars = event.value("avatars", std::vector<std::string>{});
            const auto tags = event.value("tags", std::vector<std::string>{});
            // A line that the service sends nothing for goes by its sender's id, with no picture and no profile.
            std::vector<ChatSender> from(senders.size());
            // The lists are matched by position and the senders decide the length: with three
            // senders and two names, the third line shows the sender's id.
            for (size_t i = 0; i < from.size(); ++i) {
                from[i] = {i < names.size() ? names[i] : senders[i], i < avatars.size() ? avatars[i] : "",
                           i < tags.size() ? tags[i] : ""};
            }
            onChannelMessages(event.value("channel", ""), senders, from,
                              event.value("messages", std::vector<std::string>{}));
        }
    } else if (op == "PrivateMessage") {
        if (onPrivateMessage) {
            const std::string sender = event.value("from", "");
            onPrivateMessage(
                sender, {event.value("fromName", sender), event.value("fromAvatar", ""), event.value("fromTag", "")},
                event.value("message", ""));
        }
    } else if (op == "Subscribed") {
        if (onSubscribed) {
            onSubscribed(event.value("channels", std::vector<std::string>{}),
                         event.value("results", std::vector<bool>{}));
        }
    } else if (op == "Unsubscribed") {
        if (onUnsubscribed) onUnsubscribed(event.value("channels", std::vector<std::string>{}));
    } else if (op == "StatusUpdate") {
        if (onStatusUpdate) {
            onStatusUpdate(event.value("user", ""), event.value("status", 0), event.value("hasMessage", false),
                           event.value("message", ""));
        }
    } else if (op == "Subscribers") {
        if (onSubscriberCount) onSubscriberCount(event.value("channel", ""), event.value("count", 0));
    } else if (op == "PublishFailed" || op == "PrivateMessageFailed") {
        Log::Warning("Room service: {0}: {1}", op, event.value("message", ""));
        if (onChatRefused) onChatRefused(event.value("message", ""));
    } else if (op == "JoinedLobby") {
        m_InLobby = true;
        Raise([](IRoomLobbyCallbacks& target) { target.OnJoinedLobby(); }, m_Lobby);
    } else if (op == "LeftLobby") {
        m_InLobby = false;
        Raise([](IRoomLobbyCallbacks& target) { target.OnLeftLobby(); }, m_Lobby);
    } else if (op == "RoomList") {
        // No list of rooms is kept here. Listeners get the entries as they came, including those
        // marked as removed.
        std::vector<RoomInfo> rooms;
        for (const Json& room : event.value("rooms", Json::array())) {
            rooms.push_back({.name = room.value("name", ""),
                             .isOpen = room.value("isOpen", true),
                             .isVisible = room.value("isVisible", true),
                             .removedFromList = room.value("removed", false),
                             .maxPlayers = room.value("maxPlayers", 0),
                             .playerCount = room.value("playerCount", 0),
                             .customProperties = PropertiesFrom(room.value("properties", Json::object()))});
        }
        Raise([&rooms](IRoomLobbyCallbacks& target) { target.OnRoomListUpdate(rooms); }, m_Lobby);
    } else if (op == "Stats") {
        const int players = event.value("playersOnline", 0), rooms = event.value("rooms", 0);
        Raise([&](IRoomLobbyCallbacks& target) { target.OnLobbyStatisticsUpdate(players, rooms); }, m_Lobby);
    } else if (op == "FriendList") {
        std::vector<FriendInfo> friends;
        for (const Json& entry : event.value("friends", Json::array())) {
            friends.push_back({entry.value("userId", ""), entry.value("isOnline", false), entry.value("room", "")});
        }
        Raise([&friends](IRoomMatchmakingCallbacks& target) { target.OnFriendListUpdate(friends); }, m_Matchmaking);
    } else if (op == "CreatedRoom") {
        Raise([](IRoomMatchmakingCallbacks& target) { target.OnCreatedRoom(); }, m_Matchmaking);
    } else if (op == "CreateRoomFailed") {
        // Back to ConnectedToMaster before the callback, so that a listener can try another room
        // from inside it. The other failed joins below do the same.
        m_State = State::ConnectedToMaster;
        failure([this](int16_t code, const std::string& message) {
            Raise([&](IRoomMatchmakingCallbacks& target) { target.OnCreateRoomFailed(code, message); }, m_Matchmaking);
        });
    } else if (op == "JoinRoomFailed" && m_RecoveringUntil) {
        Log::Warning("Room service: the room kept no place: {0}", event.value("message", ""));
        // Ends the connection too: listeners get OnLeftRoom now and OnDisconnected on the next
        // Service call, but no OnJoinRoomFailed, since they never asked to join.
        Disconnect();
    } else if (op == "JoinRoomFailed") {
        m_State = State::ConnectedToMaster;
        failure([this](int16_t code, const std::string& message) {
            Raise([&](IRoomMatchmakingCallbacks& target) { target.OnJoinRoomFailed(code, message); }, m_Matchmaking);
        });
    } else if (op == "JoinRandomFailed") {
        m_State = State::ConnectedToMaster;
        failure([this](int16_t code, const std::string& message) {
            Raise([&](IRoomMatchmakingCallbacks& target) { target.OnJoinRandomFailed(code, message); }, m_Matchmaking);
        });
    } else if (op == "JoinedRoom" && m_RecoveringUntil && m_Room && event.value("name", "") == m_Room->name) {
        // The same place, the same actor and views: play goes on.
        m_RecoveringUntil.reset();
        // The room is updated in place instead of through EnterRoom, which would set m_NextViewId
        // back to its start and hand out ids that existing views still use. Listeners get
        // OnRejoinedRoom, not OnJoinedRoom.
        m_Room->players.clear();
        for (const Json& player : event.value("players", Json::array())) m_Room->players.push_back(ReadPlayer(player));
        m_Room->masterClientId = event.value("master", 0);
        m_Room->customProperties = PropertiesFrom(event.value("properties", Json::object()));
        Log::Info("Room service: back in room {0}", m_Room->name);
        Raise([](IRoomInRoomCallbacks& target) { target.OnRejoinedRoom(); }, m_InRoom);
    } else if (op == "JoinedRoom") {
        EnterRoom(event);
    } else if (op == "LeftRoom") {
        // Stored before the callback so that a listener can learn why the room was left. Without a
        // cause it counts as "Left".
        m_LastLeftCause = event.value("cause", "Left");
        if (m_LastLeftCause == "Kicked") Log::Warning("Room service: removed from the room by its master");
        m_Room.reset();
        m_LocalActor = 0;
        m_State = State::ConnectedToMaster;
        Raise([](IRoomMatchmakingCallbacks& target) { target.OnLeftRoom(); }, m_Matchmaking);
    } else if (!m_Room) {
        // What a room sends after we have left it.
    } else if (op == "PlayerJoined") {
        // Throws when the player is missing, so no blank entry is added to the room.
        const RoomPlayer player = ReadPlayer(event.at("player"));
        m_Room->players.push_back(player);
        Raise([&player](IRoomInRoomCallbacks& target) { target.OnPlayerEnteredRoom(player); }, m_InRoom);
    } else if (op == "PlayerAway" || op == "PlayerBack") {
        // The player stays in the list and only the flag changes; no callback tells of it.
        for (RoomPlayer& player : m_Room->players) {
            if (player.actorNumber == event.value("actor", 0)) player.isActive = op == "PlayerBack";
        }
    } else if (op == "PlayerLeft") {
        const int actor = event.value("actor", 0);
        const auto found = std::find_if(m_Room->players.begin(), m_Room->players.end(),
                                        [actor](const RoomPlayer& player) { return player.actorNumber == actor; });
        // An unknown actor is ignored. The player is copied before it is erased, and the callback
        // runs after, when the list no longer holds it.
        if (found == m_Room->players.end()) return;
        const RoomPlayer player = *found;
        m_Room->players.erase(found);
        Raise([&player](IRoomInRoomCallbacks& target) { target.OnPlayerLeftRoom(player); }, m_InRoom);
    } else if (op == "MasterChanged") {
        m_Room->masterClientId = event.value("actor", 0);
        // If the new master is not in the list, its number is still stored but no callback is
        // made. The copy stays valid if a callback changes the room.
        if (const RoomPlayer* master = m_Room->GetPlayer(m_Room->masterClientId)) {
            const RoomPlayer copy = *master;
            Raise([&copy](IRoomInRoomCallbacks& target) { target.OnMasterClientSwitched(copy); }, m_InRoom);
        }
    } else if (op == "RoomProperties") {
        const RoomProperties changed = PropertiesFrom(event.value("changed", Json::object()));
        // Merges, so keys that are not named keep their values: {map: a, mode: b} with a change of
        // {map: c} becomes {map: c, mode: b}, and listeners are given {map: c} alone.
        for (const auto& [key, value] : changed) m_Room->customProperties[key] = value;
        Raise([&changed](IRoomInRoomCallbacks& target) { target.OnRoomPropertiesUpdate(changed); }, m_InRoom);
    } else if (op == "PlayerProperties") {
        const RoomProperties changed = PropertiesFrom(event.value("changed", Json::object()));
        for (RoomPlayer& player : m_Room->players) {
            if (player.actorNumber != event.value("actor", 0)) continue;
            for (const auto& [key, value] : changed) player.customProperties[key] = value;
            const RoomPlayer copy = player;
            Raise([&](IRoomInRoomCallbacks& target) { target.OnPlayerPropertiesUpdate(copy, changed); }, m_InRoom);
            // Needed for more than speed: a callback may have dropped the room, and going on would
            // step through a list that is gone.
            break;
        }
    } else if (op == "Instantiated") {
        const Json position = event.value("position", Json::array({0, 0, 0}));
        const Json rotation = event.value("rotation", Json::array({0, 0, 0, 1}));
        RoomInstantiateEvent made{.viewId = event.value("viewId", 0),
                                  .ownerActor = event.value("owner", 0),
                                  .templateName = event.value("template", ""),
                                  .position = VectorFrom(position)};
        // The wire order is x, y, z, w, as SendInstantiate writes it, while the constructor takes
        // w first: [0, 0, 0, 1] becomes Quaternion(1, 0, 0, 0), no turn. A list of another length
        // leaves the default rotation, whereas a bad position has already thrown and dropped the
        // event.
        if (rotation.is_array() && rotation.size() == 4) {
            made.rotation = Quaternion(rotation[3].get<float>(), rotation[0].get<float>(), rotation[1].get<float>(),
                                       rotation[2].get<float>());
        }
        if (onInstantiated) onInstantiated(made);
    } else if (op == "Destroyed") {
        const std::vector<int> viewIds = event.value("viewIds", std::vector<int>{});
        if (onDestroyed) onDestroyed(viewIds);
    } else if (op == "Rpc") {
        const RoomRpcEvent call{.viewId = event.value("viewId", 0),
                                .method = event.value("method", ""),
                                .senderActor = event.value("sender", 0),
                                .args = RoomRpcArgsFromJson(event.value("args", Json::array())),
                                .sentServerTime = event.value("serverTime", 0.0)};
        if (onRpc) onRpc(call);
    } else if (op == "Invited") {
        if (onInvited) onInvited(event.value("room", ""), event.value("from", ""), event.value("map", ""));
    } else {
        Log::Warning("Room service: {0}: {1}", op, event.value("message", ""));
    }
}

void RoomServiceClient::EnterRoom(const Json& event) {
    CurrentRoom room{.name = event.value("name", ""),
                     .maxPlayers = event.value("maxPlayers", 0),
                     .isOpen = event.value("isOpen", true),
                     .isVisible = event.value("isVisible", true),
                     .customProperties = PropertiesFrom(event.value("properties", Json::object())),
                     .masterClientId = event.value("master", 0)};
    // Must come before the players are read, because ReadPlayer compares each actor with it to set
    // isLocal.
    m_LocalActor = event.value("actor", 0);
    for (const Json& player : event.value("players", Json::array())) room.players.push_back(ReadPlayer(player));
    m_Room = std::move(room);
    m_RejoinToken = event.value("token", "");
    // Each actor numbers its views in a block of its own, so clients can pick ids without asking
    // the service. If ViewIdsPerActor were 1000, actor 3 would start from 3000 and get 3001 first.
    m_NextViewId = m_LocalActor * RoomWire::ViewIdsPerActor;
    m_State = State::Joined;
    Raise([](IRoomMatchmakingCallbacks& target) { target.OnJoinedRoom(); }, m_Matchmaking);
}

RoomPlayer RoomServiceClient::ReadPlayer(const Json& player) const {
    const int actor = player.value("actor", 0);
    return {.actorNumber = actor,
            .nickName = player.value("nickname", ""),
            .customProperties = PropertiesFrom(player.value("properties", Json::object())),
            .isLocal = actor == m_LocalActor,
            .isActive = player.value("isActive", true)};
}

// Null outside a room or when the list lacks the local actor. As with GetPlayer, do not keep the
// pointer across a Service call.
const RoomPlayer* RoomServiceClient::LocalPlayer() const {
    return m_Room ? m_Room->GetPlayer(m_LocalActor) : nullptr;
}

// Also 0 without a connection, so 0 does not prove a fast one. SilentSeconds does the same.
int RoomServiceClient::RoundTripMilliseconds() const {
    return m_Host && m_Peer ? m_Host->RoundTripMilliseconds(m_Peer) : 0;
}

double RoomServiceClient::SilentSeconds() const {
    return m_Host && m_Peer ? m_Host->SilentSeconds(m_Peer) : 0;
}

// An estimate that each "Pong" corrects, so it can step a little, backwards too. Do not rely on it
// always growing.
double RoomServiceClient::ServerTime() const {
    return Now() + m_ClockOffset;
}

// True means the request was handed to the host, not that the service accepted it; the answer
// arrives later as an event.
bool RoomServiceClient::Request(Json request) {
    if (!m_Host || m_State == State::Disconnected) return false;
    m_Host->Send(m_Peer, RoomWire::Encode(RoomWire::Kind::Request, request), Delivery::Reliable);
    return true;
}

bool RoomServiceClient::JoinLobby(const std::string& lobby) {
    return IsConnectedAndReady() && Request({{"op", "JoinLobby"}, {"lobby", lobby}});
}

// m_InLobby changes only when the service confirms, in OnEvent, so it stays true until "LeftLobby"
// arrives.
bool RoomServiceClient::LeaveLobby() {
    return m_InLobby && Request({{"op", "LeaveLobby"}});
}

bool RoomServiceClient::GetCustomRoomList(const std::string& lobby, const std::string& filter) {
    return IsConnectedAndReady() && Request({{"op", "GetRoomList"}, {"lobby", lobby}, {"filter", filter}});
}

// Joining blocks a second create or join until the first is answered: "JoinedRoom" leads to
// Joined, a failure back to ConnectedToMaster. "CreatedRoom" alone leaves the state as it is. The
// other methods that enter a room work the same way.
bool RoomServiceClient::CreateRoom(const std::string& name, const RoomOptions& options, const std::string& lobby) {
    if (m_State != State::ConnectedToMaster) return false;
    m_State = State::Joining;
    return Request({{"op", "CreateRoom"}, {"name", name}, {"lobby", lobby}, {"options", AsTree(options)}});
}

bool RoomServiceClient::JoinRoom(const std::string& name, const std::string& password) {
    if (m_State != State::ConnectedToMaster) return false;
    m_State = State::Joining;
    return Request({{"op", "JoinRoom"}, {"name", name}, {"password", password}});
}

bool RoomServiceClient::JoinRandomRoom(const RoomProperties& expected, int expectedMaxPlayers, const std::string& lobby,
                                       const std::string& filter) {
    if (m_State != State::ConnectedToMaster) return false;
    m_State = State::Joining;
    return Request({{"op", "JoinRandomRoom"},
                    {"lobby", lobby},
                    {"filter", filter},
                    {"expected", AsTree(expected)},
                    {"maxPlayers", expectedMaxPlayers}});
}

bool RoomServiceClient::JoinRandomOrCreateRoom(const RoomProperties& expected, int expectedMaxPlayers,
                                               const std::string& lobby, const std::string& filter,
                                               const std::string& name, const RoomOptions& options) {
    if (m_State != State::ConnectedToMaster) return false;
    m_State = State::Joining;
    // The same op as JoinRandomRoom; the added "create" entry is what describes the room to make.
    return Request({{"op", "JoinRandomRoom"},
                    {"lobby", lobby},
                    {"filter", filter},
                    {"expected", AsTree(expected)},
                    {"maxPlayers", expectedMaxPlayers},
                    {"create", {{"name", name}, {"lobby", lobby}, {"options", AsTree(options)}}}});
}

bool RoomServiceClient::JoinOrCreateRoom(const std::string& name, const RoomOptions& options,
                                         const std::string& lobby) {
    if (m_State != State::ConnectedToMaster) return false;
    m_State = State::Joining;
    return Request({{"op", "JoinOrCreateRoom"}, {"name", name}, {"lobby", lobby}, {"options", AsTree(options)}});
}

bool RoomServiceClient::LeaveRoom() {
    if (!InRoom()) return false;
    // m_Room is kept until "LeftRoom" arrives, so room events that come in before that are still
    // applied and reported.
    m_State = State::Leaving;
    return Request({{"op", "LeaveRoom"}});
}

// The local copy is not touched here. It changes when the "RoomProperties" event comes back, so
// reading it right after this call gives the old values.
bool RoomServiceClient::SetRoomProperties(const RoomProperties& properties) {
    return InRoom() && Request({{"op", "SetRoomProperties"}, {"properties", AsTree(properties)}});
}

bool RoomServiceClient::SetLocalPlayerProperties(const RoomProperties& properties) {
    // Stored even when the request cannot be sent, because the "Connect" request takes them from
    // here, both for a link still being made and for a return. A new call to Connect replaces them
    // with its own settings.
    m_Settings.properties = properties;
    return IsConnectedAndReady() && Request({{"op", "SetPlayerProperties"}, {"properties", AsTree(properties)}});
}

bool RoomServiceClient::KickPlayer(int actorNumber) {
    return IsMasterClient() && Request({{"op", "Kick"}, {"actor", actorNumber}});
}

bool RoomServiceClient::InvitePlayer(const std::string& userId) {
    return InRoom() && Request({{"op", "Invite"}, {"userId", userId}});
}

bool RoomServiceClient::FindFriends(const std::vector<std::string>& userIds) {
    return IsConnectedAndReady() && Request({{"op", "FindFriends"}, {"userIds", userIds}});
}

bool RoomServiceClient::RequestLobbyStatistics() {
    return IsConnectedAndReady() && Request({{"op", "Stats"}});
}

int RoomServiceClient::AllocateViewId() {
    if (!InRoom()) return 0;
    // Counts up before use, so the multiple that starts a block is never given out. 0 means that
    // there is no id, and callers have to check for it.
    if (++m_NextViewId % RoomWire::ViewIdsPerActor == 0) return 0;
    return m_NextViewId;
}

bool RoomServiceClient::SendInstantiate(int viewId, const std::string& templateName, const Vector3& position,
                                        const Quaternion& rotation) {
    return InRoom() && Request({{"op", "Instantiate"},
                                {"viewId", viewId},
                                {"template", templateName},
                                {"position", AsTree(position)},
                                {"rotation", Json::array({rotation.x, rotation.y, rotation.z, rotation.w})}});
}

bool RoomServiceClient::SendDestroy(int viewId) {
    return InRoom() && Request({{"op", "Destroy"}, {"viewId", viewId}});
}

// The target is sent as its enum number, so reordering RoomRpcTarget would change what goes over
// the wire.
bool RoomServiceClient::SendRpc(int viewId, const std::string& method, RoomRpcTarget target, int targetActor,
                                const RoomRpcArgs& args) {
    return InRoom() && Request({{"op", "Rpc"},
                                {"viewId", viewId},
                                {"method", method},
                                {"target", static_cast<int>(target)},
                                {"actor", targetActor},
                                {"args", RoomRpcArgsToJson(args)}});
}

// Goes around Request: raw bytes after one kind byte, sent as Latest instead of Reliable. No
// sender is written here, although Deliver expects an actor number at the front of the updates it
// reads.
bool RoomServiceClient::SendStream(std::string_view update) {
    if (!InRoom()) return false;
    std::string bytes(1, static_cast<char>(RoomWire::Kind::Stream));
    bytes += update;
    m_Host->Send(m_Peer, bytes, Delivery::Latest);
    return true;
}

bool RoomServiceClient::Subscribe(const std::vector<std::string>& channels, int history) {
    return IsConnectedAndReady() && Request({{"op", "Subscribe"}, {"channels", channels}, {"history", history}});
}

bool RoomServiceClient::Unsubscribe(const std::vector<std::string>& channels) {
    return IsConnectedAndReady() && Request({{"op", "Unsubscribe"}, {"channels", channels}});
}

// True does not mean that the message was published. A refusal comes later as "PublishFailed",
// through onChatRefused.
bool RoomServiceClient::Publish(const std::string& channel, const std::string& message) {
    return IsConnectedAndReady() && Request({{"op", "Publish"}, {"channel", channel}, {"message", message}});
}

bool RoomServiceClient::SendPrivateMessage(const std::string& userId, const std::string& message) {
    return IsConnectedAndReady() && Request({{"op", "PrivateMessage"}, {"to", userId}, {"message", message}});
}

bool RoomServiceClient::SetStatus(int status, const std::optional<std::string>& message) {
    Json request{{"op", "SetStatus"}, {"status", status}};
    // Without a message the key is left out altogether, which the service can tell apart from an
    // empty text.
    if (message) request["message"] = *message;
    return IsConnectedAndReady() && Request(std::move(request));
}

bool RoomServiceClient::AddFriends(const std::vector<std::string>& userIds) {
    return IsConnectedAndReady() && Request({{"op", "AddFriends"}, {"userIds", userIds}});
}

}  // namespace NORV::Velkor
