#pragma once

// The game's connection to the room service (docs/protocols.md): regions, the lobby, rooms with their players and
// properties, and the objects, calls and streams of a room. One client lives for the whole run, held by
// RelayNetworkService; RelayNetworkManager calls Service() every frame, and every callback runs from there, on the
// main thread.
//
//     client.AddCallbackTarget(&roomService);     // any mix of the four callback interfaces, called in this order
//     client.Connect({.address = "127.0.0.1", .port = port, .nickname = playerId, .region = "asia"});
//     if (!client.JoinRoom("Dunes", "")) ...      // false: not sent; the outcome comes as OnJoinedRoom or a failure
//
// Every request returns whether it was sent. While delivery is paused (IsMessageQueueRunning false), events wait in
// their order and the connection stays alive; they are handed over once it runs again. A connection that falls silent
// in a room connects again by itself and takes back the place that the room keeps for it; only when that fails is the
// room left (OnLeftRoom) and, one frame later, the connection reported gone (OnDisconnected).

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/base/json.h"
#include "platform/base/math.h"
#include "platform/base/ordered_map.h"

namespace NORV {
class DatagramHost;
}

namespace NORV::Velkor {

using RoomProperties = OrderedMap<std::string, std::string>;

struct RoomPlayer {
    int actorNumber = 0;
    /// The player's back-end id.
    std::string nickName;
    RoomProperties customProperties;
    bool isLocal = false;
    /// False while it has dropped and may still come back.
    bool isActive = true;
};

/// A room as the lobby lists it.
struct RoomInfo {
    std::string name;
    bool isOpen = true;
    bool isVisible = true;
    bool removedFromList = false;
    int maxPlayers = 0;
    int playerCount = 0;
    /// Only what the room shows in the lobby.
    RoomProperties customProperties;
};

struct RoomOptions {
    int maxPlayers = 0;
    bool isOpen = true;
    bool isVisible = true;
    RoomProperties customRoomProperties;
    std::vector<std::string> customRoomPropertiesForLobby;
};

struct CurrentRoom {
    std::string name;
    int maxPlayers = 0;
    bool isOpen = true;
    bool isVisible = true;
    RoomProperties customProperties;
    /// By actor number, in order of joining.
    std::vector<RoomPlayer> players;
    int masterClientId = 0;

    const RoomPlayer* GetPlayer(int actorNumber) const;
    int PlayerCount() const { return static_cast<int>(players.size()); }
};

struct FriendInfo {
    std::string userId;
    bool isOnline = false;
    /// Empty outside a room.
    std::string room;
};

enum class RoomDisconnectCause {
    None,
    DisconnectByClientLogic,
    /// The service stopped answering.
    Timeout,
    /// The service could not be reached, or refused the connection.
    ExceptionOnConnect,
    /// The same player connected again elsewhere.
    Replaced,
    /// The service found a message of ours malformed.
    Malformed,
    /// The service holds as many connections as it takes.
    Full,
};

// The four callback interfaces. A target implements any of them; the client calls each target that implements one,
// in the order the targets were added.
class IRoomConnectionCallbacks {
public:
    virtual ~IRoomConnectionCallbacks() = default;
    virtual void OnConnected() {}
    virtual void OnConnectedToMaster() {}
    virtual void OnDisconnected(RoomDisconnectCause cause) {}
    virtual void OnRegionListReceived(const std::vector<std::string>& regions) {}
};

class IRoomMatchmakingCallbacks {
public:
    virtual ~IRoomMatchmakingCallbacks() = default;
    virtual void OnFriendListUpdate(const std::vector<FriendInfo>& friends) {}
    virtual void OnCreatedRoom() {}
    virtual void OnCreateRoomFailed(int16_t code, const std::string& message) {}
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRoomFailed(int16_t code, const std::string& message) {}
    virtual void OnJoinRandomFailed(int16_t code, const std::string& message) {}
    virtual void OnLeftRoom() {}
};

class IRoomInRoomCallbacks {
public:
    virtual ~IRoomInRoomCallbacks() = default;
    virtual void OnPlayerEnteredRoom(const RoomPlayer& player) {}
    virtual void OnPlayerLeftRoom(const RoomPlayer& player) {}
    virtual void OnRoomPropertiesUpdate(const RoomProperties& changed) {}
    virtual void OnPlayerPropertiesUpdate(const RoomPlayer& player, const RoomProperties& changed) {}
    virtual void OnMasterClientSwitched(const RoomPlayer& master) {}
    /// Back in the same room as the same actor, on a new connection after the old one fell silent: what was sent on
    /// the old one since it fell silent never came.
    virtual void OnRejoinedRoom() {}
};

class IRoomLobbyCallbacks {
public:
    virtual ~IRoomLobbyCallbacks() = default;
    virtual void OnJoinedLobby() {}
    virtual void OnLeftLobby() {}
    virtual void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) {}
    virtual void OnLobbyStatisticsUpdate(int playersOnline, int roomCount) {}
};

