#pragma once
/// What the speed cameras of online career play tell the HUD: a camera's marker is redrawn with every change of the
/// camera it shows, and a police player's repair runs on that marker, which calls back once the repair is done.

#include "core/data/scriptable_event.h"

namespace NORV::Velkor {

class SpeedGamePlayCameraItem;

struct StartHealSpeedCameraArgs {
    /// The camera's index in the game server's list.
    int itemIndex = -1;
    /// Stops a running repair instead of starting one.
    bool isCancel = false;
    /// Called by the HUD when the repair's time has run; empty for a cancel.
    Action<> onHealSpeedComplete;
};

class StartHealSpeedCameraEvent : public ScriptableEvent<StartHealSpeedCameraArgs> {};
/// Raised with the camera object whose record or look changed.
class OnUpdateSpeedCameraItemEvent : public ScriptableEvent<Ref<SpeedGamePlayCameraItem>> {};

}  // namespace NORV::Velkor
