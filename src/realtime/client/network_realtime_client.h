#pragma once

#include "platform/base/main_thread.h"
#include "realtime/client/client_world.h"
#include "realtime/client/listener_list.h"
#include "realtime/client/network_data_helper.h"
#include "realtime/rooms/network_view_helper.h"
#include "realtime/rooms/norv_rpc_mapping.h"
#include "realtime/rooms/room.h"
#include "realtime/rooms/room_object_prefab.h"
#include "realtime/rpc/payloads.h"

namespace NORV::RealtimeMultiplayer {

/// What the realtime client offers on whichever server it is: the clock, the players, views and rooms.
/// NetworkClientController adds the connection, and is the component that the game holds.
class NetworkRealtimeClient : public Component {
public:
    NetworkRealtimeClient();

    /// The target hears everything for which it has an interface of callbacks.h, until it dies.
    virtual void AddCallbacks(const Ref<INetworkListener>& target);
    virtual void RemoveCallbacks(const Ref<INetworkListener>& target);

    ClientWorld& World() { return m_World; }
    NetworkDataHelper& GetNetworkDataHelper() { return m_NetworkDataHelper; }
    NetworkViewHelper& GetNetworkViewHelper() { return m_NetworkViewHelper; }
    NetworkPlayer& LocalPlayer() { return m_LocalPlayer; }
    /// Of the room, or else of the game; null when absent.
    const NetworkPlayer* FindPlayer(uint8_t actorId) const;
    bool IsConnected() const { return m_IsConnected; }

    /// Milliseconds.
    int RTT() const { return m_RoundTrip; }
    /// The server's clock in milliseconds.
    uint32_t ServerTimestamp() const { return m_ServerTimeInMilliSeconds; }
    void SetServerTimestamp(uint32_t milliseconds) { m_ServerTimeInMilliSeconds = milliseconds; }
    /// The server's clock in seconds; constant within a frame.
    double Time();

    // Views

    /// Makes an object of the local player, which the others then get from the server.
    Ref<SceneObject> InstantiateNetworkLocal(std::string_view templateName, Vector3 position, Quaternion rotation);
    /// Asks the server for an object that belongs to the room.
    bool InstantiateNetworkPrefab(uint8_t templateId);
    bool InstantiateNetworkPrefab(std::string_view templateName);
    void RegisterRoomView(NorvNetworkView& view);
    Ref<NorvNetworkView> GetView(uint8_t ownerId, uint16_t viewId) const {
        return m_NetworkViewHelper.GetView(ownerId, viewId);
    }
    NetworkViews GetViewsByActorId(uint8_t actorId) const { return m_NetworkViewHelper.GetViewsByActorId(actorId); }
    NetworkViews GetPlayerViews() const { return m_NetworkViewHelper.GetPlayerViews(); }
    /// What NorvNetworkView::RPC calls. The method's id is filled in here.
    void SendRpc(std::string_view methodName, CustomNetworkObjectRpc call);
    void RequestForBufferRpcUpdate(const NorvNetworkView& view);

    // Rooms. A result of true means that the request was sent; IMatchmakingCallbacks hears the answer.

    /// A blank name lets the server choose one.
    bool CreateRoom(std::string_view roomName, const CreateRoomOptions& options);
    bool CreateRoom(std::string_view roomName) { return CreateRoom(roomName, createRoomOptions); }
    bool JoinOrCreateRoom(std::string_view roomName, const CreateRoomOptions& options);
    bool CreateOrJoinRoom(std::string_view roomName) { return JoinOrCreateRoom(roomName, createRoomOptions); }
    void JoinRandomRoomOrCreateRoom(std::string_view roomName, const CreateRoomOptions& options);
    bool JoinRoom(std::string_view roomName);
    bool JoinRandomRoom(const TextMap& matchingRoomProperties = {}, uint8_t expectedMaxPlayers = 0);
    void LeaveRoom();
    /// The first four items count, and are kept for the next search.
    void GetCustomRoomList(std::vector<RoomQueryItem> query);
    void GetCustomRoomList();
    void GetRoomPlayerList(std::string_view roomName);
    /// Null outside a room.
    Room* CurrentRoom() { return m_CurrentRoom ? &*m_CurrentRoom : nullptr; }
    bool IsMasterClient() const;

