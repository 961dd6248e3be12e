/*
 * Assembles the characters' scene objects and registers them in the catalogue as templates. The
 * garage, gameplay and network shells begin with the same skeleton, animator and seat rigs,
 * without meshes, and then add what moves them. The display driver is different: its model is made
 * during preparation, and its builder attaches the meshes and a rig of its own. Within a shell the
 * order matters, since later components take references to the animator, the bones and the rigs.
 */
#include "content/camera_character/character_shells.h"

#include "camera_character/abilities/arrest_abilities.h"
#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/emote.h"
#include "camera_character/abilities/on_foot_abilities.h"
#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/abilities/vehicle_driving.h"
#include "camera_character/abilities/vehicle_hangout.h"
#include "camera_character/character/character_audio_controller.h"
#include "camera_character/character/character_emote_controller.h"
#include "camera_character/character/character_visual_controller.h"
#include "camera_character/character/garage_character.h"
#include "camera_character/character_custom_input.h"
#include "camera_character/data/character_configuration.h"
#include "camera_character/data/character_parameters.h"
#include "car/data/car_layers.h"
#include "content/camera_character/character_clips.h"
#include "content/camera_character/character_controllers.h"
#include "content/camera_character/character_model.h"
#include "content/camera_character/character_rig_builder.h"
#include "content/camera_character/character_sounds.h"
#include "content/camera_character/human_body.h"
#include "online/character/npc_character_controller.h"
#include "platform/character/stock_abilities.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/renderer.h"