/// An enumeration's value as a call argument.
struct RoomEnumValue {
    int value = 0;
};

/// A value of a call: byte, bool, int, enumeration, text, vector, byte array, vector array.
using RoomRpcValue = std::variant<uint8_t, bool, int32_t, RoomEnumValue, std::string, Vector3, std::vector<uint8_t>,
                                  std::vector<Vector3>>;
using RoomRpcArgs = std::vector<RoomRpcValue>;

Json RoomRpcArgsToJson(const RoomRpcArgs& args);
/// Throws std::runtime_error on a value that is not one of the eight kinds.
RoomRpcArgs RoomRpcArgsFromJson(const Json& args);

/// Where a call goes; the buffered ones are kept by the room for those who join later.
enum class RoomRpcTarget : uint8_t {
    All = 0,
    Others = 1,
    MasterClient = 2,
    AllBuffered = 3,
    OthersBuffered = 4,
    Player = 7
};

struct RoomRpcEvent {
    int viewId = 0;
    std::string method;
    int senderActor = 0;
    RoomRpcArgs args;
    /// On the shared clock.
    double sentServerTime = 0;
};

struct RoomInstantiateEvent {
    int viewId = 0;
    int ownerActor = 0;
    std::string templateName;
    Vector3 position;
    Quaternion rotation;
};

struct RoomConnectSettings {
    std::string address;
    uint16_t port = 0;
    std::string nickname;
    /// Proves the nickname to the service.
    std::string ticket;
    std::string region;
    RoomProperties properties;
    /// A player holds one connection of each purpose: a newer one ends the older.
    std::string purpose = "rooms";
};

class RoomServiceClient {
public:
    enum class State { Disconnected, Connecting, ConnectedToMaster, Joining, Joined, Leaving };

    RoomServiceClient();
    ~RoomServiceClient();

    /// Adds the target to each of the four lists whose interface it implements.
    template <class T>
    void AddCallbackTarget(T* target) {
        if (auto* found = dynamic_cast<IRoomConnectionCallbacks*>(target)) m_Connection.push_back(found);
        if (auto* found = dynamic_cast<IRoomMatchmakingCallbacks*>(target)) m_Matchmaking.push_back(found);
        if (auto* found = dynamic_cast<IRoomInRoomCallbacks*>(target)) m_InRoom.push_back(found);
        if (auto* found = dynamic_cast<IRoomLobbyCallbacks*>(target)) m_Lobby.push_back(found);
    }
    template <class T>
    void RemoveCallbackTarget(T* target) {
        if (auto* found = dynamic_cast<IRoomConnectionCallbacks*>(target)) std::erase(m_Connection, found);
        if (auto* found = dynamic_cast<IRoomMatchmakingCallbacks*>(target)) std::erase(m_Matchmaking, found);
        if (auto* found = dynamic_cast<IRoomInRoomCallbacks*>(target)) std::erase(m_InRoom, found);
        if (auto* found = dynamic_cast<IRoomLobbyCallbacks*>(target)) std::erase(m_Lobby, found);
    }

