#pragma once

#include <list>
#include <optional>
#include <set>

#include "local_services/realtime/view_relay.h"
#include "platform/base/rate_limit.h"
#include "realtime/rpc/payloads.h"

namespace NORV::LocalServices {

/// The rooms of the master server: groups that share views without leaving it. They are not stored. The player who
/// has been in a room longest is its master; any of its players may change it, at a person's pace.
class RoomService {
public:
    explicit RoomService(const ServerContext& context) : m_Context(context) {}

    bool Receive(Connection& from, const Rt::Frame& frame);
    /// Within the room's `playerTtl`, that player may come back even if the room has been closed.
    void OnConnectionLost(const Connection& player);
    void Tick();

    bool IsInRoom(const Connection& player) { return RoomOf(player) != nullptr; }
    int RoomCount() const { return m_Rooms.size(); }
    int PlayerCount() const;

private:
    struct Room {
        Room(const ServerContext& context, Rt::RoomComponent settings);
        Rt::RoomComponent Describe() const;
        Rt::RoomPlayerData PlayerData() const;

        Rt::RoomComponent settings;
        Roster players;
        ViewRelay views;
        /// Until when each lost player may come back.
        std::map<std::string, DateTime> awaited;
        /// Until when it stays although it is empty.
        DateTime keptUntil;
        /// The player whose leaving emptied it, and on whose account it is kept, and his address as limits count it.
        std::string keeper;
        std::string keeperAddress;
        /// Its changes that its players have not heard yet, for the pace of changes: each changed property with its
        /// latest value, the latest visibility and open status, and the players whose properties changed, by actor.
        struct Unheard {
            Rt::PropertyDictionary properties;
            std::optional<bool> isVisible, isOpen;
            std::set<uint8_t> players;
        } unheard;
        /// When its players last heard its changes, in the context's seconds.
        double heardAt = -1e9;
    };

    void OnCreate(Connection& from, const Rt::RoomCreateRequestRpc& request);
    void OnJoin(Connection& from, const Rt::RoomJoinRequestRpc& request);
    void OnJoinRandom(Connection& from, const Rt::RandomRoomJoinRequestRpc& request);
    void OnJoinOrCreate(Connection& from, const Rt::RoomJoinOrCreateRequestRpc& request);
    void OnLeave(Connection& from, const Rt::LeaveRoomRequestRpc& request);
    void OnSearch(Connection& from, const Rt::GetCustomRoomListRequestRpc& request);
    void OnPlayerList(Connection& from, const Rt::GetRoomPlayerListRequestRpc& request);
    void OnProperties(Connection& from, const Rt::UpdateRoomCustomPropertiesRpc& request);
    void OnVisibility(Connection& from, const Rt::SetRoomVisibilityRpc& request);
    void OnOpenStatus(Connection& from, const Rt::SetRoomOpenStatusRpc& request);
    void OnPlayerProperties(Connection& from, const Rt::UpdatePlayerCustomPropertiesRpc& request);
    /// Tells the room's players of its changes that they have not heard, if the pace of the changer's changes allows
    /// it now.
    void Announce(const Connection& changer, Room& room);
    void SendUnheard(Room& room);

    Room* FindRoom(const auto& matches);
    Room* RoomNamed(const Rt::FixedString64Bytes& name);
    Room* RoomOf(const Connection& player);
    Room* RandomRoom(const Rt::PropertyDictionary& expected, uint8_t expectedMaxPlayers);
    void Join(Connection& player, Room* room, bool isRandom);
    void Enter(Connection& player, Room& room, bool isCreated, bool isResumed);
    void Leave(const Connection& player, Room& room);
    /// Whether a new room fits: on a full server, in place of the oldest empty room of the address that keeps the most.
    bool MakeWayForARoom();
    /// Ends the player's oldest empty rooms beyond the few that each player may keep, and his address's beyond its
    /// share.
    void EndSurplusRoomsOf(const Connection& player);
    bool IsOver(const Room& room) const { return room.players.Count() == 0 && room.keptUntil <= m_Context.now; }
    void SendPayload(const Connection& to, const Rt::TypedPayload& payload);

    const ServerContext& m_Context;
    std::list<Room> m_Rooms;
    uint16_t m_LastMessageId = 0;
    /// Every player of a room hears each change: one player's flood of them goes at a person's pace, later values
    /// taking the place of earlier ones. A game changes its room at a join, a rename or a challenge's start.
    RateLimits m_Changes{{.burst = 10, .perSecond = 1}};
};

}  // namespace NORV::LocalServices
