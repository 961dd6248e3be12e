#pragma once
/// Which missions a player has: those that were saved, or a new day's draw.

#include "gameplay/missions/data/missions.h"

namespace NORV::Velkor {

struct BackendPlayer;

namespace MissionSelection {

using CareerMissions = std::vector<std::shared_ptr<VelkorCareerMission>>;

/// Gives each mission the first saved state that it accepts, and returns those that accepted one.
MissionList RestoreProgress(const MissionList& missions, const std::vector<MissionState>& savedStates);

/// What a start takes of a category's progress when the phone holds some that the server did not keep.
struct HeldProgress {
    /// The progress to start on.
    std::vector<MissionState> states;
    /// Whether `states` holds more than the server keeps, and so is still to be sent. If not, the held copy is let
    /// go of: the same account went further on another phone, or the server kept this phone's progress since.
    bool isAhead = false;
};

/// The most of both copies of a category's progress, the phone's held one and the server's. Of a mission in both (the
/// same name and unique id), the state with more progress: claimed, then complete, then more actions completed, then
/// the larger sum of the actions' values; on a tie, the server's. A mission in only one copy stands as it is, unless
/// the category is `isDrawn`, as a career's is: the server's draw, where it keeps one, is then the category's, and
/// the held missions outside it belonged to another day's draw.
HeldProgress MergeHeldProgress(const std::vector<MissionState>& held, const std::vector<MissionState>& kept,
                               bool isDrawn);

/// Copies of `counts` random missions of the pool, by rarity, out of those open to this player and career.
MissionList GetRandomCareerMissions(const MissionList& pool, CareerType career, const BackendPlayer& player,
                                    const OrderedMap<ItemRarity, int>& counts);

/// No mission is drawn twice. A pool of `count` or fewer is returned whole, in its order.
CareerMissions GetRandomFromPool(CareerMissions pool, int count);

bool IsMissionAllowedForPlayer(const VelkorCareerMission& mission, const BackendPlayer& player);

}  // namespace MissionSelection
}  // namespace NORV::Velkor
