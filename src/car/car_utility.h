#pragma once

#include "platform/base/math.h"

namespace NORV::Velkor {

class CarProperties;
struct CarTireSettings;
struct CarTuneSettings;

namespace CarUtility {

/// How high the car's root stands above level ground, and the pitch that its suspension gives it. The hub may be that
/// of a template's prototype; the car's present pose makes no difference.
float GetCarYPosition(const CarProperties& hub, const CarTireSettings& tires, const CarTuneSettings& tune,
                      Quaternion& pitch);
/// With the player's own tyres and tune of that car.
float GetCarYPosition(const CarProperties& hub, Quaternion& pitch);

}  // namespace CarUtility
}  // namespace NORV::Velkor