    /// Sends and receives, and hands over what has arrived unless delivery is paused.
    void Service();

    bool Connect(const RoomConnectSettings& settings);
    void Disconnect();

    State GetState() const { return m_State; }
    bool IsConnected() const { return m_State != State::Disconnected; }
    bool IsConnectedAndReady() const { return m_State == State::ConnectedToMaster || m_State == State::Joined; }
    bool InLobby() const { return m_InLobby; }
    bool InRoom() const { return m_State == State::Joined && m_Room.has_value(); }
    const std::string& CurrentRegion() const { return m_Region; }
    const std::string& NickName() const { return m_Settings.nickname; }
    RoomProperties& LocalPlayerProperties() { return m_Settings.properties; }
    const CurrentRoom* Room() const { return m_Room ? &*m_Room : nullptr; }
    const RoomPlayer* LocalPlayer() const;
    int LocalActor() const { return m_LocalActor; }
    /// Why the last room was left: "Left", "Kicked", or "Dropped" when the connection went.
    const std::string& LastLeftCause() const { return m_LastLeftCause; }
    bool IsMasterClient() const { return m_Room && m_Room->masterClientId == m_LocalActor; }
    /// Seconds on the service's clock, from the last answer and half the round trip.
    double ServerTime() const;
    /// To the service and back; 0 without a connection.
    int RoundTripMilliseconds() const;
    /// Since the service was last heard from (see DatagramHost::SilentSeconds); 0 without a connection.
    double SilentSeconds() const;

    bool IsMessageQueueRunning() const { return m_IsMessageQueueRunning; }
    void SetMessageQueueRunning(bool running) { m_IsMessageQueueRunning = running; }

    bool JoinLobby(const std::string& lobby);
    bool LeaveLobby();
    bool GetCustomRoomList(const std::string& lobby, const std::string& filter);
    bool CreateRoom(const std::string& name, const RoomOptions& options, const std::string& lobby);
    bool JoinRoom(const std::string& name, const std::string& password);
    /// Expected properties must be equal; an expected maximum of 0 takes any size.
    bool JoinRandomRoom(const RoomProperties& expected, int expectedMaxPlayers, const std::string& lobby,
                        const std::string& filter);
    bool JoinRandomOrCreateRoom(const RoomProperties& expected, int expectedMaxPlayers, const std::string& lobby,
                                const std::string& filter, const std::string& name, const RoomOptions& options);
    bool JoinOrCreateRoom(const std::string& name, const RoomOptions& options, const std::string& lobby);
    bool LeaveRoom();
    bool SetRoomProperties(const RoomProperties& properties);
    /// Outside a room they go with the next join.
    bool SetLocalPlayerProperties(const RoomProperties& properties);
    bool KickPlayer(int actorNumber);
    bool InvitePlayer(const std::string& userId);
    bool FindFriends(const std::vector<std::string>& userIds);
    bool RequestLobbyStatistics();

    // Objects, calls and streams; the room's views (RoomNetworkViews) use these.
    /// The next free view id of the local player, or 0 outside a room.
    int AllocateViewId();
    bool SendInstantiate(int viewId, const std::string& templateName, const Vector3& position,
                         const Quaternion& rotation);
    bool SendDestroy(int viewId);
    bool SendRpc(int viewId, const std::string& method, RoomRpcTarget target, int targetActor, const RoomRpcArgs& args);
    /// One update of the local player's views: count u8, then id i32, length u16, bytes for each.
    bool SendStream(std::string_view update);

