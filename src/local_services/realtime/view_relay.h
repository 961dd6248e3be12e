#pragma once

#include <bitset>
#include <list>
#include <map>

#include "local_services/realtime/connection.h"
#include "local_services/realtime/trail.h"
#include "realtime/data/room_records.h"
#include "realtime/rpc/stream_forms.h"

namespace NORV::LocalServices {

/// The views of one game or room: it takes each player's commands, sends each a snapshot of what is near, and routes
/// the calls. It never reads what the observers wrote, but hands the last blocks to the services that do.
///
/// Each view keeps a trail of where it could have driven, and what the server decides of where a player is goes by
/// the views that its last command placed on their trails: a view that its game moved farther than a car could have
/// driven counts nowhere until it could have driven there, and a player's cars and character go on from each other's
/// trails where the server sees them, as a driver who gets out beside his car, or a car brought to its driver. A
/// player's first view starts its trail wherever the server first sees it; a later one from where the player was last
/// seen.
class ViewRelay {
public:
    /// A room delivers its calls in a record of its own, and streams from the moment a player joins.
    enum class Place { Game, Room };

    ViewRelay(const ServerContext& context, const Roster& players, Place place)
        : m_Context(context), m_Players(players), m_Rules(context.rules.interest), m_Place(place) {}

    void OnJoined(const Connection& player);
    void OnLeft(const Connection& player);
    bool Receive(Connection& from, const Rt::Frame& frame);
    void SendSnapshots();
    /// A view that the actor's last command placed, and the bytes that its observers wrote at the highest precision.
    struct Placed {
        Vector3 position;
        std::string_view block;
    };
    std::vector<Placed> PlacedViews(uint8_t actorId) const;
    /// Where the actor's last command placed those of its views that could have driven there: the positions that
    /// count for whatever the server decides of where the player is.
    std::vector<Vector3> TrustedPositions(uint8_t actorId) const;
    /// How far the nearest of the actor's trusted positions lies from the point; none without one.
    std::optional<float> NearestViewDistance(uint8_t actorId, Vector3 point) const;
    /// How far apart the nearest two trusted positions of the two actors lie; none without one of each.
    std::optional<float> NearestViewDistance(uint8_t actorId, uint8_t otherActorId) const;

private:
    struct View {
        uint8_t templateId = 0;
        /// Its owner's last command had it.
        bool isReported = false;
        /// And placed it where it could have driven.
        bool isTrusted = false;
        Vector3 position;
        /// None until the server first sees it.
        std::optional<Trail> trail;
        std::array<std::string, Rt::NetworkPrecisionCount> blocks;
        /// The actors that have ever been sent it. Out of range, they still hold it.
        std::bitset<256> holders;
    };

    struct Actor {
        bool isStreaming = false;
        bool wantsMiniMap = false;
        /// Of its camera.
        Vector3 position;
        std::map<uint16_t, View> views;
        int bufferedCalls = 0;
    };

    /// A view that one receiver can see.
    struct Sighting {
        Rt::SnapshotEntry entry;
        float squaredDistance = 0;
        View* view = nullptr;
    };

    void OnReady(Connection& from, const Rt::MakeClientReadyForStreamingRpc& request);
    void OnMiniMap(Connection& from, const Rt::MiniMapRequestRpc& request);
    void OnInstantiate(Connection& from, const Rt::GameObjectInstantiateRpc& notice);
    void OnRoomInstantiate(Connection& from, const Rt::RoomObjectInstantiateRpc& request);
    void OnCall(Connection& from, const Rt::CustomNetworkObjectRpc& call);
    void OnBufferRequest(Connection& from, const Rt::RequestForBufferRpcUpdate& request);
    void OnCommand(const Connection& from, std::string_view command);

    void AddView(uint8_t actorId, uint16_t viewId, uint8_t templateId);
    /// Whether a view that its own trail does not reach, or that has none, could have driven from the trail of one of
    /// its owner's other views to where its owner's command places it; takes that trail if so.
    bool JoinOthers(const Actor& actor, View& view) const;
    View* FindView(uint8_t actorId, uint16_t viewId);
    /// A call's `targetPlayerId` is its sender from here on.
    void Deliver(const Connection& to, Rt::CustomNetworkObjectRpc call) const;
    void Buffer(const Rt::CustomNetworkObjectRpc& call);
    void DropBufferedCalls(const auto& isDropped);

    void WriteMiniMap(const Actor& receiver);
    void WriteViews(uint8_t receiverId, const Actor& receiver);
    void CollectSightings(uint8_t receiverId, Vector3 centre, Vector3 origin);
    int RingOf(Vector3 position, Vector3 centre) const;

    const ServerContext& m_Context;
    const Roster& m_Players;
    const InterestRules& m_Rules;
    Place m_Place;
    /// Actor 0 holds the objects that the server was asked to make.
    std::map<uint8_t, Actor> m_Actors;
    std::list<Rt::CustomNetworkObjectRpc> m_BufferedCalls;

    uint32_t m_SnapshotNumber = 0;
    Rt::DataStreamWriter m_Snapshot{Rt::MaxFrameBytes};
    std::vector<Sighting> m_Sightings;
};

}  // namespace NORV::LocalServices
