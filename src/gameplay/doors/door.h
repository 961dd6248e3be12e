#pragma once

// A door of the world: a trigger that reports who comes and goes, and parts that swing or slide when the gameplay
// manager tells the door to open. Which player may open which door is the manager's to decide.

#include <set>
#include <vector>

#include "core/data/sound_assets.h"
#include "gameplay/doors/data/door_events.h"
#include "platform/physics/contact.h"
#include "platform/scene/component.h"

namespace NORV::Velkor {

class Door;

/// The values of the door sound's "Enum Value".
enum class JailDoorSound { Jail_SlideGate_Open = 0, Jail_SlideGate_Close = 1 };
enum class DoorAxis { X = 0, Y = 1, Z = 2 };

Vector3 AxisVector(DoorAxis axis);

/// A movable part of a door.
class IDoorMechanism : public Component {
public:
    virtual Ref<SceneObject> DoorTransform() const = 0;
    virtual bool IsOpen() const = 0;
    virtual void Initialize(Door& owner) = 0;
    virtual void OpenDoor() = 0;
    virtual void CloseDoor() = 0;
};

/// Each move takes a quarter of a second to arrive and ends a second after it began.
inline constexpr float DoorMoveSpeed = 4;

/// Swings about one of its local axes.
class DoorRotateMechanism : public IDoorMechanism {
public:
    Ref<SceneObject> doorTransform;
    DoorAxis axis = DoorAxis::Y;
    float openAngle = 90;
    bool invert = false;

    Ref<SceneObject> DoorTransform() const override { return doorTransform; }
    /// Within a degree of open.
    bool IsOpen() const override;
    void Initialize(Door& owner) override;
    void OpenDoor() override { MoveTo(m_OpenRotation); }
    void CloseDoor() override { MoveTo(m_ClosedRotation); }

private:
    void MoveTo(Quaternion target);
    Routine Move(Quaternion target);

    Quaternion m_ClosedRotation;
    Quaternion m_OpenRotation;
    RoutineHandle m_Move;
};

/// Slides along one of its local axes.
class DoorSlideMechanism : public IDoorMechanism {
public:
    Ref<SceneObject> doorTransform;
    DoorAxis axis = DoorAxis::Y;
    /// In the units of its parent.
    float slideDistance = 1;
    bool invert = false;

    Ref<SceneObject> DoorTransform() const override { return doorTransform; }
    /// More than 5 cm from closed.
    bool IsOpen() const override;
    void Initialize(Door& owner) override;
    void OpenDoor() override { MoveTo(m_OpenPosition); }
    void CloseDoor() override { MoveTo(m_ClosedPosition); }

private:
    void MoveTo(Vector3 target);
    Routine Move(Vector3 target);

    Vector3 m_ClosedPosition;
    Vector3 m_OpenPosition;
    RoutineHandle m_Move;
};

/// Sits on an object with a trigger collider.
class Door : public Component, public ContactListener {
public:
    DoorType doorType = DoorType::PoliceAndDrifter;
    /// Events address the door by this id, unique in its map.
    int doorId = 0;
    std::vector<Ref<IDoorMechanism>> doors;
    /// What blocks the way while the door is shut.
    std::vector<Ref<Collider>> doorColliders;
    /// Every collider counts, whatever its tag.
    bool acceptAnyCollider = true;
    /// Otherwise only colliders with this tag count; empty accepts any.
    std::string triggerTag = "Player";
    /// Closes when the last counted collider has left.
    bool autoClose = true;
    /// Seconds; 0 or less closes at once.
    float autoCloseDelay = 1;
    /// Played on opening and closing; none when its reference is empty.
    SoundEvent doorSound;
    JailDoorSound openSoundType = JailDoorSound::Jail_SlideGate_Open;
    JailDoorSound closeSoundType = JailDoorSound::Jail_SlideGate_Close;

    DoorType GetDoorType() const { return doorType; }
    DoorIdentity Identity() const { return {doorId, doorType}; }
    bool IsDoorOpen() const { return m_IsDoorOpen; }
    /// Counted colliders inside the trigger.
    size_t Occupants() const { return m_Inside.size(); }

    /// Opens all parts when true, closes them when false.
    void Toggle(bool open) { open ? OpenAllDoors() : CloseAllDoors(); }

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    bool Counts(const Collider& other) const;
    Routine Begin();
    Routine CloseAfter(float seconds);
    void OnOpenOrCloseDoor(const OnDoorToggleArg& order);
    void OnGetDoorByDoorId(const OnGetDoorByDoorIdArg& request);
    void OpenAllDoors();
    void CloseAllDoors();
    void PlaySound(JailDoorSound type) const;

    std::set<const Collider*> m_Inside;
    RoutineHandle m_AutoClose;
    bool m_IsDoorOpen = false;
    Asset<GamePlayDoorEventCollection> m_DoorEvents;
};

}  // namespace NORV::Velkor
