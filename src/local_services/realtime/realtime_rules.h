#pragma once

// What the master and game servers go by: assets/tuning/game_server.json. Distances are in metres.

#include <map>

#include "platform/base/json.h"

namespace NORV::LocalServices {

class TitleContent;

struct InterestRules {
    /// The side of a cell. The receiver's own gets High, and each further ring one precision less.
    float cellSize = 0;
    int maxViewsPerPlayer = 0;
    /// Of one sender. Beyond it, its oldest go.
    int maxBufferedCalls = 0;
    /// Of one sender's kept calls together, their data and their heading. Beyond it, its oldest go.
    size_t maxBufferedCallBytes = 0;
    /// Of every sender's kept calls in one game or room together, which each joiner may be sent: beyond it, the
    /// sender who keeps the most loses his oldest, so that a few senders at their share cannot make every join long.
    size_t maxGameBufferedCallBytes = 0;
};
DECLARE_JSON(InterestRules);

/// What a drifter's game claims hit points for, from the title data's `gainHitPoints`: a car of another drifter or
/// an officer that he rammed, a speed camera that he broke, a barrier or a food truck that he drove into.
struct StarSource {
    /// The key in the title data, which names what pays.
    std::string name;
    /// Hit points of one claim.
    int gain = 0;
    /// Seconds before the same thing pays him again.
    double coolDownSeconds = 0;
    /// It pays nothing to a drifter of more stars than this.
    int maxStars = 0;
};

struct WantedRules {
    /// The hit points at which each star is reached. They come from the title data, which the game shows.
    std::vector<int> starThresholds;
    /// What pays hit points, from the same title data as the games claim them by.
    std::vector<StarSource> starSources;
    /// To freeze a drifter takes baseHits, and hitsPerStar for each star.
    int baseHits = 0;
    int hitsPerStar = 0;
    int maxChasers = 0;
    int arrestWindowSeconds = 0;
    double alertRepeatSeconds = 0;
    /// Outside a hideout, the decay starts this long after the last gain or hit.
    double calmSeconds = 0;
    double secondsPerStar = 0;
    float hideoutDecayMultiplier = 0;
    /// Once in a chase, an advert holds everything for at most this long.
    double advertSeconds = 0;
};
DECLARE_JSON(WantedRules);

struct SpeedCameraSite {
    Vector3 position;
    float heading = 0;
};
DECLARE_JSON(SpeedCameraSite);

struct PrisonPlan {
    int id = 0;
    std::vector<int> cells;
    /// Where an officer's escort to this prison ends, as the map's design lays out its police station.
    Vector3 jailPoint;
};
DECLARE_JSON(PrisonPlan);

/// A drifter's hideout: a square of the map, as its design lays it out, unturned.
struct HideoutSite {
    Vector3 position;
    /// Along x and z.
    float width = 0;
    float depth = 0;
};
DECLARE_JSON(HideoutSite);

/// A barrier or a food truck where the map's design sets it down, before anybody pushes it; `kind` is its source in
/// the title data's `gainHitPoints`.
struct PropSite {
    std::string kind;
    Vector3 position;
};
DECLARE_JSON(PropSite);

/// The seconds of the traffic stop's timers, as the careers' title data gives them to the games.
struct StopTimerRules {
    /// By `InteractionTimerType`; the escort is not among them.
    std::map<uint8_t, int> seconds;
    /// An escort lasts this for each metre from the officer to the jail point.
    float escortSecondsPerMetre = 0;
    /// The drift points from which a checked licence shows a risky drifter, as the officer's game judges it.
    int riskPointThreshold = 0;
};

struct MapRules {
    std::vector<SpeedCameraSite> speedCameras;
    std::vector<PrisonPlan> prisons;
    std::vector<HideoutSite> hideouts;
    std::vector<PropSite> props;
};
DECLARE_JSON(MapRules);

struct RealtimeRules {
    static RealtimeRules Load(const TitleContent& title);
    /// A map that is not listed has no cameras and no prison.
    MapRules MapOf(const std::string& environment) const { return maps.ValueOr(environment, {}); }

    int snapshotsPerSecond = 0;
    int maxConnections = 0;
    // These four are real seconds.
    double timeoutSeconds = 0;
    double approvalSeconds = 0;
    /// For how long a player who was handed on is expected.
    double handOffSeconds = 0;
    /// For how long its game keeps its place, if it has not come.
    double keptPlaceSeconds = 0;

    int maxPlayersPerGame = 0;
    /// Of quick play, and of a game that names no limit.
    int defaultPlayersPerGame = 0;
    /// The longest, and the default.
    int gameLifetimeDays = 0;
    int expiryWarningSeconds = 0;
    int defaultChallengeSeconds = 0;

    InterestRules interest;
    WantedRules wanted;
    StopTimerRules stopTimers;
    /// The police rank from which a car may go undercover, as the garage offers it: the career's
    /// `minLevelForSecretPolice`.
    int undercoverRank = 0;
    /// By environment.
    OrderedMap<std::string, MapRules> maps;
};
DECLARE_JSON(RealtimeRules);

}  // namespace NORV::LocalServices
