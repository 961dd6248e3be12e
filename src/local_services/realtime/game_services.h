#pragma once

// The small services of a game server. Each takes its own records, and forgets a player who leaves.

#include <map>

#include "local_services/realtime/challenge_sites.h"
#include "local_services/realtime/connection.h"
#include "local_services/realtime/view_relay.h"
#include "platform/base/rate_limit.h"
#include "realtime/data/service_records.h"

namespace NORV::Velkor {
enum class InteractionTimerType : uint8_t;
}  // namespace NORV::Velkor

namespace NORV::LocalServices {

class WantedChase;

/// A timer ends when it runs out, and when its starter or an observer stops it or leaves.
///
/// Every timer is one of the traffic stop's, between a drifter and an officer, and lasts what its type lasts in the
/// careers' title data, whatever the request asks; the escort lasts what the distance of the officer's car to the jail
/// point gives. The police's traffic stop runs on these timers, and the server keeps its own record of each stop from
/// them: it begins when the drifter's game starts the timer of its ID for an officer beside it, the officer's timer
/// that seats the drifter in his car is the arrest, and his escort to the jail follows only that arrest. Once he ends
/// the arrest by seating the drifter where he made it, the drifter rides with him until his game starts the escort, a
/// round trip later: whatever the drifter's game says of where it is, and though it leaves or shows its ID to another
/// officer meanwhile, the stop is still his, and his car sets off from where he arrested it. The stop ends
/// with the escort, with the arrest's time running out, or with the leaving of either player. Only the escort's starter
/// stops it, or its drifter once the back-end holds a bribe that the drifter paid; only the officer ends his arrest
/// before its time. The licence that the drifter's own game says it showed in the stop is kept with it, for the price
/// of the arrest, and told to the officer as his verdict starts; no later word changes it, and no later stop replaces
/// his while he decides. An officer stops a drifter, holds it for its ID, arrests it and sets off on its escort only
/// from beside it, and sets off only with his own car beside it too, since the escort takes the drifter away in it;
/// only he gives the verdict of his stop, and only the drifter starts the cooldown after its jail.
///
/// The career activities of a stop are kept on the back-end from these timers, before either player hears of them: an
/// officer's timer for the ID that follows his own stop timer for that drifter is the freeze; his timer of the verdict
/// in the stop is the ID that he checked, and the licence that the drifter showed him; the drifter's stop of the escort
/// is its escape from the police car.
class ServerTimers {
public:
    /// What a drifter's game said that it showed the officer of its stop.
    struct ShownLicense {
        bool isRealIdShown = false;
        /// Cut to what drifting could have made since the drifter came into the game.
        int riskPoints = 0;
    };

    /// Metres beyond the officer's distance to the jail point that an escort allows, for the delay of what the
    /// server sees.
    static constexpr float EscortSlackMetres = 10;

    ServerTimers(const ServerContext& context, const Roster& players, const ViewRelay& views,
                 const std::vector<PrisonPlan>& prisons);

    bool Receive(Connection& from, const Rt::Frame& frame);
    /// Whether the frame is a view call that reaches nobody: an officer's ask for a drifter's ID, which freezes the
    /// drifter's car, goes only to a drifter beside him, as his stop's first timers start.
    bool HoldsBack(const Connection& from, const Rt::Frame& frame) const;
    /// Those who share with that player a timer of a traffic stop that the server runs, from the stop to the escort:
    /// whom its leaving leaves in the middle of an investigation.
    std::vector<uint8_t> InvestigationPartnersOf(uint8_t actorId) const;
    void OnLeft(const Connection& player);
    void Tick();
    /// Whether the officer escorts that drifter to the jail, after an arrest that the server saw.
    bool IsEscorting(uint8_t policeId, uint8_t drifterId) const;
    /// Whether the drifter's stop has come to its officer's arrest, which the server saw: from then on, until the
    /// stop ends, its going by any road is a leave.
    bool IsArrested(uint8_t drifterId) const;
    /// What the drifter showed in its stop by that officer; nothing when its game told of no licence.
    std::optional<ShownLicense> LicenseShown(uint8_t policeId, uint8_t drifterId) const;
    /// Whether the officer's escort of that drifter owes a jailing now: once for each escort.
    bool TakeJailing(uint8_t policeId, uint8_t drifterId);

private:
    struct Timer {
        bool Concerns(uint8_t actorId) const { return starter == actorId || notice.observerActorIds.Contains(actorId); }
        /// The other player of a timer that one player starts for two.
        uint8_t Other() const;

