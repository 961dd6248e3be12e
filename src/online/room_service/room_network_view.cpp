/*
 * Gives scene objects an id that the whole room shares, and carries method calls and regular state
 * updates between their copies. RoomViews receives the client's events, finds the view by id in
 * its table and passes them on; a view sends its own calls through the same client. Calls for an
 * id without a view wait until Make registers one, while state updates for it are dropped.
 * Ownership sets the direction of state: Update writes the views this player owns, and OnStream
 * reads those of others.
 */
#include "online/room_service/room_network_view.h"

#include "online/data/room_service_wire.h"
#include "platform/base/log.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {
namespace {

/// Calls kept for views that do not exist yet, so that a stray id cannot fill the memory.
constexpr size_t MostWaitingCalls = 256;

}  // namespace

// Looked up in the room at each call, so it becomes empty once the owner is no longer among the
// players. It is also empty before Make has registered the view.
std::string RoomNetworkView::OwnerNickName() const {
    const CurrentRoom* room = m_Views ? m_Views->Client().Room() : nullptr;
    const RoomPlayer* owner = room ? room->GetPlayer(m_OwnerActor) : nullptr;
    return owner ? owner->nickName : "";
}

// Adds to the handlers of that name instead of replacing them; Dispatch runs all that match.
void RoomNetworkView::AddRpc(const Owner* owner, std::string method,
                             std::function<void(const RoomRpcArgs&, const RoomMessageInfo&)> handler) {
    m_Rpcs.emplace(std::move(method), RoomRpcHandler(owner, std::move(handler)));
}

// False before Make has tied the view to its RoomViews, and otherwise whatever the client answers.
bool RoomNetworkView::RPC(const std::string& method, RoomRpcTarget target, const RoomRpcArgs& args) {
    return m_Views && m_Views->Client().SendRpc(m_ViewId, method, target, 0, args);
}

bool RoomNetworkView::RPC(const std::string& method, int targetActor, const RoomRpcArgs& args) {
    return m_Views && m_Views->Client().SendRpc(m_ViewId, method, RoomRpcTarget::Player, targetActor, args);
}

// The result tells whether a handler exists for the name, not whether it succeeded. Each handler
// has a guard of its own, so that a failure in one does not keep the next from running.
bool RoomNetworkView::Dispatch(const RoomRpcEvent& call) {
    const auto [first, last] = m_Rpcs.equal_range(call.method);
    if (first == last) return false;
    const RoomMessageInfo info{.senderActor = call.senderActor, .sentServerTime = call.sentServerTime};
    for (auto handler = first; handler != last; ++handler) {
        Log::Guarded(call.method, [&] { handler->second(call.args, info); });
    }
    return true;
}

// Serves both writing and reading. Nothing here marks where one component's data ends, so both
// copies must list the same observers in the same order, and each must read exactly what its
// counterpart wrote. Components that are gone or do not observe the stream are skipped.
void RoomNetworkView::Serialize(RoomStream& stream, const RoomMessageInfo& info) {
    for (const Ref<Component>& component : observedComponents) {
        if (auto* observer = dynamic_cast<IRoomStreamObserver*>(component.Get())) {
            observer->OnRelaySerializeView(stream, info);
        }
    }
}

void RoomNetworkView::OnDestroy() {
    if (!m_Views) return;
    // Only the owner announces the removal. OnDestroyed clears m_IsMine beforehand, so a removal
    // that came from the room is not sent back to it.
    if (m_IsMine) m_Views->Client().SendDestroy(m_ViewId);
    m_Views->Forget(m_ViewId);
}

RoomViews::RoomViews(RoomServiceClient& client) : m_Client(client) {
    m_Client.onInstantiated = [this](const RoomInstantiateEvent& event) { OnInstantiated(event); };
    m_Client.onDestroyed = [this](const std::vector<int>& viewIds) { OnDestroyed(viewIds); };
    m_Client.onRpc = [this](const RoomRpcEvent& call) { OnRpc(call); };
    m_Client.onStream = [this](int actor, std::string_view update) { OnStream(actor, update); };
}

Ref<SceneObject> RoomViews::Instantiate(const std::string& templateName, const Vector3& position,
                                        const Quaternion& rotation) {
    const int viewId = m_Client.AllocateViewId();
    // An id of 0 means none could be had, and the room has not been told anything yet.
    if (viewId == 0) return {};
    // The room hears of the object first, so that the calls its components make as they are created find it.
    m_Client.SendInstantiate(viewId, templateName, position, rotation);
    const Ref<SceneObject> object = Make(templateName, viewId, m_Client.LocalActor(), position, rotation);
    // The room already knows of the object, so a failed local creation has to be withdrawn.
    if (!object) m_Client.SendDestroy(viewId);
    return object;
}

Ref<SceneObject> RoomViews::Make(const std::string& templateName, int viewId, int owner, const Vector3& position,
                                 const Quaternion& rotation) {
    // An id that already has a view gives back the existing object, so a repeated event does not
    // make a second copy.
    if (m_Views.contains(viewId)) return m_Views[viewId]->ObjectRef();
    const Ref<SceneObject> object = InstantiateInactive(AssetReference{templateName}, {position, rotation});
    if (!object) {
        Log::Error("Room service: no template named {0}", templateName);
        return {};
    }
    const Ref<RoomNetworkView> view = object->GetComponent<RoomNetworkView>();
    if (!view) {
        Log::Error("Room service: the template {0} has no room view", templateName);
        object->DestroyNow();
        return {};
    }
    // The object is still inactive here. Id, owner and table entry are set before SetActive, so
    // components that start up with it can already send calls and be found.
    view->m_ViewId = viewId;
    view->m_OwnerActor = owner;
    view->m_IsMine = owner == m_Client.LocalActor();
    view->m_Views = this;
    m_Views[viewId] = view;
    object->SetActive(true);
    // Calls that came before the view did.
    if (const auto waiting = m_Waiting.find(viewId); waiting != m_Waiting.end()) {
        // The calls are moved out and their entry erased before they are replayed in order of
        // arrival: a handler may destroy the object or lead to other changes of m_Waiting, which
        // would otherwise happen under the loop.
        const std::vector<RoomRpcEvent> calls = std::move(waiting->second);
        m_Waiting.erase(waiting);
        for (const RoomRpcEvent& call : calls) OnRpc(call);
    }
    return object;
}

