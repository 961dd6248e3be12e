/*
 * Builds the challenges of each map from the slot designs in tuning/challenge_slots.json.
 * BuildChallengeSlots puts the light part into the map: a challenge component for each slot, with
 * its target and spawn points. RegisterChallengeContent registers the heavier part, a course scene
 * for each slot, which BuildCourse fills with cones, gates, a clock and confetti. The two sides
 * are joined only by the text of CourseKey, and gates find their banners by BannerKey in the same
 * way. AddChallengeManager supplies the effects, the marker pool and the manager with its network
 * component.
 */
#include "content/online/challenge_content.h"

#include "car/driving/velkor_vehicle_camera.h"
#include "content/world/map_plan.h"
#include "online/challenges/challenge_kinds.h"
#include "online/challenges/challenge_mode_game_manager.h"
#include "online/challenges/challenge_mode_map_config.h"
#include "online/challenges/challenge_props.h"
#include "online/challenges/challenge_vfx_controller.h"
#include "online/challenges/game_server_challenge_mode_network.h"
#include "online/challenges/relay_challenge_mode_network.h"
#include "platform/base/json_record.h"
#include "platform/base/plane_geometry.h"
#include "platform/canvas/canvas.h"
#include "platform/localization/localization.h"
#include "platform/particles/particle_system.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/renderer.h"
#include "platform/render/texture_painter.h"
#include "platform/scene/scene.h"
#include "ui/screens/hud/challenge/challenge_world_props.h"
#include "world/data/effect_pools.h"
#include "world/props/world_label.h"

