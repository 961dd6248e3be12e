#pragma once

// The challenge slots of the maps, as `assets/tuning/challenge_slots.json` places them for every client, and the
// least time in which a challenge in one of them could be decided: a challenge that ends before it, by a leaving or a
// concession, was never raced and pays nobody. Both the game servers and the room service go by it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/math.h"

namespace NORV::LocalServices {

/// A challenge slot of a map.
struct ChallengeSite {
    uint8_t slotId = 0;
    /// A `ChallengeModeType`.
    uint8_t kind = 0;
    /// Seconds from the record's start time, the countdown included.
    int maxTime = 0;
    /// (x, z): where a race ends.
    Vector2 target;
    /// A random point's candidates, drawn from the start notice's seed.
    std::vector<Vector2> targets;
    /// Metres from the target that count as reaching it.
    float reach = 0;
    /// (x, z) of each participant's start, the challenger's first; none when the table gives none.
    std::vector<Vector2> spawns;
};

/// The slots of a map; a map that is not listed has none.
const std::vector<ChallengeSite>& ChallengeSitesOf(const std::string& environment);

/// The countdown after the start time, in seconds, through which the games hold the cars.
inline constexpr double ChallengeCountDownSeconds = 4;

/// Seconds from the end of the countdown before which the challenge could not have been decided: in a race to
/// `target`, the time that the fastest car takes from the nearer start to the target's reach; in a drift-points
/// contest, which only its time decides, half of that time.
double LeastRacingSeconds(const ChallengeSite& site, Vector2 target);

/// The least of those of every map's slots of that kind and id, for a server that does not know the map (of every
/// slot of the kind when no map has that id); 0 for a kind that no map has.
double LeastRacingSeconds(uint8_t kind, int slotId);

/// The least `maxTime` of every map's slots of that kind and id (of every slot of the kind when no map has that id),
/// in seconds from the start time: before it, no game of that challenge has seen its time run out. `fallback` for a
/// kind that no map has.
double LeastChallengeSeconds(uint8_t kind, int slotId, double fallback);

}  // namespace NORV::LocalServices
