/*
 * Turns tuning files into upper bounds on what a stretch of play can yield. `Game` computes the
 * rates once, and `DriftPoints`, `Minutes` and `GrowthOf` apply them to a played time that the
 * caller has measured.
 */
#include "local_services/backend/play_bounds.h"

#include <algorithm>

#include "platform/base/json.h"

namespace NORV::LocalServices {

namespace {

/// Beyond the top speed of the fastest car with nitro.
constexpr double CarSpeedMargin = 1.25;

double FastestCarMetresPerSecond() {
    double fastestKmh = 0, bestUpgradeKmh = 0;
    const auto cars = LoadTuning<Json>("backend/cars.json");
    for (const Json& item : cars.at("catalog")) {
        const Json properties = item.value("DisplayProperties", Json::object());
        // The fastest car and the best engine are sought apart, so their sum bounds any pairing,
        // even if that engine does not fit that car.
        if (item.value("ContentType", "") == "Car")
            fastestKmh = std::max(fastestKmh, properties.value("defaultSpeed", 0.0));
        if (item.value("ContentType", "") == "CarEngine")
            bestUpgradeKmh = std::max(bestUpgradeKmh, properties.value("upgradeSpeedKmh", 0.0));
    }
    return PlayBounds::TopMetresPerSecond(fastestKmh, bestUpgradeKmh);
}

}  // namespace

const PlayBounds& PlayBounds::Game() {
    // Built at the first call and kept until the process ends, so a change to the tuning files
    // shows only after a restart.
    static const PlayBounds bounds = [] {
        const auto rules = LoadTuning<Json>("tuning/drift_scoring.json");
        // Starting from 1 keeps a table of factors that are all below 1 from lowering the bound.
        double highestFactor = 1;
        for (const Json& factor : rules.at("driftAngleFactors"))
            highestFactor = std::max(highestFactor, factor.at("multiplier").get<double>());
        const double fastest = FastestCarMetresPerSecond();
        return PlayBounds{.driftPointsPerSecond = rules.at("pointsPerSecond").get<double>() * highestFactor,
                          .carMetresPerSecond = fastest * CarSpeedMargin,
                          .fastestCarMetresPerSecond = fastest};
    }();
    return bounds;
}

double PlayBounds::TopMetresPerSecond(double carKmh, double engineKmh) {
    static const double nitroPercent = LoadTuning<Json>("tuning/nitro.json").at("increaseSpeedRatio").get<double>();
    // The ratio is a percentage, and 3.6 turns km/h into m/s: (200 + 16) km/h with 25 percent is
    // 270 km/h, or 75 m/s.
    return (carKmh + engineKmh) * (1 + nitroPercent / 100) / 3.6;
}

double PlayBounds::DriftPoints(TimeSpan played) const {
    return std::max(played.TotalSeconds(), 0.0) * driftPointsPerSecond;
}

double PlayBounds::Minutes(TimeSpan played) const {
    if (played <= TimeSpan::Zero()) return 0;
    // 59 seconds give 1, 60 give 2 and 125 give 3.
    return std::floor(played.TotalSeconds() / 60) + 1;
}

std::optional<double> PlayBounds::GrowthOf(std::string_view action, TimeSpan played) const {
    if (action == "DriftExpRewardMissionAction") return DriftPoints(played);
    if (action == "SpendTimeXpRewardMissionAction") return Minutes(played);
    return std::nullopt;
}

}  // namespace NORV::LocalServices
