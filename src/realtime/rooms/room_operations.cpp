// The room half of NetworkRealtimeClient: requests, the server's answers, and following the room's scene.

#include "platform/base/text.h"
#include "platform/scene/catalogue.h"
#include "realtime/client/network_realtime_client.h"

namespace NORV::RealtimeMultiplayer {
namespace {

std::string_view NameOrNone(std::string_view roomName) {
    // A blank name goes out as an empty one, so the server gets a single form of "no name".
    return IsBlank(roomName) ? std::string_view() : roomName;
}

bool HasName(std::string_view roomName) {
    if (roomName.empty()) Log::Error("JoinOrCreateRoom failed. A room name is required.");
    return !roomName.empty();
}

std::string ActiveSceneName() {
    return Scenes::Active()->Name();
}

}  // namespace

// Requests

bool NetworkRealtimeClient::MayEnterRoom(std::string_view operation) const {
    // The connection is tested first, so a refused call logs one reason even when both apply.
    if (!m_IsConnected) {
        Log::Error("Can not {0} while not connected to server", operation);
    } else if (m_CurrentRoom) {
        Log::Error("Can not {0} while already in room", operation);
    }
    return m_IsConnected && !m_CurrentRoom;
}

bool NetworkRealtimeClient::CreateRoom(std::string_view roomName, const CreateRoomOptions& options) {
    if (!MayEnterRoom("CreateRoom")) return false;
    // True means only that the request was sent. The outcome arrives later, in OnRoomJoinSuccess
    // or OnRoomCreateFailed.
    m_World.Send(RoomCreateRequestRpc{NameOrNone(roomName), options.roomProperty, options.ToRoomOptions()});
    return true;
}

bool NetworkRealtimeClient::JoinOrCreateRoom(std::string_view roomName, const CreateRoomOptions& options) {
    if (!HasName(roomName)) return false;
    m_World.Send(RoomJoinOrCreateRequestRpc{roomName, RoomOperationType::CreateOrJoinRoom, options.roomProperty,
                                            options.ToRoomOptions()});
    return true;
}

void NetworkRealtimeClient::JoinRandomRoomOrCreateRoom(std::string_view roomName, const CreateRoomOptions& options) {
    // This is the same record as in JoinOrCreateRoom, told apart by its operation type. The name
    // may be empty here, so HasName is not asked.
    m_World.Send(RoomJoinOrCreateRequestRpc{NameOrNone(roomName), RoomOperationType::JoinRandomOrCreateRoom,
                                            options.roomProperty, options.ToRoomOptions()});
}

bool NetworkRealtimeClient::JoinRoom(std::string_view roomName) {
    if (!HasName(roomName)) return false;
    m_World.Send(RoomJoinRequestRpc{roomName});
    return true;
}

bool NetworkRealtimeClient::JoinRandomRoom(const TextMap& matchingRoomProperties, uint8_t expectedMaxPlayers) {
    if (!MayEnterRoom("JoinRandomRoom")) return false;
    m_World.Send(RandomRoomJoinRequestRpc{expectedMaxPlayers, PropertyDictionary::From(matchingRoomProperties)});
    return true;
}

void NetworkRealtimeClient::LeaveRoom() {
    if (!m_CurrentRoom) return Log::Error("Not in room");
    // The room stays in place until the server answers. The flag is cleared by OnRoomLeft or by
    // the next successful join.
    m_LeavingRoom = true;
    m_World.Send(LeaveRoomRequestRpc{m_CurrentRoom->RoomId});
}

void NetworkRealtimeClient::GetCustomRoomList(std::vector<RoomQueryItem> query) {
    // The query is kept, so a later call without arguments repeats the same search.
    queryItems = std::move(query);
    GetCustomRoomList();
}

void NetworkRealtimeClient::GetCustomRoomList() {
    GetCustomRoomListRequestRpc request;
    request.searchQuery.queryItems.AddAll(queryItems);
    m_World.Send(request);
}

void NetworkRealtimeClient::GetRoomPlayerList(std::string_view roomName) {
    m_World.Send(GetRoomPlayerListRequestRpc{roomName});
}

void NetworkRealtimeClient::RefreshNetworkStates() {
    m_World.Send(GetNetworkStateRequestRpc{});
}

bool NetworkRealtimeClient::IsMasterClient() const {
    // Mastership is a comparison of player ids, so it follows MasterPlayerId as soon as
    // SwitchMaster changes it. Outside a room it is false.
    return m_CurrentRoom && m_CurrentRoom->MasterPlayerId == m_LocalPlayer.playerId;
}

// Answers

void NetworkRealtimeClient::ReceiveRoomRecords() {
    // The record type is deduced from the handler's parameter, so each call below handles the
    // records of one type. The order of those calls is therefore the order in which different
    // types take effect.
    const auto take = [this]<class Record>(void (NetworkRealtimeClient::*handle)(const Record&)) {
        m_World.Take<Record>([&](const Record& record) { (this->*handle)(record); });
    };
    // A leave comes first, since the join of the next room may follow it within one tick.
    std::vector<TypedPayload> payloads;
    // Completed payloads are only collected here and handled after the leave below. Fragments of
    // an unfinished message stay in the assembler for later ticks.
    m_World.Take<RpcMessage>([&](const RpcMessage& message) {
        if (std::optional<TypedPayload> payload = m_RpcMessages.Add(message)) payloads.push_back(std::move(*payload));
    });
    // Suppose the player leaves room A and joins A again within one tick. Handled after the join,
    // the old leave would match the new room's id and close it. Without a room at this point the
    // leave waits for the second call below, so a join and a leave that arrive together still end
    // outside the room.
    if (m_CurrentRoom) take(&NetworkRealtimeClient::OnLeaveResponse);
    for (const TypedPayload& payload : payloads) Log::Guarded("a typed payload", [&] { OnRemoteRpc(payload); });

    // The notices come after the payloads, so those about a room that was joined in this same tick
    // find it in m_CurrentRoom.
    take(&NetworkRealtimeClient::OnJoinFailed);
    take(&NetworkRealtimeClient::OnLeaveResponse);
    take(&NetworkRealtimeClient::OnOtherPlayerJoinedRoom);
    take(&NetworkRealtimeClient::OnOtherPlayerLeftRoom);
    take(&NetworkRealtimeClient::OnRoomPropertiesUpdated);
    take(&NetworkRealtimeClient::OnRoomVisibilityChanged);
    take(&NetworkRealtimeClient::OnRoomOpenStateChanged);
    take(&NetworkRealtimeClient::OnPlayerPropertiesUpdated);
    take(&NetworkRealtimeClient::OnRoomCreateFailed);
    take(&NetworkRealtimeClient::OnNetworkStateResponse);
}

void NetworkRealtimeClient::OnRemoteRpc(const TypedPayload& payload) {
    // The join answer, the search result and the player list are handled here; a payload of
    // another type falls through without a log.
    if (const auto* answer = std::get_if<RoomJoinSuccessRpc>(&payload)) return OnRoomJoinSuccess(*answer);
    if (const auto* result = std::get_if<RoomSearchResultRpc>(&payload)) {
        // The callback holds its own copy of the list, because the payload belongs to a local
        // vector of ReceiveRoomRecords.
        return ExecuteOnThread([this, rooms = result->roomComponents] {
            m_MatchmakingCallbacks.InvokeGuarded(&IMatchmakingCallbacks::OnRoomList, rooms);
        });
    }
    if (const auto* list = std::get_if<RoomPlayerListRpc>(&payload)) {
        NetworkPlayers players;
        for (const auto& [actorId, data] : list->roomPlayers)
            players[actorId] = NetworkPlayer::CreatePlayer(actorId, data);
        m_MatchmakingCallbacks.InvokeGuarded(&IMatchmakingCallbacks::OnRoomPlayerList, list->roomName.ToString(),
                                             players);
    }
}

void NetworkRealtimeClient::OnRoomJoinSuccess(const RoomJoinSuccessRpc& answer) {
    m_World.SetInGame(true);
    Log::Info("RoomJoinSuccessRpc Response: {0}", answer.isRoomCreated);
    // This replaces a room that is still present. It must come before the lookup and the callbacks
    // below, which read the new room.
    m_CurrentRoom.emplace(answer, m_World);
    m_LeavingRoom = false;
    // The join answer tells the local player its actor id. If the player is not in the list, the
    // former id stays.
    if (const NetworkPlayer* self = m_CurrentRoom->FindPlayer(m_LocalPlayer.playerId))
        m_LocalPlayer.actorId = self->actorId;

    if (answer.isRoomCreated) {
        // Whoever creates a room gets OnCreatedRoom and then OnJoinedRoom or OnRoomReJoined. The
        // scene is published after the first callback, so a handler that turns scene following on
        // there is already taken into account.
        ExecuteOnThread([this] {
            m_MatchmakingCallbacks.InvokeGuarded(&IMatchmakingCallbacks::OnCreatedRoom);
            PublishRoomScene(ActiveSceneName());
        });
    }
    ExecuteOnThread([this, isResumed = answer.isRoomResumed] {
        m_MatchmakingCallbacks.InvokeGuarded(isResumed ? &IMatchmakingCallbacks::OnRoomReJoined
                                                       : &IMatchmakingCallbacks::OnJoinedRoom);
        // The callback runs first here too, so a handler can turn following on before the room's
        // scene is looked up.
        LoadRoomScene();
    });
    // Each successful join sends one registration for every view held under actor id 0.
    for (const Ref<NorvNetworkView>& view : GetViewsByActorId(0))
        m_World.Send(RegisterRoomViewObjectRpc{view->ViewId()});
}

void NetworkRealtimeClient::OnJoinFailed(const RoomJoinFailedResponseRpc& answer) {
    const auto code = static_cast<int16_t>(answer.code);
    const std::string name = Log::Printable(answer.code);
    Log::Info("Room Response Status: {0} : {1}", name, answer.isRandomJoinRoom);
    // A failed join by name and a failed random join go to different callbacks. Both get the code
    // as a number and its printable name.
    if (!answer.isRandomJoinRoom) {
        Log::Error("OnRoomJoinFailed  : {0}", name);
        return m_MatchmakingCallbacks.InvokeGuarded(&IMatchmakingCallbacks::OnJoinRoomFailed, code, name);
    }
    Log::Error("OnRandomRoomJoinFailed  : {0}", name);
    ExecuteOnThread([this, code, name] {
        m_MatchmakingCallbacks.InvokeGuarded(&IMatchmakingCallbacks::OnJoinRandomFailed, code, name);
    });
}

void NetworkRealtimeClient::OnRoomCreateFailed(const RoomCreateResponseRpc& answer) {
    Log::Info("On RoomCreateResponseRpc Response");
    Log::Error("OnRoomCreateFailed : {0}", answer.failedResponseCode);
    // CreateRoom changes nothing on the client, so there is no state to undo here.
    m_MatchmakingCallbacks.InvokeGuarded(&IMatchmakingCallbacks::OnCreateRoomFailed, answer.failedResponseCode);
}

void NetworkRealtimeClient::OnLeaveResponse(const RoomLeaveResponseRpc& answer) {
    Log::Info("Room Leave Response - RoomId: {0}, Status: {1}", answer.roomId, answer.code);
    OnRoomLeft(answer);
}

void NetworkRealtimeClient::OnRoomLeft(const RoomLeaveResponseRpc& answer) {
    Log::Info("on Room left : {0}", answer.code);
    // The flag is cleared even when the answer turns out to be for another room.
    m_LeavingRoom = false;
    // An answer for another room, or a second answer for the same one, ends here and cannot close
    // a room joined since.
    if (!m_CurrentRoom || answer.roomId != m_CurrentRoom->RoomId) return;
    m_World.SetInGame(false);
    m_World.TakeSnapshot();
    m_CurrentRoom.reset();
    m_NetworkViewHelper.Reset();
    Log::Info("Room Left Success");
    // The callback comes last, when m_CurrentRoom is already empty. A handler may therefore ask
    // for the next room at once, and MayEnterRoom will not refuse it for being in a room.
    m_MatchmakingCallbacks.InvokeGuarded(&IMatchmakingCallbacks::OnLeftRoom);
}

void NetworkRealtimeClient::OnOtherPlayerJoinedRoom(const OnOtherPlayerJoinRoomRpc& notice) {
    Log::Info("Room Player Joined Room : {0}", notice.actorId);
    if (!m_CurrentRoom) return Log::Error("OnOtherPlayerJoinedRoom : Player already left room ");
    Log::Info("On Player Joined Room : {0}", notice.networkPlayerData.playerId);
    m_NetworkViewHelper.WelcomePlayer(notice.actorId);
    // The room gets the player now, while the callback keeps a copy. The copy stays valid if the
    // player is removed before the callback runs.
    ExecuteOnThread([this, player = m_CurrentRoom->AddPlayer(notice.actorId, notice.networkPlayerData)] {
        m_InRoomCallbacks.Invoke(&IInRoomCallbacks::OnPlayerEnteredRoom, player);
    });
}

void NetworkRealtimeClient::OnOtherPlayerLeftRoom(const OnOtherPlayerLeaveRoomRpc& notice) {
    Log::Info("Room Player Leaved Room : {0} : {1} : {2}", notice.playerId, notice.isMasterSwitched,
              notice.newMasterId);
    Log::Info("On Player Leaved Room : {0}", notice.playerId);
    if (!m_CurrentRoom) return Log::Error("Not in room");

    // The removed player comes back by value, since its entry is gone but the actor id is still
    // needed to remove its views, and the callback needs the rest.
    if (const std::optional<NetworkPlayer> player = m_CurrentRoom->RemovePlayer(notice.playerId.View())) {
        m_NetworkViewHelper.RemoveViewAssociatedWithPlayer(player->actorId);
        Log::Info("Succefully Removed Player : {0}", player->nickName);
        ExecuteOnThread([this, player] { m_InRoomCallbacks.Invoke(&IInRoomCallbacks::OnPlayerLeftRoom, *player); });
    } else {
        Log::Error("Already Removed Duplicate Or Invalid Request");
    }
    // This stands outside the branch above, so a new master is accepted even when the leaving
    // player was already removed.
    if (notice.isMasterSwitched) SwitchMaster(notice.newMasterId.View());
}

void NetworkRealtimeClient::SwitchMaster(std::string_view masterPlayerId) {
    // The caller must have checked that there is a room. A notice that names the present master
    // again causes no callback.
    if (m_CurrentRoom->MasterPlayerId == masterPlayerId) return;
    m_CurrentRoom->MasterPlayerId = masterPlayerId;
    ExecuteOnThread([this] {
        // The room is looked up when the callback runs, as it may have been left by then. Handlers
        // get null in that case, and also when the new master is not in the player list.
        m_InRoomCallbacks.Invoke(&IInRoomCallbacks::OnMasterClientSwitched,
                                 m_CurrentRoom ? m_CurrentRoom->MasterPlayer() : nullptr);
    });
    Log::Info("ON Master Client Switched");
}

void NetworkRealtimeClient::OnRoomPropertiesUpdated(const UpdateRoomCustomPropertiesRpc& notice) {
    Log::Info("On Room Properties Update");
    if (!m_CurrentRoom) return Log::Error("Invalid Request OnRoomPropertiesUpdated");
    m_CurrentRoom->UpdateCustomRoomProperties(notice.customRoomPropertiesData);
    // Handlers get a copy of all the merged properties, not only of those that changed.
    ExecuteOnThread([this, properties = m_CurrentRoom->property.customRoomProperty] {
        m_InRoomCallbacks.Invoke(&IInRoomCallbacks::OnRoomPropertiesUpdate, properties);
        // The room's scene is itself one of these properties, so each update may mean that a new
        // scene has to be loaded.
        LoadRoomScene();
    });
}

void NetworkRealtimeClient::OnRoomVisibilityChanged(const SetRoomVisibilityRpc& notice) {
    Log::Info("On Room Visibility Changed {0}", notice.isVisible);
    if (!m_CurrentRoom) return Log::Error("Invalid Request OnRoomVisibilityChanged");
    // The flag is written directly. SetIsVisible would send a changed value back to the server
    // that has just reported it.
    m_CurrentRoom->options.isVisible = notice.isVisible;
}

void NetworkRealtimeClient::OnRoomOpenStateChanged(const SetRoomOpenStatusRpc& notice) {
    Log::Info("On Room Open Status Changed {0}", notice.isOpen);
    if (!m_CurrentRoom) return Log::Error("Invalid Request OnRoomOpenStateChanged");
    // Written directly for the same reason as the visibility: SetIsOpen would send it back.
    m_CurrentRoom->options.isOpen = notice.isOpen;
}

void NetworkRealtimeClient::OnPlayerPropertiesUpdated(const UpdatePlayerCustomPropertiesRpc& notice) {
    Log::Info("On Player Properties Update");
    const TextMap properties = FixedListSerializer::Deserialize(notice.customPlayerPropertiesData.Bytes());
    NetworkPlayer* target = m_CurrentRoom ? m_CurrentRoom->FindPlayer(notice.playerId.View()) : nullptr;
    if (target) target->customProperties = properties;
    // The local player exists twice, in the room's list and as m_LocalPlayer. The line above
    // updated the first; this turns the target to the second, so both change and the callback gets
    // m_LocalPlayer. It also lets a notice about the local player succeed without a room.
    if (notice.playerId == m_LocalPlayer.playerId) target = &m_LocalPlayer;
    if (!target) return Log::Error("invalid Request OnPlayerPropertiesUpdated");
    target->customProperties = properties;
    ExecuteOnThread([this, player = *target] {
        m_InRoomCallbacks.Invoke(&IInRoomCallbacks::OnPlayerPropertiesUpdate, player, player.customProperties);
    });
}

void NetworkRealtimeClient::OnNetworkStateResponse(const GetNetworkStateResponseRpc& counts) {
    Log::Info("On GetNetworkStateResponseRpc Response");
    m_NetworkStateResponseRpc = counts;
    Log::Info("{0}", counts.onlinePlayerCount);
}

// The room's scene

void NetworkRealtimeClient::SetFollowRoomScene(bool follow) {
    m_FollowRoomScene = follow;
    // Turning following on in the middle of a room takes effect at once, without waiting for the
    // next property update.
    LoadRoomScene();
}

void NetworkRealtimeClient::LoadRoomScene() {
    // The master is left out because it sets the scene through PublishRoomScene; the others follow
    // it.
    if (!m_FollowRoomScene || !m_CurrentRoom || IsMasterClient()) return;
    FixedString128Bytes sceneName;
    const bool isPublished = m_CurrentRoom->property.customRoomProperty.TryGetValue(CurrentSceneProperty, sceneName);
    Log::Info("{0}", isPublished);
    if (!isPublished) return;
    Log::Info("{0} : {1}", sceneName, ActiveSceneName());
    if (sceneName != ActiveSceneName()) LoadLevel(sceneName.ToString());
}

void NetworkRealtimeClient::LoadLevel(const std::string& sceneName) {
    // A scene that is still loading counts as there. If "Arena" is loading and a property update
    // names "Arena" again, no second load starts.
    const bool isThere = sceneName == ActiveSceneName() || sceneName == m_LoadingScene;
    // The name may come from another player.
    if (!isThere && !Catalogue::HasScene(sceneName)) return Log::Error("There is no scene named {0}", sceneName);
    // Publishing comes before the load, so other players need not wait for the master to finish.
    // It also happens when the scene is already active, which covers a room that does not yet name
    // it.
    if (m_FollowRoomScene) PublishRoomScene(sceneName);
    if (isThere) return;

    isMessageQueueRunning = false;
    // The name is set before the load starts, because OnSceneLoaded compares against it. The
    // message queue stays off until that comparison succeeds.
    m_LoadingScene = sceneName;
    Catalogue::LoadSceneAsync(this, sceneName, LoadSceneMode::Single).OnCompleted({this, [this, sceneName] {
                                                                                       OnSceneLoaded(sceneName);
                                                                                   }});
}

void NetworkRealtimeClient::OnSceneLoaded(const std::string& sceneName) {
    // Only the latest load counts. If B is requested and then C, the completion of B is ignored
    // and the queue stays off until C is loaded.
    if (sceneName != m_LoadingScene) return;
    isMessageQueueRunning = true;
    m_LoadingScene.clear();
}

void NetworkRealtimeClient::PublishRoomScene(const std::string& sceneName) {
    Log::Info("NORVRealtime : PublishRoomScene {0}", sceneName);
    if (!m_FollowRoomScene || !IsMasterClient()) return;
    // When nothing is loading, m_LoadingScene is empty, so LoadLevel takes an empty name as
    // already there and passes it on to this check.
    if (sceneName.empty()) return Log::Error("A scene name is required.");
    FixedString128Bytes published;
    m_CurrentRoom->property.customRoomProperty.TryGetValue(CurrentSceneProperty, published);
    // The comparison is with the local copy, which changes only with the server's broadcast. Two
    // calls before that broadcast therefore send the property twice.
    if (published != sceneName) m_CurrentRoom->SetCustomProps({{CurrentSceneProperty, sceneName}});
}

}  // namespace NORV::RealtimeMultiplayer
