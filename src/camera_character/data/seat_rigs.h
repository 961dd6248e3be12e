#pragma once

/// Where a character's hips, chest, hands and feet go in a car.

#include <map>
#include <memory>
#include <vector>

#include "platform/scene/component.h"

namespace NORV::Velkor {

enum class CharacterRigType {
    Driving = 0,
    HangoutIdle = 1,
    HangoutOnWindow = 2,
    HangoutOutOfWindow = 3,
    HangoutOnTrunk = 4
};

/// In the car's space. The up axis of a hand or foot runs along its fingers or toes.
struct RigTransformData {
    void SetLocalPositionAndRotation(Vector3 position, Vector3 rotation) {
        localPosition = position;
        localRotation = rotation;
    }

    bool enable = true;
    Vector3 localPosition;
    Vector3 localRotation;  ///< Euler angles
};

struct CharacterRigData {
    virtual ~CharacterRigData() = default;

    RigTransformData seat, spine, leftHand, rightHand, leftFoot, rightFoot;
};

struct CharacterDriveRigData : CharacterRigData {
    float steeringRadius = 0.2f;
    float steeringOffset = 0;
    float maxSteeringAngle = 360;
};

/// A seat of a car model. Whether someone sits in it is kept by each car's hub.
struct CharacterSeatData {
    /// Null for a pose that the seat doesn't offer.
    const CharacterRigData* Find(CharacterRigType type) const {
        const auto found = rigsData.find(type);
        return found == rigsData.end() ? nullptr : found->second.get();
    }

    std::map<CharacterRigType, std::shared_ptr<const CharacterRigData>> rigsData;
};

/// Seat 0 drives. The last seat of a police car is kept for an arrested drifter.
struct CharacterCarRigData {
    /// Null when seat 0 has none.
    const CharacterDriveRigData* DriveRigData() const {
        if (seatRigsData.empty()) return nullptr;
        return dynamic_cast<const CharacterDriveRigData*>(seatRigsData.front().Find(CharacterRigType::Driving));
    }

    std::vector<CharacterSeatData> seatRigsData;
};

/// The same as objects on the car, for the display driver (CarDriverController).
struct CarDriverRigData {
    Ref<SceneObject> steeringTransform;
    float steeringRadius = 0.2f;
    float steeringOffset = 0;
    float maxSteeringAngle = 360;
    Ref<SceneObject> seatingTransform;
    Ref<SceneObject> spineTransform;
};

/// Any limb may be absent.
struct SeatRigData {
    Ref<SceneObject> seatTransform, spineTransform, leftHandTransform, rightHandTransform, leftFootTransform,
        rightFootTransform;
};

struct CarHangoutRigData {
    bool isOccupied = false;
    Ref<SceneObject> seatingTransform, spineTransform;
    SeatRigData seatIdleRigData, seatOnWindowRigData, outOfWindowRigData;
};

}  // namespace NORV::Velkor
