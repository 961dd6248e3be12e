/*
 * Keeps the registry of views by owner and id, and routes snapshots and remote calls to them. A
 * snapshot raises a counter, stamps each entry it lists, makes the views that are missing, and
 * finally disables the players' views whose stamp is old. Calls are queued first; a dispatch then
 * binds those whose view exists and posts them, while the rest stay queued. A departed actor's bit
 * blocks both paths until the id is welcomed again.
 */
#include "realtime/rooms/network_view_helper.h"

#include "platform/base/main_thread.h"
#include "realtime/client/network_realtime_client.h"

namespace NORV::RealtimeMultiplayer {
namespace {

/// Another player can name views that never come.
constexpr size_t MaxWaitingCalls = 2048;

void ReportFailedCall(const RpcTypeConfig& method, const std::string& objectName, const std::exception& error) {
    Log::Error("Exception : {0} : {1} : {2}", method.methodClassType.FullName(), objectName, method.methodName);
    Log::Error(error.what());
}

}  // namespace

// Returns a list of its own, so callers may destroy views or change the map while they walk it.
// Entries whose reference is empty are left out.
NetworkViews NetworkViewHelper::Select(const auto& isWanted) const {
    NetworkViews views;
    for (const auto& [key, entry] : m_NetworkViewMap) {
        if (entry.view && isWanted(*entry.view)) views.push_back(entry.view);
    }
    return views;
}

// Null both for an unknown key and for an entry whose reference is empty.
Ref<NorvNetworkView> NetworkViewHelper::GetView(uint8_t actorId, uint16_t viewId) const {
    const auto found = m_NetworkViewMap.find({actorId, viewId});
    return found == m_NetworkViewMap.end() ? nullptr : found->second.view;
}

NetworkViews NetworkViewHelper::GetViewsByActorId(uint8_t actorId) const {
    return Select([&](const NorvNetworkView& view) { return view.ActorId() == actorId; });
}

NetworkViews NetworkViewHelper::GetPlayerViews() const {
    return Select([](const NorvNetworkView& view) { return view.ActorId() != 0; });
}

NetworkViews NetworkViewHelper::GetNearestNetworkViews(std::string_view templateName, int cell) const {
    const int templateId = m_Client.roomObjectPrefab.GetIndexOfPrefab(templateName);
    return Select([&](const NorvNetworkView& view) {
        if (view.RoomObjectId() != templateId) return false;
        // A view out of range keeps the ring it had last, so the range check stops it from
        // matching on an old value. AnyCell skips both checks.
        return cell == AnyCell || (view.IsViewEnabledOnNetwork() && view.currentCell == cell);
    });
}

// Nothing is reserved here: until a view is registered under the id, a second call returns the
// same one. With 0, 1 and 3 taken, the result is 2.
uint8_t NetworkViewHelper::GetNewViewId(uint8_t actorId) const {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int viewId = 0; viewId <= UINT8_MAX; ++viewId) {
        if (!GetView(actorId, viewId)) return viewId;
    }
    throw std::length_error(fmt::format("Actor {} has no free view id", actorId));
}

Ref<NorvNetworkView> NetworkViewHelper::GenerateNetworkView(uint8_t actorId, uint16_t viewId, uint8_t roomObjectId,
                                                            Pose pose) {
    const Ref<SceneObject> object = m_Client.roomObjectPrefab.Instantiate(roomObjectId, pose.position, pose.rotation);
    if (!object) return {};
    const Ref<NorvNetworkView> view = object->GetComponent<NorvNetworkView>();
    // Identity and map entry come before activation, so whatever runs on activation finds the view
    // complete and registered.
    view->SetViewData(actorId, viewId, roomObjectId, &m_Client);
    // Stamped with the current number, so a view made while a snapshot is applied is not disabled
    // at the end of that same snapshot.
    m_NetworkViewMap[{actorId, viewId}] = {view, m_SnapshotNumber};
    object->SetActive(true);
    Log::Guarded("onNetworkViewGenerated", [&] { m_Client.onNetworkViewGenerated(roomObjectId, view); });
    return view;
}

void NetworkViewHelper::RegisterRoomView(NorvNetworkView& view) {
    if (!GetView(0, view.ViewId())) m_NetworkViewMap[{0, view.ViewId()}] = {&view};
}

// Runs twice for a view that DestroyViews takes down, the second time from the view's own
// OnDestroy. That second run finds no entry, or a newer view's, and changes nothing.
void NetworkViewHelper::RemoveNetworkView(NorvNetworkView& view) {
    const auto found = m_NetworkViewMap.find({view.ActorId(), view.ViewId()});
    if (found == m_NetworkViewMap.end()) return;
    // The id may belong to a newer view by now.
    if (!found->second.view || found->second.view.Get() == &view) m_NetworkViewMap.erase(found);
}

