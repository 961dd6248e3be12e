#pragma once

#include <bitset>
#include <deque>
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
/// What the server decides of where a player is goes by his own car and his own character alone, the latest view of
/// each that his game made, and only where their trails show that they could have driven, at his own car's top speed:
/// any other view that he makes is relayed but puts him nowhere. A view that its game moved farther than the car
/// could have driven counts nowhere until it could have driven there, and a player's car and character go on from
/// each other's trails where the server sees them, as a driver who gets out beside his car, or a car brought to its
/// driver. A player whom the server has never seen counts only where his game makes his car and character, or puts
/// his car on one of the map's starts as it comes into play; a first view elsewhere counts once it could have driven
/// there from the nearest of those places. His trail outlives his connection: when he comes back, his views count
/// where the server last saw him, grown by the time away; and until the server has seen his car, his car counts on
/// one of the map's starts. A room, which decides nothing by where its players are, starts a trail wherever it is.
class ViewRelay {
public:
    /// A room delivers its calls in a record of its own, and streams from the moment a player joins.
    enum class Place { Game, Room };

    /// `carStarts` are where the game puts a car that comes into play, in (x, z).
    ViewRelay(const ServerContext& context, const Roster& players, Place place, std::vector<Vector2> carStarts = {})
        : m_Context(context),
          m_Players(players),
          m_Rules(context.rules.interest),
          m_Place(place),
          m_CarStarts(std::move(carStarts)) {}

    void OnJoined(const Connection& player);
    void OnLeft(const Connection& player);
    bool Receive(Connection& from, const Rt::Frame& frame);
    void SendSnapshots();
    /// A view of the actor's own car or character that its last command placed, and the bytes that its observers
    /// wrote at the highest precision.
    struct Placed {
        Vector3 position;
        std::string_view block;
    };
    std::vector<Placed> PlacedViews(uint8_t actorId) const;
    /// When the actor's last command came; none before the first.
    std::optional<DateTime> LastCommandAt(uint8_t actorId) const;
    /// Where the actor's last command placed its own car and character, of those that could have driven there: the
    /// positions that count for whatever the server decides of where the player is.
    std::vector<Vector3> TrustedPositions(uint8_t actorId) const;
    /// How far the nearest of the actor's trusted positions lies from the point; none without one.
    std::optional<float> NearestViewDistance(uint8_t actorId, Vector3 point) const;
    /// How far apart the nearest two trusted positions of the two actors lie; none without one of each.
    std::optional<float> NearestViewDistance(uint8_t actorId, uint8_t otherActorId) const;
    /// Seconds of trusted positions that each actor's recent path keeps.
    static constexpr double RecentSeconds = 1;
    /// How near the two actors' trusted positions of their last `RecentSeconds` came to each other, each second ending
    /// with the actor's own latest command; none without one of each. Each link's loss and jitter make the latest
    /// positions of two players a different moment's, often a few commands apart; their last second of positions holds
    /// the moment at which both games saw the cars together.
    std::optional<float> NearestRecentDistance(uint8_t actorId, uint8_t otherActorId) const;
    /// The same of the two actors' own cars alone: how near the server saw the cars themselves come, whatever their
    /// characters did.
    std::optional<float> NearestRecentCarDistance(uint8_t actorId, uint8_t otherActorId) const;
    /// How near, across the ground, the server saw the actor's own car come to the point in its last `RecentSeconds`.
    std::optional<float> NearestRecentCarDistance(uint8_t actorId, Vector2 point) const;
    /// Where the actor's last command placed his own car, if it could have driven there; none while the server sees it
    /// nowhere. What a car does (carry a prisoner, hide in a hideout) is only where the car is, whatever his character
    /// is doing.
    std::optional<Vector3> TrustedCarPosition(uint8_t actorId) const;
    /// Where the server last saw the actor's own car where it could have driven, and its top speed; none before it
    /// has seen the car. Unlike the trusted position, it outlasts a command that puts the car nowhere.
    std::optional<Trail> CarTrail(uint8_t actorId) const;
    /// How far the actor's trusted car lies from the point.
    std::optional<float> CarDistance(uint8_t actorId, Vector3 point) const;
    /// How far the actor's own car lies from the nearest trusted position of the other.
    std::optional<float> CarDistance(uint8_t actorId, uint8_t otherActorId) const;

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

    /// A trusted position of one of the player's own views, as a command placed it.
    struct Recent {
        DateTime at;
        Vector3 position;
        bool isCar = false;
    };