namespace NORV::Velkor {

// One slot as the tuning file gives it. Points on the ground keep the world's z in their y, and a
// spawn keeps its heading in degrees in z, so these vectors must not be used as positions
// directly.
struct ChallengeSlotDesign {
    // Has to be unique within a map: it is part of the course's key and the index in the map's
    // config, where a second slot with the same id would replace the first.
    int slotId = 0;
    ChallengeModeType kind = ChallengeModeType::StreetRace;
    /// Seconds from the countdown.
    int maxTime = 120;
    /// (x, z, heading), the challenger's first.
    std::vector<Vector3> spawns;
    /// Where a race ends; the middle of a drift-points contest.
    Vector2 target;
    /// A random point's candidates.
    std::vector<Vector2> targets;
    /// Metres that count as reaching the target.
    float reach = 10;
};
DECLARE_JSON(ChallengeSlotDesign);
DEFINE_JSON(ChallengeSlotDesign, (), (slotId, kind, maxTime, spawns, target, targets, reach));

namespace {

constexpr const char* TargetMarkerKey = "Challenges/TargetMarker";
constexpr const char* RandomPointMarkerKey = "Challenges/RandomPointMarker";
constexpr AssetKey<GameObjectPoolData> RandomPointMarkerPool{"ChallengeTargetPool"};

constexpr Color Accent = Color::Hex(0xFFB020);
constexpr Color Drifter = Color::Hex(0xFF5A36);
constexpr Color Ink = Color::Hex(0x10131A);
constexpr Color Panel = Color::Hex(0x1B202B);
constexpr Color Paper = Color::Hex(0xF4F1EA);
/// Lighter than the interface's muted text: the panels are seen from afar.
constexpr Color Muted = Color::Hex(0xC9CED8);

/// A ring of light on the ground, as wide as the reach, that the cars race into.
MeshPtr FinishRingMesh(float radius) {
    MeshBuilder ring;
    // An even number, so that the two colours still alternate where the last piece meets the
    // first.
    constexpr int Segments = 48;
    for (int index = 0; index < Segments; ++index) {
        const float angle = 360.f * index / Segments;
        const Vector3 along = Euler({0, angle, 0}) * Axis::Forward;
        ring.SetColor(index % 2 == 0 ? Accent : Drifter)
            .At(along * radius + Axis::Up * 0.05f)
            .Box({}, {0.5f, 0.06f, 2 * radius * 3.1416f / Segments}, 0.02f);
    }
    return ring.Build("Challenge Finish Ring");
}

/// A column of light over the target that grows with distance, so that it can be found from afar.
void AddShaft(SceneObject& object, Color color) {
    const Ref<SceneObject> beam = object.CreateChild("Beam");
    const Ref<LineRenderer> line = beam->AddComponent<LineRenderer>();
    // The points are relative to the beam, so the marker can be moved without rewriting them.
    line->useWorldSpace = false;
    line->points = {Vector3(0), Axis::Up * 2.0f, Axis::Up * 5.0f, Axis::Up * 6.0f};
    line->startColor = Color(color.r, color.g, color.b, 0.55f);
    // The same colour with no opacity, so the light fades out towards the top instead of ending in
    // an edge.
    line->endColor = Color(color.r, color.g, color.b, 0);
    line->SetMaterial(Materials::Flat());
    const Ref<TargetPointVerticalShaft> shaft = beam->AddComponent<TargetPointVerticalShaft>();
    shaft->lineRenderer = line;
    shaft->heightTarget = beam->CreateChild("Beam Top");
    shaft->maxHeight = 100;
    shaft->minMaxDistance = {20, 600};
    shaft->minMaxWidth = {1.5f, 12};
}

/// The course's finish gate stands over a race's target, so its marker is the ring and the shaft.
void BuildTargetMarker(SceneObject& object) {
    AddMesh(*object.CreateChild("Ring"), FinishRingMesh(10), Materials::Flat());
    AddShaft(object, Accent);
}

void BuildRandomPointMarker(SceneObject& object) {
    AddMesh(*object.CreateChild("Ring"), FinishRingMesh(10), Materials::Flat());
    AddShaft(object, Drifter);
}

const OrderedMap<std::string, std::vector<ChallengeSlotDesign>>& Designs() {
    // Loaded at the first call and kept until the program ends, so pointers into it, such as those
    // that Find returns, stay valid.
    static const auto designs =
        LoadTuning<OrderedMap<std::string, std::vector<ChallengeSlotDesign>>>("tuning/challenge_slots.json");
    return designs;
}

std::string CourseKey(GameplayMapType map, int slotId) {
    // Used both to register a course and to refer to it from its slot. For slot 3 of CityMap the
    // text is "ChallengeCourse CityMap 3".
    return fmt::format("ChallengeCourse {} {}", EnumName(map), slotId);
}

MeshPtr ConeMesh() {
    MeshBuilder cone;
    cone.SetColor(Drifter).Cylinder({0, 0, 0}, {0, 0.75f, 0}, 0.24f, 0.03f, 14);
    // The band follows the cone's taper. The radius falls by 0.28 per metre, so it is about 0.15
    // at 0.32 and 0.117 at 0.44; a change to the cone needs new radii here.
    cone.SetColor(Color::Hex(0xF4F1EA)).Cylinder({0, 0.32f, 0}, {0, 0.44f, 0}, 0.15f, 0.12f, 14);
    cone.SetColor(Color::Hex(0x10131A)).Box({0, 0.02f, 0}, {0.5f, 0.04f, 0.5f}, 0.01f);
    return cone.Build("Challenge Cone");
}

/// Confetti in the game's colours, thrown up over the finish.
Ref<ParticleSystem> AddConfetti(SceneObject& object) {
    const Ref<ParticleSystem> confetti = object.AddComponent<ParticleSystem>();
    // Does not start by itself: playOnEnable is off, and some other code has to play it. All
    // particles come from the two bursts, 180 + 120 = 300, which fits under the limit of 400.
    confetti->settings = {
        .duration = 3,
        .loop = false,
        .playOnEnable = false,
        .maxParticles = 400,
        .lifetime = {2.5f, 4},
        .speed = {8, 14},
        .size = {0.12f, 0.22f},
        .spin = {-360, 360},
        .palette = {Accent, Drifter, Color::Hex(0x35C27A), Color::Hex(0x2F80FF), Color::Hex(0xF4F1EA)},
        .rateOverTime = 0,
        .bursts = {{.time = 0, .count = 180}, {.time = 0.6f, .count = 120}},
        .coneAngle = 35,
        .gravity = 0.35f,
        .drag = 0.6f};
    // Tips the cone's axis from forwards to upwards. This turns the object itself, so the
    // particles need an object of their own.
    object.SetLocalRotation(Euler({-90, 0, 0}));
    return confetti;
}

// Gates and the screen

constexpr float GateHalfWidth = 8.2f;
// The beam spans 4.0 to 6.8 in height; the labels of the gate are placed relative to its middle
// and have to fit in that span.
constexpr float BeamMiddle = 5.4f, BeamHeight = 2.8f, BeamDepth = 0.35f;
/// The beam's face lies behind the labels, which are seen from the front.
constexpr float BeamOffset = 0.25f;
// Sets the banner's size in the world too: 640 by 160 pixels are 5 by 1.25 metres, the same 4:1
// shape as the box that AddGate gives it.
constexpr float PixelsPerMetre = 128;

std::string BannerKey(ChallengeModeType type, std::string_view language) {
    return fmt::format("ChallengeBanner {} {}", EnumName(type), language);
}

/// The type's symbol and name on a framed strip. Its words are the game's own texts, so it can be painted only in
/// the language that the game speaks; asked for another, the load fails and the gate keeps its bare beam.
SpritePtr PaintBanner(ChallengeModeType type, const std::string& language) {
    if (language != Localization::LanguageCode()) return nullptr;
    constexpr int Width = 640, Height = 160;
    constexpr float Edge = 8, Gap = 14;
    const bool isRightToLeft = Localization::IsRightToLeft();
    TexturePainter banner(Width, Height);
    // The inner box is smaller by 8 pixels on each side, and what is left of the outer one is the
    // frame.
    banner.Box({0, 0, Width, Height}, Accent, 28).Box({Edge, Edge, Width - 2 * Edge, Height - 2 * Edge}, Ink, 22);
    const Bitmap icon = TextPicture(ChallengeModeIcon(type), {.family = FontFamily::Icons, .size = 144});
    const float iconSize = Height - 2 * (Edge + Gap);
    // The symbol stands where reading begins: at 22 from the left, or at 640 - 22 - 116 = 502 for
    // a language read from the right.
    const float iconX = isRightToLeft ? Width - Edge - Gap - iconSize : Edge + Gap;
    banner.StampFitted(icon, {iconX, Edge + Gap, iconSize, iconSize}, Accent);
    const Bitmap words = TextPicture(Localized(EnumName(type)), {.family = FontFamily::Heading,
                                                                 .size = 84,
                                                                 .bold = true,
                                                                 .richText = false,
                                                                 .prefersRightToLeft = isRightToLeft});
    // What remains beside the symbol: 640 - 44 - 116 - 14 = 466 pixels.
    const float wordsWidth = Width - 2 * (Edge + Gap) - iconSize - Gap;
    const Rect room{isRightToLeft ? Edge + Gap : iconX + iconSize + Gap, Edge + Gap, wordsWidth, iconSize};
    // Shrinks long words but never enlarges short ones. Words of 600 by 100 get min(1, 466 / 600,
    // 116 / 100), about 0.78. The lower bound of 1 avoids a division by zero when the picture is
    // empty.
    const float scale =
        std::min({1.0f, room.width / std::max(words.width, 1), room.height / std::max(words.height, 1)});
    const Vector2 size = Vector2(words.width, words.height) * scale;
    banner.Stamp(words, {room.x + (room.width - size.x) / 2, room.y + (room.height - size.y) / 2, size.x, size.y},
                 Paper);
    return Sprite::Create(banner.ToTexture(TextureSettings::Mipmapped()), {0.5f, 0.5f}, PixelsPerMetre);
}

/// Two posts and the dark beam between them, with a trim of the accent along its top.
MeshPtr GateFrameMesh() {
    MeshBuilder gate;
    gate.SetColor(Color::Hex(0x2E3644));
    for (const float side : {-GateHalfWidth, GateHalfWidth})
        gate.Cylinder({side, 0, BeamOffset}, {side, BeamMiddle + BeamHeight / 2 + 0.3f, BeamOffset}, 0.26f, 0.2f, 14);
    gate.SetColor(Panel).Box({0, BeamMiddle, BeamOffset}, {2 * GateHalfWidth, BeamHeight, BeamDepth}, 0.05f);
    // Both trims are 0.04 deeper than the beam, so they stand out by 0.02 at the front and back
    // and do not share a face with it.
    gate.SetColor(Accent).Box({0, BeamMiddle + BeamHeight / 2, BeamOffset},
                              {2 * GateHalfWidth, 0.12f, BeamDepth + 0.04f});
    gate.SetColor(Accent).Box({0, BeamMiddle - BeamHeight / 2, BeamOffset},
                              {2 * GateHalfWidth, 0.06f, BeamDepth + 0.04f});
    return gate.Build("Challenge Gate");
}

/// The clock's panel is painted again every second, so it has fewer pixels than the gates' labels.
constexpr float ClockPixelsPerMetre = 72;

Ref<WorldLabel> AddLabel(SceneObject& parent, std::string name, Vector3 at, Vector2 box, WorldLabelLook look,
                         float pixelsPerMetre = PixelsPerMetre) {
    const Ref<SceneObject> object = parent.CreateChild(std::move(name));
    object->SetLocalPosition(at);
    const Ref<WorldLabel> label = object->AddComponent<WorldLabel>();
    label->box = box;
    // The look is a copy, so callers can use theirs again for the next label; whatever density it
    // held is replaced by the argument.
    look.pixelsPerMetre = pixelsPerMetre;
    label->look = look;
    // Comes after the box and the look, so that the painting uses both.
    label->Repaint();
    return label;
}

/// Across the course, facing the drivers who come along `heading`: the type's banner over "Start" or "Finish", and on
/// either side one driver's picture, name and car; the local player's on the side where the language begins.
Ref<ChallengeGateProp> AddGate(SceneObject& parent, Vector3 position, float heading, bool isStartGate) {
    // Built for the first gate and shared by all later ones; only the labels and pictures differ.
    static const MeshPtr frame = GateFrameMesh();
    const Ref<SceneObject> object = parent.CreateChild(isStartGate ? "StartGate" : "FinishGate");
    object->SetPose(position, Euler({0, heading, 0}));
    AddMesh(*object->CreateChild("Frame"), frame, Materials::Lit({.smoothness = 0.35f}));
    const Ref<ChallengeGateProp> gate = object->AddComponent<ChallengeGateProp>();
    gate->isStartGate = isStartGate;

    const WorldLabelLook bare{.plateColor = Colors::Clear, .paddingPixels = {8, 4}};
    WorldLabelLook tag = bare;
    tag.style.size = 72;
    tag.plateColor = Accent;
    tag.textColor = Ink;
    tag.cornerPixels = 16;
    // Labels lie at z = 0 in the gate's frame, 0.075 in front of the beam's face at 0.25 - 0.175.
    // Moving them back by more than that would sink them into the beam.
    gate->startFinishText = AddLabel(*object, "StartFinish", {0, BeamMiddle - 0.75f, 0}, {3.8f, 0.8f}, tag);
    const Ref<SceneObject> banner = object->CreateChild("Banner");
    banner->SetLocalPosition({0, BeamMiddle + 0.5f, 0});
    gate->challengeMode = banner->AddComponent<WorldPicture>();
    gate->challengeMode->box = {4.6f, 1.15f};
    for (const ChallengeModeType type : EnumValues<ChallengeModeType>()) {
        // These languages have to match those in RegisterChallengeContent, or a key here would
        // have no sprite registered for it.
        for (const char* language : {Localization::English, Localization::Arabic})
            gate->challengeModeTypeSpriteDictionary[type][language] = BannerKey(type, language);
    }

    WorldLabelLook name = bare;
    name.style.size = 80;
    WorldLabelLook car = bare;
    car.style = {.family = FontFamily::Body, .size = 64, .bold = true, .richText = false};
    car.textColor = Muted;
    WorldLabelLook level = tag;
    level.style.size = 44;
    level.cornerPixels = 12;
    level.paddingPixels = {10, 4};
    // Drivers look along the gate's +z, so -x is on their left. Index 0 goes to the left for
    // English and to the right for Arabic, and index 1 to the other side.
    const float towardsStart = Canvas::IsRightToLeft() ? 1 : -1;
    for (const int index : {0, 1}) {
        const float side = index == 0 ? towardsStart : -towardsStart;
        const Ref<SceneObject> avatar = object->CreateChild(fmt::format("PlayerAvatar{}", index));
        // The picture covers 2.65 to 4.25 from the middle, and the name, 3.4 wide around 5.95,
        // covers 4.25 to 7.65. They touch without overlapping and end inside the beam's half width
        // of 8.2.
        avatar->SetLocalPosition({side * 3.45f, BeamMiddle + 0.2f, 0});
        const Ref<WorldProfilePicture> profile = avatar->AddComponent<WorldProfilePicture>();
        profile->picture = avatar->CreateChild("Face")->AddComponent<WorldPicture>();
        profile->picture->box = {1.6f, 1.6f};
        profile->level = AddLabel(*avatar, "Level", {0, -1.05f, 0}, {0.8f, 0.42f}, level);
        gate->playerAvatars.push_back(profile);
        // Names and cars read from the picture outwards.
        gate->playerNames.push_back(AddLabel(*object, fmt::format("PlayerName{}", index),
                                             {side * 5.95f, BeamMiddle + 0.45f, 0}, {3.4f, 0.85f}, name));
        gate->playerCars.push_back(AddLabel(*object, fmt::format("PlayerCar{}", index),
                                            {side * 5.95f, BeamMiddle - 0.4f, 0}, {3.4f, 0.6f}, car));
    }
    return gate;
}

/// A big screen on a post beside the start, turned towards the drivers, with the challenge's clock.
Ref<ChallengeTimerScreenProp> AddTimerScreen(SceneObject& parent, Vector3 position, float heading) {
    const Ref<SceneObject> object = parent.CreateChild("TimerScreen");
    object->SetPose(position, Euler({0, heading, 0}));
    static const MeshPtr mesh = [] {
        MeshBuilder stand;
        stand.SetColor(Color::Hex(0x2E3644)).Cylinder({0, 0, 0.35f}, {0, 4, 0.35f}, 0.2f, 0.16f, 12);
        // The panel's face is at 0.3 - 0.2 = 0.1, and the digits at z = 0 stand in front of it.
        stand.SetColor(Ink).Box({0, 5, 0.3f}, {5.4f, 2.8f, 0.4f}, 0.06f);
        stand.SetColor(Accent).Box({0, 6.42f, 0.3f}, {5.4f, 0.08f, 0.44f});
        return stand.Build("Challenge Timer Screen");
    }();
    AddMesh(*object->CreateChild("Stand"), mesh, Materials::Lit({.smoothness = 0.5f}));
    const Ref<ChallengeTimerScreenProp> screen = object->AddComponent<ChallengeTimerScreenProp>();
    WorldLabelLook digits{
        .textColor = Accent, .plateColor = Panel, .borderPixels = 6, .borderColor = Color::Hex(0x2E3644)};
    digits.style = {.family = FontFamily::Heading, .size = 124, .bold = true, .richText = false};
    digits.borderPixels = 4;
    digits.cornerPixels = 14;
    digits.paddingPixels = {14, 8};
    screen->timerText = AddLabel(*object, "Timer", {0, 5, 0}, {5, 2.4f}, digits, ClockPixelsPerMetre);
    return screen;
}

/// What the slot's scene holds while the slot is taken: cones along the start and, for a race, confetti at the finish.
void BuildCourse(Scene& scene, GameplayMapType map, const ChallengeSlotDesign& design) {
    const std::shared_ptr<const MapPlan> plan = MapPlan::Of(map);
    const auto ground = [&plan](Vector2 point) {
        // Ground below zero counts as zero, so nothing is placed lower than that level. AddKind
        // uses the same rule, which keeps props and targets at matching heights.
        return AtHeight(point, std::max(0.f, plan->landscape.Height(point)));
    };
    const Ref<ChallengePropsController> props = scene.Add<ChallengePropsController>();
    props->slotId = design.slotId;
    static const MeshPtr cone = ConeMesh();
    const MaterialPtr plastic = Materials::Lit({.smoothness = 0.5f});
    for (const Vector3& spawn : design.spawns) {
        const Quaternion heading = Euler({0, spawn.z, 0});
        for (const float side : {-2.4f, 2.4f}) {
            for (int row = 0; row < 3; ++row) {
                // Rows lie 3 behind, level with and 3 ahead of the spawn, on both sides, which
                // makes six cones a car. The offset is turned by the heading: at 90 degrees, ahead
                // means +x.
                const Vector3 offset = heading * Vector3(side, 0, 3.f * row - 3);
                const Ref<SceneObject> marker = props->Object().CreateChild("Cone");
                marker->SetPosition(ground(Vector2(spawn.x + offset.x, spawn.y + offset.z)));
                AddMesh(*marker, cone, plastic);
            }
        }
    }
    // The gate stands ahead of the two cars, and the screen beside the road just past it.
    Vector2 middle(0);
    for (const Vector3& spawn : design.spawns) middle += Vector2(spawn.x, spawn.y) / float(design.spawns.size());
    // The first spawn's heading stands for the whole start, so the cars are expected to face the
    // same way. Without spawns the middle stays at the origin and the heading at 0.
    const float heading = design.spawns.empty() ? 0 : design.spawns[0].z;
    const Quaternion facing = Euler({0, heading, 0});
    const auto along = [&](Vector2 from, Vector3 offset) {
        // The offset is given as sideways and ahead, then turned into the world. Its height is
        // dropped, because the ground supplies it.
        const Vector3 turned = facing * offset;
        return ground(from + Vector2(turned.x, turned.z));
    };
    std::vector<Ref<ChallengePropBase>> shown = {
        AddGate(props->Object(), along(middle, {0, 0, 12}), heading, true),
        AddTimerScreen(props->Object(), along(middle, {12.5f, 0, 42}), heading + 20)};
    if (design.kind == ChallengeModeType::DriftPoint) {
        // The controller gets its list on each way out of this function; a new early return has to
        // hand it over too.
        props->m_ChallengeProps = shown;
        return;
    }
    // A random point's target moves, so only a race with a fixed end has a finish gate.
    if (design.kind != ChallengeModeType::RandomPoint) {
        const Vector2 run = design.target - middle;
        // The arguments are x before z because heading 0 points along +z: a run of (10, 0) gives
        // 90 degrees, (0, 10) gives 0. The gate faces the straight line from the start, whatever
        // way the road bends.
        const float finishHeading = glm::degrees(std::atan2(run.x, run.y));
        shown.push_back(AddGate(props->Object(), ground(design.target), finishHeading, false));
    }
    const Ref<SceneObject> finish = props->Object().CreateChild("Confetti");
    finish->SetPosition(ground(design.target) + Axis::Up * 1.5f);
    const Ref<ChallengeConfettiProp> confetti = finish->AddComponent<ChallengeConfettiProp>();
    // Two cannons, 6 to either side of the target. The finish object is not turned, so they are
    // spread along the world's x.
    for (const float side : {-6.f, 6.f}) {
        const Ref<SceneObject> cannon = finish->CreateChild("Cannon");
        cannon->SetLocalPosition({side, 0, 0});
        confetti->m_ConfettiParticles.push_back(AddConfetti(*cannon));
    }
    shown.push_back(confetti);
    props->m_ChallengeProps = shown;
}

Ref<ChallengeMode> AddKind(SceneObject& slot, const ChallengeSlotDesign& design, const MapPlan& plan) {
    const auto ground = [&plan](Vector2 point) { return AtHeight(point, std::max(0.f, plan.landscape.Height(point))); };
    Ref<ChallengeMode> challenge;
    if (design.kind == ChallengeModeType::DriftPoint) {
        challenge = slot.AddComponent<DriftPointChallenge>();
    } else {
        // Every kind other than DriftPoint needs a branch that fills this in, since the lines
        // after the branches use it without a check.
        Ref<TargetChallengeMode> race;
        if (design.kind == ChallengeModeType::StreetRace) race = slot.AddComponent<StreetRaceChallenge>();
        if (design.kind == ChallengeModeType::ClimbingChallenge) race = slot.AddComponent<ClimbingChallenge>();
        if (design.kind == ChallengeModeType::RandomPoint) {
            const Ref<RandomPoint> random = slot.AddComponent<RandomPoint>();
            // The candidates keep the order of the tuning file and are put on the ground once,
            // here.
            for (const Vector2& point : design.targets) random->endTargetPositions.push_back(ground(point));
            race = random;
        }
        // For a random point the target object starts inactive, and its first position is only the
        // design's default; the other races have it active from the beginning.
        race->endTarget = slot.CreateChild("EndTarget", design.kind != ChallengeModeType::RandomPoint);
        race->endTarget->SetPosition(ground(design.target));
        race->meterToMeasure = design.reach;
        challenge = race;
    }
    challenge->challengeMaxTime = design.maxTime;
    for (size_t index = 0; index < design.spawns.size(); ++index) {
        const Vector3 spawn = design.spawns[index];
        const Ref<SceneObject> point = slot.CreateChild(fmt::format("Spawn{}", index));
        // One metre above the ground, so that a car placed here does not start inside it.
        point->SetPose(ground({spawn.x, spawn.y}) + Axis::Up, Euler({0, spawn.z, 0}));
        // Keeps the design's order, in which the challenger comes first.
        challenge->spawnPoints.push_back(point);
    }
    return challenge;
}

}  // namespace

void BuildChallengeSlots(SceneObject& parent, GameplayMapType map) {
    const std::vector<ChallengeSlotDesign>* slots = Designs().Find(EnumName(map));
    // A map without designs gets no slots and no config object at all, so code that looks for the
    // config has to allow for its absence.
    if (!slots) return;
    const std::shared_ptr<const MapPlan> plan = MapPlan::Of(map);
    const Ref<SceneObject> root = parent.CreateChild("ChallengeSlots");
    const Ref<ChallengeModeMapConfig> config = root->AddComponent<ChallengeModeMapConfig>();
    for (const ChallengeSlotDesign& design : *slots) {
        const Ref<SceneObject> slot = root->CreateChild(fmt::format("ChallengeSlot{}", design.slotId));
        const Ref<ChallengeMode> challenge = AddKind(*slot, design, *plan);
        // The slot stores only the key. The course's props are not created here but when the scene
        // of that name is built.
        challenge->sceneRefrence = CourseKey(map, design.slotId);
        config->challengeModesMap[design.slotId] = challenge;
    }
}

void RegisterChallengeContent() {
    Catalogue::RegisterTemplate(TargetMarkerKey, BuildTargetMarker);
    for (const ChallengeModeType type : EnumValues<ChallengeModeType>()) {
        for (const char* language : {Localization::English, Localization::Arabic}) {
            Catalogue::RegisterAsset<Sprite>(
                BannerKey(type, language),
                [type, code = std::string(language)](const std::string&) { return PaintBanner(type, code); });
        }
    }
    Catalogue::RegisterTemplate(RandomPointMarkerKey, BuildRandomPointMarker);
    // A map that is not in this list can still get slots from BuildChallengeSlots, but their
    // course keys would lead to no registered scene.
    for (const GameplayMapType map :
         {GameplayMapType::HighwayDefault, GameplayMapType::HighwayLite, GameplayMapType::CityMap}) {
        const std::vector<ChallengeSlotDesign>* slots = Designs().Find(EnumName(map));
        // A map without designs gives an empty list, so the loop simply does not run.
        for (const ChallengeSlotDesign& design : slots ? *slots : std::vector<ChallengeSlotDesign>()) {
            Catalogue::RegisterScene(CourseKey(map, design.slotId),
                                     [map, design](Scene& scene) { BuildCourse(scene, map, design); });
        }
    }
}

void AddChallengeManager(Scene& scene, ChallengeStack stack) {
    // Effects
    const Asset<GameObjectPoolData> pool{RandomPointMarkerPool};
    pool->gameObjectPrefab = RandomPointMarkerKey;
    pool->poolSize = 2;
    const Ref<GameObjectPoolSystem> pooler = scene.Add<GameObjectPoolSystem>();
    pooler->poolDataObject = pool.Get();
    const Ref<ChallengeVfxController> effects = scene.Add<ChallengeVfxController>();
    effects->challengeTargetPrefab = TargetMarkerKey;
    effects->challengeTargetPoolData = pool.Get();

    const Ref<ChallengeModeGameManager> manager = scene.Add<ChallengeModeGameManager>();
    if (stack == ChallengeStack::GameServer) {
        // Created inactive, so that the view id and the observer are in place before the network
        // view goes live; SetActive follows once both are set.
        const Ref<SceneObject> view = manager->Object().CreateChild("ChallengeNetworkView", false);
        const Ref<RealtimeMultiplayer::NorvNetworkView> network =
            view->AddComponent<RealtimeMultiplayer::NorvNetworkView>();
        network->SetViewId(GameServerChallengeModeNetwork::ViewId);
        const Ref<GameServerChallengeModeNetwork> observer = view->AddComponent<GameServerChallengeModeNetwork>();
        network->observers = {observer};
        view->SetActive(true);
        manager->SetChallengeModeNetwork(observer);
    } else {
        // The relay version needs no view or id here and sits on the manager's own object.
        manager->SetChallengeModeNetwork(manager->Object().AddComponent<RelayChallengeModeNetwork>());
    }
}

}  // namespace NORV::Velkor
