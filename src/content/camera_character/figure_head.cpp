// The face, the hair and what is worn on the head, in the head bone's space.

#include "content/camera_character/figure_parts.h"

namespace NORV::Velkor {
namespace {

/// A little larger than life, so that a face still reads on a phone.
constexpr float HeadScale = 1.06f;
// Heights on the skull before scaling, and an angle in degrees from the front of the face.
constexpr float EyeHeight = 0.092f, EyeAngle = 24, MouthHeight = 0.025f;
constexpr Color Ink = Color::Hex(0x141316);

// From chin to crown. The last number moves a section forward: 0.058 at the chin, fading to
// nothing by 0.112, which brings the jaw out under the face.
const BodyShape& Skull() {
    static const BodyShape shape({{-0.027f, 0.002f, 0.002f, 0.002f, 0.058f},
                                  {-0.021f, 0.03f, 0.028f, 0.04f, 0.055f},
                                  {0, 0.054f, 0.054f, 0.06f, 0.036f},
                                  {0.035f, 0.068f, 0.08f, 0.075f, 0.013f},
                                  {0.072f, 0.075f, 0.085f, 0.091f, 0.005f},
                                  {0.112f, 0.076f, 0.09f, 0.099f},
                                  {0.15f, 0.072f, 0.083f, 0.095f},
                                  {0.178f, 0.056f, 0.063f, 0.074f},
                                  {0.194f, 0.03f, 0.033f, 0.04f},
                                  {0.199f, 0.001f, 0.001f, 0.001f}},
                                 2.15f);
    return shape;
}

/// Through points given as (angle, height) on the skull.
std::vector<Vector3> OnSkull(std::initializer_list<Vector2> places, Side side, float lift) {
    std::vector<Vector3> points;
    // Multiplying the angle by the side mirrors a list written for the right. A list that already
    // spans both sides is passed with RightSide, which leaves it as it is.
    for (const Vector2& place : places) points.push_back(Skull().Point(place.x * side, place.y, lift));
    return points;
}

// Starts and ends at the back, so the loop closes on itself with its seam out of sight; it returns
// steps + 1 points. The tilt raises the front and lowers the back: with 0.16 and 0.004 they are at
// 0.164 and 0.156.
std::vector<Vector3> Around(const BodyShape& shape, float y, float lift, float tilt, int steps) {
    std::vector<Vector3> ring;
    for (int step = 0; step <= steps; ++step) {
        const float angle = 180 + 360.0f * static_cast<float>(step) / static_cast<float>(steps);
        ring.push_back(shape.Point(angle, y + tilt * std::cos(angle * DegToRad), lift));
    }
    return ring;
}

void AddEye(FigureMesher& figure, const Outfit& outfit, Side side) {
    // Turns flat parts outwards to follow the curve of the face; without it their outer edges
    // would stand off the skull.
    const Vector3 facing{0, 17.0f * side, 0};
    const Vector3 eye = Skull().Point(EyeAngle * side, EyeHeight, -0.0015f);
    if (outfit.sunglasses) {
        figure.Paint(Ink).Blob(Skull().Point(25.0f * side, EyeHeight - 0.001f, 0.008f), {0.027f, 0.019f, 0.005f},
                               facing, 12);
        // Each side begins at 0 degrees, so the two halves of the frame join over the nose. They
        // run back to 95 degrees, where the ears are.
        figure.Cord(OnSkull({{0, 0.103f}, {25, 0.106f}, {48, 0.103f}, {70, 0.1f}, {95, 0.096f}}, side, 0.007f), 0.003f,
                    0.003f);
    } else {
        figure.Paint(Color::Hex(0xF2EEE8)).Blob(eye, {0.0145f, 0.0078f, 0.005f}, facing);
        // The iris reaches about 0.0012 beyond the white, as 0.0032 + 0.003 exceeds 0.005; any
        // flatter and the white would cover it. Half the turn and a slight shift inwards keep the
        // gaze ahead.
        figure.Paint(Color::Hex(0x2B1A12))
            .Blob(eye + Vector3(-0.0005f * side, 0.0003f, 0.0032f), {0.007f, 0.0072f, 0.003f}, facing / 2.0f);
        figure.Paint(outfit.hair)
            .Cord(OnSkull({{13, 0.093f}, {19, 0.0985f}, {28, 0.099f}, {36, 0.093f}}, side, 0.001f), 0.0009f, 0.0019f);
    }
    figure.Paint(outfit.hair)
        .Cord(OnSkull({{9, 0.112f}, {17, 0.1165f}, {30, 0.118f}, {42, 0.112f}}, side, 0), 0.0025f, 0.0048f);
}

void AddFace(FigureMesher& figure, const Outfit& outfit) {
    static const BodyShape nose({{0.047f, 0.001f, 0.001f, 0.001f, 0.094f},
                                 {0.051f, 0.013f, 0.014f, 0.01f, 0.093f},
                                 {0.06f, 0.0165f, 0.023f, 0.01f, 0.09f},
                                 {0.076f, 0.011f, 0.019f, 0.01f, 0.087f},
                                 {0.104f, 0.007f, 0.006f, 0.006f, 0.085f}});
    figure.Paint(outfit.skin).Cover(Skull(), {.columns = 24}).Cover(nose, {.columns = 10});
    for (const Side side : BothSides) {
        figure.Paint(Shade(outfit.skin, 0.05f))
            .Blob(Skull().Point(95.0f * side, 0.078f, 0.001f), {0.008f, 0.026f, 0.016f}, {-10, -18.0f * side, 0}, 8);
        if (figure.ShowsSmallParts()) AddEye(figure, outfit, side);
    }
    // From a distance the face is only skull, nose and ears; eyes, brows and mouth belong to the
    // small parts.
    if (!figure.ShowsSmallParts()) return;
    // Depends on the order of FacialHair: from Goatee on the mouth is raised, to stay visible
    // among the hair, and otherwise it is sunk slightly into the skin.
    const float lift = outfit.facialHair >= FacialHair::Goatee ? 0.002f : -0.001f;
    figure.Paint(Lerp(outfit.skin, Color::Hex(0x7A3530), 0.55f))
        .Cord(OnSkull({{-20, MouthHeight + 0.003f},
                       {-10, MouthHeight},
                       {0, MouthHeight - 0.001f},
                       {10, MouthHeight},
                       {20, MouthHeight + 0.003f}},
                      RightSide, lift),
              0.0012f, 0.0045f);
}

void AddHair(FigureMesher& figure, const Outfit& outfit) {
    // The lower edge of the hair by angle from the front, used for both sides. It drops to 0.085
    // as a sideburn at 72 to 82 degrees, rises to about 0.104 to clear the top of the ear, and
    // falls to 0.03 at the nape. The 40 columns are there to follow these steep steps.
    const AnimationCurve hairline{{0, 0.152f},  {40, 0.155f},  {60, 0.132f},  {72, 0.085f}, {82, 0.085f},
                                  {88, 0.108f}, {105, 0.104f}, {122, 0.055f}, {180, 0.03f}};
    figure.Paint(outfit.hair)
        .Cover(Skull(), {.bottom = hairline, .top = At(0.17f), .lift = 0.004f, .columns = 40, .rows = 5});
    // The crown is added only to a bare head, since under a hat its volume would push through. It
    // starts at 0.169, just below where the hair above ends, so no line of skin shows.
    if (outfit.headwear == Headwear::None) {
        figure.Cover(Skull(), {.bottom = At(0.169f), .lift = 0.004f})
            .Blob({0, 0.175f, 0.008f}, {0.066f, 0.04f, 0.088f}, {-8, 0, 0}, 16);
    }

    if (outfit.facialHair == FacialHair::None) return;
    // Every kind of facial hair includes the moustache. Its halves start 2 degrees past the
    // middle, and so overlap under the nose. The hair colour set above still applies.
    for (const Side side : BothSides)
        figure.Cord(OnSkull({{-2, 0.04f}, {8, 0.04f}, {18, 0.036f}, {26, 0.024f}}, side, 0.0005f), 0.0035f, 0.006f);
    if (outfit.facialHair == FacialHair::Goatee) {
        // The upper edge stays at 0.014 to 0.016 below the mouth, which is at 0.025, then rises to
        // 0.028 at 27 degrees to meet the end of the moustache.
        figure.Cover(Skull(), {.top = {{0, 0.014f}, {20, 0.016f}, {27, 0.028f}, {36, 0.012f}},
                               .angles = {-36, 36},
                               .lift = 0.003f,
                               .columns = 50,
                               .rows = 6});
    } else if (outfit.facialHair == FacialHair::Beard) {
        // Rises to 0.088 at 74 to 84 degrees, just over the sideburn's lower edge at 0.085, so
        // beard and hair join without a gap.
        figure.Cover(
            Skull(),
            {.top = {{0, 0.014f}, {20, 0.016f}, {30, 0.034f}, {55, 0.046f}, {74, 0.088f}, {84, 0.088f}, {100, 0.02f}},
             .angles = {-100, 100},
             .lift = 0.004f,
             .columns = 40,
             .rows = 9});
    }
}

/// It turns with the head above, and lies on the shoulders below.
BoneWeights SkinHeadCloth(Vector3 point) {
    // Halfway, at -0.03, the head and the chest pull equally. Below -0.1 the cloth belongs to the
    // chest alone, so the tails stay put when the head turns.
    const float onHead = SmoothStep(0, 1, InverseLerp(-0.1f, 0.04f, point.y));
    return MixBones({{HumanBone::Head, onHead}, {HumanBone::UpperChest, 1 - onHead}});
}

void AddHeadCloth(FigureMesher& figure) {
    static const BodyShape cloth({{-0.3f, 0.2f, 0.135f, 0.152f},
                                  {-0.19f, 0.195f, 0.135f, 0.15f},
                                  {-0.11f, 0.175f, 0.118f, 0.135f},
                                  {-0.06f, 0.125f, 0.098f, 0.124f},
                                  {0.01f, 0.1f, 0.092f, 0.115f},
                                  {0.09f, 0.092f, 0.1f, 0.112f},
                                  {0.145f, 0.083f, 0.099f, 0.105f},
                                  {0.182f, 0.064f, 0.072f, 0.082f},
                                  {0.2f, 0.036f, 0.04f, 0.046f},
                                  {0.206f, 0.001f, 0.001f, 0.001f}},
                                 2.15f);
    // Above the brow the cloth goes all round; below it, it leaves 50 degrees free on either side
    // of the face. The two pieces meet at this height.
    constexpr float Brow = 0.137f, FaceOpening = 50;
    // Two tails hang down the chest and a corner down the back; in between it rests on the shoulders.
    const AnimationCurve hem{
        {FaceOpening - 8, -0.26f}, {62, -0.16f}, {80, -0.09f}, {104, -0.09f}, {135, -0.19f}, {180, -0.3f}};
    // Replaces the rigid skinning that AddHead set, so anything added afterwards moves with the
    // cloth. That is harmless for the cords: they lie above 0.04, where the head has all the
    // weight.
    figure.On(HumanBone::Head, SkinHeadCloth, HeadScale).Paint(Colors::White, HeadClothSlot);
    figure.Cover(cloth, {.bottom = At(Brow), .columns = 28});
    figure.Cover(cloth, {.bottom = hem,
                         .top = At(Brow),
                         .angles = {FaceOpening, 360 - FaceOpening},
                         .folds = 0.014f,
                         .columns = 42,
                         .rows = 12});

    figure.Paint(Ink);
    // Two rings 0.013 apart, closer than their thickness of 0.015, so they touch. Half the steps
    // are enough on a simpler figure.
    for (const float height : {0.16f, 0.173f})
        figure.Cord(Around(cloth, height, 0.004f, 0.004f, figure.ShowsSmallParts() ? 20 : 10), 0.0075f, 0.0075f);
}

void AddCap(FigureMesher& figure, const Outfit& outfit) {
    // The lift of 0.011 clears the hair, which stands 0.004 off the skull. The edge slopes from
    // 0.135 over the brow to 0.105 at the back.
    figure.Paint(outfit.headwearColor)
        .Cover(Skull(), {.bottom = {{0, 0.135f}, {180, 0.105f}}, .lift = 0.011f, .columns = 24, .rows = 10});
    figure.Blob({0, 0.137f, 0.105f}, {0.07f, 0.006f, 0.072f}, {8, 0, 0}, 16);
    figure.Paint(outfit.top).Blob(Skull().Point(0, 0.163f, 0.01f), {0.02f, 0.013f, 0.003f}, {-32, 0, 0});
}

void AddPoliceHat(FigureMesher& figure, const Outfit& outfit) {
    const bool isBeret = outfit.headwear == Headwear::Beret;
    // The band is shared by both hats and hides the lower edge of the crown. At 0.008 it lies over
    // the hair and under the cord, which has 0.01.
    figure.Paint(Ink).Cover(Skull(), {.bottom = At(0.132f), .top = At(0.172f), .lift = 0.008f, .columns = 24});
    figure.Paint(outfit.headwearColor);
    if (isBeret) {
        // The crown is shifted and tipped to the right, which is why the emblem below sits left of
        // the middle on this hat.
        figure.Blob({0.014f, 0.176f, 0}, {0.1f, 0.036f, 0.106f}, {-5, 0, -14}, 18);
    } else {
        figure.Blob({0, 0.19f, 0.006f}, {0.106f, 0.025f, 0.122f}, {-10, 0, 0}, 18);
        figure.Paint(Ink).Blob({0, 0.133f, 0.085f}, {0.068f, 0.005f, 0.058f}, {17, 0, 0}, 14);
        figure.Paint(outfit.trim)
            .Cord(OnSkull({{-70, 0.148f},
                           {-45, 0.146f},
                           {-20, 0.145f},
                           {0, 0.145f},
                           {20, 0.145f},
                           {45, 0.146f},
                           {70, 0.148f}},
                          RightSide, 0.01f),
                  0.003f, 0.003f);
    }
    figure.Paint(outfit.trim)
        .Blob(isBeret ? Vector3(-0.028f, 0.178f, 0.097f) : Vector3(0, 0.176f, 0.096f), {0.013f, 0.016f, 0.008f}, {}, 8);
}

}  // namespace

void AddHead(FigureMesher& figure, const Outfit& outfit) {
    // With no skinning function everything that follows is fixed to the head bone, so this has to
    // come before the face and hair.
    figure.On(HumanBone::Head, {}, HeadScale);
    AddFace(figure, outfit);
    AddHair(figure, outfit);
    // Headwear goes last because the cloth changes the skinning. Hair has already been cut to suit
    // it, so a new kind needs a case here and a look at AddHair.
    switch (outfit.headwear) {
        case Headwear::Shemagh:
        case Headwear::Ghutra:
            return AddHeadCloth(figure);
        case Headwear::Cap:
            return AddCap(figure, outfit);
        case Headwear::Beret:
        case Headwear::PeakedCap:
            return AddPoliceHat(figure, outfit);
        case Headwear::None:
            return;
    }
}

}  // namespace NORV::Velkor
