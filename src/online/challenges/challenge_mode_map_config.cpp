/*
 * Publishes the world's slot table to the shared challenge data on creation and takes it back on
 * destruction, each time telling the listeners after the table has changed.
 */
#include "online/challenges/challenge_mode_map_config.h"

namespace NORV::Velkor {

void ChallengeModeMapConfig::OnCreate() {
    if (challengeModesMap.size() > MaxSlots) {
        Log::Error("{0} holds {1} challenge slots, more than {2}", Object().Path(), challengeModesMap.size(), MaxSlots);
    }
    for (const auto& [id, slot] : challengeModesMap) {
        // The map key is the slot id, so key 7 gives slotId 7. Empty entries are skipped.
        if (slot) slot->slotId = static_cast<uint8_t>(id);
    }
    challengeModeData->SetChallengeModesMap(challengeModesMap);
    challengeModeData->challengeDataUpdated();
}

void ChallengeModeMapConfig::OnDestroy() {
    // Only the table of this world; another may have replaced it meanwhile.
    if (challengeModeData->ChallengeModesMap().Values() == challengeModesMap.Values()) {
        challengeModeData->SetChallengeModesMap({});
        challengeModeData->challengeDataUpdated();
    }
}

}  // namespace NORV::Velkor
