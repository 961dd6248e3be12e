#pragma once

// Objects shared by the members of a room. A template with a RoomNetworkView is made for every member, later
// joiners included, by RoomViews::Instantiate on its owner's client; the room destroys it everywhere when its owner
// leaves. The view's id and owner are set before any of the object's components is created.
//
//     const Ref<SceneObject> player = views.Instantiate("GamePlayNetworkPlayer", position, rotation);
//     view->AddRpc(this, "StartChallenge", &GamePlayNetworkPlayer::StartChallenge);     // in OnCreate
//     view->RPC("StartChallenge", RoomRpcTarget::AllBuffered, {});
//
// The owner's copy writes the observed components, in authored order, into one update at the view's send rate; the
// other copies read them back.

#include <map>
#include <optional>

#include "online/room_service/room_service_client.h"
#include "online/room_service/room_stream.h"
#include "platform/base/delegate.h"
#include "platform/scene/component.h"

namespace NORV::Velkor {

using RoomRpcHandler = Action<const RoomRpcArgs&, const RoomMessageInfo&>;

class RoomViews;

class RoomNetworkView : public Component {
public:
    /// In authored order; each implements IRoomStreamObserver. Set by the template.
    std::vector<Ref<Component>> observedComponents;
    /// Updates a second, on the owner's client.
    double sendRate = 10;

    int ViewID() const { return m_ViewId; }
    int OwnerActorNr() const { return m_OwnerActor; }
    bool IsMine() const { return m_IsMine; }
    /// The owner's nickname, which is its back-end id; empty once it has left.
    std::string OwnerNickName() const;

    void AddRpc(const Owner* owner, std::string method,
                std::function<void(const RoomRpcArgs&, const RoomMessageInfo&)> handler);
    template <class O>
    void AddRpc(O* owner, std::string method, void (O::*handler)(const RoomRpcArgs&, const RoomMessageInfo&)) {
        AddRpc(owner, std::move(method), [owner, handler](const RoomRpcArgs& args, const RoomMessageInfo& info) {
            (owner->*handler)(args, info);
        });
    }
    /// Whether it was sent.
    bool RPC(const std::string& method, RoomRpcTarget target, const RoomRpcArgs& args);
    bool RPC(const std::string& method, int targetActor, const RoomRpcArgs& args);

    /// Runs the named method; false when no component of the view has one.
    bool Dispatch(const RoomRpcEvent& call);
    void Serialize(RoomStream& stream, const RoomMessageInfo& info);

protected:
    void OnDestroy() override;

private:
    friend class RoomViews;

    int m_ViewId = 0;
    int m_OwnerActor = 0;
    bool m_IsMine = false;
    RoomViews* m_Views = nullptr;
    std::multimap<std::string, RoomRpcHandler, std::less<>> m_Rpcs;
    double m_LastSent = 0;
};

/// The views of the current room, on one client: it makes those that others instantiate, runs calls by name, and
/// sends and hands out the streams.
class RoomViews : public Owner {
public:
    explicit RoomViews(RoomServiceClient& client);

    /// Made inactive, given its id and owner, then activated. Empty outside a room or for an unknown template.
    Ref<SceneObject> Instantiate(const std::string& templateName, const Vector3& position, const Quaternion& rotation);
    Ref<RoomNetworkView> Find(int viewId) const;
    RoomServiceClient& Client() { return m_Client; }

    /// Sends the local views' updates that are due.
    void Update(double nowSeconds);

private:
    friend class RoomNetworkView;

    Ref<SceneObject> Make(const std::string& templateName, int viewId, int owner, const Vector3& position,
                          const Quaternion& rotation);
    void OnInstantiated(const RoomInstantiateEvent& event);
    void OnDestroyed(const std::vector<int>& viewIds);
    void OnRpc(const RoomRpcEvent& call);
    void OnStream(int senderActor, std::string_view update);
    void Forget(int viewId);

    RoomServiceClient& m_Client;
    std::map<int, Ref<RoomNetworkView>> m_Views;
    /// Calls for a view that has not been made yet run once it is, in order.
    std::map<int, std::vector<RoomRpcEvent>> m_Waiting;
};

/// The argument at that place, when it is of that kind.
template <class T>
std::optional<T> RoomArg(const RoomRpcArgs& args, size_t index) {
    if (index >= args.size()) return std::nullopt;
    if (const T* value = std::get_if<T>(&args[index])) return *value;
    return std::nullopt;
}

}  // namespace NORV::Velkor