Ref<RoomNetworkView> RoomViews::Find(int viewId) const {
    const auto found = m_Views.find(viewId);
    return found == m_Views.end() ? Ref<RoomNetworkView>() : found->second;
}

// Drops the waiting calls too, so they cannot reach a later view with the same id.
void RoomViews::Forget(int viewId) {
    m_Views.erase(viewId);
    m_Waiting.erase(viewId);
}

void RoomViews::OnInstantiated(const RoomInstantiateEvent& event) {
    // The id itself tells its owner. An event that names another owner is ignored, so a player can
    // add views only under their own ids.
    if (RoomWire::OwnerOfView(event.viewId) != event.ownerActor) return;
    Make(event.templateName, event.viewId, event.ownerActor, event.position, event.rotation);
}

void RoomViews::OnDestroyed(const std::vector<int>& viewIds) {
    for (const int viewId : viewIds) {
        if (const Ref<RoomNetworkView> view = Find(viewId)) {
            view->m_IsMine = false;  // it is gone from the room already
            view->Object().Destroy();
        }
        // Done for ids without a view as well, which discards calls still waiting for an object
        // that will not come.
        Forget(viewId);
    }
}

void RoomViews::OnRpc(const RoomRpcEvent& call) {
    const Ref<RoomNetworkView> view = Find(call.viewId);
    if (!view) {
        std::vector<RoomRpcEvent>& waiting = m_Waiting[call.viewId];
        // When the queue is full the earliest calls are kept: the 257th for the same id is
        // dropped.
        if (waiting.size() < MostWaitingCalls) waiting.push_back(call);
        return;
    }
    if (!view->Dispatch(call)) Log::Warning("Room service: no method {0} on view {1}", call.method, call.viewId);
}

// Packs the due views into one message: a count byte, then for each view a 4-byte id, a 2-byte
// length and its data. One view with 3 bytes of data makes 1 + 4 + 2 + 3 = 10 bytes. OnStream
// reads the same layout, so the two must change together.
void RoomViews::Update(double nowSeconds) {
    if (!m_Client.InRoom()) return;
    std::string update;
    uint8_t count = 0;
    for (const auto& [viewId, view] : m_Views) {
        // The count has to fit one byte, so at most 255 views go out at once. The rest keep their
        // old m_LastSent and remain due for the next call.
        if (!view || !view->m_IsMine || count == UINT8_MAX) continue;
        // A sendRate of 10 gives an interval of 0.1 seconds. The floor of 0.1 prevents a division
        // by zero and makes the longest interval 10 seconds.
        if (nowSeconds - view->m_LastSent < 1 / std::max(view->sendRate, 0.1)) continue;
        view->m_LastSent = nowSeconds;
        RoomStream stream;
        Log::Guarded("a room view's stream", [&] {
            view->Serialize(stream, {.senderActor = m_Client.LocalActor(), .sentServerTime = m_Client.ServerTime()});
        });
        const std::string& bytes = stream.Bytes();
        // An empty update, or one whose size does not fit the 2-byte length, is left out.
        // m_LastSent is already set, so the view tries again only after its interval.
        if (bytes.empty() || bytes.size() > UINT16_MAX) continue;
        const int32_t id = viewId;
        const uint16_t length = bytes.size();
        update.append(reinterpret_cast<const char*>(&id), sizeof(id));
        update.append(reinterpret_cast<const char*>(&length), sizeof(length));
        update += bytes;
        ++count;
    }
    if (count > 0) m_Client.SendStream(std::string(1, static_cast<char>(count)) + update);
}

void RoomViews::OnStream(int senderActor, std::string_view update) {
    try {
        BufferReader reader(update);
        const uint8_t count = reader.Read<uint8_t>();
        for (uint8_t i = 0; i < count; ++i) {
            const int viewId = reader.Read<int32_t>();
            // The data is taken off the reader before the view is checked, so skipping one leaves
            // the reader at the start of the next.
            const std::string_view bytes = reader.ReadBytes(reader.Read<uint16_t>());
            const Ref<RoomNetworkView> view = Find(viewId);
            // A view of another player only, and only from its owner; a view not made yet skips its update whole.
            if (!view || view->m_IsMine || view->m_OwnerActor != senderActor) continue;
            RoomStream stream(bytes);
            // A short read inside one view ends only that view's update. If the message itself is
            // cut off, the outer handler gives up the rest, and views already read keep their new
            // state.
            try {
                view->Serialize(stream, {.senderActor = senderActor, .sentServerTime = m_Client.ServerTime()});
            } catch (const BufferError&) {
                // An update written before this copy's components were ready to read it.
            }
        }
    } catch (const BufferError& error) {
        Log::Warning("Room service: a stream update from {0} cannot be read: {1}", senderActor, error.what());
    }
}

}  // namespace NORV::Velkor
