#pragma once
/// The tuning of the wanted chase, and the little of its state that everybody reads.

#include "core/data/scriptable_data.h"
#include "platform/backend_client/items.h"
#include "realtime/data/hit_point_data.h"

namespace NORV::Velkor {

using RealtimeMultiplayer::HitPointData;

struct WantedSystemPoint {
    int starCount = 0;
    int maxHitPoints = 0;
};
DECLARE_JSON(WantedSystemPoint);

struct GainHitPointConfig {
    uint8_t gainHitPoint = 0;
    /// None at 0 or less.
    float hitCoolDownInSec = 0;
    /// The source earns points up to this many stars.
    uint8_t maxHitForStar = 0;
};
DECLARE_JSON(GainHitPointConfig);

struct WantedSystemDrifterConfig {
    bool IsPlayerIsWanted() const { return currentHitPoint.stars != 0; }

    /// By what was hit.
    OrderedMap<std::string, GainHitPointConfig> gainHitPoints;
    /// From this many stars on, other players are told.
    int wantedAlertStar = 0;
    /// The least collision speed that earns points, in m/s.
    float drifterImpact = 0;
    /// Only collisions that the local car caused count.
    bool accurateCollision = false;
    /// Not in JSON.
    HitPointData currentHitPoint;
};
DECLARE_JSON(WantedSystemDrifterConfig);

struct WantedSystemPoliceConfig {
    std::vector<InventoryItem> bustedRewards;
    /// In metres.
    float policeBustRange = 0;
    float nextPoliceAlertRequestMin = 0;
    /// In m/s.
    float policeImpact = 0;
    /// Not in JSON.
    bool isPoliceAlreadyChasing = false;
};
DECLARE_JSON(WantedSystemPoliceConfig);

struct WantedSystemConfig {
    std::vector<WantedSystemPoint> wantedSystemPoints;
    WantedSystemDrifterConfig drifterConfig;
    WantedSystemPoliceConfig policeConfig;
    /// By player id. Not in JSON.
    OrderedMap<std::string, HitPointData> wantedPlayers;
};
DECLARE_JSON(WantedSystemConfig);

class WantedSystemData : public BaseScriptableData<WantedSystemConfig> {};

/// Takes the local drifter's stars and points away as his chase ends, and tells the screens so; the stars he had. For a
/// chase whose end no word of the game server brings to his game, since his game has left it.
uint8_t ClearLocalDrifterStars();

}  // namespace NORV::Velkor
