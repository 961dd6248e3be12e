#pragma once
/// The most that honest play can earn in a stretch of time, by the game's own tuning. A game reports its totals
/// (drift points, minutes played), which the server cannot watch; it can bound them by its own clock, and pays
/// nothing beyond the bound.
///
///     const double most = PlayBounds::Game().DriftPoints(now - since);

#include <optional>
#include <string_view>

#include "platform/base/date_time.h"

namespace NORV::LocalServices {

struct PlayBounds {
    /// Drift points in a second at the highest angle factor of `assets/tuning/drift_scoring.json`.
    double driftPointsPerSecond = 0;
    /// Metres a second that no car passes: the fastest of `assets/backend/cars.json` with the best engine and its
    /// nitro, and a quarter more for a run downhill or a push from another car.
    double carMetresPerSecond = 0;
    /// The top speed of that car with that engine and nitro, and nothing more.
    double fastestCarMetresPerSecond = 0;

    /// Read once from the game's tuning.
    static const PlayBounds& Game();

    /// Metres a second of a car's top speed, in km/h with its engine's gain, under nitro.
    static double TopMetresPerSecond(double carKmh, double engineKmh);

    double DriftPoints(TimeSpan played) const;
    /// Whole minutes, and the one under way: the game reports time in steps that end on a minute. None when nothing
    /// was played.
    double Minutes(TimeSpan played) const;
    /// How far an action of a round's play rewards (by its class name) can grow in `played`, for those that grow with
    /// the time played: drifting and minutes in the game. Nothing for the others, which other records bound.
    std::optional<double> GrowthOf(std::string_view action, TimeSpan played) const;
};

}  // namespace NORV::LocalServices