        Rt::OnTimerStartedResponseRpc notice;
        uint8_t starter = 0;
        DateTime endsAt;
    };

    /// What the server saw of one traffic stop, by the drifter's actor id.
    struct Stop {
        uint8_t policeId = 0;
        bool isArrested = false;
        /// Where the server saw the drifter as the officer arrested it, and from where he walks it to his car.
        std::vector<Vector3> arrestedAt;
        /// When the officer ended his arrest by seating the drifter in his car, there: from then on it rides with him,
        /// whatever its own game says, until his escort starts.
        std::optional<DateTime> seatedAt;
        /// The officer has taken the drifter's ID: the check is kept once.
        bool isChecked = false;
        /// The escort has locked the drifter in a cell: the jailing is owed once.
        bool isJailed = false;
        std::optional<ShownLicense> license;
    };

    /// An officer who ended his own stop timer for a drifter, to freeze it, by the drifter's actor id.
    struct Halt {
        uint8_t policeId = 0;
        /// The freeze comes once the stop's allowance or payment is settled, and not after this.
        DateTime until;
    };
    /// Seconds from the end of an officer's stop timer to the freeze that it allows, a payment's answer included.
    static constexpr double HaltSettleSeconds = 30;
    /// Seconds from the seat to the escort that his game starts as it hears of the seat, through a burst of loss.
    static constexpr double SeatedSeconds = 10;

    /// Whether the drifter of the stop sits in its officer's car, his escort still to start.
    bool IsSeated(const Stop& stop) const;
    /// Notes the seat of the officer who ends his own arrest where he made it.
    void Seat(const Connection& officer, uint8_t drifterId);

    void OnStart(Connection& from, const Rt::StartTimerRequestRpc& request);
    void OnLicense(Connection& from, const Rt::LicenseShownRpc& shown);
    /// Whether the server last saw one of the officer's views within reach of one of the drifter's.
    bool IsBeside(const Connection& officer, const Connection& drifter) const;
    /// Whether the server last saw the officer's own car within reach of one of the drifter's views: the car that an
    /// escort takes the drifter away in.
    bool IsCarBeside(const Connection& officer, const Connection& drifter) const;
    /// Whether the server last saw one of the officer's views, or his car when `isCar`, within a stop's reach of one
    /// of the places.
    bool IsNear(const Connection& officer, const std::vector<Vector3>& places, bool isCar) const;
    void OnStop(Connection& from, const Rt::StopTimerRequestRpc& request);
    /// Whether a timer of the stop may start, noting what it tells of the stop.
    bool MayStart(const Connection& from, const Rt::StartTimerRequestRpc& request);
    /// What a timer of that type lasts, which the officer's position decides for an escort.
    uint16_t SecondsOf(uint8_t timerType, const Connection& from) const;
    /// Whether the timer is one of a stop that the server runs between its two players.
    bool IsOfStop(const Timer& timer) const;
    bool MayStop(const Connection& from, const Timer& timer) const;
    /// Keeps on the back-end the career activities that an accepted start tells of; tells the officer, as his
    /// verdict starts, the licence of his stop.
    void RecordActivities(const Connection& from, const Rt::StartTimerRequestRpc& request);
    /// With the other player of the stop, by whose pace it pays, for a gain of a stop.
    void Record(const Connection& player, auto activity, const Connection* partner = nullptr) const;
    /// Whether a timer of that type runs that the officer started for the drifter.
    bool Runs(Velkor::InteractionTimerType type, uint8_t policeId, uint8_t drifterId) const;
    void StopWhere(const auto& isOver, uint8_t byActorId, uint8_t reason);
    void OnEnded(const Timer& timer, uint8_t reason);
    void TellObservers(const auto& notice) const;

