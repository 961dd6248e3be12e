#pragma once
/// Which missions a player has: those that were saved, or a new day's draw.

#include "gameplay/missions/data/missions.h"

namespace NORV::Velkor {

struct BackendPlayer;

namespace MissionSelection {

using CareerMissions = std::vector<std::shared_ptr<VelkorCareerMission>>;

/// Gives each mission the first saved state that it accepts, and returns those that accepted one.
MissionList RestoreProgress(const MissionList& missions, const std::vector<MissionState>& savedStates);

/// Copies of `counts` random missions of the pool, by rarity, out of those open to this player and career.
MissionList GetRandomCareerMissions(const MissionList& pool, CareerType career, const BackendPlayer& player,
                                    const OrderedMap<ItemRarity, int>& counts);

/// No mission is drawn twice. A pool of `count` or fewer is returned whole, in its order.
CareerMissions GetRandomFromPool(CareerMissions pool, int count);

bool IsMissionAllowedForPlayer(const VelkorCareerMission& mission, const BackendPlayer& player);

}  // namespace MissionSelection
}  // namespace NORV::Velkor