void NetworkViewHelper::DestroyViews(const NetworkViews& views) {
    for (const Ref<NorvNetworkView>& view : views) {
        // The entry goes first, so lookups no longer find the view, whenever the destruction takes
        // effect.
        RemoveNetworkView(*view);
        view->Object().Destroy();
    }
}

void NetworkViewHelper::RemoveViewAssociatedWithPlayer(uint8_t actorId) {
    // Actor 0 stands for the scene and the room, whose views do not leave with a player.
    if (actorId == 0) return;
    DestroyViews(GetViewsByActorId(actorId));
    m_Departed.set(actorId);
    const auto isTheirs = [&](const WaitingCall& call) { return call.view.first == actorId; };
    std::erase_if(m_ObjectCalls, isTheirs);
    std::erase_if(m_RoomCalls, isTheirs);
}

void NetworkViewHelper::Reset() {
    // Only views with both actor 0 and template 0 stay: actor 0 with template 4 goes, and so does
    // actor 2 with template 0. Baked views are kept in their own map, which is not touched.
    DestroyViews(Select([](const NorvNetworkView& view) { return view.ActorId() != 0 || view.RoomObjectId() != 0; }));
    m_Departed.reset();
    m_ObjectCalls.clear();
    m_RoomCalls.clear();
}

void NetworkViewHelper::SerializeOwnerViewsAdvance(DataStreamWriter& writer) {
    const NetworkViews views = GetViewsByActorId(m_Client.LocalPlayer().actorId);
    writer.Write<uint8_t>(views.size());
    for (const Ref<NorvNetworkView>& view : views) SerializeOwnerView(*view, writer);
}

// Writes the view id, position and rotation, then one block per precision: the level byte and the
// sized data. The before and after hooks run once per view, around all levels.
void NetworkViewHelper::SerializeOwnerView(NorvNetworkView& view, DataStreamWriter& writer) {
    view.OnBeforeSerializeView();
    writer.Write(view.ViewId());
    DataStreamUtility::WriteVector(writer, view.Object().Position());
    DataStreamUtility::WriteQuaternion(writer, view.Object().Rotation());
    for (uint8_t level = 0; level < NetworkPrecisionCount; ++level) {
        // One buffer serves every view and level, so it must be emptied before each use.
        m_ViewStreamOutGoingData.Clear();
        view.SerializeView(m_ViewStreamOutGoingData, static_cast<NetworkPrecision>(level));
        if (m_ViewStreamOutGoingData.HasFailedWrites()) {
            Log::Error("{0} writes more than {1} bytes into a block", view.Object().Name(), MaxViewBlockBytes);
            // An oversized block is sent empty rather than cut short. Its level and size are still
            // written, so every view keeps the same number of blocks.
            m_ViewStreamOutGoingData.Clear();
        }
        writer.Write(level);
        writer.WriteSized(m_ViewStreamOutGoingData.Bytes());
    }
    view.OnAfterSerializeView();
}

void NetworkViewHelper::OnNetworkSnapshot(DataStreamReader& reader) {
    // Must come before the entries are applied, since they are stamped with the new number.
    ++m_SnapshotNumber;
    const Vector3 origin = ToVector(ReadShortVector(reader));
    for (int left = reader.Read<uint16_t>(); left > 0; --left) {
        // The entry is read whole before it is applied, so the reader stands at the next one
        // whatever the observers do with the data.
        const SnapshotEntry entry = SnapshotEntry::Read(reader);
        // Views in the part that was not read get no stamp and count as not listed.
        if (reader.HasFailedReads()) break;
        Log::Guarded("a network view", [&] { Apply(entry, origin); });
    }
    DeActiveViewWhichAreNotInNetworkRange();
}

void NetworkViewHelper::Apply(const SnapshotEntry& entry, Vector3 origin) {
    Ref<NorvNetworkView> view;
    if (const auto found = m_NetworkViewMap.find({entry.actorId, entry.viewId}); found != m_NetworkViewMap.end()) {
        found->second.listedIn = m_SnapshotNumber;
        view = found->second.view;
    }
    // An own view that is missing has just been destroyed, and the server does not know yet.
    if (!view && !m_Departed[entry.actorId] && entry.actorId != m_Client.LocalPlayer().actorId) {
        view = GenerateNetworkView(entry.actorId, entry.viewId, entry.templateId);
    }
    // Enabled before the data is handed over, so observers hear of the return first. A view just
    // generated starts out enabled and skips this; it asks for its buffered calls in OnStart.
    if (view && !view->IsViewEnabledOnNetwork()) view->SetIsViewEnabledOnNetwork(true);
    if (!view) return;

    view->currentCell = entry.cell;
    view->rankInCurrentCell = entry.rank;
    // An entry without data still renews the stamp, ring and rank; position and observers are left
    // alone.
    if (entry.data.empty()) return;
    DataStreamReader block(entry.data);
    // Entries carry their position as a scaled offset from the snapshot's origin.
    view->OnDeSerializeView(origin + ToVector(entry.delta) * InvDeltaPosScale, block, entry.precision);
}