    const ServerContext& m_Context;
    const Roster& m_Players;
    const ViewRelay& m_Views;
    /// Where each of the map's escorts ends.
    std::vector<Vector3> m_JailPoints;
    std::vector<Timer> m_Timers;
    std::map<uint8_t, Stop> m_Stops;
    std::map<uint8_t, Halt> m_Halts;
    /// By the drifter's player id, the officer's whose escort locked it in a cell: the one whom its release may hold
    /// off.
    std::map<std::string, std::string> m_Jailers;
    uint16_t m_LastId = 0;
};

/// A cell is taken by its prisoner while the back-end holds a sentence that it has still to serve, or by the officer
/// who escorts the prisoner there, whose escort then owes one arrest on the back-end; it is freed by either, and an
/// officer frees only a cell that he filled. He locks the prisoner in only once the server has seen his car, in which
/// the prisoner rides, reach that prison's jail on its trail: a car that waits at the jail while his character runs
/// out to the drifter has brought nobody. Only the requester is answered. The chases hear of a prisoner who takes or
/// frees a cell of his own, for the stars that a sentence withholds.
class Prisons {
public:
    /// Metres between the jail point and the car of the officer who locks his prisoner in: his game stops the car 14 m
    /// from the door and lets him out, and some for a car that rolls on or a position that comes a command late.
    static constexpr float JailReach = 30;

    Prisons(const ServerContext& context, const Roster& players, const ViewRelay& views, ServerTimers& timers,
            WantedChase& wanted, std::vector<PrisonPlan> plans)
        : m_Context(context),
          m_Players(players),
          m_Views(views),
          m_Timers(timers),
          m_Wanted(wanted),
          m_Plans(std::move(plans)) {}

    bool Receive(Connection& from, const Rt::Frame& frame);
    void OnLeft(const Connection& player) {
        Release(player.actorId);
        m_ServingReads.erase(std::string(player.PlayerId()));
    }

private:
    /// Prison id, cell id.
    using Cell = std::pair<uint8_t, uint8_t>;

    struct Occupant {
        uint8_t prisonerId = 0;
        /// The prisoner, or the officer who locked it in.
        uint8_t byActorId = 0;
        /// When the back-end last held the prisoner to a sentence still to serve, or he was locked in.
        DateTime servingAt;
    };
    /// Seconds between two reads of whether a prisoner still serves.
    static constexpr double ServingRecheckSeconds = 10;

    void OnOccupy(Connection& from, const Rt::OccupyPrisonCellRequest& request);
    void OnFree(Connection& from, const Rt::FreePrisonCellRequest& request);
    void OnStatus(Connection& from, const Rt::RequestPrisonOccupyStatus& request);
    bool Exists(Cell cell) const;
    /// Whether the server last saw one of the officer's views at that prison's jail.
    bool IsAtJail(const Connection& officer, uint8_t prisonId) const;
    void Release(uint8_t prisonerId);
    /// Frees the cells of prisoners whom the back-end no longer holds serving, once their stops are over.
    void ReleaseServed();
    /// Whether the back-end holds the player to a sentence still to serve: read at the pace of `m_ServingReadPace`,
    /// and beyond it as the back-end last said.
    bool IsServing(const Connection& player);

    const ServerContext& m_Context;
    const Roster& m_Players;
    const ViewRelay& m_Views;
    ServerTimers& m_Timers;
    WantedChase& m_Wanted;
    std::vector<PrisonPlan> m_Plans;
    std::map<Cell, Occupant> m_Prisoners;
    /// The back-end's last word on whether each player who asked for a cell of his own serves a sentence, by his id.
    std::map<std::string, bool, std::less<>> m_ServingReads;
    RateLimits m_ServingReadPace{{.burst = 10, .perSecond = 1}};
};

/// A drifter breaks a camera by driving into it, and a police player mends a broken one by standing beside it: the
/// server takes a blow only from a drifter whose car it last saw within reach of the camera, and a repair only from an
/// officer whose car or character it so saw. Each change of health goes to everybody; a report that changes nothing is
/// answered to its sender alone, so that its game may report again. The blow that breaks a camera, and the repair of a
/// broken one, are kept on the back-end for the experience that they pay, before anybody hears of the change.
class SpeedCameras {
public:
    /// Metres between a camera and the nearest view of a player who reports a blow to it, allowing for the delay.
    static constexpr float DamageReach = 25;
    /// Metres between a broken camera and the nearest view of the officer who mends it: its repair zone, and some.
    static constexpr float RepairReach = 10;

