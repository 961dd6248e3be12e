#pragma once
/// Where the server last saw a car where it could have driven, and how far the car could have driven since. A game
/// reports where its own cars are, and nothing stops it from reporting a car across the map in one tick; the server
/// counts a reported position only within reach of the car's trail, at the top speed of the player's own car. A
/// position farther off does not count: the trail stays where it was, and its reach goes on growing with the time
/// since the server last saw the car there, so that a car that the game put somewhere else (on the road, at a spawn)
/// counts again once it could have driven there. What lag needs is allowed in seconds and metres, never as a multiple
/// of the car's speed.
///
///     Trail trail = Trail::Start(firstSeen, now, player.CarMetresPerSecond());
///     if (trail.Follow(reported, now)) { /* the car is where its game says */ }

#include <string>
#include <vector>

#include "platform/base/date_time.h"
#include "platform/base/math.h"

namespace NORV::LocalServices {

struct Trail {
    /// Metres about a car's first position, or about a start where the server itself puts it, for positions that
    /// come a command late or a little off.
    static constexpr double UnevenMetres = 20;
    /// The longest stall, in seconds at the car's top speed, that a car seen on its trail may make good at once.
    static constexpr double StallSeconds = 1;

    /// A trail that begins at `position`; one that begins later holds the car within `metres` of it until `from`.
    static Trail Start(Vector2 position, DateTime from, double metresPerSecond, double metres = UnevenMetres) {
        return {position, from, metres, metresPerSecond};
    }
    /// Across the ground, in (x, z): what a car's height is has no bearing on where it could have driven.
    static Vector2 Ground(Vector3 position) { return {position.x, position.z}; }

    /// Metres from `position` at which the car could be by `now`.
    double Reach(DateTime now) const;
    /// Whether the car could be at `seen` by `now`. If it could, the trail moves on there, and the reach that is left
    /// is at most what a short stall makes good: a car that the server saw stand still has driven nowhere.
    bool Follow(Vector2 seen, DateTime now);
    /// The car was reported at `seenAt` where it could not have driven: it was somewhere, and from then on makes
    /// good no more than a stall. Only a car that the server hears nothing of, its link lost, drives on unseen. A
    /// start that holds the car until later is kept.
    void Hold(DateTime seenAt);

    /// What a stall makes good: the most reach that a car seen somewhere keeps.
    double MostLeft() const;

    /// In (x, z).
    Vector2 position;
    /// When the server last saw the car on its trail, or the start that holds it until then.
    DateTime at;
    /// Metres of reach at `at`.
    double drivable = 0;
    /// The top speed of the player's own car, with its upgrades and nitro.
    double metresPerSecond = 0;
};

/// Where the game itself puts a player's car on that map as it comes into play, in (x, z): the drifters' spawns, the
/// first of which is the garage's exit, and the police's. None for a map that has no design.
std::vector<Vector2> CarStartsOf(const std::string& environment);

}  // namespace NORV::LocalServices
