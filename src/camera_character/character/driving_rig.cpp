/*
 * Connects the shared driving pose to two kinds of driver: the rig of a character at the wheel,
 * and a show figure that a car loads for itself. Both are bound to their skeleton by
 * SetupComponents, given a wheel by SetRig, and then in each frame lean the spine, steer, and pass
 * the hand's openness to the animator. For the show figure, CarDriverController smooths the car's
 * steering and sends the same angle to the wheel and the driver, so that hands and rim stay
 * together. Until a wheel is set, the frame methods of both drivers return early.
 */
#include "camera_character/character/driving_rig.h"

#include "camera_character/data/character_parameters.h"
#include "car/car_properties.h"
#include "core/utility/scene_object_extension.h"
#include "platform/vehicle/vehicle_controller.h"

namespace NORV::Velkor {
namespace {

// The object must exist under the parent and carry a T, as the result is dereferenced at once. The
// names in the callers therefore have to match the objects in the rig.
template <class T>
T& ConstraintNamed(SceneObject& parent, std::string_view name) {
    return *FindDeepChild(parent, name)->template GetComponent<T>();
}

}  // namespace

// The sign is turned because positive angles here are to the left. With a maximum of 450 and a
// steer of 0.5 the target is -225; at 0.02 seconds and a factor of 10, a wheel at 0 moves a fifth
// of the way, to -45.
float FollowSteering(float angle, const CarProperties& car, float maxSteeringAngle, float smoothingFactor) {
    return Lerp(angle, -maxSteeringAngle * car.carController->applied.steer, Time::Delta() * smoothingFactor);
}

// Needs the animator that SetupComponents finds. No random hand timer starts here, so this rig
// changes hands at random only after a dance has ended.
void CharacterDrivingRigController::OnCreate() {
    animator->clipEvent.Add(this, [this](const std::string& name) { OnAnimationEventTrigger(name); });
}

void CharacterDrivingRigController::SetRig(const CharacterRigData& data, const CharacterCarRigTransforms& car) {
    // Only drive data has a wheel radius and offset. Other rig data skips the placement, and a rig
    // that has never had a wheel stays unseated.
    if (const auto* drive = dynamic_cast<const CharacterDriveRigData*>(&data)) {
        PlaceAtWheel(carProperties->steeringWheelLocator, drive->steeringRadius, drive->steeringOffset);
    }
    CharacterRigController::SetRig(data, car);
    for (const Ref<TwoBoneIKConstraint>& hand : {leftHandConstraint, rightHandConstraint}) {
        hand->SetEnabled(true);
        hand->weight = 1;
    }
    RememberSpineRestPose();
}

// The animator is looked for above the rig and must be found before the limbs are bound, since the
// bones come from it.
void CharacterDrivingRigController::SetupComponents() {
    CharacterRigController::SetupComponents();
    animator = GetComponentInParent<Animator>();
    steeringRigTransform = FindDeepChild(Object(), "Aligned Steering Target");
    seatingRigTransform = FindDeepChild(Object(), "Seating Target");
    spineTargetTransform = FindDeepChild(Object(), "Spine Target");
    BindLimb(ConstraintNamed<TwoBoneIKConstraint>(Object(), "Left Hand IK Constraint At Rest"), *animator,
             HumanBone::LeftHand);
    BindLimb(ConstraintNamed<TwoBoneIKConstraint>(Object(), "Right Hand IK Constraint At Rest"), *animator,
             HumanBone::RightHand);
}

void CharacterDrivingRigController::OnFrame() {
    if (!IsSeated()) return;
    LeanSpine(0);
    animator->SetFloat(AnimatorParameters::AbilityFloatData, Steer());
}

// Each limb constraint is bound through the bone at its tip, and a hand has two, one for driving
// and one at rest. The spine chain runs from the lower spine to the upper chest, and the seating
// constraint moves the hips.
void CharacterController::SetupComponents() {
    constexpr std::pair<const char*, HumanBone> Limbs[] = {
        {"Left Hand Constraint", HumanBone::LeftHand},   {"Left Hand Constraint At Rest", HumanBone::LeftHand},
        {"Right Hand Constraint", HumanBone::RightHand}, {"Right Hand Constraint At Rest", HumanBone::RightHand},
        {"Left Foot Constraint", HumanBone::LeftFoot},   {"Right Foot Constraint", HumanBone::RightFoot},
    };
    animator = GetComponentInChildren<Animator>();
    for (const auto& [name, tip] : Limbs)
        BindLimb(ConstraintNamed<TwoBoneIKConstraint>(Object(), name), *animator, tip);
    auto& spine = ConstraintNamed<ChainIKConstraint>(Object(), "Chain Constraint");
    spine.root = animator->GetBoneTransform(HumanBone::Spine);
    spine.tip = animator->GetBoneTransform(HumanBone::UpperChest);
    ConstraintNamed<MultiParentConstraint>(Object(), "Seating Constraint").constrainedObject =
        animator->GetBoneTransform(HumanBone::Hips);
    // Adds a layer on every call, so a second call would list the same rig twice.
    GetComponentInChildren<RigBuilder>()->layers.push_back({GetComponentInChildren<Rig>()});
}

void CharacterController::OnStart() {
    RememberSpineRestPose();
    StartRandomHandTimer();
    ShowBody(true);
    animator->clipEvent.Add(this, [this](const std::string& name) { OnAnimationEventTrigger(name); });
    // The body gives way to the arms for the interior camera, where the view is from inside the
    // car, and comes back for other indices.
    m_ChangeGameplayCameraEvent->AddListener(this, [this](const ChangeGameplayCameraEventArgs& camera) {
        ShowBody(camera.cameraIndex != CarCameraIndex::Interior);
    });
}

void CharacterController::DoDance() {
    DrivingPose::DoDance();
    // The index goes in before the trigger, so that the transition already finds the dance
    // selected.
    animator->SetInteger(AnimatorParameters::AbilityIndex, GameAbilityIndex::DriverDance);
    animator->SetTrigger(AnimatorParameters::AbilityChange);
}

void CharacterController::OnFrame() {
    constexpr float SpinePitch = -15;
    if (!IsSeated()) return;
    LeanSpine(SpinePitch);
    animator->SetFloat(AnimatorParameters::AbilityFloatData, Steer());
}

// The driver loads in the background as a child of this object. Until it arrives, m_Driver is
// empty and ToggleDriver does nothing.
void CarDriverController::OnStart() {
    m_DriverLoad = Catalogue::InstantiateAsync(this, driverAssetReference,
                                               {Object().Position(), Object().Rotation(), ObjectRef()});
    m_DriverLoad.OnCompleted({this, &CarDriverController::OnDriverLoaded});
}

void CarDriverController::OnDriverLoaded(const InstanceHandle& load) {
    // After a failed load m_Driver stays empty, and the car goes on turning its wheel without a
    // driver.
    if (!load.Succeeded()) return;
    m_Driver = load.Result()->GetComponent<CharacterController>();
    m_Driver->SetRig(carDriverRigData);
}

void CarDriverController::ToggleDriver(bool state) {
    if (m_Driver) m_Driver->Object().SetActive(state);
}

void CarDriverController::OnFrame() {
    m_SmoothSteerAngle = FollowSteering(m_SmoothSteerAngle, *GetComponent<CarProperties>(),
                                        carDriverRigData.maxSteeringAngle, steeringSmoothingFactor);
    SetWheelAngle(*carDriverRigData.steeringTransform, m_SmoothSteerAngle);
    if (m_Driver) m_Driver->SetSteerAngle(m_SmoothSteerAngle);
}

void CarLodDriverController::Initialize(CarProperties& car) {
    CarPartLodControllerBase::Initialize(car);
    // A car without a driver part is passed over.
    if (const auto driver = car.Part<CarDriverController>()) driver->ToggleDriver(enableDriver);
}

}  // namespace NORV::Velkor
