#pragma once

// The small services of a game server. Each takes its own records, and forgets a player who leaves.

#include <map>

#include "local_services/realtime/connection.h"
#include "local_services/realtime/view_relay.h"
#include "realtime/data/service_records.h"

namespace NORV::LocalServices {

/// A timer ends when it runs out, and when its starter or an observer stops it or leaves.
class ServerTimers {
public:
    ServerTimers(const ServerContext& context, const Roster& players) : m_Context(context), m_Players(players) {}

    bool Receive(Connection& from, const Rt::Frame& frame);
    void OnLeft(const Connection& player);
    void Tick();
    /// Whether a timer of that type runs that the one player started and the other observes.
    bool Runs(uint8_t timerType, uint8_t starterId, uint8_t observerId) const;

private:
    struct Timer {
        bool Concerns(uint8_t actorId) const { return starter == actorId || notice.observerActorIds.Contains(actorId); }

        Rt::OnTimerStartedResponseRpc notice;
        uint8_t starter = 0;
        DateTime endsAt;
    };

    void OnStart(Connection& from, const Rt::StartTimerRequestRpc& request);
    void OnStop(Connection& from, const Rt::StopTimerRequestRpc& request);
    void StopWhere(const auto& isOver, uint8_t byActorId, uint8_t reason);
    void TellObservers(const auto& notice) const;

    const ServerContext& m_Context;
    const Roster& m_Players;
    std::vector<Timer> m_Timers;
    uint16_t m_LastId = 0;
};

/// A cell is taken or freed by its prisoner or by the police. Only the requester is answered. An officer who locks a
/// drifter in while escorting it may record the arrest on the back-end.
class Prisons {
public:
    Prisons(const ServerContext& context, const Roster& players, const ServerTimers& timers,
            std::vector<PrisonPlan> plans)
        : m_Context(context), m_Players(players), m_Timers(timers), m_Plans(std::move(plans)) {}

    bool Receive(Connection& from, const Rt::Frame& frame);
    void OnLeft(const Connection& player) { Release(player.actorId); }

private:
    /// Prison id, cell id.
    using Cell = std::pair<uint8_t, uint8_t>;

    void OnOccupy(Connection& from, const Rt::OccupyPrisonCellRequest& request);
    void OnFree(Connection& from, const Rt::FreePrisonCellRequest& request);
    void OnStatus(Connection& from, const Rt::RequestPrisonOccupyStatus& request);
    bool Exists(Cell cell) const;
    void Release(uint8_t prisonerId);

    const ServerContext& m_Context;
    const Roster& m_Players;
    const ServerTimers& m_Timers;
    std::vector<PrisonPlan> m_Plans;
    std::map<Cell, uint8_t> m_Prisoners;
};

/// A drifter breaks a camera by driving into it, and a police player mends a broken one by standing beside it: the
/// server takes a report only from a player of that career whose car or character it last saw within reach of the
/// camera. Each change of health goes to everybody; a report that changes nothing is answered to its sender alone, so
/// that its game may report again.
class SpeedCameras {
public:
    /// Metres between a camera and the nearest view of a player who reports a blow to it, allowing for the delay.
    static constexpr float DamageReach = 25;
    /// Metres between a broken camera and the nearest view of the officer who mends it: its repair zone, and some.
    static constexpr float RepairReach = 10;

    SpeedCameras(const Roster& players, const ViewRelay& views, const std::vector<SpeedCameraSite>& sites);

    void OnJoined(const Connection& player) const { player.Send(Rt::PackSpeedCameras(m_Cameras)); }
    bool Receive(Connection& from, const Rt::Frame& frame);
    const std::vector<Rt::SpeedCameraBufferElement>& Cameras() const { return m_Cameras; }

private:
    void OnDamage(Connection& from, const Rt::DamageCameraRpc& report);
    void OnRepair(Connection& from, const Rt::RepairCameraRpc& report);
    bool IsWithin(const Connection& player, uint8_t cameraIndex, float reach) const;
    void SetHealth(const Connection& from, uint8_t cameraIndex, int health);

    const Roster& m_Players;
    const ViewRelay& m_Views;
    std::vector<Rt::SpeedCameraBufferElement> m_Cameras;
};

/// A player is in one challenge at a time, and only a participant can start or complete one. The clients say who won;
/// the server vouches for a winner whom the other participant names, who stays when the other leaves, or who names
/// himself once the challenge's time is over, and only once for each challenge.
class ChallengeSlots {
public:
    ChallengeSlots(const ServerContext& context, const Roster& players) : m_Context(context), m_Players(players) {}

    void OnJoined(const Connection& player) const;
    bool Receive(Connection& from, const Rt::Frame& frame);
    void OnLeft(const Connection& player);
    void Tick();

private:
    /// From a start notice to the countdown, as the clients count it.
    static constexpr double StartDelaySeconds = 7;
    /// After a challenge's own time, before its slot is taken back.
    static constexpr double GraceSeconds = 30;
    /// How long an ended challenge still takes the loser's word for the winner.
    static constexpr double LateConcessionSeconds = 15;

    struct Challenge {
        uint8_t slotId = 0;
        uint8_t challengeType = 0;
        Rt::PlayerIdList participantIds;
        /// When the clients' clocks say time over, and when the server frees the slot regardless.
        DateTime timeOverAt;
        DateTime endsAt;
        bool isPaid = false;
    };

    void OnRequest(Connection& from, const Rt::ChallengeModeRequestRpc& request);
    void OnApproval(Connection& from, const Rt::ChallengeApprovalRpc& approval);
    void OnComplete(Connection& from, const Rt::CompleteChallengeRpc& result);
    bool AreFree(const Rt::PlayerIdList& participantIds) const;
    std::optional<uint8_t> FreeSlot(const Rt::FixedList32Bytes& candidates) const;
    Rt::UpdateAllocatedSlotsRpc Allocated() const;
    void FreeWhere(const auto& isOver);
    /// Pays the winner of that challenge, once.
    void Vouch(Challenge& challenge, std::string_view winnerId);
    Challenge* Ended(uint8_t slotId, std::string_view participantId);

    const ServerContext& m_Context;
    const Roster& m_Players;
    std::vector<Challenge> m_Challenges;
    /// Freed a moment ago, for the other participant's word that comes late.
    std::vector<Challenge> m_Ended;
};

}  // namespace NORV::LocalServices
