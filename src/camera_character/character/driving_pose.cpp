/*
 * Poses a driver's hands, spine and wheel rig from one number, the steering angle, which owners
 * set through SetSteerAngle. PlaceAtWheel or PlaceInCar must run first, since IsSeated rests on
 * the wheel they store, and RememberSpineRestPose must run before LeanSpine, which measures from
 * that pose. Steer then turns the rig's wheel, lets one DriverHandController blend its
 * constraints, and looks for a change of hands. The driving hand is shared state: SwitchHands sets
 * it at once and fades the at-rest constraints after it, while the random timer, the keys and the
 * dance ask for switches.
 */
#include "camera_character/character/driving_pose.h"

#include "camera_character/data/character_parameters.h"
#include "core/utility/transform_helpers.h"
#include "platform/base/random.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"

namespace NORV::Velkor {
namespace {

constexpr float HandSwitchSeconds = 0.25f;
constexpr float FullTurn = 360;

float ShareOf(Vector2 range, float value) {
    return InverseLerp(range.x, range.y, value);
}

// Keeps the two weights at a sum of 1, so a share of 0.25 gives 0.75 and 0.25. The list needs at
// least two sources, as at() throws on a shorter one.
void BlendSources(std::vector<WeightedSource>& sources, float share) {
    sources.at(0).weight = 1 - share;
    sources.at(1).weight = share;
}

// Starts from whatever weight the constraint has when the tween reads it, so a fade that
// interrupts another doesn't jump. Unscaled time keeps it running while the game's time is slowed
// or stopped.
Tween FadeWeight(Ref<RigConstraint> constraint, float weight, float seconds) {
    return Tweens::To(
               constraint, [constraint] { return constraint->weight; },
               [constraint](float value) { constraint->weight = value; }, weight, seconds)
        .SetUnscaledTime();
}

}  // namespace

void SetWheelAngle(SceneObject& wheel, float angle) {
    const Vector3 angles = wheel.EulerAngles();
    wheel.SetEulerAngles({angles.x, angles.y, angle});
}

void DriverHandController::Evaluate(float steeringAngle, DriveHandType oneHandedDriveHand) const {
    // Near a full turn the hand is back where it started, and takes its grip again.
    const float grip = blendCurve.Evaluate(ShareOf(multiConstraintBlendAngleRange, steeringAngle));
    // Grows from the end of the hand's blend range to the full turn on that hand's own side: -360
    // for the left, 360 for the right. Taken off the grip below, it gives the weight back to
    // source 0 as the turn completes.
    const float far =
        InverseLerp(handBlendAngleRange.y, handType == DriveHandType::Left ? -FullTurn : FullTurn, steeringAngle);
    blendTransform->blendValue = ShareOf(handBlendAngleRange, steeringAngle);
    BlendSources(constraintData->multiParentConstraint->sourceObjects, grip - far);
    BlendSources(constraintData->hintMultiPositionConstraint->sourceObjects,
                 ShareOf(hintBlendInAngleRange, steeringAngle) - ShareOf(hintBlendOutAngleRange, steeringAngle));
    // With one hand driving, the at-rest weights belong to the fades in SwitchHands. Writing them
    // here as well would put the resting hand back on the wheel.
    if (oneHandedDriveHand == DriveHandType::Both) {
        otherHandConstraintData->twoBoneIkConstraintAtRest->weight = ShareOf(otherHandAtRestAngleRange, steeringAngle);
    }
}

void BodyAndArms::ShowBody(bool showBody) const {
    for (const auto& mesh : bodyMeshRenderers) mesh->SetEnabled(showBody);
    for (const auto& mesh : armMeshRenderers) mesh->SetEnabled(!showBody);
}

// The steps build on each other: the rig's position comes first, then the tilt, then the offset,
// which runs along the forward axis that the tilt has just set. Only the pitch of the column is
// kept. The scale fits the rig to the wheel, so a radius of 0.18 against the reference 0.2 gives
// 0.9. Storing the wheel is also what makes IsSeated true.
void DrivingPose::PlaceAtWheel(Ref<SceneObject> wheel, float radius, float offset) {
    m_SteeringTransform = wheel;
    drivingRigTransform->SetPosition(wheel->Position());
    // The tilt is taken against the rig, so that neither a reclined seat nor a sloping road adds to it.
    const Vector3 column = drivingRigTransform->InverseTransformDirection(wheel->Forward());
    steeringRigTransform->SetLocalRotation(Euler(ToEuler(LookRotation(column)).x, 0, 0));
    steeringRigTransform->SetPosition(wheel->Position() + steeringRigTransform->Forward() * offset);
    steeringRigTransform->SetLocalScale(Vector3(radius / ReferenceSteeringRigRadius));
}

void DrivingPose::PlaceInCar(const CarDriverRigData& data) {
    PlaceAtWheel(data.steeringTransform, data.steeringRadius, data.steeringOffset);
    seatingRigTransform->SetPose(data.seatingTransform->Position(), data.seatingTransform->Rotation());
}

void DrivingPose::RememberSpineRestPose() {
    m_SpineTargetPosition = spineTargetTransform->LocalPosition();
    m_SpineOriginalRotation = spineTargetTransform->LocalRotation();
}

// The range is mirrored for turns to the right, so that one setting serves both sides: with 90 to
// 180 and an angle of -135, it becomes -90 to -180 and the lean is a half. The chest comes forward
// in either case, but it turns, and takes the pitch, only while both hands drive.
void DrivingPose::LeanSpine(float pitch) {
    constexpr float FollowPerSecond = 5;
    const float side = m_SteerAngle > 0 ? 1 : -1;
    const float lean = ShareOf(spineMoveAngleRange * side, m_SteerAngle);
    const Quaternion rotation = m_OneHandedDriveHand == DriveHandType::Both
                                    ? Euler(pitch, -side * lean * rotationThreshold, 0)
                                    : m_SpineOriginalRotation;
    // Closes a part of the remaining gap in each frame, a tenth at 0.02 seconds, so the spine
    // eases toward its target instead of snapping when the steering or the driving hand changes.
    const float share = FollowPerSecond * Time::Delta();
    spineTargetTransform->SetLocalPose(Lerp(spineTargetTransform->LocalPosition(),
                                            m_SpineTargetPosition + Axis::Forward * lean * forwardThreshold, share),
                                       Lerp(spineTargetTransform->LocalRotation(), rotation, share));
}

// The hands are posed before any change is looked for, so a switch made here shows in the pose
// from the next call on, and the returned openness belongs to the hand that was posed.
float DrivingPose::Steer() {
    SetWheelAngle(*steeringRigTransform, m_SteerAngle);
    const float openness = PoseHands();
    ChangeHandsAtRandom();
    ReadDeveloperKeys();
    return openness;
}

float DrivingPose::PoseHands() const {
    // The outer hand pushes the wheel round. A hand that drives alone also pulls it, along the same path backwards.
    const bool isSteerLeft = m_SteerAngle > 0;
    const bool isLeftHand =
        m_OneHandedDriveHand == DriveHandType::Both ? !isSteerLeft : m_OneHandedDriveHand == DriveHandType::Left;
    // Brings the angle into the driving hand's own span, 0 to -360 for the left and 0 to 360 for
    // the right. A left hand alone at 90 degrees to the left gets 90 - 360 = -270, the same point
    // on its path as pushing 270 to the right.
    const float angle = isLeftHand != isSteerLeft ? m_SteerAngle : m_SteerAngle + (isLeftHand ? -FullTurn : FullTurn);
    (isLeftHand ? leftHandController : rightHandController).Evaluate(angle, m_OneHandedDriveHand);
    // The first range opens the hand and the second closes it again. With the defaults, 90 degrees
    // is halfway through the opening from 80 to 100. The absolute value lets both hands share the
    // ranges.
    return ShareOf(handOpenAnimationAngleRange, std::abs(angle)) -
           ShareOf(handCloseAnimationAngleRange, std::abs(angle));
}

// Drops the running timer first, so that two can't overlap. The callback merely raises a flag,
// because the moment it fires may be in the middle of a bend.
void DrivingPose::StartRandomHandTimer() {
    CancelRandomHandTimer();
    m_RandomizeHandTriggered = false;
    m_RandomizeHandTween = Tweens::DelayedCall(static_cast<float>(randomizeDriverHandTimeThreshold),
                                               {&m_Timers, [this] { m_RandomizeHandTriggered = true; }});
}

void DrivingPose::ChangeHandsAtRandom() {
    constexpr float StraightAhead = 5;
    constexpr int HandTypeCount = 3;
    // The flag stays up while the wheel is turned 5 degrees or more, so an overdue change happens
    // on the first frame that is nearly straight.
    if (!m_RandomizeHandTriggered || std::abs(m_SteerAngle) >= StraightAhead) return;
    const auto hand = static_cast<DriveHandType>(Random::Range(0, HandTypeCount));
    // Drawing the current hand again changes nothing, but the timer still starts over for the next
    // draw.
    if (hand != m_OneHandedDriveHand) SwitchDrivingHandType(hand);
    StartRandomHandTimer();
}

void DrivingPose::ReadDeveloperKeys() {
    const auto pressed = [](Key key, const char* word) {
        if (Input::WasPressed(key)) Log::Error(word);
        return Input::WasPressed(key);
    };
    if (pressed(Key::L, "Left Hand")) SwitchDrivingHandType(DriveHandType::Left);
    if (pressed(Key::R, "Right Hand")) SwitchDrivingHandType(DriveHandType::Right);
    if (pressed(Key::N, "None Hand")) {
        SwitchDrivingHandType(DriveHandType::Both);
        ShowBody(false);
    }
    if (pressed(Key::F, "Dance")) DoDance();
    // Gives the right hand's main constraint its full weight back, which a dance sets to 0.
    if (Input::WasPressed(Key::Q)) rightHandController.constraintData->twoBoneIkConstraint->weight = 1;
}

void DrivingPose::SwitchDrivingHandType(DriveHandType hand) {
    SwitchHands(hand, HandSwitchSeconds);
}

// The hand that doesn't drive has its at-rest constraint faded in: Right lifts the left hand, Left
// lifts the right, and Both fades the two out. The fades run side by side, and onDone follows when
// they have finished.
void DrivingPose::SwitchHands(DriveHandType hand, float seconds, Action<> onDone) {
    m_OneHandedDriveHand = hand;
    Sequence(&m_Timers)
        .Join(FadeWeight(leftHandController.constraintData->twoBoneIkConstraintAtRest,
                         hand == DriveHandType::Right ? 1 : 0, seconds))
        .Join(FadeWeight(rightHandController.constraintData->twoBoneIkConstraintAtRest,
                         hand == DriveHandType::Left ? 1 : 0, seconds))
        .SetUnscaledTime()
        .OnComplete(onDone);
}

// The timer is stopped so that it can't come due during the dance. Switching to Left fades the
// right hand's at-rest weight to 1, so the hand can be freed only once that fade is done; zeroing
// the weights earlier would be overwritten. Left also keeps Evaluate from writing the right hand's
// at-rest weight.
void DrivingPose::DoDance() {
    constexpr float AtOnce = 0.005f;
    CancelRandomHandTimer();
    m_IsDancing = true;
    const auto freeRightHand = [this] {
        rightHandController.constraintData->twoBoneIkConstraint->weight = 0;
        rightHandController.constraintData->twoBoneIkConstraintAtRest->weight = 0;
    };
    SwitchHands(DriveHandType::Left, AtOnce, {&m_Timers, freeRightHand});
}

void DrivingPose::OnAnimationEventTrigger(const std::string& text) {
    // The text is compared first, so other clip events leave the dancing flag alone. The exchange
    // clears it, so a repeated end event, or one without a dance, does nothing.
    if (text != AnimationEvents::DanceEnd || !std::exchange(m_IsDancing, false)) return;
    StartRandomHandTimer();
    FadeWeight(rightHandController.constraintData->twoBoneIkConstraint, 1, HandSwitchSeconds);
    SwitchDrivingHandType(DriveHandType::Both);
}

}  // namespace NORV::Velkor
