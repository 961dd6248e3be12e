/*
 * Matches saved states to missions, merges progress held on the phone with the server's, and draws
 * random career missions by rarity. The functions keep no state of their own; MissionManager calls
 * them while loading and when it draws new missions.
 */
#include "gameplay/missions/mission_selection.h"

#include <algorithm>
#include <tuple>

#include "backend/data/backend_player.h"
#include "platform/base/log.h"
#include "platform/base/random.h"

namespace NORV::Velkor::MissionSelection {

MissionList RestoreProgress(const MissionList& missions, const std::vector<MissionState>& savedStates) {
    MissionList restored;
    for (const MissionPtr& mission : missions) {
        // The test also does the work: SetByMissionState applies the state to the shared mission,
        // and the first state accepted ends the search. The name is compared first, so another
        // mission's state is never applied.
        const auto accepts = [&](const MissionState& state) {
            return state.missionName == mission->ClassName() && mission->SetByMissionState(state);
        };
        if (std::ranges::any_of(savedStates, accepts)) restored.push_back(mission);
    }
    return restored;
}

namespace {

bool IsSameMission(const MissionState& one, const MissionState& other) {
    return one.missionName == other.missionName && one.UniqueId() == other.UniqueId();
}

/// Orders two states of one mission by how far they went.
auto ProgressOf(const MissionState& state) {
    int completed = 0;
    double values = 0;
    for (const MissionActionState& action : state.actions) {
        completed += action.isCompleted ? 1 : 0;
        values += action.value;
    }
    // Tuples compare from left to right, so a complete mission with values of 10 outranks an
    // incomplete one with 50.
    return std::tuple(state.isClaimed, state.isComplete, completed, values);
}

}  // namespace

HeldProgress MergeHeldProgress(const std::vector<MissionState>& held, const std::vector<MissionState>& kept,
                               bool isDrawn) {
    HeldProgress merged{.states = kept};
    for (const MissionState& state : held) {
        const auto same =
            std::ranges::find_if(merged.states, [&](const MissionState& other) { return IsSameMission(state, other); });
        if (same == merged.states.end()) {
            // When the server has a draw of its own, a held mission missing from it belongs to a
            // different draw and is left out.
            if (isDrawn && !kept.empty()) continue;
            merged.states.push_back(state);
            merged.isAhead = true;
        } else if (ProgressOf(state) > ProgressOf(*same)) {
            *same = state;
            merged.isAhead = true;
        }
    }
    return merged;
}

MissionList GetRandomCareerMissions(const MissionList& pool, CareerType career, const BackendPlayer& player,
                                    const OrderedMap<ItemRarity, int>& counts) {
    OrderedMap<ItemRarity, CareerMissions> byRarity;
    for (const MissionPtr& candidate : pool) {
        const auto mission = std::dynamic_pointer_cast<VelkorCareerMission>(candidate);
        // Missions of another type or closed to this career are passed over without a log line.
        if (!mission || !mission->IsOpenTo(career)) continue;
        if (IsMissionAllowedForPlayer(*mission, player)) {
            byRarity[mission->MissionRarity()].push_back(mission);
        } else {
            Log::Info("Skipping mission {} due to segment restriction.", mission->UniqueId());
        }
    }

    MissionList drawn;
    // Rarities outside DrawnRarities are not drawn, and one without a count gives none. The clones
    // keep the pool's own missions untouched.
    for (const ItemRarity rarity : VelkorCareerMission::DrawnRarities) {
        for (const auto& mission : GetRandomFromPool(byRarity[rarity], counts.ValueOr(rarity, 0)))
            drawn.push_back(mission->CloneMission());
    }
    return drawn;
}

CareerMissions GetRandomFromPool(CareerMissions pool, int count) {
    // A pool no larger than the count is returned whole and unshuffled. Otherwise the by-value
    // copy is shuffled and cut, and a negative count gives an empty list.
    if (count >= std::ssize(pool)) return pool;
    Random::Shared().Shuffle(pool);
    pool.resize(std::max(count, 0));
    return pool;
}

bool IsMissionAllowedForPlayer(const VelkorCareerMission& mission, const BackendPlayer& player) {
    // A mission without a segment is open to every player.
    return mission.SegmentId().empty() || player.IsInSegment(mission.SegmentId());
}

}  // namespace NORV::Velkor::MissionSelection
