#pragma once

/// A driver's hands and spine as the wheel turns: shared by the driving rig, the display driver and the driving
/// ability. Steering angles are degrees, positive to the left.

#include "camera_character/data/seat_rigs.h"
#include "platform/animation/rigs.h"
#include "platform/base/curve.h"
#include "platform/tween/tween.h"

namespace NORV {
class Animator;
class SkinnedMeshRenderer;
}  // namespace NORV

namespace NORV::Velkor {

class BlendTransform;

/// Which hand drives alone.
enum class DriveHandType { Both = 0, Left = 1, Right = 2 };

class DriverHandConstraintData : public Component {
public:
    /// Blends the hand's target between its grip on the rim and its palm on the rim.
    Ref<MultiParentConstraint> multiParentConstraint;
    Ref<TwoBoneIKConstraint> twoBoneIkConstraint;
    Ref<MultiPositionConstraint> hintMultiPositionConstraint;
    /// Takes the hand off the wheel.
    Ref<TwoBoneIKConstraint> twoBoneIkConstraintAtRest;
};

struct DriverHandController {
    void Evaluate(float steeringAngle, DriveHandType oneHandedDriveHand) const;

    DriveHandType handType = DriveHandType::Left;
    Vector2 multiConstraintBlendAngleRange;
    Ref<DriverHandConstraintData> constraintData;
    AnimationCurve blendCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    Vector2 handBlendAngleRange;
    Ref<BlendTransform> blendTransform;
    Vector2 hintBlendInAngleRange;
    Vector2 hintBlendOutAngleRange;
    Vector2 otherHandAtRestAngleRange;
    Ref<DriverHandConstraintData> otherHandConstraintData;
};

/// A character's full body, and the arms that stand in for it in the interior view.
struct BodyAndArms {
    void ShowBody(bool showBody) const;

    std::vector<Ref<SkinnedMeshRenderer>> bodyMeshRenderers;
    std::vector<Ref<SkinnedMeshRenderer>> armMeshRenderers;
};

struct DrivingPoseSettings : BodyAndArms {
    Ref<Animator> animator;
    Ref<SceneObject> drivingRigTransform, steeringRigTransform, seatingRigTransform, spineTargetTransform;
    Vector2 handOpenAnimationAngleRange{80, 100};
    Vector2 handCloseAnimationAngleRange{270, 300};
    DriverHandController leftHandController, rightHandController;
    Vector2 spineMoveAngleRange;
    /// How far the chest comes forward, and how far it turns, at full lean.
    float forwardThreshold = 0;
    float rotationThreshold = 0;
    int randomizeDriverHandTimeThreshold = 40;  ///< seconds
};

class DrivingPose : public DrivingPoseSettings {
public:
    /// The wheel radius that the rig is modelled for.
    static constexpr float ReferenceSteeringRigRadius = 0.2f;

    virtual ~DrivingPose() = default;

    float SteerAngle() const { return m_SteerAngle; }
    void SetSteerAngle(float angle) { m_SteerAngle = angle; }
    DriveHandType HandType() const { return m_OneHandedDriveHand; }
    void SwitchDrivingHandType(DriveHandType hand);
    /// Frees the right hand until the clip event "DanceEnd".
    virtual void DoDance();
    void OnAnimationEventTrigger(const std::string& text);

protected:
    void PlaceAtWheel(Ref<SceneObject> wheel, float radius, float offset);
    void PlaceInCar(const CarDriverRigData& data);
    bool IsSeated() const { return bool(m_SteeringTransform); }
    void RememberSpineRestPose();
    void LeanSpine(float pitch);
    /// Turns the rig's wheel and poses the hands, then handles hand changes. Returns how open the steering hand is.
    float Steer();
    void StartRandomHandTimer();
    void CancelRandomHandTimer() { m_RandomizeHandTween.Kill(); }

private:
    void SwitchHands(DriveHandType hand, float seconds, Action<> onDone = {});
    float PoseHands() const;
    void ChangeHandsAtRandom();
    void ReadDeveloperKeys();

    Owner m_Timers;
    Ref<SceneObject> m_SteeringTransform;
    float m_SteerAngle = 0;
    Vector3 m_SpineTargetPosition;
    Quaternion m_SpineOriginalRotation;
    DriveHandType m_OneHandedDriveHand = DriveHandType::Both;
    Tween m_RandomizeHandTween;
    bool m_RandomizeHandTriggered = false;
    bool m_IsDancing = false;
};

/// Rolls a steering wheel to that angle, as seen against the horizon.
void SetWheelAngle(SceneObject& wheel, float angle);

}  // namespace NORV::Velkor
