/*
 * Handles listeners, server time, network views and remote calls for the realtime client. Spawn
 * and call requests are checked against the configured lists, turned into ids and sent through
 * m_World, while the views are kept by m_NetworkViewHelper. ReceiveViewCalls works the other way:
 * it moves arrived calls from m_World into the helper's queues and dispatches them there, together
 * with those SendRpc queued for the local player. The current room decides whether room calls are
 * taken and where a player is looked up first.
 */
#include "realtime/client/network_realtime_client.h"

#include "platform/base/text.h"

namespace NORV::RealtimeMultiplayer {
namespace {

bool IsTemplateName(std::string_view name) {
    if (name.empty()) Log::Error("prefab name cant be empty");
    return !name.empty();
}

}  // namespace

NetworkRealtimeClient::NetworkRealtimeClient() {
    RoomProperty& defaults = createRoomOptions.roomProperty;
    defaults.roomSearchingKeys = {"RoomType", "C0", "C1", "Environment"};
    for (const char* key : {"C0", "C1", "Environment", "RoomType"}) defaults.customRoomProperty.Add(key, "1");
    // Uses the same keys and value as the default room properties, so a default search asks for
    // what a default room carries.
    for (const FixedString32Bytes& key : defaults.roomSearchingKeys) queryItems.push_back({key, "1"});
}

void NetworkRealtimeClient::OnDisable() {
    Log::Info("Realtime Client Disabled");
}

void NetworkRealtimeClient::OnDestroy() {
    Log::Info("Realtime Client Destroyed");
}

void NetworkRealtimeClient::AddCallbacks(const Ref<INetworkListener>& target) {
    if (!IsListener(target)) return;
    m_InRoomCallbacks.Add(target);
    m_MatchmakingCallbacks.Add(target);
    m_ConnectionCallbacks.Add(target);
}

void NetworkRealtimeClient::RemoveCallbacks(const Ref<INetworkListener>& target) {
    if (!IsListener(target)) return;
    m_InRoomCallbacks.Remove(target);
    m_MatchmakingCallbacks.Remove(target);
    m_ConnectionCallbacks.Remove(target);
}

const NetworkPlayer* NetworkRealtimeClient::FindPlayer(uint8_t actorId) const {
    // The room's entry wins when an actor is known to both tables. The pointer leads into the
    // table itself, so it must not be kept past the removal of that entry.
    if (m_CurrentRoom && m_CurrentRoom->Players.contains(actorId)) return &m_CurrentRoom->Players.at(actorId);
    return m_NetworkDataHelper.FindPlayer(actorId);
}

double NetworkRealtimeClient::Time() {
    const int64_t frame = NORV::Time::FrameCount();
    // Only the first call in a frame samples the clock. With the server at 12345 ms it gives
    // 12.345, and later calls in that frame repeat this even if SetServerTimestamp has run in
    // between.
    if (std::exchange(m_Frame, frame) != frame) m_FrameTime = m_ServerTimeInMilliSeconds / 1000.0;
    return m_FrameTime;
}

void NetworkRealtimeClient::ForgetConnection() {
    m_RpcMessages.Clear();
    // Takes the same path as a server's answer to a leave request, with ClientDisConnected as the
    // code.
    if (m_CurrentRoom) OnRoomLeft({m_CurrentRoom->RoomId, RoomLeaveResponseCode::ClientDisConnected});
}

Ref<SceneObject> NetworkRealtimeClient::InstantiateNetworkLocal(std::string_view templateName, Vector3 position,
                                                                Quaternion rotation) {
    if (!IsTemplateName(templateName)) return {};
    const int templateId = roomObjectPrefab.GetIndexOfPrefab(templateName);
    if (templateId < 0) {
        Log::Error("{0} Prefab not mention in config list ", templateName);
        return {};
    }
    const uint8_t actorId = m_LocalPlayer.actorId;
    const uint8_t viewId = m_NetworkViewHelper.GetNewViewId(actorId);
    // First, since the new object may call on its view as it wakes.
    m_World.Send(GameObjectInstantiateRpc{static_cast<uint8_t>(templateId), actorId, viewId});
    const auto view = m_NetworkViewHelper.GenerateNetworkView(actorId, viewId, templateId, {position, rotation});
    return view ? view->ObjectRef() : nullptr;
}

bool NetworkRealtimeClient::InstantiateNetworkPrefab(uint8_t templateId) {
    if (templateId == 0) {
        Log::Error("0 id cant be used its for scene views");
        return false;
    }
    m_World.Send(RoomObjectInstantiateRpc{.roomObjectId = templateId});
    return true;
}

bool NetworkRealtimeClient::InstantiateNetworkPrefab(std::string_view templateName) {
    if (!IsTemplateName(templateName)) return false;
    const int templateId = roomObjectPrefab.GetIndexOfPrefab(templateName);
    if (templateId < 0) Log::Error("Prefab not mention in config list");
    // The sign is tested first, because -1 converted to the byte parameter would become 255. Index
    // 0 passes this test but is refused by the other overload.
    return templateId >= 0 && InstantiateNetworkPrefab(templateId);
}

void NetworkRealtimeClient::RegisterRoomView(NorvNetworkView& view) {
    m_NetworkViewHelper.RegisterRoomView(view);
    // Outside a room the view is registered locally and nothing is sent.
    if (m_CurrentRoom) m_World.Send(RegisterRoomViewObjectRpc{view.ViewId()});
}

void NetworkRealtimeClient::SendRpc(std::string_view methodName, CustomNetworkObjectRpc call) {
    if (IsBlank(methodName)) return Log::Error("Invalid rpc method name");
    const std::vector<RpcTypeConfig>& methods = norvRpcMapping.norvRpcTypeMap;
    // A method's id is its position in norvRpcTypeMap, so reordering that list changes the ids
    // that are sent. With no match the position equals the size of the list.
    const size_t methodId = std::ranges::find(methods, methodName, &RpcTypeConfig::methodName) - methods.begin();
    if (methodId == methods.size()) {
        return Log::Error("Invalid method, Method should contain NorvRpc Attribute : {0}", methodName);
    }
    // Positions 0 to 255 are accepted; 256 is the first one refused.
    if (methodId > UINT8_MAX) return Log::Error("Rpc method count limit used make sure your sdk uses 255 or below rpc");

    call.methodId = methodId;
    m_World.Send(call);
    // Calls to All and AllBuffered also run on this client. They are queued, so the method starts
    // from ReceiveViewCalls and not inside SendRpc. The target is filled in after the send, for
    // the local call.
    if (call.rpcTarget != RpcTarget::All && call.rpcTarget != RpcTarget::AllBuffered) return;
    call.targetPlayerId = m_LocalPlayer.actorId;
    m_NetworkViewHelper.QueueCall(call);
}

void NetworkRealtimeClient::RequestForBufferRpcUpdate(const NorvNetworkView& view) {
    // The namespace is spelled out because the bare name means this method inside the class.
    m_World.Send(RealtimeMultiplayer::RequestForBufferRpcUpdate{view.ActorId(), view.ViewId()});
}

void NetworkRealtimeClient::ReceiveViewCalls() {
    const auto queue = [this](const auto& call) { m_NetworkViewHelper.QueueCall(call); };
    m_World.Take<CustomNetworkObjectRpc>(queue);
    // Those of a room that has just been left would run in the next one.
    if (m_CurrentRoom) m_World.Take<CustomRoomRpc>(queue);
    // Until the client is in the game, the calls taken above stay queued in the helper.
    if (!m_World.IsInGame()) return;

    m_NetworkViewHelper.DispatchObjectCalls();
    // Dropping comes before the dispatch, so a client that is leaving does not run the room calls
    // still waiting. The flag is read after the object calls, so a change made by one of them
    // counts at once.
    if (m_LeavingRoom) m_NetworkViewHelper.DropRoomCalls();
    if (isMessageQueueRunning) m_NetworkViewHelper.DispatchRoomCalls();
}

}  // namespace NORV::RealtimeMultiplayer
