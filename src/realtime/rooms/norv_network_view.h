#pragma once

// A view makes its object exist on the network: it holds who owns it, and hands the streams to its observers.
//
//     const auto view = car.AddComponent<NorvNetworkView>();
//     view->observers = {car.AddComponent<CarSync>()};
//     view->canReadFromStream = view->canWriteToStream = true;

#include "platform/scene/component.h"
#include "realtime/data/connection_records.h"
#include "realtime/rpc/rpc_serializer_utility.h"

namespace NORV::RealtimeMultiplayer {

class NetworkRealtimeClient;
class NorvNetworkView;

/// A synced component. The observers of one view write into one block and read from it, one after another.
class NorvNetworkViewObserver : public Component {
public:
    Ref<NorvNetworkView> GetNorvNetworkView() const { return m_View; }
    void InitializeView(Ref<NorvNetworkView> view) { m_View = view; }

    /// The owner writes every precision in every tick, and the server forwards one of them.
    virtual void SerializeView(DataStreamWriter& writer, NetworkPrecision level) {}
    virtual void DeSerializeView(DataStreamReader& reader, NetworkPrecision level) {}
    virtual void OnBeforeSerializeView() {}
    virtual void OnAfterSerializeView() {}

    /// The view has come into the range of this client, or has left it.
    virtual void OnViewEnabledOnNetwork() {}
    virtual void OnViewDisabledOnNetwork() {}

private:
    Ref<NorvNetworkView> m_View;
};

class NorvNetworkView : public Component {
public:
    /// Of its owner; 0 for a view of the scene or the room.
    uint8_t ActorId() const { return m_ActorId; }
    /// Unique among the owner's views.
    uint16_t ViewId() const { return m_ViewId; }
    /// Its template.
    uint8_t RoomObjectId() const { return m_RoomObjectId; }
    bool IsMine() const { return m_IsMine; }
    /// A player named "UnKnown" for a scene view, and while the owner is not known.
    NetworkPlayer GetOwner() const;
    /// From the last snapshot that had data for it.
    Vector3 ServerPosition() const { return m_ServerPosition; }

    bool IsViewEnabledOnNetwork() const { return m_IsViewEnabledOnNetwork; }
    /// Tells the observers, even when nothing changes.
    void SetIsViewEnabledOnNetwork(bool isEnabled);

    void SetViewData(uint8_t actorId, uint16_t viewId, uint8_t roomObjectId, Ref<NetworkRealtimeClient> client);
    void SetViewId(uint8_t viewId) { m_ViewId = viewId; }

    /// Calls a method of the NorvRpcMapping on this view's copies. Throws when the arguments are too long.
    void RPC(std::string_view methodName, RpcTarget target, const auto&... arguments) {
        Send(methodName, target, 0, RpcSerializerUtility::SerializeParameters(arguments...));
    }
    void RPC(std::string_view methodName, uint8_t targetActorId, const auto&... arguments) {
        Send(methodName, RpcTarget::Player, targetActorId, RpcSerializerUtility::SerializeParameters(arguments...));
    }
    void RPC(std::string_view methodName, const NetworkPlayer& target, const auto&... arguments) {
        RPC(methodName, target.actorId, arguments...);
    }

    // The registry calls these.
    void OnDeSerializeView(Vector3 serverPosition, DataStreamReader& reader, NetworkPrecision level);
    void SerializeView(DataStreamWriter& writer, NetworkPrecision level);
    void OnBeforeSerializeView();
    void OnAfterSerializeView();

    /// In calling order.
    std::vector<Ref<NorvNetworkViewObserver>> observers;
    bool canReadFromStream = false;
    bool canWriteToStream = false;
    /// It belongs to the scene, and registers itself under actor 0.
    bool isRoomView = false;
    /// Other players' copies ask for its buffered calls when they start, and whenever they come into range.
    bool hasBufferRpc = false;

    /// From the last snapshot: rings of cells away from this player, and the place by distance in that ring.
    uint8_t currentCell = 0;
    uint8_t rankInCurrentCell = 0;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void Send(std::string_view methodName, RpcTarget target, uint8_t targetActorId, const FixedList1280Bytes& data);
    void RequestBufferedCalls();
    void TellObservers(auto method, auto&... arguments);

    Ref<NetworkRealtimeClient> m_Client;
    uint8_t m_ActorId = 0;
    uint16_t m_ViewId = 0;
    uint8_t m_RoomObjectId = 0;
    bool m_IsMine = false;
    bool m_IsViewEnabledOnNetwork = true;
    Vector3 m_ServerPosition;
};

}  // namespace NORV::RealtimeMultiplayer