    struct Actor {
        bool IsOwn(uint16_t viewId, const View& view) const;

        bool isStreaming = false;
        bool wantsMiniMap = false;
        /// Of its camera.
        Vector3 position;
        std::map<uint16_t, View> views;
        int bufferedCalls = 0;
        size_t bufferedBytes = 0;
        /// The latest views of the player's own car and character that his game made.
        std::optional<uint16_t> carViewId;
        std::optional<uint16_t> characterViewId;
        /// The top speed of his own car, by the back-end's record.
        double metresPerSecond = 0;
        /// Where the server last saw him before he left, until it sees him again.
        std::vector<Trail> earlier;
        /// The server has seen his car where it could have driven since he came in: until then, his car counts from
        /// one of the map's starts.
        bool isCarPlaced = false;
        std::optional<DateTime> heardAt;
        /// His trusted positions of the last `RecentSeconds`, oldest first.
        std::deque<Recent> recent;
        /// When he was last sent the kept calls of a view that he asked for, by the view's actor and id.
        std::map<std::pair<uint8_t, uint16_t>, DateTime> replayedAt;
    };

    /// A view that one receiver can see.
    struct Sighting {
        Rt::SnapshotEntry entry;
        float squaredDistance = 0;
        View* view = nullptr;
        /// Another player's own car or character, which a snapshot holds before any other view of anybody's.
        bool isPlayers = false;
    };

    void OnReady(Connection& from, const Rt::MakeClientReadyForStreamingRpc& request);
    void OnMiniMap(Connection& from, const Rt::MiniMapRequestRpc& request);
    void OnInstantiate(Connection& from, const Rt::GameObjectInstantiateRpc& notice);
    void OnRoomInstantiate(Connection& from, const Rt::RoomObjectInstantiateRpc& request);
    void OnCall(Connection& from, const Rt::CustomNetworkObjectRpc& call);
    void OnBufferRequest(Connection& from, const Rt::RequestForBufferRpcUpdate& request);
    void OnCommand(const Connection& from, std::string_view command);

    std::optional<float> NearestRecent(uint8_t actorId, uint8_t otherActorId, bool isCarToCar) const;
    void AddView(uint8_t actorId, uint16_t viewId, uint8_t templateId);
    /// Whether one of the player's own views that its own trail does not reach, or that has none, could have driven
    /// from the trail of his other one, or from where he was before he left, to where his command places it, or is
    /// on one of the map's starts as he comes back; takes that trail if so.
    bool JoinOthers(const Actor& actor, View& view) const;
    /// Keeps the leaver's trails for his return, and forgets those that reach the whole map by now.
    void Remember(const Connection& player, const Actor& actor);
    View* FindView(uint8_t actorId, uint16_t viewId);
    /// A call's `targetPlayerId` is its sender from here on.
    void Deliver(const Connection& to, Rt::CustomNetworkObjectRpc call) const;
    void Buffer(const Rt::CustomNetworkObjectRpc& call);
    /// Drops the sender's oldest kept call of the method; false when he keeps none.
    bool DropOldestBufferedCall(uint8_t senderId, uint8_t methodId);
    /// Drops an outdated call of the sender who keeps the most bytes: his oldest of a method that he has called again
    /// since, or failing that his oldest.
    void DropBiggestSendersOldestCall();
    void DropBufferedCall(std::list<Rt::CustomNetworkObjectRpc>::iterator call);
    void DropBufferedCalls(const auto& isDropped);

    void WriteMiniMap(const Actor& receiver);
    void WriteViews(uint8_t receiverId, const Actor& receiver);
    void CollectSightings(uint8_t receiverId, Vector3 centre, Vector3 origin);
    int RingOf(Vector3 position, Vector3 centre) const;

    const ServerContext& m_Context;
    const Roster& m_Players;
    const InterestRules& m_Rules;
    Place m_Place;
    std::vector<Vector2> m_CarStarts;
    /// Actor 0 holds the objects that the server was asked to make.
    std::map<uint8_t, Actor> m_Actors;
    /// By player id, the trails of those who left.
    std::map<std::string, std::vector<Trail>, std::less<>> m_Left;
    std::list<Rt::CustomNetworkObjectRpc> m_BufferedCalls;
    /// Of the kept calls of every sender together.
    size_t m_BufferedBytes = 0;

    uint32_t m_SnapshotNumber = 0;
    Rt::DataStreamWriter m_Snapshot{Rt::MaxFrameBytes};
    std::vector<Sighting> m_Sightings;
};

}  // namespace NORV::LocalServices
