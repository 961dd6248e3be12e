#pragma once

#include <map>
#include <optional>

#include "local_services/realtime/connection.h"
#include "local_services/realtime/view_relay.h"
#include "realtime/data/wanted_records.h"

namespace NORV::LocalServices {

class SpeedCameras;

/// Turns drifters' hit points into stars, sets the police on them, and decides how each chase ends. What only the
/// server can witness it takes from the views' trusted positions, where the cars could have driven: a hit counts only
/// from a chaser whose own car it saw beside the drifter's own car within their last second of positions, whatever
/// their characters did, and no more often than one car can ram another; only a chaser beside the frozen drifter
/// arrests it; a drifter hides only with his car inside one of the map's hideouts.
///
/// A drifter's game claims hit points by their amount alone. A claim pays only where the server witnessed one of the
/// title data's sources of that amount: his own car beside another drifter's or an officer's car within their last
/// second, a camera that his own blow broke, his own car at the spot where the map sets down a barrier or a food
/// truck. Each thing pays him at most once in its source's cool-down, and no source pays a drifter of more stars than
/// it allows.
///
/// A drifter whom the back-end holds sentenced, or arrested or penalised and not yet served, earns no stars: a chase of
/// his would pay nobody, and a ring's officer who arrests his own drifter and keeps him from jail would have him draw
/// honest officers into chases that pay them nothing. The server asks the back-end as each chase of his would begin,
/// and again as soon as the time that it held him to is out, or he takes or frees a cell of his own.
///
/// Every officer is alerted and may take a seat in a chase wherever he is, as the game offers it; but a chaser whom the
/// server has not seen on the drifter's tail since he took his seat, or for a while, gives it up to the next officer
/// who asks from the drifter's tail, so that officers across the map hold no chase from those who could ram.
class WantedChase {
public:
    /// Metres between the officer's car and the drifter's that he reports a hit on, or between their nearest views as
    /// he arrests it, allowing for the delay.
    static constexpr float ContactReach = 20;
    /// A chaser's game reports a hit at most this often, less some jitter of the network; one report held back by a
    /// lost datagram may come this much early.
    static constexpr double ShortestHitSeconds = 0.6;
    /// Metres beyond a hideout's edges at which a drifter still counts as inside, allowing for the delay.
    static constexpr float HideoutSlack = 8;
    /// Metres between the nearest views of a chaser and the drifter within which he is on its tail: twice the distance
    /// at which his game sounds the drifter's decay to him, and more than a fleeing car gains in a few seconds.
    static constexpr float TailReach = 250;
    /// Metres across the ground between the spot where the map sets down a prop and the drifter's car as he claims a
    /// hit on it: the car's own length and the delay, and a prop that the car or others pushed a little way.
    static constexpr float PropReach = 25;
    /// A claim held back by a lost datagram comes this much sooner after the one before than his game sent it.
    static constexpr double ClaimJitterSeconds = 0.5;
    /// Seconds for which a chaser keeps his seat off the drifter's tail, from the moment he took it or the last time
    /// the server saw him on it: time for a starter car to cross the map to the chase, and short of the stars' fading.
    static constexpr double StraySeconds = 60;
    /// Seconds for which the back-end's answer of what it holds a drifter to stands, for the claims that come in the
    /// meantime.
    static constexpr double HeldRecheckSeconds = 5;

    /// The cameras are only read, and only once a claim comes.
    WantedChase(const ServerContext& context, const Roster& players, const ViewRelay& views,
                const SpeedCameras& cameras, const MapRules& map)
        : m_Context(context),
          m_Rules(context.rules.wanted),
          m_Players(players),
          m_Views(views),
          m_Cameras(cameras),
          m_Hideouts(map.hideouts),
          m_Props(map.props) {}

    bool Receive(Connection& from, const Rt::Frame& frame);
    /// `closingBy` is set while the game has told its players that it is closing, by its owner's doing (empty for
    /// nobody's game): a drifter who goes then is closed in, whatever road he takes, as its closing would have him.
    void OnLeft(const Connection& player, std::optional<std::string> closingBy = std::nullopt);
    /// The game closes, by its owner's doing (none for nobody's game): every chase settles now, while its officers
    /// are all in the game.
    void OnClosing(const std::string& closerId);
    /// The drifter took or freed a cell of his own, serving a sentence or done with it: what the back-end holds him to
    /// is asked afresh at his next claim.
    void OnServing(const Connection& drifter);
    /// The player's game was heard: the reports that waited for the server to see his car again are judged now.
    void OnHeard(const Connection& player);
    void Tick(double seconds);

private:
    /// A chaser's report, from when it came until the server judges it (see `JudgeHits`).
    struct HeldHit {
        DateTime cameAt;
        /// Set for a report that came while the server's latest commands of the two players were more than a second
        /// apart, a link dark: the earlier of the two, which marks that dark spell.
        std::optional<DateTime> darkSince;
        /// Where the server had seen each car before the dark, as the report came.
        std::optional<Trail> policeBefore;
        std::optional<Trail> drifterBefore;
    };

