#pragma once

#include <optional>

#include "platform/base/delegate.h"
#include "platform/base/math.h"
#include "platform/scene/data_asset.h"

namespace NORV::Velkor {

/// A place on a road to put a car.
struct RoadPlacement {
    /// In the middle of a lane, at the road's height.
    Vector3 position;
    /// Degrees about y, along the lane's way.
    float heading = 0;
};

/// Where the roads of the map in play run, for whoever must put a stuck car back on one. The map's scene fills it
/// while it is loaded.
class RoadFinderData : public DataAsset {
public:
    /// The lane nearest to a point, running the way that is nearer to a heading in degrees.
    Func<std::optional<RoadPlacement>, Vector3, float> nearestLane;
};

}  // namespace NORV::Velkor
