/*
 * Turns a few measures of a cabin into sitting poses, and hangs targets, seat markers and entry
 * points on a car. The hip is settled first, under the roof and within reach of the wheel;
 * SeatPoser then writes hips, chest, hands and feet into a rig record relative to that hip. Poses
 * are built up by several such calls, a later one replacing what an earlier one wrote. Everything
 * is in the car's space, with x to the right, y up and z forwards. The seat rigs and the targets
 * under the car take the driver from the same function, so they agree as long as both get the same
 * layout.
 */
#include "content/camera_character/car_mounts.h"

#include "camera_character/character/car_character_drive_source.h"
#include "camera_character/character/driving_rig.h"
#include "car/car_properties.h"
#include "content/camera_character/character_shells.h"
#include "content/camera_character/human_body.h"
#include "platform/character/ability.h"

namespace NORV::Velkor {
namespace {

using enum HumanBone;

constexpr float SeatRecline = -20;
/// From the hip joint of someone reclining: up to the top of a head cloth, and the furthest forwards a wheel can be
/// held.
constexpr float SittingHeight = 0.84f;
constexpr float WheelReach = 0.44f;
constexpr float HipsToChest = 0.36f;
constexpr Vector3 HipsToEyes{0, 0.67f, -0.1f};

// Lowers the hip until a reclining head clears the roof, but never raises it. The default roof
// gives a limit of 1.44 - 0.04 - 0.84 = 0.56, so a hip at 0.5 stays; a roof at 1.3 would bring it
// down to 0.42.
Vector3 FitUnderRoof(Vector3 hip, const CabinLayout& cabin) {
    constexpr float RoofThickness = 0.04f;
    hip.y = std::min(hip.y, cabin.roofHeight - RoofThickness - SittingHeight);
    return hip;
}

// The default wheel at z 0.36 needs the hip at 0.36 - 0.44 = -0.08 or further forwards, so the hip
// given at -0.1 moves up by 2 cm. One that is already closer is kept.
Vector3 DriverHip(const CabinLayout& cabin) {
    const Vector3 hip = FitUnderRoof(cabin.driverHip, cabin);
    return {hip.x, hip.y, std::max(hip.z, cabin.wheelCenter.z - WheelReach)};
}

/// Fills in a record in the frame of someone whose hips are at a place and who faces some way.
class SeatPoser {
public:
    SeatPoser(CharacterRigData& data, Vector3 hip, float yaw) : m_Data(data), m_Hip(hip), m_Facing(Euler(0, yaw, 0)) {}

    /// The pitch of the pelvis and of the chest; negative leans back.
    void Lean(float hips, float chest) const {
        m_Data.seat.SetLocalPositionAndRotation(m_Hip, ToEuler(m_Facing * Euler(hips, 0, 0)));
        // The back is a straight line, tilted 40% of the way from the pelvis's pitch to the
        // chest's: -20 and -16 give -18.4.
        const Vector3 way = m_Facing * Euler(Lerp(hips, chest, 0.4f), 0, 0) * Axis::Up;
        m_Data.spine.SetLocalPositionAndRotation(m_Hip + way * HipsToChest, ToEuler(m_Facing * Euler(chest, 0, 0)));
    }

    /// Given for the right side, and mirrored for the left.
    void Hands(Vector3 wrist, Vector3 fingers, Vector3 back) const {
        Limb(m_Data.leftHand, LeftHand, LeftSide, wrist, fingers, back);
        Limb(m_Data.rightHand, RightHand, RightSide, wrist, fingers, back);
    }
    void Feet(Vector3 ankle, float pitch) const {
        const Quaternion tilt = Euler(pitch, 0, 0);
        Limb(m_Data.leftFoot, LeftFoot, LeftSide, ankle, tilt * Axis::Forward, tilt * Axis::Up);
        Limb(m_Data.rightFoot, RightFoot, RightSide, ankle, tilt * Axis::Forward, tilt * Axis::Up);
    }

private:
    void Limb(RigTransformData& target, HumanBone tip, Side side, Vector3 place, Vector3 along, Vector3 outward) const {
        // Mirrors in the sitter's own frame and only then turns to the car's. The other way round,
        // someone facing sideways would be mirrored across the car instead of across his body.
        // Side counts as -1 on the left and 1 on the right.
        const auto turned = [&](Vector3 vector) { return m_Facing * (vector * Vector3(side, 1, 1)); };
        target.SetLocalPositionAndRotation(m_Hip + turned(place),
                                           ToEuler(LimbTargetRotation(tip, turned(along), turned(outward))));
    }