// A view listed in snapshot 7 but not in 8 is disabled, not destroyed, and Apply enables it again
// when a later snapshot lists it.
void NetworkViewHelper::DeActiveViewWhichAreNotInNetworkRange() {
    // Collected first, because observers told of the change may add or remove views and so alter
    // the map.
    NetworkViews gone;
    for (const auto& [key, entry] : m_NetworkViewMap) {
        if (key.first != 0 && entry.listedIn != m_SnapshotNumber) gone.push_back(entry.view);
    }
    for (const Ref<NorvNetworkView>& view : gone) {
        if (!view || !view->IsViewEnabledOnNetwork()) continue;
        Log::Guarded("a network view", [&] { view->SetIsViewEnabledOnNetwork(false); });
    }
}

void NetworkViewHelper::QueueCall(const CustomNetworkObjectRpc& call) {
    // The arguments are copied into a string, since the call may wait long after the received
    // message is gone. `targetPlayerId` is kept as the sender, for methods that end in
    // RpcSenderInfo.
    Queue(m_ObjectCalls,
          {{call.actorId, call.viewId}, call.methodId, std::string(call.rpcData.Bytes()), call.targetPlayerId});
}

void NetworkViewHelper::QueueCall(const CustomRoomRpc& call) {
    // The sender stays empty, so a method that asks for RpcSenderInfo throws while binding and is
    // logged.
    Queue(m_RoomCalls, {{call.actorId, call.viewId}, call.methodId, std::string(call.rpcData.Bytes())});
}

void NetworkViewHelper::Queue(std::deque<WaitingCall>& calls, WaitingCall call) {
    if (m_Departed[call.view.first]) return;
    // When full, the oldest call makes room: the 2049th pushes out the first.
    if (calls.size() == MaxWaitingCalls) calls.pop_front();
    calls.push_back(std::move(call));
}

void NetworkViewHelper::DispatchObjectCalls() {
    // The predicate does the work: a call whose view is found is executed and leaves the queue,
    // even when it fails. The others keep their order.
    std::erase_if(m_ObjectCalls, [this](const WaitingCall& call) {
        const auto [actorId, viewId] = call.view;
        const auto baked = actorId == 0 ? m_BakedServerViews.find(viewId) : m_BakedServerViews.end();
        // An empty baked reference counts as none, and the lookup falls back to the registry.
        const bool isBaked = baked != m_BakedServerViews.end() && baked->second;
        const Ref<NorvNetworkView> view = isBaked ? baked->second : GetView(actorId, viewId);
        if (view) ExecuteRpcOnView(call, *view);
        return static_cast<bool>(view);
    });
}

// Unlike object calls, these look only in the registry, never among the baked views.
void NetworkViewHelper::DispatchRoomCalls() {
    std::erase_if(m_RoomCalls, [this](const WaitingCall& call) {
        const Ref<NorvNetworkView> view = GetView(call.view.first, call.view.second);
        if (view) ExecuteRpcOnView(call, *view);
        return static_cast<bool>(view);
    });
}

void NetworkViewHelper::ExecuteRpcOnView(const WaitingCall& call, const NorvNetworkView& view) {
    const std::vector<RpcTypeConfig>& methods = m_Client.norvRpcMapping.norvRpcTypeMap;
    const std::string& objectName = view.Object().Name();
    // The id comes from the message and indexes the table, so it is checked first.
    if (call.methodId >= methods.size()) return Log::Error("{0} has no rpc method {1}", objectName, call.methodId);
    const RpcTypeConfig& method = methods[call.methodId];

    Action<> bound;
    try {
        // Arguments are decoded now because the reader works on the queued call, which is erased
        // right after.
        DataStreamReader arguments(call.arguments);
        bound = method.bind(view.Object(), arguments,
                            call.sender ? std::optional(RpcSenderInfo{*call.sender}) : std::nullopt);
    } catch (const std::exception& error) {
        return ReportFailedCall(method, objectName, error);
    }
    if (!bound) return Log::Error("{0} has no rpc method {1}", objectName, method.methodName);

    // Posted rather than run here, so a called method cannot change the queue while it is being
    // walked. It therefore needs its own try block, as the one above has ended by then.
    MainThread::Post({&m_Client, [bound, method, objectName] {
                          try {
                              bound();
                          } catch (const std::exception& error) {
                              ReportFailedCall(method, objectName, error);
                          }
                      }});
}

}  // namespace NORV::RealtimeMultiplayer
