#pragma once

#include "core/data/scriptable_event.h"

namespace NORV::Velkor::Events {

/// Raised once the tracking consent is settled, with whether the player allows tracking.
inline constexpr AssetKey<BoolScriptableEvent> TrackingAuthorized{"TrackingAuthorized"};

}  // namespace NORV::Velkor::Events
