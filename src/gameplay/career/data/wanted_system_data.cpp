/*
 * Binds the wanted chase's tuning to JSON and ends the local drifter's chase. Live fields kept in
 * the same records, such as currentHitPoint and wantedPlayers, are left out of the lists, so the
 * JSON carries tuning alone.
 */
#include "gameplay/career/data/wanted_system_data.h"

#include "online/data/wanted_system_events.h"
#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(WantedSystemPoint, (), (starCount, maxHitPoints));
DEFINE_JSON(GainHitPointConfig, (), (gainHitPoint, hitCoolDownInSec, maxHitForStar));
DEFINE_JSON(WantedSystemDrifterConfig, (), (gainHitPoints, wantedAlertStar, drifterImpact, accurateCollision));
DEFINE_JSON(WantedSystemPoliceConfig, (), (bustedRewards, policeBustRange, nextPoliceAlertRequestMin, policeImpact));
DEFINE_JSON(WantedSystemConfig, (), (wantedSystemPoints, drifterConfig, policeConfig));

uint8_t ClearLocalDrifterStars() {
    WantedSystemConfig& wanted = Asset<WantedSystemData>()->Value();
    // The exchange empties the stored hit points before the event is raised, so a listener that
    // reads the asset already finds zero stars.
    const uint8_t stars = std::exchange(wanted.drifterConfig.currentHitPoint, {}).stars;
    if (stars > 0) {
        const int nextStarAt = wanted.wantedSystemPoints.empty() ? 0 : wanted.wantedSystemPoints.front().maxHitPoints;
        Asset<WantedSystemEventCollection>()->OnDrifterWantedLevelChanged.Raise({stars, 0, 0, nextStarAt});
    }
    return stars;
}

}  // namespace NORV::Velkor
