#pragma once

#include <bitset>
#include <deque>
#include <map>

#include "realtime/rooms/norv_network_view.h"
#include "realtime/rpc/stream_forms.h"

namespace NORV::RealtimeMultiplayer {

using NetworkViews = std::vector<Ref<NorvNetworkView>>;

/// Every view that this client knows, by owner and id. It makes the views that snapshots announce, writes the local
/// player's, and runs the calls that arrive for them.
class NetworkViewHelper {
public:
    explicit NetworkViewHelper(NetworkRealtimeClient& client) : m_Client(client) {}

    // Lookups

    Ref<NorvNetworkView> GetView(uint8_t actorId, uint16_t viewId) const;
    NetworkViews GetViewsByActorId(uint8_t actorId) const;
    /// Of every actor but 0.
    NetworkViews GetPlayerViews() const;
    /// The views of a template that are in range and in that ring; with AnyCell, all of them.
    NetworkViews GetNearestNetworkViews(std::string_view templateName, int cell) const;
    static constexpr int AnyCell = -1;

    // Coming and going

    /// The lowest that is free. Throws when all 256 are taken.
    uint8_t GetNewViewId(uint8_t actorId) const;
    /// Makes an active copy of the template, in place of any view of that id.
    Ref<NorvNetworkView> GenerateNetworkView(uint8_t actorId, uint16_t viewId, uint8_t roomObjectId, Pose pose = {});
    /// Under actor 0; the first view of an id stays.
    void RegisterRoomView(NorvNetworkView& view);
    /// A baked view takes the calls for its id under actor 0, ahead of a room view.
    void AddBakedView(NorvNetworkView& view) { m_BakedServerViews[view.ViewId()] = &view; }
    void RemoveNetworkView(NorvNetworkView& view);
    /// Destroys the actor's objects and drops the calls that wait for them.
    void RemoveViewAssociatedWithPlayer(uint8_t actorId);
    /// The id belongs to a player again.
    void WelcomePlayer(uint8_t actorId) { m_Departed.reset(actorId); }
    /// Destroys everything but the scene's own views, and drops all waiting calls.
    void Reset();

    // Streams

    void SerializeOwnerViewsAdvance(DataStreamWriter& writer);
    /// Applies a snapshot's view block.
    void OnNetworkSnapshot(DataStreamReader& reader);

    // Calls. Each waits until its view exists, and then runs as posted work.

    void QueueCall(const CustomNetworkObjectRpc& call);
    void QueueCall(const CustomRoomRpc& call);
    void DispatchObjectCalls();
    void DispatchRoomCalls();
    void DropRoomCalls() { m_RoomCalls.clear(); }

private:
    /// Actor id, view id.
    using ViewKey = std::pair<uint8_t, uint16_t>;

    struct Entry {
        Ref<NorvNetworkView> view;
        /// The number of the last snapshot that listed it.
        uint64_t listedIn = 0;
    };

    struct WaitingCall {
        ViewKey view;
        uint8_t methodId = 0;
        std::string arguments;
        /// Unknown in a room.
        std::optional<uint8_t> sender;
    };

    NetworkViews Select(const auto& isWanted) const;
    void DestroyViews(const NetworkViews& views);
    void SerializeOwnerView(NorvNetworkView& view, DataStreamWriter& writer);
    void Apply(const SnapshotEntry& entry, Vector3 origin);
    void DeActiveViewWhichAreNotInNetworkRange();
    void Queue(std::deque<WaitingCall>& calls, WaitingCall call);
    void ExecuteRpcOnView(const WaitingCall& call, const NorvNetworkView& view);

    NetworkRealtimeClient& m_Client;
    std::map<ViewKey, Entry> m_NetworkViewMap;
    std::map<uint16_t, Ref<NorvNetworkView>> m_BakedServerViews;
    /// A snapshot or a call that was overtaken by a player's departure must not bring its views back.
    std::bitset<256> m_Departed;
    uint64_t m_SnapshotNumber = 0;
    DataStreamWriter m_ViewStreamOutGoingData{MaxViewBlockBytes};
    std::deque<WaitingCall> m_ObjectCalls;
    std::deque<WaitingCall> m_RoomCalls;
};

}  // namespace NORV::RealtimeMultiplayer