    struct Chaser {
        uint8_t actorId = 0;
        /// The back-end's, by which he is paid even once he is gone.
        std::string playerId;
        uint8_t hits = 0;
        /// When his next hit is due at the pace of his game's reports: each hit that counts moves it on by
        /// `ShortestHitSeconds` from itself or from that hit, whichever is later.
        std::optional<DateTime> hitPace;
        /// His reports that wait for the server to see the two cars at one moment (see `JudgeHits`), oldest first.
        std::vector<HeldHit> heldHits;
        /// The dark spell whose reports have counted as his one contact in it.
        std::optional<DateTime> darkContactSince;
        /// When the server last saw him on the drifter's tail, or he took his seat.
        DateTime tailedAt;
        /// Whether the server has seen his own car on the drifter's tail since he took his seat: only such a chaser
        /// shares in the end of the chase.
        bool hasDrivenNear = false;
        /// He let the frozen drifter go: he keeps his share of the freeze, but arrests it no more.
        bool hasLetGo = false;
        /// He left the game while the drifter was frozen, by any road: as one who let it go, he keeps his share.
        bool hasLeft = false;
        /// He sent the drifter off before the freeze, or closed the game on him: his own doing pays him nothing.
        bool isRemover = false;
    };

    struct Drifter {
        bool IsWanted() const { return level.stars > 0; }
        bool CanBeChased() const { return IsWanted() && !frozenAt; }

        uint8_t actorId = 0;
        std::string playerId;
        bool isHidden = false;
        Rt::HitPointData level;
        /// The last claim that earned points.
        std::optional<DateTime> gainedAt;
        /// When each thing last paid him: by source, the other car's actor or the prop's index.
        std::map<std::pair<std::string, int>, DateTime> paidAt;
        /// The latest of his camera breaks that paid.
        std::optional<DateTime> breakPaidAt;
        /// The last gain or hit.
        DateTime troubleAt;
        DateTime nextAlertAt;
        /// Set by the one advert of this chase.
        std::optional<DateTime> advertEndsAt;
        /// The back-end's last answer of until when it holds him (nothing: to nothing), and when it came.
        std::optional<DateTime> heldUntil;
        std::optional<DateTime> heldAskedAt;

        /// As last announced: 0, 1, or the hideout's multiplier.
        float decayRate = 0;
        /// Seconds towards the loss of a star.
        double decayProgress = 0;

        std::vector<Chaser> chasers;
        /// The chasers whom somebody else sent off before the freeze, with the rams that counted: they are paid for
        /// the chase's end as its chasers are.
        std::vector<Chaser> sentOffChasers;
        uint8_t totalHits = 0;
        uint8_t lastHitActorId = 0;
        std::optional<DateTime> frozenAt;
        /// Where the server last saw his car where it could have driven as the freeze came, across the ground: he is
        /// arrested there, whatever his game does with the car next, since an honest game holds it still until the
        /// window ends.
        std::optional<Vector2> frozenWhere;
        uint8_t arrestingPoliceId = 0;
    };

    void OnHitPoints(Connection& from, const Rt::DrifterHitPointRequest& request);
    void OnHiding(Connection& from, const Rt::UpdateWantedPlayerHidingState& request);
    void OnListRequest(Connection& from, const Rt::AllWantedPlayerDataRequest&);
    void OnAccept(Connection& from, const Rt::PoliceAcceptToChasePlayerRequest& request);
    void OnPoliceHit(Connection& from, const Rt::AddPoliceHitPointsRequest& request);
    void OnArrest(Connection& from, const Rt::ArrestFrozenWantedPlayerRequest& request);
    /// Judges the chaser's reports in the order they came, each at his game's pace as it came. One that the server
    /// would refuse while its last seconds of the two cars are of different moments waits, with those behind it, and
    /// so does one that came while a link was dark: it counts only where the cars could have met as it came, and the
    /// reports of one dark spell count as one contact.
    void JudgeHits(Drifter& drifter, Chaser& chaser);
    /// Whether the two cars could have been within reach of each other as the held report came, from where the server
    /// saw each before and after the dark, at their top speeds.
    bool CouldHaveMet(const HeldHit& held, uint8_t policeId, uint8_t drifterId) const;
    void OnLetGo(Connection& from, const Rt::ReleaseFrozenWantedPlayerRequest& request);

