#pragma once

// How the doors of the world and the gameplay manager talk to each other.

#include <memory>

#include "core/data/scriptable_event.h"

namespace NORV {
class Collider;
}

namespace NORV::Velkor {

enum class DoorType { PoliceAndDrifter = 0, PoliceOnly = 1, DrifterOnly = 2, PoliceCareer = 3, DrifterCareer = 4 };

struct DoorIdentity {
    int doorId = 0;
    DoorType doorType = DoorType::PoliceAndDrifter;
};

struct OnDoorToggleArg {
    bool operator==(const OnDoorToggleArg&) const = default;

    int doorId = 0;
    /// Its moving parts.
    bool isOpenDoorRenderer = false;
    /// Its blocking colliders, which change only with `canPerformColliders`.
    bool isOpenColliders = false;
    bool canPerformColliders = false;
    /// A close waits for the door's own closing delay, and an open order meanwhile cancels it.
    bool afterDelay = false;
};

struct OnTriggerDoorArg {
    DoorIdentity targetedDoor;
    bool isTriggerExit = false;
    Ref<Collider> itemCollider;
};

struct OpenDrifterCellDoorArg {
    int doorId = 0;
    bool isDoorClosed = false;
};

struct OnGetDoorByDoorIdArg {
    int doorId = 0;
    /// The door with that id answers.
    Action<DoorIdentity> onDoorResponse;
};

class GamePlayDoorEventCollection : public DataAsset {
public:
    Event<OnDoorToggleArg> OpenOrCloseDoor;
    /// Something has entered or left a door's trigger.
    Event<OnTriggerDoorArg> OnDoorInteraction;
    Event<OpenDrifterCellDoorArg> OpenDrifterCellDoor;
    Event<OnGetDoorByDoorIdArg> OnGetDoorByDoorId;
};

}  // namespace NORV::Velkor
