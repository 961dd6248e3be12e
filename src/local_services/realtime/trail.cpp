/*
 * Bounds how far a car could have driven by metres that grow with time and that accepted positions
 * spend, and reads a map's car starts from its design.
 */
#include "local_services/realtime/trail.h"

#include <algorithm>
#include <filesystem>

#include "platform/base/files.h"
#include "platform/base/json.h"

namespace NORV::LocalServices {

double Trail::Reach(DateTime now) const {
    // A start still ahead of `now` adds nothing, so the reach stays at `drivable`.
    const double since = std::max(0.0, (now - at).TotalSeconds());
    return drivable + metresPerSecond * since;
}

double Trail::MostLeft() const {
    return metresPerSecond * StallSeconds + UnevenMetres;
}

bool Trail::Follow(Vector2 seen, DateTime now) {
    const double reach = Reach(now);
    const double distance = Distance(seen, position);
    // Negated so that a NaN distance is refused too.
    if (!(distance <= reach)) return false;
    // At 50 m/s the cap is 70 m: a reach of 200 less a move of 30 leaves 70, not 170.
    drivable = std::min(reach - distance, MostLeft());
    position = seen;
    at = std::max(at, now);
    return true;
}

void Trail::Hold(DateTime seenAt) {
    if (seenAt <= at) return;
    // Reach counts from the old `at`, so this precedes its update.
    drivable = std::min(Reach(seenAt), MostLeft());
    at = seenAt;
}

std::vector<Vector2> CarStartsOf(const std::string& environment) {
    std::vector<Vector2> points;
    // A name from a stored game never reaches beyond the maps' folder.
    const bool isPlainName = !environment.empty() && std::ranges::all_of(environment, [](unsigned char letter) {
        return std::isalnum(letter) != 0;
    });
    const std::string path = "maps/" + environment + ".json";
    if (!isPlainName || !std::filesystem::exists(Files::AssetsFolder() / path)) return points;
    // Each is (x, z, heading).
    const Json design = LoadTuning<Json>(path);
    for (const char* key : {"spawns", "policeSpawns"}) {
        // A design without this key adds no points.
        for (const Json& spawn : design.value(key, Json::array()))
            points.emplace_back(spawn.at(0).get<float>(), spawn.at(1).get<float>());
    }
    return points;
}

}  // namespace NORV::LocalServices