    Drifter& DrifterOf(const Connection& player);
    /// Whether the back-end holds the drifter, whose chase has not begun, sentenced or arrested and not yet served.
    bool IsHeld(Drifter& drifter);
    /// How the end of his chase by his going settles: as a leave, as his being sent off (which pays its officers as a
    /// leave does and costs him nothing), or as one that nobody won. Notes the chaser who sent him off, `by` (the
    /// back-end's id), when the drifter was sent off.
    uint8_t SettledAs(Drifter& drifter, bool isSentOff, std::string_view by);
    /// Whom that officer chases and has not let go, or null.
    Drifter* QuarryOf(uint8_t policeId);
    bool IsWatchingAdvert(const Drifter& drifter) const;
    uint8_t RequiredHits(const Drifter& drifter) const;
    bool HasRoomForChaser(const Drifter& drifter) const;
    bool IsOnTail(uint8_t policeId, const Drifter& drifter) const;
    /// Whether a chaser who may still arrest the frozen drifter is left: one who neither let it go nor left.
    bool MayStillBeArrested(const Drifter& drifter) const;
    /// Notes which chasers the server sees on the drifter's tail now, and which of them with their own cars.
    void Follow(Drifter& drifter);
    /// The chaser who has stayed off the drifter's tail the longest, past his time; null when all keep their seats.
    Chaser* Straggler(Drifter& drifter);
    /// Seats the officer in the drifter's chase: in a free seat, or in a straggler's for an officer on its tail, the
    /// straggler told that he chases no more. Whether he has one.
    bool Seat(Drifter& drifter, const Connection& officer);
    bool IsInContact(uint8_t policeId, uint8_t drifterId) const;
    /// Whether the server saw the officer's own car beside the drifter's own car within their last second: a ram
    /// comes from a car, and only the drifter's car can be rammed.
    bool HaveCarsLatelyMet(uint8_t policeId, uint8_t drifterId) const;
    /// Whether the server's last second of each player's positions is of one moment: a link that was dark leaves the
    /// positions from before it, and the other player's car has gone on since.
    bool AreSeenTogether(uint8_t policeId, uint8_t drifterId) const;
    /// Whether the server saw the officer's car or character beside the drifter's within the last second.
    bool WasLatelyInContact(uint8_t policeId, uint8_t drifterId) const;
    /// Whether the server sees the officer's car or character beside the spot where it froze the drifter, or saw his
    /// car there within the last second.
    bool IsBesideTheFreeze(uint8_t policeId, const Drifter& drifter) const;
    bool IsInHideout(uint8_t drifterId) const;
    /// Whether the server witnessed a source that pays that claim, and notes what paid it.
    bool IsWitnessed(Drifter& drifter, int hitPoints);
    bool HasWitnessed(Drifter& drifter, const StarSource& source);
    /// Whether that thing of the source may pay the drifter now, and if so notes that it did.
    bool Pay(Drifter& drifter, const StarSource& source, int thing);

    void Gain(Drifter& drifter, int hitPoints);
    void ToggleAdvert(Drifter& drifter);
    void NoteTrouble(Drifter& drifter);
    void Freeze(Drifter& drifter);
    void AwaitArrest(Drifter& drifter);
    void Alert(Drifter& drifter);
    void Decay(Drifter& drifter, double seconds);
    /// Told to everybody as `reason`, and settled on the back-end as `settledAs` when it is given.
    void Complete(Drifter& drifter, uint8_t reason, std::optional<uint8_t> settledAs = std::nullopt);

    void Settle(const Drifter& drifter, uint8_t reason, uint8_t stars) const;
    /// To everybody, and the hits that the stars take to the drifter and its chasers unless `withStatus` is false.
    void AnnounceLevel(const Drifter& drifter, bool withStatus = true) const;
    void AnnounceStatus(const Drifter& drifter) const;
    void AnnounceDecay(const Drifter& drifter) const;

    const ServerContext& m_Context;
    const WantedRules& m_Rules;
    const Roster& m_Players;
    const ViewRelay& m_Views;
    const SpeedCameras& m_Cameras;
    std::vector<HideoutSite> m_Hideouts;
    std::vector<PropSite> m_Props;
    std::map<uint8_t, Drifter> m_Drifters;
    /// The game is closing: every officer is as good as gone, and hears no end to claim his reward by.
    bool m_IsClosing = false;
};

}  // namespace NORV::LocalServices
