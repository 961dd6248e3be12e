/*
 * Builds the state machines that choose and blend the character clips: a layered one for play, and
 * small ones for the garage and the display driver. Abilities and movement set the shared
 * parameters, and transitions from any state compare these to pick a state. Such transitions are
 * tried in order, so urgent states come first and one without conditions goes last as the
 * fallback. Masked layers let the arms or an emote depart from what the body is doing. All the
 * controllers have the same parameter list.
 */
#include "content/camera_character/character_controllers.h"

#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/character/animator_state_notifier.h"
#include "camera_character/data/character_parameters.h"
#include "camera_character/data/emote_configuration.h"
#include "content/camera_character/character_clips.h"
#include "platform/character/stock_abilities.h"

namespace NORV::Velkor {
namespace {

namespace Parameter = AnimatorParameters;
using Test = AnimatorCondition::Test;
using Type = AnimatorParameter::Type;

// Conditions compare floats, so enums and whole numbers alike go through int:
// Is(Parameter::Height, 1) compares with 1.0. A fraction would be cut off.
AnimatorCondition Is(AnimatorId parameter, auto value) {
    return {parameter, Test::Equals, static_cast<float>(static_cast<int>(value))};
}

AnimatorCondition IsNot(AnimatorId parameter, auto value) {
    return {parameter, Test::NotEquals, Is(parameter, value).value};
}

AnimatorState Playing(std::string name, AnimationClipPtr clip) {
    return {.name = std::move(name), .motions = {{std::move(clip)}}};
}

// Takes the state by value and hands back a copy that has a notifier with the given name, which
// may differ from the state's own.
AnimatorState Announced(AnimatorState state, const char* name) {
    state.behaviours.push_back(std::make_shared<AnimatorStateNotifier>(name));
    return state;
}

// The grip on the wheel is at 0 and the open hands at 1 along the blend's x, so an
// AbilityFloatData of 0.5 is halfway between them.
AnimatorState AtTheWheel() {
    const CharacterClips& clips = CharacterClips::Get();
    return {.name = "Drive",
            .motions = {{clips.drive}, {clips.driveOpenHanded, {1, 0}}},
            .blendX = Parameter::AbilityFloatData};
}

/// Their order is the order in which they are sent to other players.
std::vector<AnimatorParameter> SharedParameters() {
    return {{"HorizontalMovement"},
            {"ForwardMovement"},
            {"Moving", Type::Bool},
            {"Height", Type::Int},
            {"AbilityIndex", Type::Int},
            {"AbilityChange", Type::Trigger},
            {"AbilityIntData", Type::Int},
            {"AbilityFloatData"},
            {"ConcurrentAbilityIndex", Type::Int},
            {"LegIndex"},
            {"Driving", Type::Bool},
            {"EmotePlay", Type::Trigger},
            {"EmoteLayerIndex", Type::Int},
            {"SpineWeight", Type::Float, 1},
            {"RHWeight", Type::Float, 1},
            {"LHWeight", Type::Float, 1}};
}

AnimatorLayer BodyLayer() {
    const CharacterClips& clips = CharacterClips::Get();
    AnimatorLayer layer{.name = "Base"};
    // Adds a state along with the transition that leads to it, so the order of these calls is the
    // order of priority. The name has to be read before the state is moved from.
    const auto add = [&](AnimatorState state, std::vector<AnimatorCondition> when, float fadeSeconds) {
        layer.anyStateTransitions.push_back({state.name, std::move(when), fadeSeconds});
        layer.states.push_back(std::move(state));
    };
    const auto walking = [](const char* name, std::vector<AnimatorState::Motion> motions) {
        return AnimatorState{name, std::move(motions), Parameter::HorizontalMovement, Parameter::ForwardMovement};
    };
    const auto driver = [&](DriveState state) {
        return std::vector{Is(Parameter::AbilityIndex, GameAbilityIndex::VehicleDrive),
                           Is(Parameter::AbilityIntData, state)};
    };
    const auto passenger = [&](HangoutState state) {
        return std::vector{Is(Parameter::AbilityIndex, GameAbilityIndex::VehicleHangout),
                           Is(Parameter::AbilityIntData, state)};
    };

    // The first transition that fits is taken. Those of the car seats cut, since the character's origin jumps.
    add(Announced(Playing("Enter Drive", clips.enterCar), AnimatorStates::VehicleDrive), driver(DriveState::Enter), 0);
    add(AtTheWheel(), driver(DriveState::Drive), 0);
    add(Playing("Exit Drive", clips.exitCar), driver(DriveState::Exit), 0.1f);
    add(Announced(Playing("Enter Ride", clips.enterCar), AnimatorStates::VehicleHangout),
        passenger(HangoutState::Enter), 0);
    add(Playing("Ride", clips.ride), passenger(HangoutState::Hangout), 0);
    add(Playing("On Window", clips.onWindow), passenger(HangoutState::OnWindow), 0);
    add(Playing("Out Of Window", clips.outOfWindow), passenger(HangoutState::OutOfWindow), 0);
    add(Playing("Exit Ride", clips.exitCar), passenger(HangoutState::Exit), 0.1f);
    // Jumping and falling stand before crouching, so they win while Height is still 1.
    add(Playing("Jump", clips.jump), {Is(Parameter::AbilityIndex, AbilityIndex::Jump)}, 0.08f);
    add(Playing("Fall", clips.fall), {Is(Parameter::AbilityIndex, AbilityIndex::Fall)}, 0.25f);
    add(walking("Crouch", {{clips.crouch}, {clips.crouchWalk, {0, 0.5f}}, {clips.crouchBack, {0, -0.5f}}}),
        {Is(Parameter::Height, 1)}, 0.25f);
    // Without conditions this fits whenever nothing above does, so it must stay last. The forward
    // parameter is 0.5 for a walk, 1 for a run and 2 for a sprint; 0.75 lies halfway between walk
    // and run.
    add(walking("Move", {{clips.idle},
                         {clips.walk, {0, 0.5f}},
                         {clips.run, {0, 1}},
                         {clips.sprint, {0, 2}},
                         {clips.back, {0, -0.8f}},
                         {clips.strafeLeft, {-1, 0}},
                         {clips.strafeRight, {1, 0}}}),
        {}, 0.15f);
    // Puts Move first among the states, where the other layers have their resting state too. The
    // transitions go by name and aren't reversed, so their priority is unchanged.
    std::ranges::reverse(layer.states);
    return layer;
}

AnimatorLayer ArrestLayer() {
    const CharacterClips& clips = CharacterClips::Get();
    // Just the arms, so that the legs go on walking beneath. Handcuffs are tested before the
    // escort's grip, and Free, which has no motion, is what remains.
    return {.name = "Arrest",
            .mask = BonesFrom(HumanBone::LeftUpperArm) | BonesFrom(HumanBone::RightUpperArm),
            .states = {{"Free"}, Playing("Handcuffed", clips.handcuffed), Playing("Escort", clips.escort)},
            .anyStateTransitions = {{"Handcuffed", {Is(Parameter::ConcurrentAbilityIndex, 1)}},
                                    {"Escort", {Is(Parameter::AbilityIndex, GameAbilityIndex::PoliceArrest)}},
                                    {"Free"}}};
}

AnimatorLayer EmoteLayer(EmoteMask mask, HumanBone root) {
    const std::string slot(EmoteSlotName(mask));
    // An empty clip that carries nothing but the slot's name.
    AnimatorState emote = Playing("Emote", std::make_shared<AnimationClip>(AnimationClip{slot}));
    // The emote fades out as soon as EmoteLayerIndex names another mask, so starting an emote on
    // one layer ends that on another. Getting in takes both the EmotePlay trigger and this layer's
    // mask, which keeps the other emote layers at rest.
    emote.transitions = {{"Rest", {IsNot(Parameter::EmoteLayerIndex, mask)}, 0.3f}};
    return {.name = slot,
            .mask = BonesFrom(root),
            .states = {{"Rest"}, emote},
            .anyStateTransitions = {{"Emote", {{Parameter::EmotePlay}, Is(Parameter::EmoteLayerIndex, mask)}, 0.25f}}};
}

AnimatorControllerPtr MakeController(std::vector<AnimatorLayer> layers) {
    return std::make_shared<AnimatorController>(AnimatorController{SharedParameters(), std::move(layers)});
}

}  // namespace

AnimatorControllerPtr GameplayAnimatorController() {
    // Made on the first call and shared from then on, unlike the other two controllers, which are
    // made anew for each call. The emote layers go from the whole body to single arms.
    static const AnimatorControllerPtr controller = MakeController({
        BodyLayer(),
        ArrestLayer(),
        EmoteLayer(EmoteMask::FullBody, HumanBone::Hips),
        EmoteLayer(EmoteMask::UpperBody, HumanBone::Spine),
        EmoteLayer(EmoteMask::LeftHand, HumanBone::LeftUpperArm),
        EmoteLayer(EmoteMask::RightHand, HumanBone::RightUpperArm),
    });
    return controller;
}

AnimatorControllerPtr GarageAnimatorController() {
    const CharacterClips& clips = CharacterClips::Get();
    // Driving is tested before Moving, so a character at the wheel doesn't walk. Idle is the
    // fallback.
    return MakeController(
        {{.name = "Base",
          .states = {Playing("Idle", clips.idle), Playing("Walk", clips.walk), AtTheWheel()},
          .anyStateTransitions = {
              {"Drive", {{Parameter::Driving}}, 0}, {"Walk", {{Parameter::Moving}}, 0.2f}, {"Idle", {}, 0.25f}}}});
}

AnimatorControllerPtr DisplayDriverAnimatorController() {
    AnimatorState dance = Playing("Dance", CharacterClips::Get().driveDance);
    // Goes back to the wheel once the dance has played through, without waiting for a parameter.
    // The dance starts on the AbilityChange trigger, and only while AbilityIndex is DriverDance.
    dance.transitions = {{.to = "Drive", .exitTime = 1}};
    return MakeController(
        {{.name = "Base",
          .states = {AtTheWheel(), dance},
          .anyStateTransitions = {
              {"Dance", {{Parameter::AbilityChange}, Is(Parameter::AbilityIndex, GameAbilityIndex::DriverDance)}}}}});
}

}  // namespace NORV::Velkor
