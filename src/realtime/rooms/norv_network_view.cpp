/*
 * Links a scene object to the network client. The view takes its identity from SetViewData, hands
 * itself to its observers on creation, and leaves the registry when destroyed. Stream calls from
 * the registry pass to the observers in list order, gated by the read and write flags. Outgoing
 * calls go to the client with the view's owner and id as the address.
 */
#include "realtime/rooms/norv_network_view.h"

#include "realtime/client/network_client_controller.h"

namespace NORV::RealtimeMultiplayer {

// Arguments go by reference, so all observers share one reader or writer and each continues where
// the last one stopped. The sending and receiving copies therefore need the same observers in the
// same order. Empty references are skipped.
void NorvNetworkView::TellObservers(auto method, auto&... arguments) {
    // By index, since an observer may add another.
    for (size_t index = 0; index < observers.size(); ++index) {
        if (NorvNetworkViewObserver* observer = observers[index].Get()) (observer->*method)(arguments...);
    }
}

void NorvNetworkView::OnCreate() {
    if (!m_Client) m_Client = NetworkClientController::Instance();
    // Needs a name, because TellObservers takes references that cannot bind to a temporary.
    const Ref<NorvNetworkView> self(this);
    TellObservers(&NorvNetworkViewObserver::InitializeView, self);
}

void NorvNetworkView::OnStart() {
    // Tries again in case there was no controller yet at creation; a client set through
    // SetViewData is kept.
    if (!m_Client) m_Client = NetworkClientController::Instance();
    if (isRoomView && m_Client) m_Client->RegisterRoomView(*this);
    RequestBufferedCalls();
}

void NorvNetworkView::OnDestroy() {
    if (m_Client) m_Client->GetNetworkViewHelper().RemoveNetworkView(*this);
}

NetworkPlayer NorvNetworkView::GetOwner() const {
    // Actor 0 is never looked up. The caller gets a copy, which does not follow later changes to
    // the player.
    if (const NetworkPlayer* owner = m_ActorId != 0 && m_Client ? m_Client->FindPlayer(m_ActorId) : nullptr) {
        return *owner;
    }
    NetworkPlayer unknown;
    unknown.nickName = "UnKnown";
    return unknown;
}

void NorvNetworkView::SetViewData(uint8_t actorId, uint16_t viewId, uint8_t roomObjectId,
                                  Ref<NetworkRealtimeClient> client) {
    m_ActorId = actorId;
    m_ViewId = viewId;
    m_RoomObjectId = roomObjectId;
    m_Client = client;
    // Worked out only here, so the client must not be null and must already know its local actor
    // id.
    m_IsMine = actorId == client->LocalPlayer().actorId;
}

void NorvNetworkView::SetIsViewEnabledOnNetwork(bool isEnabled) {
    // Set before the observers are told, so that they read the new state.
    m_IsViewEnabledOnNetwork = isEnabled;
    if (!isEnabled) return TellObservers(&NorvNetworkViewObserver::OnViewDisabledOnNetwork);
    RequestBufferedCalls();
    TellObservers(&NorvNetworkViewObserver::OnViewEnabledOnNetwork);
}

void NorvNetworkView::OnDeSerializeView(Vector3 serverPosition, DataStreamReader& reader, NetworkPrecision level) {
    // The position is kept even when reading is off and the observers get nothing.
    m_ServerPosition = serverPosition;
    if (canReadFromStream) TellObservers(&NorvNetworkViewObserver::DeSerializeView, reader, level);
}

void NorvNetworkView::SerializeView(DataStreamWriter& writer, NetworkPrecision level) {
    // With writing off the block stays empty, though the registry still sends its header.
    if (canWriteToStream) TellObservers(&NorvNetworkViewObserver::SerializeView, writer, level);
}

void NorvNetworkView::OnBeforeSerializeView() {
    if (canWriteToStream) TellObservers(&NorvNetworkViewObserver::OnBeforeSerializeView);
}

void NorvNetworkView::OnAfterSerializeView() {
    if (canWriteToStream) TellObservers(&NorvNetworkViewObserver::OnAfterSerializeView);
}

void NorvNetworkView::Send(std::string_view methodName, RpcTarget target, uint8_t targetActorId,
                           const FixedList1280Bytes& data) {
    // Unlike the other methods, this one does not check the client, so a view must have one before
    // it makes calls.
    m_Client->SendRpc(methodName, {target, targetActorId, m_ActorId, m_ViewId, 0, data});
}

void NorvNetworkView::RequestBufferedCalls() {
    if (hasBufferRpc && !m_IsMine && m_Client) m_Client->RequestForBufferRpcUpdate(*this);
}

}  // namespace NORV::RealtimeMultiplayer