    SpeedCameras(const ServerContext& context, const Roster& players, const ViewRelay& views,
                 const std::vector<SpeedCameraSite>& sites);

    void OnJoined(const Connection& player) const { player.Send(Rt::PackSpeedCameras(m_Cameras)); }
    bool Receive(Connection& from, const Rt::Frame& frame);
    /// Keeps on the back-end what waited for its pace.
    void Tick();
    const std::vector<Rt::SpeedCameraBufferElement>& Cameras() const { return m_Cameras; }
    /// Seconds for which the server keeps the blow of a player that broke a camera.
    static constexpr double KeptBreakSeconds = 10;
    /// When the server saw the player's blows break a camera, within the last `KeptBreakSeconds`, oldest first.
    std::vector<DateTime> BreaksBy(std::string_view playerId) const;

private:
    void OnDamage(Connection& from, const Rt::DamageCameraRpc& report);
    void OnRepair(Connection& from, const Rt::RepairCameraRpc& report);
    /// Whether the server last saw the player's car, or his car or character, within reach of the camera.
    bool IsWithin(const Connection& player, uint8_t cameraIndex, float reach, bool byCar = false) const;
    void SetHealth(const Connection& from, uint8_t cameraIndex, int health);
    /// Keeps the player's break or repair on the back-end, or, within `RecordSeconds` of the last that it kept, once
    /// that time is up.
    void Record(const std::string& playerId, bool isBreak);
    void Keep(const std::string& playerId, bool isBreak) const;

    /// Seconds between two of a player's breaks, or of his repairs, that the back-end keeps: each is a transaction of
    /// its own, and pays at most once in its career's cooldown of minutes.
    static constexpr double RecordSeconds = 10;
    struct Recorded {
        DateTime at;
        /// Another came since.
        bool isWaiting = false;
    };

    const ServerContext& m_Context;
    const Roster& m_Players;
    const ViewRelay& m_Views;
    std::vector<Rt::SpeedCameraBufferElement> m_Cameras;
    /// By player id.
    std::map<std::string, std::vector<DateTime>, std::less<>> m_Breaks;
    /// By player id, and whether a break.
    std::map<std::pair<std::string, bool>, Recorded> m_Recorded;
};

/// A challenge between two players of the game. It starts only once both have agreed to the same one, in a free
/// slot of that kind, while neither has played the day's limit of that kind, and lasts what the slot says. The server
/// decides the winner from what it sees: the first car that it sees at the target, or once the time is over the nearer
/// one of those that it sees (a racer of whom it sees no car where it could have driven is out, heard or not), counting
/// a car only where it could have driven from its start since the countdown at its own top speed, however long it went
/// unseen; in a drift-points contest the points that each car streams, no more than drifting could have made since the
/// countdown; and the one who stays when the other leaves, once the challenge could have been decided. It pays that
/// winner once, whatever the clients say; a client's completion only frees the slot, and the server goes on deciding a
/// challenge that a participant ended before its time as if it still ran.
class ChallengeSlots {
public:
    ChallengeSlots(const ServerContext& context, const Roster& players, const ViewRelay& views,
                   std::vector<ChallengeSite> sites)
        : m_Context(context), m_Players(players), m_Views(views), m_Sites(std::move(sites)) {}

    void OnJoined(const Connection& player) const;
    bool Receive(Connection& from, const Rt::Frame& frame);
    /// Whether the frame is a view call that reaches nobody: an invitation to a challenge that asks the invitee's game
    /// to accept it by itself. Only a room made for a challenge, which both players came to, starts one unasked; in a
    /// game, it would put a stranger's car on the start and spend his day's play.
    static bool HoldsBack(const Rt::Frame& frame);
    void OnLeft(const Connection& player);
    void Tick();

private:
    /// From a start notice to the countdown, as the clients count it.
    static constexpr double StartDelaySeconds = 7;
    /// The countdown, after which the cars may move.
    static constexpr double CountDownSeconds = 4;
    /// After a challenge's own time, before its slot is taken back.
    static constexpr double GraceSeconds = 30;
    /// How long one participant's agreement waits for the other's.
    static constexpr double OfferSeconds = 120;
    /// Metres beyond a target's reach, for a car's position that comes a command late.
    static constexpr float ReachSlack = 5;
    /// How long a challenge that a client ended at its time, before the server saw its winner, still watches the
    /// target; one ended earlier is watched until its time is over.
    static constexpr double LateReachSeconds = 3;
    /// Metres that a car may set off early by its client's clock, which may run a little ahead of the server's.
    static constexpr double EarlyStartMetres = 20;
    /// How long a participant may still hear the server's result of his challenge, from a new connection too: beyond
    /// the time that a silent game keeps its connection, and a race's whole time after it.
    static constexpr double ResultKeepSeconds = 600;