namespace NORV::Velkor {
namespace {

constexpr float BodyRadius = 0.28f, BodyHeight = 1.8f;

/// What all shells share. The animator is on the child "Skeleton", so that hiding that hides the whole figure.
CharacterVisualController& BuildShell(SceneObject& shell, AnimatorControllerPtr controller) {
    shell.SetLayer(Layers::Named(CharacterLayers::Character));
    shell.AddComponent<CharacterEvents>();
    SceneObject& skeleton = *shell.CreateChild("Skeleton");
    CharacterVisualController& visuals = *shell.AddComponent<CharacterVisualController>();
    visuals.animator = skeleton.AddComponent<Animator>(std::move(controller));
    visuals.bones = BuildSkeleton(skeleton);
    // Must follow the animator and the bones, because the rigs are built on the same skeleton
    // object.
    visuals.characterRigComponentData = AddSeatRigs(shell, skeleton);
    return visuals;
}

void BuildGarageShell(SceneObject& shell) {
    CharacterVisualController& visuals = BuildShell(shell, GarageAnimatorController());
    const auto controller = shell.AddComponent<GarageCharacterController>();
    controller->characterVisualController = &visuals;
    controller->navMeshAgent = shell.AddComponent<NavMeshAgent>();
    // The animator is on the child and the controller on the shell, so a forwarder beside the
    // animator names the controller as its receiver.
    visuals.animator->Object().AddComponent<AnimatorForwarder>()->targetReceiverComponent = controller;
}

/// Where the hips are in the first frame of each seated clip.
std::map<CharacterRigType, RootToHipData> SeatedHipOffsets() {
    // The out-of-window pose is included although AddSeatRigs builds no rig for it.
    const CharacterClips& clips = CharacterClips::Get();
    const std::pair<CharacterRigType, const AnimationClipPtr&> seated[] = {
        {CharacterRigType::Driving, clips.drive},
        {CharacterRigType::HangoutIdle, clips.ride},
        {CharacterRigType::HangoutOnWindow, clips.onWindow},
        {CharacterRigType::HangoutOutOfWindow, clips.outOfWindow}};
    std::map<CharacterRigType, RootToHipData> offsets;
    for (const auto& [type, clip] : seated) {
        // The offset is taken at time 0 alone, so a change to the first frame of a seated clip
        // also moves where the hips are placed against the root.
        const HumanPose pose = clip->Sample(0);
        offsets[type] = {pose.hipsPosition, pose.rotations[HumanBone::Hips]};
    }
    return offsets;
}

/// Another player's character, moved and animated by the network; it raises clip events to nobody.
void BuildNpcShell(SceneObject& shell) {
    // Uses the same animator controller as the player's own character, so a parameter means the
    // same on both.
    const CharacterVisualController& visuals = BuildShell(shell, GameplayAnimatorController());
    const auto limbs = shell.AddComponent<CharacterIKController>();
    limbs->animator = visuals.animator;
    const auto emotes = shell.AddComponent<CharacterEmoteController>();
    emotes->characterAnimator = visuals.animator;
    emotes->characterIKController = limbs;
    visuals.animator->Object().AddComponent<NpcAnimatorMonitor>();

    const CharacterRigComponentData& rigs = *visuals.characterRigComponentData;
    NpcCharacterController& puppet = *shell.AddComponent<NpcCharacterController>();
    puppet.characterAnimator = visuals.animator->ObjectRef();
    puppet.driverRigController = rigs.Find(CharacterRigType::Driving).As<CharacterDrivingRigController>();
    // The hand targets are copied out of the driving rig so that the puppet holds them directly.
    // Each step is checked: without a driving rig, or without one hand's constraint, the target
    // concerned keeps its initial value.
    if (puppet.driverRigController) {
        for (const auto& [hand, target] :
             {std::pair{puppet.driverRigController->leftHandConstraint, &puppet.driverLeftHandTarget},
              std::pair{puppet.driverRigController->rightHandConstraint, &puppet.driverRightHandTarget}}) {
            if (hand) *target = hand->target;
        }
    }
    puppet.characterIKController = limbs;
    puppet.hangoutRigControllers = {{HangoutState::Hangout, rigs.Find(CharacterRigType::HangoutIdle)},
                                    {HangoutState::OnWindow, rigs.Find(CharacterRigType::HangoutOnWindow)},
                                    {HangoutState::OutOfWindow, rigs.Find(CharacterRigType::HangoutOutOfWindow)}};
    puppet.rigsRootToHipData = SeatedHipOffsets();
}

// Layers of things that can be pushed about. The character's capsule leaves them out of its
// collisions.
LayerMask MovingThings() {
    return Layers::Mask({CarLayers::Vehicle, CarLayers::DetachablePart, "Props"});
}

void AddBody(SceneObject& shell) {
    const auto body = shell.AddComponent<RigidBody>();
    // A kinematic body is moved by the character's own code and not by forces.
    body->SetKinematic(true);
    body->interpolate = false;
    // The character keeps out of cars by itself. As an obstacle to them it would be a post that nothing can move.
    shell.AddComponent<CapsuleCollider>(BodyRadius, BodyHeight, Vector3(0, BodyHeight / 2, 0))->excludedLayers =
        MovingThings();
}

Ref<CapsuleCollider> AddArrestCollider(SceneObject& shell) {
    SceneObject& holder = *shell.CreateChild("Arrest Collider");
    holder.SetLayer(Layers::Named(CharacterLayers::SubCharacter));
    const auto collider = holder.AddComponent<CapsuleCollider>(BodyRadius, 1.4f, Vector3(0, 1.1f, 0.7f));
    collider->SetTrigger(true);
    collider->SetEnabled(false);
    return collider;
}

// The outline is an arrow pointing up, 0.92 units long from the tip at 0.5 to the tail at -0.42.
// Angles and size go into the mesh itself, so the object's own rotation and scale stay free for
// whoever moves it.
Ref<MeshRenderer> AddPointer(SceneObject& parent, const char* name, Vector3 angles, float size, Color color) {
    constexpr Vector2 Outline[] = {{0, 0.5f},        {0.4f, 0},       {0.16f, 0.04f}, {0.16f, -0.42f},
                                   {-0.16f, -0.42f}, {-0.16f, 0.04f}, {-0.4f, 0}};
    const auto renderer =
        AddMesh(*parent.CreateChild(name, false),
                MeshBuilder().At({}, angles, Vector3(size)).Extrude(Outline, 0.12f, 0.025f).Build(name),
                Materials::Lit({.color = color, .smoothness = 0.5f, .emission = {0.18f, 0.18f, 0.1f}}));
    renderer->castShadows = false;
    return renderer;
}

void AddNavigationArrow(CharacterLocomotion& locomotion) {
    UpdateNavArrow& arrow = *locomotion.AddAbility<UpdateNavArrow>();
    // Made first, since both pointers are its children.
    arrow.itemsParentTransform = locomotion.Object().CreateChild("Items");
    // Pitched by 75 degrees, the arrow lies almost flat and points forward.
    arrow.arrowRenderer = AddPointer(*arrow.itemsParentTransform, "Navigation Arrow", {75, 0, 0}, 0.75f, Colors::Red);
    arrow.arrowTransform = arrow.arrowRenderer->ObjectRef();
    // Turned by 180 degrees, the marker points down at its place. At size 2 it is 1.84 m long.
    arrow.targetArrowTransform =
        AddPointer(*arrow.itemsParentTransform, "Waypoint Marker", {0, 0, 180}, 2, Color::Hex(0xFFB020))->ObjectRef();
    // Puts the arrow above the head, as the body is 1.8 m high.
    arrow.characterOffset = {0, 2.2f, 0};
    arrow.carOffSet = {0, 1.6f, 0.9f};
    arrow.targetArrowOffset = {0, 3, 0};
    arrow.floatAmplitude = 0.3f;
    arrow.floatSpeed = 2.5f;
    arrow.rotateSpeed = 90;
}

// Needs the finished seat rigs, because the driving ability copies its settings from the driving
// rig.
void AddAbilities(CharacterLocomotion& locomotion, Ref<CharacterRigComponentData> rigs) {
    // Driving and riding along are both set up through their common base, so they enter, leave and
    // detect cars alike.
    for (VehicleAbility* vehicle : std::array<VehicleAbility*, 2>{locomotion.AddAbility<VehicleDrive>().Get(),
                                                                  locomotion.AddAbility<VehicleHangout>().Get()}) {
        vehicle->teleportEnterExit = true;
        vehicle->characterRigComponentData = rigs;
        vehicle->detectLayers = Layers::Mask({CarLayers::Vehicle});
    }
    locomotion.AddAbility<Jump>();
    locomotion.AddAbility<Fall>();
    locomotion.AddAbility<MoveTowardsAbility>();
    locomotion.AddAbility<SpeedChange>();
    locomotion.AddAbility<HeightChange>();
    locomotion.AddAbility<PoliceArrest>()->arrestCollider = AddArrestCollider(locomotion.Object());
    locomotion.AddAbility<DrifterArrested>();
    locomotion.AddAbility<Emote>();
    locomotion.AddAbility<IgnoreVehicleCollision>();
    // The controller's own distance freeze holds a far character, and this ability would keep the feet's IK off.
    locomotion.AddAbility<KinematicFreeze>()->SetEnabled(false);
    AddNavigationArrow(locomotion);

    // Used without a check, so this relies on AddSeatRigs having made the driving rig.
    const auto drivingRig = rigs->Find(CharacterRigType::Driving).As<CharacterDrivingRigController>();
    VehicleDriving& arms = *locomotion.AddAbility<VehicleDriving>();
    // Copies just the part of the rig controller that both classes share. The ability then refers
    // to the same hand, wheel and seat objects, but a number changed later in one, such as a
    // threshold, does not reach the other.
    static_cast<DrivingPoseSettings&>(arms) = *drivingRig;
    arms.rigBuilder = rigs->rigBuilder;
    // The index picks the driving rig's layer in the builder given above, so the two must come
    // from the same set of rigs.
    arms.driverRigIndex = drivingRig->rigIndex;
}

void BuildGameplayShell(SceneObject& shell) {
    const CharacterVisualController& visuals = BuildShell(shell, GameplayAnimatorController());
    visuals.animator->Object().AddComponent<AnimatorMonitor>();
    visuals.animator->Object().AddComponent<CharacterIK>();
    AddBody(shell);

    const auto locomotion = shell.AddComponent<CharacterLocomotionController>();
    // The mask is inverted: every layer is solid except those listed. Vehicles are not listed and
    // so stay solid to the locomotion, although the capsule ignores them.
    locomotion->solidLayers = ~Layers::Mask(
        {CharacterLayers::Character, CharacterLayers::SubCharacter, CarLayers::DetachablePart, "Invisible", "Water"});
    locomotion->AddMovementType<AdventureCombat>();
    locomotion->AddMovementType<NullMovement>();
    // Comes after the locomotion and the shell's rigs exist, as the abilities are added to the one
    // and refer to the other.
    AddAbilities(*locomotion, visuals.characterRigComponentData);
    shell.AddComponent<CharacterCustomInput>();
    shell.AddComponent<LocomotionInputHandler>();

    CharacterAudioController& audio = *shell.AddComponent<CharacterAudioController>();
    audio.characterLocomotionController = locomotion;
    // Left foot first, then right. The bones are there because BuildShell has already made the
    // skeleton.
    audio.footTransforms = {visuals.animator->GetBoneTransform(HumanBone::LeftFoot),
                            visuals.animator->GetBoneTransform(HumanBone::RightFoot)};
    audio.groundLayer = Layers::Mask({CarLayers::Ground});
    AssignFootsteps(audio);
}

// The meshes are made once, when the template is prepared, and the returned builder keeps them.
// Each run of the builder makes new objects and renderers but hands them the same meshes and
// materials.
ObjectBuilder PrepareDisplayDriver(const std::string&) {
    return [model = MakeCharacterModel(FindOutfit(DefaultCharacterId), LodLevel::Main)](SceneObject& figure) {
        SceneObject& skeleton = *figure.CreateChild("Skeleton");
        const CharacterLODData& meshes = AddCharacterModel(skeleton, model);
        // AddCharacterModel leaves the animator without a controller, so it is given one here.
        meshes.animator->SetController(DisplayDriverAnimatorController());
        CharacterController& driver = *figure.AddComponent<CharacterController>();
        // Body and arms go into separate lists, so the driver can tell the interior view's arms
        // from the whole figure.
        driver.bodyMeshRenderers = {meshes.bodyMeshRenderer};
        driver.armMeshRenderers = {meshes.handsMeshRenderer};
        // Comes after the model, because the rig is built on an object that already has its
        // animator and bones.
        AddDisplayDriverRig(skeleton, driver);
    };
}

}  // namespace

// Must run before any of these templates is asked for. The first three are plain builders, while
// the display driver is registered as a prepared one because its meshes take work beforehand.
void RegisterCharacterShells() {
    Catalogue::RegisterTemplate(CharacterTemplates::Garage, BuildGarageShell);
    Catalogue::RegisterTemplate(CharacterTemplates::Gameplay, BuildGameplayShell);
    Catalogue::RegisterTemplate(CharacterTemplates::Npc, BuildNpcShell);
    Catalogue::RegisterPreparedTemplate(CharacterTemplates::DisplayDriver, PrepareDisplayDriver);
}

}  // namespace NORV::Velkor