    std::function<void(const RoomInstantiateEvent&)> onInstantiated;
    std::function<void(const std::vector<int>&)> onDestroyed;
    std::function<void(const RoomRpcEvent&)> onRpc;
    /// The sender's actor and its update, as SendStream wrote it.
    std::function<void(int, std::string_view)> onStream;
    std::function<void(const std::string& room, const std::string& from, const std::string& map)> onInvited;

    // Chat, beside the rooms: channels with their history, private messages and presence. Never held back.
    bool Subscribe(const std::vector<std::string>& channels, int history);
    bool Unsubscribe(const std::vector<std::string>& channels);
    bool Publish(const std::string& channel, const std::string& message);
    bool SendPrivateMessage(const std::string& userId, const std::string& message);
    /// Tells the players who follow this one; without a message when it is empty.
    bool SetStatus(int status, const std::optional<std::string>& message);
    bool AddFriends(const std::vector<std::string>& userIds);

    /// What the service holds for a line's sender: his name, his picture's address and his profile's JSON.
    struct ChatSender {
        std::string name, avatarUrl, tagData;
    };
    /// Each line with its sender's id and what the service holds for him.
    std::function<void(const std::string& channel, const std::vector<std::string>& senders,
                       const std::vector<ChatSender>& from, const std::vector<std::string>& messages)>
        onChannelMessages;
    std::function<void(const std::string& sender, const ChatSender& from, const std::string& message)> onPrivateMessage;
    std::function<void(const std::vector<std::string>& channels, const std::vector<bool>& results)> onSubscribed;
    std::function<void(const std::vector<std::string>& channels)> onUnsubscribed;
    std::function<void(const std::string& user, int status, bool hasMessage, const std::string& message)>
        onStatusUpdate;
    std::function<void(const std::string& channel, int count)> onSubscriberCount;
    /// A line of ours that the service dropped (PublishFailed, PrivateMessageFailed), with its reason.
    std::function<void(const std::string& reason)> onChatRefused;

private:
    struct Held {
        bool isStream = false;
        Json event;
        std::string bytes;
    };

    bool Request(Json request);
    /// Starts connecting again to return to the room; false when it is not worth trying.
    bool TryToRecover();
    void Receive();
    void Deliver(const Held& held);
    void OnEvent(const Json& event);
    void EnterRoom(const Json& event);
    void DropConnection(RoomDisconnectCause cause);
    RoomPlayer ReadPlayer(const Json& player) const;
    void Raise(auto&& call, auto& targets);

    std::unique_ptr<DatagramHost> m_Host;
    uint64_t m_Peer = 0;
    RoomConnectSettings m_Settings;
    State m_State = State::Disconnected;
    bool m_InLobby = false;
    bool m_IsMessageQueueRunning = true;
    std::string m_Region;
    std::optional<CurrentRoom> m_Room;
    int m_LocalActor = 0;
    int m_NextViewId = 0;
    std::string m_RejoinToken;
    std::string m_LastLeftCause;
    /// While it connects again to return to its room.
    std::optional<double> m_RecoveringUntil;
    /// Less than the service keeps a place for.
    static constexpr double RecoverSeconds = 15;
    /// How long one attempt to come back may go unanswered before the next begins.
    static constexpr double RecoverAttemptSeconds = 3;
    std::optional<double> m_AttemptUntil;
    /// The service's clock minus ours, in seconds.
    double m_ClockOffset = 0;
    double m_LastPing = -100;
    std::deque<Held> m_Held;
    /// Raised on the frame after a drop in a room, which first raised the left-room callback.
    std::optional<RoomDisconnectCause> m_PendingDisconnect;
    std::vector<IRoomConnectionCallbacks*> m_Connection;
    std::vector<IRoomMatchmakingCallbacks*> m_Matchmaking;
    std::vector<IRoomInRoomCallbacks*> m_InRoom;
    std::vector<IRoomLobbyCallbacks*> m_Lobby;
};

}  // namespace NORV::Velkor
