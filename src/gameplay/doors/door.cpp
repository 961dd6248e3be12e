/*
 * Moves the parts of a door and switches its blocking colliders. Colliders that enter or leave the
 * trigger are reported through the shared door events, and orders come back the same way, picked
 * out by door id; a close can also start in the door itself, when its last occupant has left.
 * Parts remember a closed and an open pose in Initialize, which must run before they are moved,
 * and a new move replaces the one still running. m_AutoClose holds the pending delayed close, if
 * there is one.
 */
#include "gameplay/doors/door.h"

#include <algorithm>

#include "core/base/manager.h"
#include "gameplay/driving/common_gameplay_manager.h"
#include "platform/base/log.h"
#include "platform/physics/collider.h"
#include "platform/scene/time.h"

namespace NORV::Velkor {

Vector3 AxisVector(DoorAxis axis) {
    switch (axis) {
        case DoorAxis::X:
            return {1, 0, 0};
        case DoorAxis::Y:
            return {0, 1, 0};
        case DoorAxis::Z:
            return {0, 0, 1};
    }
    return {0, 1, 0};
}

// The parts

bool DoorRotateMechanism::IsOpen() const {
    return doorTransform && Angle(doorTransform->LocalRotation(), m_OpenRotation) < 1;
}

void DoorRotateMechanism::Initialize(Door&) {
    // The pose at this moment counts as closed, so the part has to be placed shut. With a closed
    // turn of 30 degrees about Y and an openAngle of 90, open is 120, or -60 with invert.
    m_ClosedRotation = doorTransform->LocalRotation();
    const Vector3 about = invert ? -AxisVector(axis) : AxisVector(axis);
    m_OpenRotation = m_ClosedRotation * AngleAxis(openAngle, about);
}

void DoorRotateMechanism::MoveTo(Quaternion target) {
    // The new move starts from wherever the part stands, so an order in mid-swing turns it back
    // without a jump.
    m_Move.Stop();
    m_Move = StartRoutine(Move(target));
}

Routine DoorRotateMechanism::Move(Quaternion target) {
    const Quaternion start = doorTransform->LocalRotation();
    // t passes 1 after a quarter of a second and runs on to 4; the min holds the part at its
    // target meanwhile.
    for (float t = 0; t < DoorMoveSpeed; t += DoorMoveSpeed * Time::Delta()) {
        doorTransform->SetLocalRotation(Slerp(start, target, std::min(t, 1.f)));
        co_await NextFrame();
    }
    doorTransform->SetLocalRotation(target);
}

bool DoorSlideMechanism::IsOpen() const {
    return doorTransform && Distance(doorTransform->LocalPosition(), m_ClosedPosition) > 0.05f;
}

void DoorSlideMechanism::Initialize(Door&) {
    m_ClosedPosition = doorTransform->LocalPosition();
    m_OpenPosition = m_ClosedPosition + (invert ? -1.f : 1.f) * slideDistance * AxisVector(axis);
}

void DoorSlideMechanism::MoveTo(Vector3 target) {
    m_Move.Stop();
    m_Move = StartRoutine(Move(target));
}

Routine DoorSlideMechanism::Move(Vector3 target) {
    const Vector3 start = doorTransform->LocalPosition();
    for (float t = 0; t < DoorMoveSpeed; t += DoorMoveSpeed * Time::Delta()) {
        doorTransform->SetLocalPosition(Lerp(start, target, t));
        co_await NextFrame();
    }
    doorTransform->SetLocalPosition(target);
}

// The door

// Its parts are set up before its first frame, once whoever made it has filled it in.
void Door::OnStart() {
    StartRoutine(Begin());
}

Routine Door::Begin() {
    co_await Until([] { return bool(GetManager<CommonGameplayManager>()); });
    for (const Ref<IDoorMechanism>& part : doors) {
        if (!part) continue;
        if (!part->DoorTransform()) {
            Log::Warning("A part of the door {} has nothing to move.", Object().Name());
            continue;
        }
        part->Initialize(*this);
    }
    // Orders are listened for last, so none can reach a part before its poses are set.
    m_DoorEvents->OpenOrCloseDoor.AddListener(this, &Door::OnOpenOrCloseDoor);
    m_DoorEvents->OnGetDoorByDoorId.AddListener(this, &Door::OnGetDoorByDoorId);
}

void Door::OnDestroy() {
    m_DoorEvents->OpenOrCloseDoor.RemoveListener(this, &Door::OnOpenOrCloseDoor);
    m_DoorEvents->OnGetDoorByDoorId.RemoveListener(this, &Door::OnGetDoorByDoorId);
}

bool Door::Counts(const Collider& other) const {
    return acceptAnyCollider || triggerTag.empty() || other.Tag() == triggerTag;
}

void Door::OnTriggerEnter(Collider& other) {
    if (!Counts(other)) return;
    m_Inside.insert(&other);
    m_DoorEvents->OnDoorInteraction.Raise({Identity(), false, Ref<Collider>(&other)});
}

void Door::OnTriggerExit(Collider& other) {
    if (!Counts(other)) return;
    // Raised before the erase, so listeners still find the leaver among the Occupants.
    m_DoorEvents->OnDoorInteraction.Raise({Identity(), true, Ref<Collider>(&other)});
    m_Inside.erase(&other);
    if (!m_Inside.empty() || !autoClose) return;
    if (autoCloseDelay <= 0) return CloseAllDoors();
    m_AutoClose.Stop();
    m_AutoClose = StartRoutine(CloseAfter(autoCloseDelay));
}

Routine Door::CloseAfter(float seconds) {
    co_await Seconds(seconds);
    m_AutoClose = {};
    CloseAllDoors();
}

void Door::OnOpenOrCloseDoor(const OnDoorToggleArg& order) {
    if (order.doorId != doorId) return;
    // A delayed close ends here without looking at the order's colliders; CloseAllDoors switches
    // them on when the time is up. Another such order restarts the wait.
    if (!order.isOpenDoorRenderer && order.afterDelay && autoCloseDelay > 0) {
        m_AutoClose.Stop();
        m_AutoClose = StartRoutine(CloseAfter(autoCloseDelay));
        return;
    }
    // Has to precede the colliders: closing switches them all on, which would undo the order's own
    // setting.
    Toggle(order.isOpenDoorRenderer);
    if (!order.canPerformColliders) return;
    for (const Ref<Collider>& collider : doorColliders) {
        if (collider) collider->Object().SetActive(!order.isOpenColliders);
    }
}

void Door::OnGetDoorByDoorId(const OnGetDoorByDoorIdArg& request) {
    if (request.doorId == doorId && request.onDoorResponse) request.onDoorResponse(Identity());
}

void Door::OpenAllDoors() {
    if (!m_IsDoorOpen) PlaySound(openSoundType);
    m_AutoClose.Stop();
    m_AutoClose = {};
    for (const Ref<IDoorMechanism>& part : doors) {
        if (part && part->DoorTransform()) part->OpenDoor();
    }
    m_IsDoorOpen = true;
}

// Unlike OpenAllDoors, this switches the blocking colliders too, whatever the order's
// canPerformColliders. The sound is left out if the door was already shut.
void Door::CloseAllDoors() {
    if (m_IsDoorOpen) PlaySound(closeSoundType);
    for (const Ref<IDoorMechanism>& part : doors) {
        if (part && part->DoorTransform()) part->CloseDoor();
    }
    for (const Ref<Collider>& collider : doorColliders) {
        if (collider) collider->Object().SetActive(true);
    }
    m_IsDoorOpen = false;
}

void Door::PlaySound(JailDoorSound type) const {
    if (doorSound.eventReference.IsNull()) return;
    doorSound.PlayOneShotWithParameter(Object().Position(), {{"Enum Value", static_cast<float>(type)}});
}

}  // namespace NORV::Velkor
