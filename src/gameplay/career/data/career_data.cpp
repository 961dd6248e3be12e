/*
 * Keeps a hit count per actor in the current progression and drops it once no new hit has come for
 * `damageResetDuration` seconds. Each hit moves the expiry on; a routine polls for expired entries
 * and finishes when the map is empty, so later hits need it started again.
 */
#include "gameplay/career/data/career_data.h"

#include <algorithm>

#include "core/data/variables.h"
#include "platform/base/log.h"

namespace NORV::Velkor {

int CareerData::GetHitCounter(int engineLevel) const {
    const OrderedMap<int, int>& thresholds = Value().gameCareerConfig.drifterCareer.hitThresholdToStopMapping;
    if (thresholds.empty()) return 0;

    std::vector<int> levels = thresholds.Keys();
    std::ranges::sort(levels);
    // Takes the lowest configured level not below the engine's, or the highest when the engine
    // exceeds them all. With keys 3, 6 and 10, level 4 uses 6 and level 12 uses 10.
    const auto covering = std::ranges::lower_bound(levels, engineLevel);
    return thresholds.at(covering == levels.end() ? levels.back() : *covering);
}

void CareerData::AddPlayerInHitData(uint8_t actorId, const std::string& playerName, int hitsRequiredToStopDrifter) {
    const HitData first{.playerName = playerName, .hitsRequiredToStopDrifter = hitsRequiredToStopDrifter};
    HitData& hits = Progression().hitData.try_emplace(actorId, first).first->second;
    ++hits.hitCounter;
    hits.resetAt =
        Asset<DateTimeVariable>()->Value().AddSeconds(Value().gameCareerConfig.drifterCareer.damageResetDuration);
}

void CareerData::ResetDamageCounter(uint8_t actorId, bool shouldInvokeEvent) {
    if (Progression().hitData.erase(actorId) == 0) return;
    Log::Info("Resetting damage counter for police : {0}", actorId);
    if (shouldInvokeEvent) Progression().removeInHitDataAction(actorId);
}

Routine CareerData::ResetDamageCounterRoutine(Action<> onComplete) {
    const Asset<DateTimeVariable> now;
    while (!Progression().hitData.empty()) {
        // Walks a copy, because `ResetDamageCounter` erases from the live map during the loop.
        for (const auto& [actorId, hits] : OrderedMap(Progression().hitData)) {
            if (hits.resetAt <= now->Value()) ResetDamageCounter(actorId, true);
        }
        co_await Seconds(1);
    }
    Log::Info("All damage counters are reset.");
    onComplete();
}

}  // namespace NORV::Velkor
