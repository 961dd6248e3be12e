#pragma once

/// For the modules of cameras and of effects, which both follow the car's telemetry.

#include "platform/base/enum_names.h"

namespace NORV::Velkor {

BOOST_DEFINE_ENUM_CLASS(EffectiveProperties, Speed, DriftAngle, Sleep, Boost, AngularVelocity, SessionDriftPoints,
                        Acceleration)
BOOST_DEFINE_ENUM_CLASS(BlendingMode, Additive, Override)

}  // namespace NORV::Velkor
