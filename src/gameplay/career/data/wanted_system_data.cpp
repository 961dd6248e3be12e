#include "gameplay/career/data/wanted_system_data.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(WantedSystemPoint, (), (starCount, maxHitPoints));
DEFINE_JSON(GainHitPointConfig, (), (gainHitPoint, hitCoolDownInSec, maxHitForStar));
DEFINE_JSON(WantedSystemDrifterConfig, (), (gainHitPoints, wantedAlertStar, drifterImpact, accurateCollision));
DEFINE_JSON(WantedSystemPoliceConfig, (), (bustedRewards, policeBustRange, nextPoliceAlertRequestMin, policeImpact));
DEFINE_JSON(WantedSystemConfig, (), (wantedSystemPoints, drifterConfig, policeConfig));

}  // namespace NORV::Velkor
