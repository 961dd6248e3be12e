#pragma once

#include <cstdint>

namespace NORV::RealtimeMultiplayer {

/// A drifter's wanted level.
struct HitPointData {
    int32_t totalHitPoints = 0;
    uint8_t stars = 0;

    bool operator==(const HitPointData&) const = default;
};

}  // namespace NORV::RealtimeMultiplayer
