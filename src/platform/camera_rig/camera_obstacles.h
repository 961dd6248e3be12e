#pragma once

#include "platform/base/math.h"
#include "platform/scene/layers.h"

namespace NORV {

/// Where a camera that wants to be at `wanted` may be: above the ground, and with nothing between it and `focus`.
/// It moves in at once and back out slowly; `freeShare`, which starts at 1, carries that from frame to frame.
Vector3 KeepCameraClear(Vector3 focus, Vector3 wanted, LayerMask obstacles, float& freeShare, float deltaSeconds);

}  // namespace NORV
