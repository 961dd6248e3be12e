/*
 * Builds the constraint objects that seat a character, put its hands on a steering wheel and place
 * its feet. The same driver set-up fills the pose settings of both the seat rigs and the display
 * driver, under two sets of names. Trunk and wheel frame come first, because the hands hang their
 * points on them. Controllers are set up after their constraints exist, since they look for them
 * by name.
 */
#include "content/camera_character/character_rig_builder.h"

#include "content/camera_character/human_body.h"
#include "core/utility/transform_helpers.h"

namespace NORV::Velkor {
namespace {

/// The two kinds of rig controller look for their constraints under different names.
struct RigNames {
    std::string seating, spine, limbSuffix;
};
const RigNames SeatRigNames{"Seating Parent Constraint", "Spine Chain IK Constraint", " IK Constraint"};
const RigNames DisplayDriverNames{"Seating Constraint", "Chain Constraint", " Constraint"};

constexpr float RimRadius = DrivingPose::ReferenceSteeringRigRadius;

std::string NameOf(Side side, std::string_view part) {
    return (side == LeftSide ? "Left " : "Right ") + std::string(part);
}

// A side serves as a sign, 1 for right and -1 for left: an elbow at (0.36, -0.1, 0.15) goes to
// (-0.36, -0.1, 0.15) on the left.
Vector3 Mirrored(Vector3 right, Side side) {
    return right * Vector3(side, 1, 1);
}

Ref<SceneObject> AddPoint(SceneObject& parent, std::string name, Vector3 position, Quaternion rotation = {}) {
    const Ref<SceneObject> point = parent.CreateChild(std::move(name));
    point->SetLocalPose(position, rotation);
    return point;
}

/// A wrist, given for the right hand.
Ref<SceneObject> AddWrist(SceneObject& parent, Side side, std::string_view name, Vector3 position, Vector3 fingers,
                          Vector3 back) {
    // The position, the finger direction and the back of the hand are all mirrored, so one set of
    // right-hand numbers serves both sides.
    return AddPoint(
        parent, NameOf(side, name), Mirrored(position, side),
        LimbTargetRotation(OnSide(side, HumanBone::LeftHand), Mirrored(fingers, side), Mirrored(back, side)));
}

// The target starts at the constraint's own origin. Callers may move it, drive it with another
// constraint or put another object in its place.
Ref<TwoBoneIKConstraint> AddLimb(SceneObject& rig, std::string name) {
    const auto constraint = rig.CreateChild(std::move(name))->AddComponent<TwoBoneIKConstraint>();
    constraint->target = constraint->Object().CreateChild("Target");
    return constraint;
}

/// The hips, the spine and the feet. Returns the hips' target.
Ref<SceneObject> AddTrunk(SceneObject& rig, const RigNames& names) {
    const auto seating = rig.CreateChild(names.seating)->AddComponent<MultiParentConstraint>();
    seating->sourceObjects = {{seating->Object().CreateChild("Seating Target")}};
    const auto spine = rig.CreateChild(names.spine)->AddComponent<ChainIKConstraint>();
    spine->target = spine->Object().CreateChild("Spine Target");
    for (const Side side : BothSides) AddLimb(rig, NameOf(side, "Foot") + names.limbSuffix);
    return seating->sourceObjects.front().object;
}

/// A hand grips its side of the rim. Turned far, it opens and pushes the same spot round with the flat of its palm.
Ref<BlendTransform> AddPalm(SceneObject& wheel, Side side) {
    constexpr float PalmPitch = 52;
    SceneObject& frame = *wheel.Parent();
    const auto palm = frame.CreateChild(NameOf(side, "Palm"))->AddComponent<BlendTransform>();
    for (const auto& [reach, roll] : {std::pair{1.0f, 5.0f}, {0.85f, 30.0f}, {0.95f, 10.0f}}) {
        palm->targets.push_back(AddPoint(wheel, NameOf(side, "Palm Point"), {RimRadius * reach * side, 0, 0}));
        palm->rotationTargets.push_back(
            AddPoint(frame, NameOf(side, "Palm Turn"), {}, Euler(PalmPitch, 0, roll * side)));
    }
    return palm;
}

// Builds two limbs for one arm, one for the wheel and one for the lap. The wheel limb's target and
// elbow hint are each driven by a constraint with two sources, so changing the weights moves the
// hand from rim to palm and the elbow from low to high.
DriverHandController AddDriverHand(SceneObject& rig, SceneObject& wheel, SceneObject& seat, Side side,
                                   const RigNames& names) {
    const Ref<BlendTransform> palm = AddPalm(wheel, side);
    const auto data = rig.CreateChild(NameOf(side, "Grip"))->AddComponent<DriverHandConstraintData>();
    data->multiParentConstraint = data->Object().AddComponent<MultiParentConstraint>();
    data->hintMultiPositionConstraint = data->Object().AddComponent<MultiPositionConstraint>();
    data->twoBoneIkConstraint = AddLimb(rig, NameOf(side, "Hand") + names.limbSuffix);
    data->twoBoneIkConstraintAtRest = AddLimb(rig, NameOf(side, "Hand") + names.limbSuffix + " At Rest");

    TwoBoneIKConstraint& onWheel = *data->twoBoneIkConstraint;
    onWheel.hint = onWheel.Object().CreateChild("Hint");
    data->multiParentConstraint->constrainedObject = onWheel.target;
    // The rim wrist turns with the wheel, and the palm wrist follows the blended palm. Weights of
    // 1 and 0 start the hand in its grip.
    data->multiParentConstraint->sourceObjects = {
        {AddWrist(wheel, side, "Rim Wrist", {RimRadius + 0.032f, -0.035f, -0.085f}, {-0.08f, 0.4f, 1}, Axis::Right), 1},
        {AddWrist(palm->Object(), side, "Palm Wrist", {0, -0.055f, -0.04f}, Axis::Up, Axis::Back), 0}};
    data->hintMultiPositionConstraint->constrainedObject = onWheel.hint;
    data->hintMultiPositionConstraint->sourceObjects = {
        {AddPoint(seat, NameOf(side, "Elbow Low"), Mirrored({0.36f, -0.1f, 0.15f}, side)), 1},
        {AddPoint(seat, NameOf(side, "Elbow High"), Mirrored({0.45f, 0.1f, 0.3f}, side)), 0}};
    // Takes the place of the target that AddLimb made, so the resting hand goes with the seat and
    // not with the wheel.
    data->twoBoneIkConstraintAtRest->target =
        AddWrist(seat, side, "Lap Wrist", {0.16f, 0.08f, 0.2f}, {-0.15f, -0.2f, 1}, {0.3f, 1, 0.2f});
    // The arm starts on the wheel.
    data->twoBoneIkConstraintAtRest->weight = 0;

    // The right hand works the positive angles, and the left one the negative.
    const auto range = [side](float from, float to) { return Vector2(from, to) * static_cast<float>(side); };
    return {.handType = side == LeftSide ? DriveHandType::Left : DriveHandType::Right,
            .multiConstraintBlendAngleRange = range(55, 105),
            .constraintData = data,
            .handBlendAngleRange = range(105, 295),
            .blendTransform = palm,
            .hintBlendInAngleRange = range(40, 120),
            .hintBlendOutAngleRange = range(200, 290),
            .otherHandAtRestAngleRange = range(50, 100)};
}

// The settings are the base that the seat rig's controller and the display driver share, so one
// function fills either.
void AddDriverConstraints(SceneObject& rig, const RigNames& names, DrivingPoseSettings& pose) {
    pose.seatingRigTransform = AddTrunk(rig, names);
    pose.drivingRigTransform = rig.CreateChild("Wheel Frame");
    // Needs a frame of its own as parent, because AddPalm hangs there what must not turn with the
    // wheel.
    pose.steeringRigTransform = pose.drivingRigTransform->CreateChild("Aligned Steering Target");
    pose.leftHandController =
        AddDriverHand(rig, *pose.steeringRigTransform, *pose.seatingRigTransform, LeftSide, names);
    pose.rightHandController =
        AddDriverHand(rig, *pose.steeringRigTransform, *pose.seatingRigTransform, RightSide, names);
    // Each hand refers to the other's constraints, so this has to wait until both are made.
    pose.leftHandController.otherHandConstraintData = pose.rightHandController.constraintData;
    pose.rightHandController.otherHandConstraintData = pose.leftHandController.constraintData;
    pose.spineMoveAngleRange = {10, 90};
    pose.forwardThreshold = 0.09f;
    pose.rotationThreshold = 14;
}

// Call it when the rig's constraints are complete. The index is read before the layer is added and
// so names the new layer: the driving rig gets 0, the passenger rigs 1 and 2. Switching off comes
// last, after the set-up.
void AddLayer(RigBuilder& builder, CharacterRigController& controller) {
    controller.rigIndex = static_cast<int>(builder.layers.size());
    builder.layers.push_back({controller.Object().AddComponent<Rig>()});
    controller.SetupComponents();
    controller.EnableRig(false);
}

}  // namespace

Ref<CharacterRigComponentData> AddSeatRigs(SceneObject& shell, SceneObject& skeleton) {
    const auto rigs = shell.AddComponent<CharacterRigComponentData>();
    rigs->rigBuilder = skeleton.AddComponent<RigBuilder>();

    const auto driving = skeleton.CreateChild("Driving Rig")->AddComponent<CharacterDrivingRigController>();
    AddDriverConstraints(driving->Object(), SeatRigNames, *driving);
    AddLayer(*rigs->rigBuilder, *driving);

    for (const char* name : {"Hangout Idle Rig", "Hangout On Window Rig"}) {
        SceneObject& rig = *skeleton.CreateChild(name);
        AddTrunk(rig, SeatRigNames);
        // These hands follow no wheel, so they are bare limbs with the targets that AddLimb gives
        // them.
        for (const Side side : BothSides) AddLimb(rig, NameOf(side, "Hand") + SeatRigNames.limbSuffix);
        AddLayer(*rigs->rigBuilder, *rig.AddComponent<CharacterRigController>());
    }
    // Runs once all three rigs stand under the skeleton.
    rigs->SetupComponent();
    return rigs;
}

void AddDisplayDriverRig(SceneObject& skeleton, CharacterController& driver) {
    skeleton.AddComponent<RigBuilder>();
    SceneObject& rig = skeleton.CreateChild("Rig")->AddComponent<Rig>()->Object();
    AddDriverConstraints(rig, DisplayDriverNames, driver);

    // Nothing poses this figure from a car's seat record, so its chest and feet hang on the seat. Its controller leans
    // the chest back by itself, which the tilted frame takes up.
    SceneObject& seat = *driver.seatingRigTransform;
    driver.spineTargetTransform = rig.FindDescendant("Spine Target");
    // The target was made without a pose of its own. Keeping its local pose therefore puts it
    // exactly at the frame, 0.36 m above the seat target, and gives it the frame's tilt of 18
    // degrees.
    driver.spineTargetTransform->SetParent(AddPoint(seat, "Chest Frame", {0, 0.36f, 0.01f}, Euler(18, 0, 0)),
                                           Keep::Local);
    for (const Side side : BothSides) {
        // The name must match what AddTrunk made from the side, "Foot" and the suffix, such as
        // "Left Foot Constraint".
        rig.Find(NameOf(side, "Foot Constraint"))->GetComponent<TwoBoneIKConstraint>()->target =
            AddPoint(seat, NameOf(side, "Pedal"), Mirrored({0.13f, -0.38f, 0.66f}, side),
                     LimbTargetRotation(HumanBone::LeftFoot, Axis::Forward, Axis::Up));
    }
    // Stays last, after the chest and foot targets have been exchanged.
    driver.SetupComponents();
}

}  // namespace NORV::Velkor
