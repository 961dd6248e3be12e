#pragma once

/// Rewarded video ads. A desktop has no ad network, so a sheet stands where the video would play.

#include "platform/base/delegate.h"

namespace NORV::VideoAd {

/// Answers once, when the ad has closed: whether the player watched it to its end.
void ShowRewarded(Action<bool> onClosed);

}  // namespace NORV::VideoAd
