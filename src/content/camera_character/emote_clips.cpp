// An emote that moves only part of the body is posed as if standing; on a seat the other bones keep the seat's pose.

#include "content/camera_character/emote_clips.h"

#include "camera_character/data/character_configuration.h"
#include "camera_character/data/character_parameters.h"
#include "camera_character/data/emote_configuration.h"
#include "content/camera_character/character_clips.h"
#include "content/camera_character/character_portrait.h"
#include "content/camera_character/human_body.h"
#include "platform/render/texture.h"

namespace NORV::Velkor {
namespace {

HumanPose Wave(float time) {
    // The same swing moves the hand sideways and tilts it, so the palm leans the way it travels.
    const float swing = Sway(time, 4);
    return Poser()
        .Reach(RightSide, {0.4f + 0.07f * swing, 1.69f, 0.16f}, {1, -1, 0})
        .Hand(RightSide, {0.45f * swing, 1, 0}, Axis::Back)
        .Fingers(RightSide, 0);
}

HumanPose Salute(float) {
    return Poser()
        .Spine({-4, 0, 0})
        .Reach(RightSide, {0.22f, 1.6f, 0.13f}, {1, -0.3f, 0.2f})
        .Hand(RightSide, {-1, 0.62f, -0.2f}, {0.3f, 1, 0.5f})
        .Fingers(RightSide, 0);
}

HumanPose Beckon(float time) {
    // Maps a sway of -1 to 1 onto a pull of 0 to 1. At full pull the hand is 0.04 higher and 0.06
    // nearer the body, with the fingers curled to 0.75, so all three move together.
    const float pull = 0.5f + 0.5f * Sway(time, 3);
    return Poser()
        .Reach(LeftSide, {-0.24f, 1.32f + 0.04f * pull, 0.42f - 0.06f * pull}, {-0.4f, -1, 0})
        .Hand(LeftSide, {0, 0.2f + pull, 1}, {0, -1, pull})
        .Fingers(LeftSide, 0.75f * pull);
}

HumanPose Clap(float time) {
    // At 0 the hands are 0.028 to either side of the middle and meet; at 1 they are 0.138 out.
    // Multiplying by the side mirrors one set of numbers for both arms.
    const float apart = 0.5f + 0.5f * Sway(time, 2);
    Poser body;
    body.Spine({3, 5 * Sway(time), 3 * Sway(time)}).Head({3 * Sway(time, 2), 0, -4 * Sway(time)});
    for (const Side side : BothSides) {
        body.Reach(side, {(0.028f + 0.11f * apart) * side, 1.28f, 0.3f}, {1.0f * side, -1, 0})
            .Hand(side, {0.3f * apart * side, 0.8f, 1}, {1.0f * side, 0, 0})
            .Fingers(side, 0.05f);
    }
    return body;
}

/// The sword dance: a rocking step, one arm raised and the other hand on the chest.
HumanPose Ardah(float time) {
    // The dip runs at twice the rate of the rock, so the body sinks and rises once for each lean
    // to a side. It keeps the hips 0.03 to 0.09 below standing height, which leaves the knees
    // bent.
    const float rock = Sway(time), dip = Sway(time, 2, 0.25f);
    Poser body;
    body.Hips({0.06f * rock, StandingHipHeight - 0.06f + 0.03f * dip, 0}, {3, 10 * rock, -3 * rock})
        .Spine({2 - 3 * dip, 8 * rock, -5 * rock})
        .Head({-4, -8 * rock, 5 * rock});
    for (const Side side : BothSides) {
        // Only the foot opposite the lean leaves the ground. With rock at 0.5 the hips are 0.03 to
        // the right, the right lift is 0 and the left lift is 0.5: that foot rises 0.07 * 0.25 =
        // 0.0175. Squaring the lift eases the foot off the ground and back.
        const float lift = std::max(0.0f, -rock * side);
        body.Leg(side, {0.15f * side, AnkleHeight + 0.07f * lift * lift, 0.05f * lift}, {18 * lift, 12.0f * side, 0});
    }
    // Read after the hips and spine are posed, so that both hands follow the moving chest. Taken
    // earlier, it would leave them behind.
    const Vector3 chest = body.PlaceOf(HumanBone::UpperChest);
    body.Reach(RightSide, chest + Vector3(0.36f + 0.07f * rock, 0.43f + 0.04f * dip, 0.2f), {1, -1, 0})
        .Fingers(RightSide, 1);
    return body.Reach(LeftSide, chest + Vector3(-0.07f, -0.07f, 0.18f), {-1, -1, 0})
        .Hand(LeftSide, {1, 0.3f, 0}, Axis::Forward)
        .Fingers(LeftSide, 0.1f);
}

HumanPose HandsUp(float time) {
    const float swing = Sway(time);
    Poser body;
    body.Spine({-3, 8 * swing, -9 * swing}).Head({-6 + 4 * Sway(time, 2), 0, 4 * swing});
    for (const Side side : BothSides) {
        // The swing is not multiplied by the side, so both arms sway the same way instead of
        // opening and closing. The spine must be set first, as the reach starts from the chest's
        // posed place.
        body.Reach(side, body.PlaceOf(HumanBone::UpperChest) + Vector3(0.3f * side + 0.16f * swing, 0.54f, 0.1f),
                   {1.0f * side, -0.3f, 0})
            .Hand(side, {0.5f * swing, 1, 0}, Axis::Back)
            .Fingers(side, 0.1f);
    }
    return body;
}

HumanPose Lasso(float time) {
    // The two sways are a quarter of a cycle apart, which turns them into a level circle of radius
    // 0.11 around the point (0.3, 0.1).
    return Poser()
        .Reach(RightSide, {0.3f + 0.11f * Sway(time), 1.87f, 0.1f + 0.11f * Sway(time, 1, 0.25f)}, {1, -0.3f, 0})
        .Fingers(RightSide, 1);
}

// One row per emote. The same pose function serves the recorded clip and the still picture, so the
// two can't drift apart.
struct EmoteDesign {
    const char* id;
    EmoteCategory category;
    EmoteMask mask;
    bool loops;
    float seconds;
    HumanPose (*poseAt)(float time);
};

constexpr EmoteDesign Emotes[] = {
    {"emote-wave", EmoteCategory::FreeRoam, EmoteMask::RightHand, false, 2.2f, Wave},
    {"emote-ardah", EmoteCategory::FreeRoam, EmoteMask::FullBody, true, 1.5f, Ardah},
    {"emote-salute", EmoteCategory::FreeRoam, EmoteMask::UpperBody, false, 1.8f, Salute},
    {"emote-beckon", EmoteCategory::FreeRoam, EmoteMask::LeftHand, false, 2, Beckon},
    {"emote-clap", EmoteCategory::HangoutIdle, EmoteMask::UpperBody, true, 0.9f, Clap},
    {"emote-hands-up", EmoteCategory::HangoutOnWindow, EmoteMask::UpperBody, true, 1.3f, HandsUp},
    {"emote-lasso", EmoteCategory::HangoutOutOfWindow, EmoteMask::RightHand, true, 0.6f, Lasso},
};

std::shared_ptr<AnimationClip> RecordEmote(const EmoteDesign& emote) {
    const auto clip = AnimationClip::Record(emote.id, emote.seconds, emote.loops, emote.poseAt);
    // Only an emote that plays once announces its end; a looping one has no such event and must be
    // stopped from elsewhere.
    if (!emote.loops) clip->events = {{1, AnimationEvents::EmoteEnd}};
    // These weights are for what the emote leaves alone: 0 where it moves the part, 1 where it
    // doesn't. The wave, on the right hand, gives 1 for the spine, 0 for the right hand and 1 for
    // the left.
    const auto hold = [](bool isMoved) { return AnimationCurve::Constant(isMoved ? 0 : 1); };
    // Depends on the order of EmoteMask: every value up to UpperBody counts as moving the spine
    // and both hands. A mask for a smaller part has to come after it.
    const bool movesAll = emote.mask <= EmoteMask::UpperBody;
    clip->curves = {{AnimatorParameters::SpineWeight, hold(movesAll)},
                    {AnimatorParameters::RHWeight, hold(movesAll || emote.mask == EmoteMask::RightHand)},
                    {AnimatorParameters::LHWeight, hold(movesAll || emote.mask == EmoteMask::LeftHand)}};
    return clip;
}

SpritePtr PaintPreview(const EmoteDesign& emote) {
    constexpr int Pixels = 160;
    constexpr float Moment = 0.15f;
    constexpr PortraitFraming ArmsRaised{1.55f, 1.1f};
    // Only a full-body emote needs the legs in view; the others are framed closer, with room for a
    // raised arm.
    const PortraitFraming framing = emote.mask == EmoteMask::FullBody ? FullLength : ArmsRaised;
    return Sprite::Create(
        Texture::Create(PaintPortrait(FindOutfit(DefaultCharacterId), emote.poseAt(Moment), framing, Pixels)));
}

}  // namespace

void RegisterEmotes() {
    std::vector<EmoteConfiguration> configurations;
    for (const EmoteDesign& emote : Emotes) {
        const std::string key = std::string("Emotes/") + emote.id;
        // The lambdas may hold a reference to the row because the table is static and outlives
        // them. Clip and picture share one key, such as Emotes/emote-wave, and are told apart by
        // asset type.
        Catalogue::RegisterAsset<AnimationClip>(key, [&emote](const std::string&) { return RecordEmote(emote); });
        Catalogue::RegisterAsset<Sprite>(
            key, [&emote](const std::string&) { return PaintPreview(emote); }, Catalogue::Thread::Worker);
        configurations.push_back({.emoteId = emote.id,
                                  .category = emote.category,
                                  .mask = emote.mask,
                                  .isLooping = emote.loops,
                                  .applyRuntimeWeight = emote.category != EmoteCategory::FreeRoam,
                                  .animationClipAssetReference = key,
                                  .emotePreviewAsset = key});
    }
    // The list is captured by value, since the local vector is gone once this function returns.
    DataAssets::Define<CharacterEmoteConfiguration>(
        [configurations](CharacterEmoteConfiguration& catalogue) { catalogue.emoteConfigurations = configurations; });
}

}  // namespace NORV::Velkor