    struct Offer {
        Rt::PlayerIdList participantIds;
        uint8_t challengeType = 0;
        /// The participant who agreed.
        Rt::FixedString32Bytes by;
        DateTime expiresAt;
    };

    struct Challenge {
        const ChallengeSite* site = nullptr;
        Rt::PlayerIdList participantIds;
        /// Where this race ends, in (x, z).
        Vector2 target;
        /// When the countdown ends, when the time is over, and when the server frees the slot regardless.
        DateTime racesFrom;
        DateTime timeOverAt;
        DateTime endsAt;
        /// Each participant's, as its car last streamed them and the server can account for them.
        std::array<int, 2> driftPoints{};
        /// Each participant's car, from its start on; none until the server knows where it starts.
        std::array<std::optional<Trail>, 2> trails{};
        /// The soonest that each participant's car could reach the target from its start at its own top speed.
        std::array<DateTime, 2> soonestArrivals{};
        /// When each participant's car is credited with reaching the target, once the server has seen it there.
        std::array<std::optional<DateTime>, 2> arrivals{};
        /// Decided or paid, the server's record is done.
        bool isDecided = false;
    };

    /// The server's winner of a challenge that it decided, which each participant hears once it is decided, again as
    /// he joins, and again when he ends that challenge himself.
    struct Result {
        uint8_t slotId = 0;
        Rt::PlayerIdList participantIds;
        Rt::FixedString32Bytes winnerId;
        DateTime keptUntil;
    };

    void OnRequest(Connection& from, const Rt::ChallengeModeRequestRpc& request);
    void OnApproval(Connection& from, const Rt::ChallengeApprovalRpc& approval);
    void OnComplete(Connection& from, const Rt::CompleteChallengeRpc& result);
    void Start(const Rt::PlayerIdList& participantIds, const ChallengeSite& site);
    bool AreFree(const Rt::PlayerIdList& participantIds) const;
    const ChallengeSite* FreeSite(uint8_t challengeType, const Rt::FixedList32Bytes& candidates) const;
    Rt::UpdateAllocatedSlotsRpc Allocated() const;
    void FreeWhere(const auto& isOver);
    /// Decides and pays what the server has seen of the challenge by now; by time only once the time is over.
    void Watch(Challenge& challenge, bool isTimeOver);
    /// Metres across the ground from the participant's nearest view, as its last command placed it, to the target;
    /// a view farther from the participant's trail than his car could have driven does not count, and the nearest
    /// that counts moves the trail on.
    std::optional<float> DistanceToTarget(Challenge& challenge, int participant) const;
    /// Starts the participant's trail there, and with it the soonest that his car could reach the target.
    void SetOff(Challenge& challenge, int participant, Vector2 from, DateTime at, double metresPerSecond) const;
    /// When the participant's last command came, or now before his first.
    DateTime HeardAt(const Challenge& challenge, int participant) const;
    void ReadDriftPoints(Challenge& challenge, int participant) const;
    /// Pays that participant of the challenge, once, and tells both participants that he won.
    void Vouch(Challenge& challenge, int participant);
    static void Tell(const Connection& player, const Result& result);

    const ServerContext& m_Context;
    const Roster& m_Players;
    const ViewRelay& m_Views;
    const std::vector<ChallengeSite> m_Sites;
    std::vector<Offer> m_Offers;
    std::vector<Challenge> m_Challenges;
    /// Ended by a client before the server saw a winner: early, or at its time with the car at the target whose
    /// position comes late. A participant's next challenge ends its watch.
    std::vector<Challenge> m_Ended;
    /// Of the decided challenges, the latest of each participant's.
    std::vector<Result> m_Results;
};

}  // namespace NORV::LocalServices