    void RefreshNetworkStates();
    /// Everybody online, as of the last refresh.
    int PlayerCount() const { return m_NetworkStateResponseRpc.onlinePlayerCount; }

    /// While set, a room's master publishes its scene in this property and the others load it.
    static constexpr char CurrentSceneProperty[] = "roomScene";
    bool FollowRoomScene() const { return m_FollowRoomScene; }
    void SetFollowRoomScene(bool follow);
    /// Loads a scene of the catalogue in place of all others.
    void LoadLevel(const std::string& sceneName);
    void SetMessageQueue(bool isRunning) { isMessageQueueRunning = isRunning; }

    ResourceRoomPrefab roomObjectPrefab;
    NorvRpcMapping norvRpcMapping;
    /// With the template's id, for local and remote views alike.
    Multicast<uint8_t, Ref<NorvNetworkView>> onNetworkViewGenerated;
    CreateRoomOptions createRoomOptions;
    std::vector<RoomQueryItem> queryItems;
    /// While false, the calls inside a room wait.
    bool isMessageQueueRunning = true;

protected:
    void OnDisable() override;
    void OnDestroy() override;

    /// Later in this frame or in the next, in posting order.
    void ExecuteOnThread(auto work) { MainThread::Post({this, std::move(work)}); }

    void ReceiveRoomRecords();
    void ReceiveViewCalls();
    /// Ends the room, and forgets what the server had begun to send.
    void ForgetConnection();
    bool IsLeavingRoom() const { return m_LeavingRoom; }

    ClientWorld m_World;
    NetworkDataHelper m_NetworkDataHelper;
    NetworkViewHelper m_NetworkViewHelper{*this};
    ConnectionCallbacks m_ConnectionCallbacks;
    NetworkPlayer m_LocalPlayer;
    bool m_IsConnected = false;
    int m_RoundTrip = 0;
    uint32_t m_ServerTimeInMilliSeconds = 0;

private:
    bool MayEnterRoom(std::string_view operation) const;
    void OnRemoteRpc(const TypedPayload& payload);
    void OnRoomJoinSuccess(const RoomJoinSuccessRpc& answer);
    void OnJoinFailed(const RoomJoinFailedResponseRpc& answer);
    void OnRoomCreateFailed(const RoomCreateResponseRpc& answer);
    void OnLeaveResponse(const RoomLeaveResponseRpc& answer);
    void OnRoomLeft(const RoomLeaveResponseRpc& answer);
    void OnOtherPlayerJoinedRoom(const OnOtherPlayerJoinRoomRpc& notice);
    void OnOtherPlayerLeftRoom(const OnOtherPlayerLeaveRoomRpc& notice);
    void SwitchMaster(std::string_view masterPlayerId);
    void OnRoomPropertiesUpdated(const UpdateRoomCustomPropertiesRpc& notice);
    void OnRoomVisibilityChanged(const SetRoomVisibilityRpc& notice);
    void OnRoomOpenStateChanged(const SetRoomOpenStatusRpc& notice);
    void OnPlayerPropertiesUpdated(const UpdatePlayerCustomPropertiesRpc& notice);
    void OnNetworkStateResponse(const GetNetworkStateResponseRpc& counts);
    void LoadRoomScene();
    void PublishRoomScene(const std::string& sceneName);
    void OnSceneLoaded(const std::string& sceneName);

    InRoomCallbacks m_InRoomCallbacks;
    MatchmakingCallbacks m_MatchmakingCallbacks;
    RpcMessageAssembler m_RpcMessages;
    std::optional<Room> m_CurrentRoom;
    bool m_LeavingRoom = false;
    bool m_FollowRoomScene = false;
    std::string m_LoadingScene;
    GetNetworkStateResponseRpc m_NetworkStateResponseRpc;
    double m_FrameTime = 0;
    int64_t m_Frame = -1;
};

}  // namespace NORV::RealtimeMultiplayer
