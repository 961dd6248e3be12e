#include "gameplay/missions/mission_selection.h"

#include <algorithm>

#include "backend/data/backend_player.h"
#include "platform/base/log.h"
#include "platform/base/random.h"

namespace NORV::Velkor::MissionSelection {

MissionList RestoreProgress(const MissionList& missions, const std::vector<MissionState>& savedStates) {
    MissionList restored;
    for (const MissionPtr& mission : missions) {
        const auto accepts = [&](const MissionState& state) {
            return state.missionName == mission->ClassName() && mission->SetByMissionState(state);
        };
        if (std::ranges::any_of(savedStates, accepts)) restored.push_back(mission);
    }
    return restored;
}

MissionList GetRandomCareerMissions(const MissionList& pool, CareerType career, const BackendPlayer& player,
                                    const OrderedMap<ItemRarity, int>& counts) {
    OrderedMap<ItemRarity, CareerMissions> byRarity;
    for (const MissionPtr& candidate : pool) {
        const auto mission = std::dynamic_pointer_cast<VelkorCareerMission>(candidate);
        if (!mission || !mission->IsOpenTo(career)) continue;
        if (IsMissionAllowedForPlayer(*mission, player)) {
            byRarity[mission->MissionRarity()].push_back(mission);
        } else {
            Log::Info("Skipping mission {} due to segment restriction.", mission->UniqueId());
        }
    }

    MissionList drawn;
    for (const ItemRarity rarity : VelkorCareerMission::DrawnRarities) {
        for (const auto& mission : GetRandomFromPool(byRarity[rarity], counts.ValueOr(rarity, 0)))
            drawn.push_back(mission->CloneMission());
    }
    return drawn;
}

CareerMissions GetRandomFromPool(CareerMissions pool, int count) {
    if (count >= std::ssize(pool)) return pool;
    Random::Shared().Shuffle(pool);
    pool.resize(std::max(count, 0));
    return pool;
}

bool IsMissionAllowedForPlayer(const VelkorCareerMission& mission, const BackendPlayer& player) {
    return mission.SegmentId().empty() || player.IsInSegment(mission.SegmentId());
}

}  // namespace NORV::Velkor::MissionSelection
