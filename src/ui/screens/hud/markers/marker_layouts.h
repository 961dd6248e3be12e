#pragma once

#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {

/// The template of a speed camera's marker, made hidden inside `layer`, which must keep its sides in Arabic too.
Kit::Box AddSpeedCameraMarkerTemplate(Kit::Box layer);

}  // namespace NORV::Velkor
