// The trunk, the limbs and their clothes. The trunk is given in the standing character's space, a limb in its top
// bone's.

#include "content/camera_character/figure_parts.h"

namespace NORV::Velkor {
namespace {

using enum HumanBone;

constexpr float Waist = 1.0f, Collar = 1.503f;
// Heights along a limb, measured from its top bone, so further down is more negative.
constexpr float Elbow = -0.285f, Cuff = -0.525f, Knee = -0.42f;
constexpr Color Leather = Color::Hex(0x17171B);

/// 0 at `from`, 1 at `to`, and smooth in between.
float Ramp(float from, float to, float value) {
    // The start may be the larger number; the result then grows as the value falls, which the
    // skinning below uses for weights that increase downwards.
    return SmoothStep(0, 1, InverseLerp(from, to, value));
}

// Sections go from bottom to top: a height, three radii and, where needed, a shift forwards or
// back. The shape is built on first use and then shared by every figure, so callers get it as
// const.
const BodyShape& Trunk() {
    static const BodyShape shape({{0.83f, 0.02f, 0.02f, 0.02f},
                                  {0.87f, 0.15f, 0.082f, 0.095f},
                                  {0.95f, 0.172f, 0.104f, 0.118f},
                                  {1.05f, 0.16f, 0.108f, 0.104f},
                                  {1.15f, 0.158f, 0.111f, 0.1f},
                                  {1.27f, 0.172f, 0.122f, 0.11f},
                                  {1.36f, 0.183f, 0.118f, 0.115f},
                                  {1.425f, 0.188f, 0.096f, 0.102f},
                                  {1.463f, 0.16f, 0.076f, 0.08f, -0.006f},
                                  {1.492f, 0.088f, 0.06f, 0.062f, -0.008f},
                                  {1.51f, 0.054f, 0.052f, 0.054f, -0.006f}},
                                 2.35f);
    return shape;
}

/// From the ankles to the collar; above the chest it is the trunk.
const BodyShape& Robe() {
    // The last five sections, from 1.36 up, equal the trunk's. Change them together, or parts
    // placed by one shape will float over or sink into the other.
    static const BodyShape shape({{0.12f, 0.212f, 0.122f, 0.135f},
                                  {0.32f, 0.206f, 0.12f, 0.132f},
                                  {0.44f, 0.203f, 0.12f, 0.13f},
                                  {0.56f, 0.2f, 0.122f, 0.13f},
                                  {0.76f, 0.195f, 0.124f, 0.132f},
                                  {0.86f, 0.19f, 0.122f, 0.132f},
                                  {0.96f, 0.182f, 0.12f, 0.126f},
                                  {1.12f, 0.17f, 0.119f, 0.11f},
                                  {1.27f, 0.174f, 0.123f, 0.112f},
                                  {1.36f, 0.183f, 0.118f, 0.115f},
                                  {1.425f, 0.188f, 0.096f, 0.102f},
                                  {1.463f, 0.16f, 0.076f, 0.08f, -0.006f},
                                  {1.492f, 0.088f, 0.06f, 0.062f, -0.008f},
                                  {1.51f, 0.054f, 0.052f, 0.054f, -0.006f}},
                                 2.35f);
    return shape;
}

// Starts at 1.47, below the collar, and so is rooted inside the trunk with no gap showing between
// them.
const BodyShape& NeckShape() {
    static const BodyShape shape({{1.47f, 0.056f, 0.054f, 0.056f, -0.008f},
                                  {1.54f, 0.05f, 0.05f, 0.05f, -0.002f},
                                  {1.63f, 0.053f, 0.05f, 0.055f, 0.004f}});
    return shape;
}

// Equal radii all round, for the parts of a limb that need no flattening.
BodyShape::Section Round(float y, float radius) {
    return {y, radius, radius, radius};
}

// The arm runs from the wrist up to a nearly closed tip just above the shoulder joint. The lowest
// section must stay first, because AddArms takes the front height as the wrist.
const BodyShape& ArmShape() {
    static const BodyShape shape({Round(-0.555f, 0.021f), Round(-0.53f, 0.025f), Round(-0.44f, 0.033f),
                                  Round(-0.34f, 0.041f), Round(Elbow, 0.04f), Round(-0.23f, 0.043f),
                                  Round(-0.1f, 0.05f), Round(-0.025f, 0.052f), Round(0.012f, 0.041f),
                                  Round(0.033f, 0.001f)});
    return shape;
}

// The sections above 0 narrow into a rounded end that sits inside the trunk, so the hip stays
// filled when the leg swings.
const BodyShape& LegShape() {
    static const BodyShape shape({Round(-0.81f, 0.05f),
                                  Round(-0.68f, 0.052f),
                                  {-0.52f, 0.059f, 0.056f, 0.066f},
                                  Round(Knee, 0.061f),
                                  Round(-0.33f, 0.068f),
                                  {-0.12f, 0.084f, 0.09f, 0.092f},
                                  {0, 0.084f, 0.092f, 0.1f},
                                  Round(0.06f, 0.06f),
                                  Round(0.08f, 0.01f)});
    return shape;
}

BoneWeights SkinTrunk(Vector3 point) {
    // The two halves of this function agree at the waist: from 0.98 to 1 the lower one gives
    // everything to the hips, and the upper one starts from the same weight. Without that the
    // cloth would tear there when bent.
    if (point.y < Waist) {
        // Cloth below the waist goes with the leg on its side.
        const float onLegs = Ramp(Waist - 0.02f, 0.78f, point.y), right = InverseLerp(-0.16f, 0.16f, point.x),
                    onShins = Ramp(0.6f, 0.4f, point.y);
        // The five weights add up to 1. At x 0.08 and y 0.88 half goes to the legs and none to the
        // shins, and the point is three quarters to the right: hips 0.5, right thigh 0.375, left
        // thigh 0.125. Sharing across the middle lets a robe stretch between the legs.
        const float thighs = onLegs * (1 - onShins), shins = onLegs * onShins;
        return MixBones({{Hips, 1 - onLegs},
                         {LeftUpperLeg, thighs * (1 - right)},
                         {RightUpperLeg, thighs * right},
                         {LeftLowerLeg, shins * (1 - right)},
                         {RightLowerLeg, shins * right}});
    }
    // Each ramp starts no lower than where the one before ends, so the differences below are never
    // negative, at most two bones share a point and the sum stays 1. At y 1.19 the spine and the
    // chest have 0.5 each.
    const float spine = Ramp(Waist, 1.12f, point.y), chest = Ramp(1.12f, 1.26f, point.y),
                upperChest = Ramp(1.26f, 1.38f, point.y);
    const float neck = Ramp(1.495f, 1.55f, point.y), head = Ramp(1.55f, 1.6f, point.y);
    return MixBones({{Hips, 1 - spine},
                     {Spine, spine - chest},
                     {Chest, chest - upperChest},
                     {UpperChest, upperChest - neck},
                     {Neck, neck - head},
                     {Head, head}});
}

/// `upper` is the limb's top bone and `joint` the height of its elbow or knee.
Skinning SkinLimb(HumanBone upper, float joint) {
    return [=](Vector3 point) {
        // At most half goes to the parent bone, so the top of the limb blends into the trunk
        // without being pinned to it. Both ramps are clear of each other: an arm leaves the trunk
        // at -0.04 and begins to bend at -0.235. At the joint itself the two limb bones have 0.5
        // each. The lower bone is found by adding 1, so it must follow the upper one in HumanBone.
        const float onTrunk = 0.5f * Ramp(-0.04f, 0.06f, point.y),
                    onLower = Ramp(joint + 0.05f, joint - 0.05f, point.y);
        return MixBones({{ParentOf(upper), onTrunk},
                         {upper, 1 - onTrunk - onLower},
                         {static_cast<HumanBone>(static_cast<int>(upper) + 1), onLower}});
    };
}

// Angles are in degrees around the shape, 0 at the front and positive to the right. The lift holds
// the strip off the surface, and has to exceed that of the cloth it lies on.
Shell Band(float bottom, float top, float lift, Vector2 angles = {0, 360}) {
    return {.bottom = At(bottom), .top = At(top), .angles = angles, .lift = lift};
}

// The count must be at least 2, as the spacing divides by count - 1. Four buttons down to 1.25 sit
// at about 1.45, 1.383, 1.317 and 1.25. A figure without small parts gets none.
void AddButtons(FigureMesher& figure, const BodyShape& shape, float bottom, int count) {
    constexpr float Top = 1.45f;
    for (int button = 0; button < count && figure.ShowsSmallParts(); ++button) {
        figure.Blob(
            shape.Point(0, Lerp(Top, bottom, static_cast<float>(button) / static_cast<float>(count - 1)), 0.003f),
            Vector3(0.005f), {}, 6);
    }
}

// Uses the colour that the caller painted last, so the skin has to be set before the call.
void AddHand(FigureMesher& figure, Side side) {
    static const BodyShape palm({{-0.098f, 0.004f, 0.03f, 0.03f},
                                 {-0.088f, 0.013f, 0.042f, 0.04f},
                                 {-0.04f, 0.018f, 0.041f, 0.038f},
                                 {0, 0.02f, 0.027f, 0.027f},
                                 {0.018f, 0.008f, 0.01f, 0.01f}},
                                2.4f);
    constexpr float Radius = 0.0102f;
    figure.On(OnSide(side, LeftHand)).Cover(palm, {.columns = 10});
    // The simpler hand has one blob for all four fingers and no thumb, and still hangs on the
    // finger bone so that a fist closes.
    if (!figure.ShowsSmallParts()) {
        figure.On(OnSide(side, LeftFingers)).Blob({0, -0.03f, 0}, {0.013f, 0.048f, 0.04f});
        return;
    }
    // Both parts of the thumb share this point and the radius 0.0115, which hides the joint. They
    // stay on the hand bone, so the thumb doesn't curl with the fingers.
    const Vector3 knuckle{-0.016f * side, -0.058f, 0.05f};
    figure.Digit({-0.006f * side, -0.025f, 0.024f}, knuckle, 0.016f, 0.0115f)
        .Digit(knuckle, {-0.026f * side, -0.09f, 0.054f}, 0.0115f, 0.0095f);
    // Pairs of place across the palm and length of the tip. The first part of each finger has the
    // same length; only the tips differ.
    for (const auto& [z, length] : {std::pair{0.03f, 0.034f}, {0.01f, 0.04f}, {-0.01f, 0.035f}, {-0.029f, 0.023f}}) {
        figure.On(OnSide(side, LeftFingers)).Digit({0, 0, z}, {0, -0.042f, z}, Radius * 1.1f, Radius);
        // The tip starts from 0 again because it is given in its own bone's space. It begins with
        // the radius that the first part ended on.
        figure.On(OnSide(side, LeftFingerTips)).Digit({0, 0, z}, {0, -length, z}, Radius, Radius * 0.85f);
    }
}

void AddLeg(FigureMesher& figure, const Outfit& outfit, Side side) {
    constexpr float MidThigh = -0.15f;
    const HumanBone thigh = OnSide(side, LeftUpperLeg);
    figure.On(thigh, SkinLimb(thigh, Knee)).Paint(outfit.trousers);
    // Under a robe the leg stops at mid-thigh, where the cloth hides the end; a whole leg could
    // show through it. The empty curve leaves the top uncut.
    figure.Cover(LegShape(),
                 {.top = outfit.garment == Garment::Thobe ? At(MidThigh) : AnimationCurve(), .columns = 14});
    // The stripe runs down the outside of each leg: 76 to 104 degrees on the right, -104 to -76 on
    // the left.
    if (outfit.garment == Garment::RacingSuit)
        figure.Paint(outfit.trim).Cover(LegShape(), Band(-0.81f, 0, 0.003f, Vector2(-14, 14) + 90.0f * side));

    figure.On(OnSide(side, LeftFoot)).Paint(outfit.shoes);
    figure.Blob({0, -0.054f, 0.07f}, {0.046f, 0.036f, 0.118f}, {7, 0, 0}, 12)
        .Blob({0, -0.018f, 0}, {0.044f, 0.06f, 0.06f});
    const bool isSneaker = outfit.garment == Garment::Hoodie;
    // The sole is 0.012 thick either side of its centre, so its underside is exactly one ankle
    // height below the foot bone, on the ground.
    figure.Paint(isSneaker ? outfit.top : Shade(outfit.shoes, 0.5f))
        .Blob({0, -AnkleHeight + 0.012f, 0.06f}, {0.052f, 0.012f, 0.135f}, {}, 12);
}

void AddThobe(FigureMesher& figure, const Outfit& outfit) {
    // The robe is split at 1.12 so that only the skirt has folds; the chest stays smooth for the
    // strip, pocket and buttons laid on it. Both pieces have 28 columns, which keeps their shared
    // edge aligned.
    figure.Paint(outfit.top)
        .Cover(Robe(), {.top = At(1.12f), .folds = 0.012f, .columns = 28})
        .Cover(Robe(), {.bottom = At(1.12f), .columns = 28});
    figure.Cover(NeckShape(), Band(Collar - 0.015f, Collar + 0.032f, 0.006f));
    figure.Paint(Shade(outfit.top, 0.06f))
        .Cover(Robe(), Band(1.2f, Collar, 0.002f, {-4, 4}))
        .Cover(Robe(), Band(1.27f, 1.36f, 0.002f, {-42, -18}));
    AddButtons(figure.Paint(Shade(outfit.top, 0.3f)), Robe(), 1.25f, 4);
    if (outfit.overgarment == Overgarment::None) return;

    const bool isCloak = outfit.overgarment == Overgarment::Bisht;
    const float hem = isCloak ? 0.16f : 0.95f, lift = isCloak ? 0.02f : 0.012f;
    // In degrees: the front stays open from -17 to 17, and a border runs along each edge of the
    // gap.
    constexpr float Opening = 17, Border = 9;
    figure.Paint(outfit.overgarmentColor)
        .Cover(Robe(),
               {.bottom = At(hem), .top = At(1.495f), .angles = {Opening, 360 - Opening}, .lift = lift, .columns = 28});
    figure.Paint(outfit.trim);
    // Gives 16 to 26 and -26 to -16. The second pair is written in reverse so that after the minus
    // sign its smaller angle still comes first. Starting one degree inside the opening covers the
    // cut edge of the cloth.
    for (const Vector2& edge : {Vector2(Opening - 1, Opening + Border), -Vector2(Opening + Border, Opening - 1)})
        figure.Cover(Robe(), Band(hem, 1.495f, lift + 0.003f, edge));
}

void AddHoodie(FigureMesher& figure, const Outfit& outfit) {
    figure.Paint(Shade(outfit.top, 0.15f))
        .Cover(Trunk(), Band(0.92f, 0.96f, 0.013f))
        .Cover(Trunk(), Band(1.0f, 1.12f, 0.014f, {-36, 36}));
    std::vector<Vector3> hood;
    // Eleven points from 10 to 350 degrees, leaving the throat open. The sine pushes the hood back
    // most behind the neck, by 0.027 at 180 degrees, while its ends come about 0.005 forward.
    for (float angle = 10; angle <= 350; angle += 34)
        hood.push_back(Trunk().Point(angle, 1.485f, 0.012f) +
                       Axis::Back * (0.035f * std::sin(angle / 2 * DegToRad) - 0.008f));
    figure.Paint(outfit.top).Cord(hood, 0.014f, 0.043f).Blob({0, 1.43f, -0.118f}, {0.095f, 0.085f, 0.04f}, {14, 0, 0});
    figure.Paint(outfit.trim);
    for (const Side side : BothSides)
        figure.Cord({Trunk().Point(12.0f * side, 1.47f, 0.014f), Trunk().Point(10.0f * side, 1.4f, 0.014f),
                     Trunk().Point(11.0f * side, 1.31f, 0.014f)},
                    0.0035f, 0.0035f);
}

void AddRacingSuit(FigureMesher& figure, const Outfit& outfit) {
    figure.Paint(outfit.trim)
        .Cover(Trunk(), Band(1.26f, 1.34f, 0.011f))
        .Cover(NeckShape(), Band(Collar - 0.015f, Collar + 0.03f, 0.008f));
    // The chest strip ends at 1.26, where the coloured one begins. The narrow front strip has the
    // largest lift, 0.013, so that it passes over both.
    figure.Paint(Leather)
        .Cover(Trunk(), Band(1.235f, 1.26f, 0.011f))
        .Cover(Trunk(), Band(0.99f, 1.035f, 0.012f))
        .Cover(Trunk(), Band(1.035f, Collar, 0.013f, {-1.2f, 1.2f}));
}

void AddUniform(FigureMesher& figure, const Outfit& outfit) {
    figure.Paint(Leather)
        .Cover(Trunk(), Band(0.975f, 1.025f, 0.014f))
        .Block(Trunk().Point(-80, 0.97f, 0.025f), {0.035f, 0.11f, 0.055f}, {}, 0.008f);
    // The collar is open for 20 degrees in front and rises from its points at 10 degrees to full
    // height at 45.
    figure.Paint(Shade(outfit.top, 0.12f))
        .Cover(NeckShape(), {.bottom = At(Collar - 0.02f),
                             .top = {{10, Collar}, {45, Collar + 0.032f}},
                             .angles = {10, 350},
                             .lift = 0.012f});
    figure.Cover(Trunk(), Band(1.025f, Collar, 0.011f, {-3.5f, 3.5f}));
    for (const Side side : BothSides) {
        figure.Paint(Shade(outfit.top, 0.12f))
            .Cover(Trunk(), Band(1.21f, 1.31f, 0.012f, Vector2(-14, 14) + 29.0f * side));
        // The slope changes sign with the side, so both straps fall outwards along the shoulders.
        const Vector3 strap{0.135f * side, 1.483f, -0.006f}, slope{0, 0, -21.0f * side};
        figure.Paint(Shade(outfit.trousers, 0.45f)).Block(strap, {0.1f, 0.008f, 0.045f}, slope).Paint(outfit.trim);
        // Pips go from the outer end inwards at 0.03, 0.004 and -0.022. Turning the offset by the
        // strap's slope keeps them on its surface. With no pips the loop adds nothing.
        for (int pip = 0; pip < outfit.pips; ++pip)
            figure.Blob(strap + Euler(slope) * Vector3((0.03f - 0.026f * pip) * side, 0.005f, 0),
                        {0.01f, 0.005f, 0.01f}, slope, 6);
    }
    // The trim colour chosen for the last strap still holds here and for the buttons after it,
    // even when there are no pips.
    figure.Block(Trunk().Point(0, Waist, 0.015f), {0.055f, 0.04f, 0.008f});
    for (const float height : {1.1f, 1.2f, 1.3f, 1.4f})
        figure.Blob(Trunk().Point(0, height, 0.012f), Vector3(0.005f), {}, 6);
}

}  // namespace

// The legs come first because they set bones of their own. The trunk's skinning is then set once,
// and the garment functions rely on it: they only paint and add shapes.
void AddTrunkAndLegs(FigureMesher& figure, const Outfit& outfit) {
    for (const Side side : BothSides) AddLeg(figure, outfit, side);
    figure.OnBody(SkinTrunk).Paint(outfit.skin).Cover(NeckShape(), {.columns = 14});
    // The robe replaces the trunk altogether, so neither trousers nor a top is added beneath it.
    if (outfit.garment == Garment::Thobe) return AddThobe(figure, outfit);

    // The trousers reach 0.01 above the hem and the top lies 0.007 outside them, so they overlap
    // and no gap opens at the waist.
    const float hem = outfit.garment == Garment::Hoodie ? 0.94f : Waist;
    figure.Paint(outfit.trousers).Cover(Trunk(), {.top = At(hem + 0.01f)});
    figure.Paint(outfit.top).Cover(Trunk(), {.bottom = At(hem), .lift = 0.007f});
    if (outfit.garment == Garment::Hoodie) AddHoodie(figure, outfit);
    if (outfit.garment == Garment::RacingSuit) AddRacingSuit(figure, outfit);
    if (outfit.garment == Garment::Uniform) AddUniform(figure, outfit);
}

void AddArms(FigureMesher& figure, const Outfit& outfit) {
    const bool hasCloak = outfit.overgarment == Overgarment::Bisht;
    // A cloak's sleeve stands further off the arm. Cuff and stripe are set from the same lift, so
    // they stay on the sleeve in either case.
    const float sleeveLift = hasCloak ? 0.017f : 0.007f;
    const auto ring = [](float bottom, float top, float lift) {
        return Shell{.bottom = At(bottom), .top = At(top), .lift = lift, .columns = 12};
    };
    for (const Side side : BothSides) {
        const HumanBone shoulder = OnSide(side, LeftUpperArm);
        figure.On(shoulder, SkinLimb(shoulder, Elbow));
        figure.Paint(hasCloak ? outfit.overgarmentColor : outfit.top)
            .Cover(ArmShape(), {.bottom = At(Cuff + 0.04f), .lift = sleeveLift, .columns = 12});
        figure.Paint(hasCloak ? outfit.trim : Shade(outfit.top, 0.08f))
            .Cover(ArmShape(), ring(Cuff, Cuff + 0.04f, sleeveLift));
        if (outfit.garment == Garment::RacingSuit)
            figure.Paint(outfit.trim)
                .Cover(ArmShape(), Band(Cuff, 0, sleeveLift + 0.003f, Vector2(-16, 16) + 90.0f * side));
        // The bare wrist runs from the arm's lowest section to 0.05 above the cuff's edge, inside
        // the sleeve, so that no hole shows when looking into it.
        figure.Paint(outfit.skin).Cover(ArmShape(), ring(ArmShape().Heights().front(), Cuff + 0.05f, 0));
        AddHand(figure, side);
    }
}

// Sets the trunk's skinning itself, so it can follow parts hung on other bones. The trunk's shape
// also serves for a robe, since the two are almost equal at 1.355.
void AddBadge(FigureMesher& figure) {
    figure.OnBody(SkinTrunk).Card(Trunk().Point(-29, 1.355f, 0.014f), 0.075f, {-9, -11, 0});
}

}  // namespace NORV::Velkor
