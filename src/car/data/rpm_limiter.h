#pragma once

#include "platform/base/json.h"

namespace NORV::Velkor {

/// The first follows the engine's own fuel cut; the second bounces the needle and the sound by itself.
BOOST_DEFINE_ENUM_CLASS(RpmLimiterType, RpmBased, CurveBase)

/// From a car's catalogue item.
struct EngineRpmLimiterSetting {
    RpmLimiterType limiterType = RpmLimiterType::RpmBased;
    bool enableLimiterBlast = false;
    /// The lower end of the bounce, as a share of the maximum rpm.
    float limiterDeviation = 0.975f;
    /// The speed of the bounce with the clutch released, and pressed.
    float limiterAtActive = 15;
    float limiterAtRest = 10;
};
DECLARE_JSON(EngineRpmLimiterSetting);

}  // namespace NORV::Velkor
