#include "local_services/realtime/trail.h"

#include <algorithm>

#include "local_services/backend/play_bounds.h"

namespace NORV::LocalServices {

double Trail::Reach(DateTime now) const {
    const double since = std::max(0.0, (now - at).TotalSeconds());
    return drivable + PlayBounds::Game().carMetresPerSecond * since;
}

bool Trail::Follow(Vector2 seen, DateTime now) {
    const double reach = Reach(now);
    const double distance = Distance(seen, position);
    if (!(distance <= reach)) return false;
    const double mostLeft = PlayBounds::Game().carMetresPerSecond * StallSeconds + UnevenMetres;
    drivable = std::min(reach - distance, mostLeft);
    position = seen;
    at = std::max(at, now);
    return true;
}

}  // namespace NORV::LocalServices
