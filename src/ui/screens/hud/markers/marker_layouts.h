#pragma once

#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {

/// The template of a speed camera's marker, made hidden inside `layer`, which must keep its sides in Arabic too.
Kit::Box AddSpeedCameraMarkerTemplate(Kit::Box layer);
/// The template of the marker of a challenge's target, likewise.
Kit::Box AddChallengeTargetMarkerTemplate(Kit::Box layer);

}  // namespace NORV::Velkor