    CharacterRigData& m_Data;
    Vector3 m_Hip;
    Quaternion m_Facing;
};

void SitDown(CharacterRigData& data, Vector3 hip, float legRoom, const CabinLayout& cabin) {
    const SeatPoser seat(data, hip, 0);
    seat.Lean(SeatRecline, SeatRecline + 4);
    seat.Hands({0.15f, 0.13f, 0.16f}, {-0.15f, 0.1f, 1}, {0.3f, 1, 0});
    // Limb adds the hip back on, so the floor is given relative to it. The hip has to be the final
    // one, already fitted under the roof, or the feet miss the floor.
    seat.Feet({0.13f, cabin.floorHeight + AnkleHeight + 0.03f - hip.y, legRoom}, -28);
}

std::shared_ptr<CharacterRigData> DrivingPoseOf(const CabinLayout& cabin) {
    constexpr float PedalDistance = 0.76f;
    auto data = std::make_shared<CharacterDriveRigData>();
    data->steeringRadius = cabin.wheelRadius;
    SitDown(*data, DriverHip(cabin), PedalDistance, cabin);
    const Vector3 toWheel = cabin.wheelCenter - DriverHip(cabin);
    // Replaces the hands that SitDown placed. They are centred on the hip's x and take just height
    // and distance from the wheel, so hip and wheel should share their x. By default the wrists
    // are 0.205 to either side, 0.325 above and 0.36 ahead of the hip.
    SeatPoser(*data, DriverHip(cabin), 0)
        .Hands({cabin.wheelRadius + 0.025f, toWheel.y - 0.015f, toWheel.z - 0.08f}, {0, 0.15f, 1}, Axis::Right);
    return data;
}

/// Both window poses sit on the sill, facing across the roof, with the feet on the seat.
CharacterSeatData PassengerSeat(Vector3 leftHip, Side side, float legRoom, const CabinLayout& cabin) {
    // The given hip is on the left, so -side keeps x for LeftSide and flips it for RightSide.
    const Vector3 hip = FitUnderRoof(leftHip, cabin) * Vector3(-side, 1, 1);
    const auto idle = std::make_shared<CharacterRigData>();
    SitDown(*idle, hip, legRoom, cabin);

    const Vector3 onSill{(cabin.halfWidth + 0.06f) * side, cabin.sillHeight + 0.13f, hip.z + 0.1f};
    // The feet want to be at the height of the seat's hip, but no further down than 0.55, about
    // the reach of the legs. By default 0.5 - 1.08 = -0.58 becomes -0.55.
    const Vector3 feet{0.1f, std::max(hip.y - onSill.y, -0.55f), 0.5f};
    const auto onWindow = std::make_shared<CharacterRigData>();
    const SeatPoser holdingOn(*onWindow, onSill, -90.0f * side);
    holdingOn.Lean(-6, 4);
    // This sitter's forwards points across the car, so the last number is how far in from the sill
    // the hands go: 0.92 - 0.6 + 0.04 = 0.36, which is 4 cm past the roof's edge.
    holdingOn.Hands({0.24f, cabin.roofHeight + 0.02f - onSill.y, std::abs(onSill.x) - cabin.roofHalfWidth + 0.04f},
                    Axis::Forward, Axis::Up);
    holdingOn.Feet(feet, 0);

    const auto outOfWindow = std::make_shared<CharacterRigData>();
    // The hips are 10 cm further out than in the other window pose, so the feet below reach 14 cm
    // further in to stay near the same spot.
    const SeatPoser lyingBack(*outOfWindow, onSill + Axis::Right * (0.1f * side), -90.0f * side);
    lyingBack.Lean(-38, -50);
    lyingBack.Hands({0.66f, 0.5f, -0.34f}, {1, 0.35f, 0}, {0, -0.6f, -1});
    lyingBack.Feet(feet + Vector3(0, 0.1f, 0.14f), 15);

    return {{{CharacterRigType::HangoutIdle, idle},
             {CharacterRigType::HangoutOnWindow, onWindow},
             {CharacterRigType::HangoutOutOfWindow, outOfWindow}}};
}

Ref<SceneObject> AddMarker(SceneObject& parent, std::string name, Vector3 position, Vector3 angles = {}) {
    const Ref<SceneObject> marker = parent.CreateChild(std::move(name));
    marker->SetLocalPose(position, Euler(angles));
    return marker;
}

void AddEntryMarkers(SceneObject& car, const CabinLayout& cabin) {
    constexpr float Gap = 0.55f, EndDistance = 3.2f;
    const float beside = cabin.halfWidth + Gap, seat = cabin.driverHip.z;
    for (const Vector3& place : {Vector3(-beside, 0, seat), Vector3(beside, 0, seat), Vector3(0, 0, EndDistance),
                                 Vector3(0, 0, -EndDistance)}) {
        // Turned to face the car's origin from each of the four places.
        const Ref<SceneObject> marker = AddMarker(car, "Entry Marker", place, ToEuler(LookRotation(-place)));
        marker->AddComponent<MoveTowardsLocation>();
        // Only a measure of the room needed, above kerb height: it must not become part of the car's shape.
        marker->AddComponent<CapsuleCollider>(0.25f, 1.2f, Vector3(0, 1.1f, 0))->SetEnabled(false);
    }
}

}  // namespace

CharacterCarRigData MakeSeatRigs(const CabinLayout& cabin) {
    constexpr float FrontLegRoom = 0.72f, RearLegRoom = 0.56f;
    CharacterCarRigData rigs;
    // A seat's index is its place in this list: 0 is the driver, 1 the front passenger, and the
    // rear seats follow in the order of BothSides. The seated clips rely on 0 and 1.
    rigs.seatRigsData.push_back({{{CharacterRigType::Driving, DrivingPoseOf(cabin)}}});
    rigs.seatRigsData.push_back(PassengerSeat(cabin.driverHip, RightSide, FrontLegRoom, cabin));
    if (!cabin.rearHip) return rigs;
    for (const Side side : BothSides)
        rigs.seatRigsData.push_back(PassengerSeat(*cabin.rearHip, side, RearLegRoom, cabin));
    return rigs;
}

Vector3 DriverEyePoint(const CabinLayout& cabin) {
    return DriverHip(cabin) + HipsToEyes;
}

void AddCharacterMounts(SceneObject& car, const CabinLayout& cabin) {
    CarProperties& hub = *car.GetComponent<CarProperties>();
    if (!hub.steeringWheelLocator)
        hub.steeringWheelLocator = AddMarker(car, "Steering Locator", cabin.wheelCenter, {cabin.wheelTilt, 0, 0});

    const Ref<SceneObject> targets = car.CreateChild("Rig Targets");
    hub.characterCarRigTransforms = targets->AddComponent<CharacterCarRigTransforms>();
    for (const HumanBone bone : {Hips, UpperChest, LeftHand, RightHand, LeftFoot, RightFoot}) {
        hub.characterCarRigTransforms->characterRigTransforms[bone] =
            targets->CreateChild(std::string(BoneName(bone)) + " Target");
    }

    const std::shared_ptr<CharacterRigData> driver = DrivingPoseOf(cabin);
    // Needs the targets made above, which it moves to the driving pose.
    hub.characterCarRigTransforms->SetRigTransforms(*driver);
    hub.SettingsToFill().carDriverRigData = {
        .steeringTransform = hub.steeringWheelLocator,
        .steeringRadius = cabin.wheelRadius,
        .seatingTransform = AddMarker(*targets, "Driver Seat", driver->seat.localPosition, driver->seat.localRotation),
        .spineTransform =
            AddMarker(*targets, "Driver Chest", driver->spine.localPosition, driver->spine.localRotation)};
    if (!hub.carController) return;
    AddEntryMarkers(car, cabin);
    car.AddComponent<CarCharacterDriveSource>();
}

void AddDisplayDriver(SceneObject& car) {
    const auto controller = car.AddComponent<CarDriverController>();
    controller->driverAssetReference = CharacterTemplates::DisplayDriver;
    // Reads what AddCharacterMounts has put into the settings, hence the order of the two.
    controller->carDriverRigData = car.GetComponent<CarProperties>()->Settings().carDriverRigData;
}

}  // namespace NORV::Velkor
