/*
 * Computes the characters' movement clips from formulas instead of loading them. Each clip is
 * recorded from a function that takes the time as a share of the clip, 0 to 1, and returns a whole
 * pose. Walking clips come from one Gait description each, while seated ones start from the rigs
 * that MakeSeatRigs gives for a default cabin. Swaying motions in loops run a whole number of
 * times per clip, so that the end meets the start. The finished set is built once and shared
 * through CharacterClips::Get.
 */
#include "content/camera_character/character_clips.h"

#include "camera_character/data/character_parameters.h"
#include "content/camera_character/car_mounts.h"
#include "content/camera_character/human_body.h"
#include "platform/character/character_events.h"

namespace NORV::Velkor {
namespace {

constexpr float CrouchDepth = 0.36f;

/// One way of walking. The left foot lands at time 0, the right one halfway.
struct Gait {
    // In metres per second, x to the right and z forwards. MakeClips fills these fields by
    // position, so their order matters.
    Vector3 velocity;
    // For the whole cycle, which is two steps.
    float seconds;
    /// The share of the cycle that each foot is on the ground.
    float contact;
    float footLift;
    /// How far the hips are lowered, and how far they bob around that.
    float sink, bob;
    float lean;
    float armSwing, elbow;
};

// Phase 0 is when this foot lands; it stands until `contact` and swings for the rest.
void PlaceFoot(Poser& body, const Gait& gait, Side side, float phase) {
    // On the ground the foot goes back exactly as fast as the body goes forwards.
    const Vector3 stride = gait.velocity * gait.seconds * gait.contact;
    const float forwards = Normalized(gait.velocity).z;
    const float stance = Clamp01(phase / gait.contact), swing = InverseLerp(gait.contact, 1, phase);
    constexpr float Lead = 0.42f;
    // In shares of the stride, the foot lands at 0.42 and leaves the ground at -0.58, where the
    // swing takes over without a jump. The Sway term lets it trail at first and overshoot later,
    // and is zero at both ends. A walk has a stride of 1.4 * 0.96 * 0.56 = 0.75 m, so the foot
    // lands 0.32 m ahead of the hips.
    const float along = phase < gait.contact ? Lead - stance : Lead - 1 + SmoothStep(0, 1, swing) - 0.14f * Sway(swing);

    const float heelRise = phase < gait.contact ? SmoothStep(0, 1, InverseLerp(0.55f, 1, stance))
                                                : 1 - SmoothStep(0, 1, InverseLerp(0.2f, 0.85f, swing));
    const float toeRise = phase < gait.contact ? 1 - InverseLerp(0, 0.2f, stance) : InverseLerp(0.6f, 0.95f, swing);
    // Positive lifts the heel. Going forwards, the foot lands at -12 degrees and leaves at 42;
    // sideways and backwards use 0.35 of that, so about -4 and 15.
    const float pitch = (42 * heelRise - 12 * toeRise) * std::max(forwards, 0.35f);
    constexpr float AnkleToBall = 0.15f;
    // The power moves the top of the arc to about 0.4 of the swing. The second part raises the
    // ankle as the foot rolls over its ball, so that the toes don't sink into the ground: at 42
    // degrees it is 0.15 * 0.67 = 0.1 m.
    const float lift = gait.footLift * std::sin(Pi * std::pow(swing, 0.75f)) +
                       AnkleToBall * std::sin(std::max(pitch, 0.0f) * DegToRad);
    const float halfStance = Lerp(0.17f, 0.085f, std::abs(forwards));
    body.Leg(side, stride * along + Vector3(halfStance * side, AnkleHeight + lift, 0), {pitch, 5.0f * side, 0});
}

AnimationClipPtr GaitClip(std::string name, const Gait& gait) {
    const auto clip = AnimationClip::Record(std::move(name), gait.seconds, true, [&](float time) -> HumanPose {
        // 1 when the left foot lands and -1 when the right one does. It is 0 when strafing, and
        // changes sign when going backwards.
        const float leftAhead = Sway(time, 1, 0.25f) * Normalized(gait.velocity).z;
        // A walker is highest over the standing leg; a runner is lowest there.
        const float bob = gait.bob * Sway(time, 2, 0.25f - gait.contact) * (gait.contact > 0.5f ? 1 : -1);
        Poser body;
        body.Hips({-0.014f * Sway(time), StandingHipHeight - gait.sink + bob,
                   -0.25f * gait.sink * Clamp01(gait.lean / 30)},
                  {gait.lean / 2, 6 * leftAhead, -2 * Sway(time)})
            .Spine({gait.lean / 2, -13 * leftAhead, 2 * Sway(time)})
            .Head({-0.7f * gait.lean, 7 * leftAhead, 0});
        for (const Side side : BothSides) {
            PlaceFoot(body, gait, side, Repeat(time + (side == LeftSide ? 0 : 0.5f), 1));
            // Gives each arm the opposite sign to its own leg, so the arms swing against the legs.
            const float ahead = leftAhead * side;
            body.Arm(side, gait.armSwing * ahead - 0.1f * gait.elbow, 9, gait.elbow + 9 * ahead)
                .Fingers(side, 0.15f + gait.elbow / 130);
        }
        return body;
    });
    // Has to be the velocity that PlaceFoot used for the stride, or the feet would slide.
    clip->rootVelocity = gait.velocity;
    clip->events = {{0.02f, CharacterEvent::FootPlaced}, {0.52f, CharacterEvent::FootPlaced}};
    // Near 1 from the left foot's landing and near 0 from the right one's, with the same value at
    // both ends for the loop.
    clip->curves = {{AnimatorParameters::LegIndex, {{0, 1}, {0.25f, 1}, {0.35f, 0}, {0.75f, 0}, {0.85f, 1}}}};
    return clip;
}

HumanPose Idle(float time) {
    const float breath = Sway(time, 2), shift = Sway(time);
    Poser body;
    body.Hips({0.014f * shift, StandingHipHeight - 0.0025f, 0}, {0, 2 * shift, shift})
        .Stand()
        .Spine({-1 - breath, -2 * shift, -1.5f * shift})
        .Head({1 + breath / 2, 9 * Sway(time, 1, 0.3f), 0});
    for (const Side side : BothSides) body.Arm(side, -3 + breath, 8 + breath / 2, 15);
    return body;
}

HumanPose Crouch(float time) {
    Poser body;
    body.Hips({0, StandingHipHeight - CrouchDepth, -0.13f}, {20, 0, 0})
        .Stand(0.15f)
        .Spine({18 + Sway(time), 0, 0})
        .Head({-28, 0, 0});
    for (const Side side : BothSides) body.Arm(side, 32, 12, 55);
    return body;
}

HumanPose Airborne(float tuck, float armSpread, float flail) {
    Poser body;
    body.Hips({0, StandingHipHeight, 0}, {5, 0, 0}).Spine({4, 0, 0});
    body.Leg(LeftSide, {-0.1f, AnkleHeight + 0.3f * tuck, 0.2f * tuck + 0.03f * flail}, {22, 0, 0});
    body.Leg(RightSide, {0.1f, AnkleHeight + 0.2f * tuck, -0.25f * tuck - 0.03f * flail}, {45, 0, 0});
    // The right arm goes ahead and the left one back, against the legs, where the left is in
    // front.
    for (const Side side : BothSides) body.Arm(side, 25 * tuck * side + 6 * flail, armSpread, 60);
    return body;
}

/// In the middle of the cabins that there are; the rigs make up the difference.
Poser Seated(int seat, CharacterRigType pose, float headPitch, float curl, float time) {
    // The default layout has no rear bench, so there are seats 0 and 1 only. Seat 0 has just the
    // Driving pose and seat 1 the three hangout poses; another pairing has no rig to find.
    static const CharacterCarRigData rigs = MakeSeatRigs({});
    Poser body(*rigs.seatRigsData[seat].Find(pose));
    return body.Head({headPitch + Sway(time, 2), 4 * Sway(time), 0}).Fingers(LeftSide, curl).Fingers(RightSide, curl);
}

HumanPose DriveDance(float time) {
    // Two rises for each sideways sway make the wrist draw a figure of eight, four times per clip.
    // The left hand keeps its driving pose.
    const Vector3 wrist{0.2f + 0.06f * Sway(time, 4), 0.55f + 0.04f * Sway(time, 8), 0.3f};
    return Seated(0, CharacterRigType::Driving, 14 + 5 * Sway(time, 8), 0.8f, time)
        .Reach(RightSide, wrist, {1, -1, 0})
        .Hand(RightSide, {0.5f * Sway(time, 4), 1, 0.3f}, Axis::Back)
        .Fingers(RightSide, 0.1f);
}

/// From standing beside the door at 0, to sitting at 1.
HumanPose Boarding(float time) {
    // Measured from the seated hips, since seated clips have those at the origin.
    constexpr Vector3 Doorstep{-0.95f, -0.5f, 0.15f};
    HumanPose pose = Idle(0), stooping = Crouch(0);
    pose.hipsPosition += Doorstep;
    stooping.hipsPosition += Doorstep * Vector3(0.55f, 1, 1);
    pose.BlendTo(stooping, SmoothStep(0, 1, time * 2));
    // Starts at 0.35, before the stoop is complete at 0.5, so the two movements flow into each
    // other. At 1 the seated pose has replaced the others entirely. Leaving the car plays the same
    // function backwards.
    pose.BlendTo(Seated(1, CharacterRigType::HangoutIdle, 14, 0.25f, 0), SmoothStep(0, 1, InverseLerp(0.35f, 1, time)));
    return pose;
}

HumanPose Handcuffed(float) {
    Poser body;
    for (const Side side : BothSides)
        body.Reach(side, {0.055f * side, 0.99f, -0.175f}, {1.0f * side, 0, -0.5f})
            .Hand(side, {-0.6f * side, -1, -0.15f}, Axis::Forward)
            .Fingers(side, 0.5f);
    return body;
}

HumanPose Escort(float) {
    return Poser()
        .Reach(RightSide, {0.15f, 1.36f, 0.52f}, {0.6f, -1, 0})
        .Hand(RightSide, {-0.1f, 1, 0.7f}, {0, 0.6f, -1})
        .Reach(LeftSide, {-0.09f, 1.08f, 0.42f}, {-1, -1, -0.3f})
        .Fingers(LeftSide, 0.6f);
}

// Adds an event at a share of the clip, which needn't be the end: the jump has its event at 0.
AnimationClipPtr Ending(std::shared_ptr<AnimationClip> clip, float time, const char* event) {
    clip->events.push_back({time, event});
    return clip;
}

CharacterClips MakeClips() {
    using enum CharacterRigType;
    const auto loop = [](const char* name, float seconds, const std::function<HumanPose(float)>& poseAt) {
        return AnimationClip::Record(name, seconds, true, poseAt);
    };
    const auto once = [](const char* name, float seconds, const std::function<HumanPose(float)>& poseAt) {
        return AnimationClip::Record(name, seconds, false, poseAt);
    };
    const auto seated = [&](const char* name, int seat, CharacterRigType pose, float headPitch, float curl) {
        return loop(name, 4, [=](float time) -> HumanPose { return Seated(seat, pose, headPitch, curl, time); });
    };
    return {
        .idle = loop("Idle", 7, Idle),
        .walk = GaitClip("Walk", {{0, 0, 1.4f}, 0.96f, 0.56f, 0.05f, 0.035f, 0.02f, 3, 18, 20}),
        .run = GaitClip("Run", {{0, 0, 3.8f}, 0.68f, 0.34f, 0.22f, 0.06f, 0.03f, 11, 36, 82}),
        .sprint = GaitClip("Sprint", {{0, 0, 6.2f}, 0.58f, 0.26f, 0.33f, 0.08f, 0.035f, 19, 52, 90}),
        .back = GaitClip("Back", {{0, 0, -1.8f}, 0.7f, 0.52f, 0.07f, 0.055f, 0.015f, 2, 14, 40}),
        .strafeLeft = GaitClip("Strafe Left", {{-1.4f, 0, 0}, 0.56f, 0.52f, 0.07f, 0.055f, 0.015f, 3, 0, 40}),
        .strafeRight = GaitClip("Strafe Right", {{1.4f, 0, 0}, 0.56f, 0.52f, 0.07f, 0.055f, 0.015f, 3, 0, 40}),
        .jump = Ending(once("Jump", 0.35f, [](float time) { return Airborne(SmoothStep(0.15f, 1, time), 22, 0); }), 0,
                       CharacterEvent::Jumped),
        .fall = loop("Fall", 0.8f, [](float time) { return Airborne(0.4f, 42, Sway(time)); }),
        .crouch = loop("Crouch", 3, Crouch),
        .crouchWalk =
            GaitClip("Crouch Walk", {{0, 0, 1.3f}, 0.85f, 0.58f, 0.06f, CrouchDepth - 0.06f, 0.01f, 36, 12, 60}),
        .crouchBack =
            GaitClip("Crouch Back", {{0, 0, -0.9f}, 0.85f, 0.58f, 0.06f, CrouchDepth - 0.06f, 0.01f, 36, 12, 60}),
        .enterCar = Ending(once("Enter Car", 0.9f, Boarding), 1, AnimationEvents::EnteredVehicle),
        .exitCar = Ending(once("Exit Car", 0.8f, [](float time) { return Boarding(1 - time); }), 1,
                          AnimationEvents::ExitedVehicle),
        // The seat's own loop ends a dance that only the rig knows of.
        .drive = Ending(seated("Drive", 0, Driving, 14, 0.8f), 0.99f, AnimationEvents::DanceEnd),
        .driveOpenHanded = seated("Drive Open-Handed", 0, Driving, 14, 0.15f),
        .driveDance = Ending(once("Drive Dance", 3, DriveDance), 0.95f, AnimationEvents::DanceEnd),
        .ride = seated("Ride", 1, HangoutIdle, 13, 0.25f),
        .onWindow = seated("On Window", 1, HangoutOnWindow, -4, 0.1f),
        .outOfWindow = seated("Out Of Window", 1, HangoutOutOfWindow, 20, 0.05f),
        .handcuffed = loop("Handcuffed", 0.1f, Handcuffed),
        .escort = loop("Escort", 0.1f, Escort),
    };
}

}  // namespace

const CharacterClips& CharacterClips::Get() {
    static const CharacterClips clips = MakeClips();
    return clips;
}

}  // namespace NORV::Velkor
