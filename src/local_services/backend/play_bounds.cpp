#include "local_services/backend/play_bounds.h"

#include <algorithm>

#include "platform/base/json.h"

namespace NORV::LocalServices {

const PlayBounds& PlayBounds::Game() {
    static const PlayBounds bounds = [] {
        const auto rules = LoadTuning<Json>("tuning/drift_scoring.json");
        double highestFactor = 1;
        for (const Json& factor : rules.at("driftAngleFactors"))
            highestFactor = std::max(highestFactor, factor.at("multiplier").get<double>());
        return PlayBounds{.driftPointsPerSecond = rules.at("pointsPerSecond").get<double>() * highestFactor};
    }();
    return bounds;
}

double PlayBounds::DriftPoints(TimeSpan played) const {
    return std::max(played.TotalSeconds(), 0.0) * driftPointsPerSecond;
}

double PlayBounds::Minutes(TimeSpan played) const {
    return std::floor(std::max(played.TotalSeconds(), 0.0) / 60) + 1;
}

}  // namespace NORV::LocalServices
