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
#include "platform/particles/particle_system.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "world/data/effect_pools.h"

namespace NORV::Velkor {

struct ChallengeSlotDesign {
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

/// A ring of light on the ground, as wide as the reach, that the cars race into.
MeshPtr FinishRingMesh(float radius) {
    MeshBuilder ring;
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

/// A finish arch across the road: two posts and a chequered banner.
MeshPtr FinishArchMesh() {
    MeshBuilder arch;
    constexpr float Half = 7, Height = 5.5f;
    arch.SetColor(Color::Hex(0x2E3644));
    for (const float side : {-Half, Half}) arch.Cylinder({side, 0, 0}, {side, Height, 0}, 0.22f, 0.18f, 12);
    for (int column = 0; column < 14; ++column) {
        for (int row = 0; row < 2; ++row) {
            arch.SetColor((column + row) % 2 == 0 ? Color::Hex(0xF4F1EA) : Color::Hex(0x10131A))
                .Box({-Half + 0.5f + column, Height - 0.35f - row * 0.7f, 0}, {1, 0.7f, 0.12f});
        }
    }
    return arch.Build("Challenge Finish Arch");
}

/// A column of light over the target that grows with distance, so that it can be found from afar.
void AddShaft(SceneObject& object, Color color) {
    const Ref<SceneObject> beam = object.CreateChild("Beam");
    const Ref<LineRenderer> line = beam->AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    line->points = {Vector3(0), Axis::Up * 2.0f, Axis::Up * 5.0f, Axis::Up * 6.0f};
    line->startColor = Color(color.r, color.g, color.b, 0.55f);
    line->endColor = Color(color.r, color.g, color.b, 0);
    line->SetMaterial(Materials::Flat());
    const Ref<TargetPointVerticalShaft> shaft = beam->AddComponent<TargetPointVerticalShaft>();
    shaft->lineRenderer = line;
    shaft->heightTarget = beam->CreateChild("Beam Top");
    shaft->maxHeight = 100;
    shaft->minMaxDistance = {20, 600};
    shaft->minMaxWidth = {1.5f, 12};
}

void BuildTargetMarker(SceneObject& object) {
    AddMesh(*object.CreateChild("Ring"), FinishRingMesh(10), Materials::Flat());
    AddMesh(*object.CreateChild("Arch"), FinishArchMesh(), Materials::Lit({.smoothness = 0.4f}));
    AddShaft(object, Accent);
}

void BuildRandomPointMarker(SceneObject& object) {
    AddMesh(*object.CreateChild("Ring"), FinishRingMesh(10), Materials::Flat());
    AddShaft(object, Drifter);
}

const OrderedMap<std::string, std::vector<ChallengeSlotDesign>>& Designs() {
    static const auto designs =
        LoadTuning<OrderedMap<std::string, std::vector<ChallengeSlotDesign>>>("tuning/challenge_slots.json");
    return designs;
}

std::string CourseKey(GameplayMapType map, int slotId) {
    return fmt::format("ChallengeCourse {} {}", EnumName(map), slotId);
}

MeshPtr ConeMesh() {
    MeshBuilder cone;
    cone.SetColor(Drifter).Cylinder({0, 0, 0}, {0, 0.75f, 0}, 0.24f, 0.03f, 14);
    cone.SetColor(Color::Hex(0xF4F1EA)).Cylinder({0, 0.32f, 0}, {0, 0.44f, 0}, 0.15f, 0.12f, 14);
    cone.SetColor(Color::Hex(0x10131A)).Box({0, 0.02f, 0}, {0.5f, 0.04f, 0.5f}, 0.01f);
    return cone.Build("Challenge Cone");
}

/// Confetti in the game's colours, thrown up over the finish.
Ref<ParticleSystem> AddConfetti(SceneObject& object) {
    const Ref<ParticleSystem> confetti = object.AddComponent<ParticleSystem>();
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
    object.SetLocalRotation(Euler({-90, 0, 0}));
    return confetti;
}

/// What the slot's scene holds while the slot is taken: cones along the start and, for a race, confetti at the finish.
void BuildCourse(Scene& scene, GameplayMapType map, const ChallengeSlotDesign& design) {
    const std::shared_ptr<const MapPlan> plan = MapPlan::Of(map);
    const auto ground = [&plan](Vector2 point) {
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
                const Vector3 offset = heading * Vector3(side, 0, 3.f * row - 3);
                const Ref<SceneObject> marker = props->Object().CreateChild("Cone");
                marker->SetPosition(ground(Vector2(spawn.x + offset.x, spawn.y + offset.z)));
                AddMesh(*marker, cone, plastic);
            }
        }
    }
    if (design.kind == ChallengeModeType::DriftPoint) return;
    const Ref<SceneObject> finish = props->Object().CreateChild("Confetti");
    finish->SetPosition(ground(design.target) + Axis::Up * 1.5f);
    const Ref<ChallengeConfettiProp> confetti = finish->AddComponent<ChallengeConfettiProp>();
    for (const float side : {-6.f, 6.f}) {
        const Ref<SceneObject> cannon = finish->CreateChild("Cannon");
        cannon->SetLocalPosition({side, 0, 0});
        confetti->m_ConfettiParticles.push_back(AddConfetti(*cannon));
    }
    props->m_ChallengeProps = {confetti};
}

Ref<ChallengeMode> AddKind(SceneObject& slot, const ChallengeSlotDesign& design, const MapPlan& plan) {
    const auto ground = [&plan](Vector2 point) { return AtHeight(point, std::max(0.f, plan.landscape.Height(point))); };
    Ref<ChallengeMode> challenge;
    if (design.kind == ChallengeModeType::DriftPoint) {
        challenge = slot.AddComponent<DriftPointChallenge>();
    } else {
        Ref<TargetChallengeMode> race;
        if (design.kind == ChallengeModeType::StreetRace) race = slot.AddComponent<StreetRaceChallenge>();
        if (design.kind == ChallengeModeType::ClimbingChallenge) race = slot.AddComponent<ClimbingChallenge>();
        if (design.kind == ChallengeModeType::RandomPoint) {
            const Ref<RandomPoint> random = slot.AddComponent<RandomPoint>();
            for (const Vector2& point : design.targets) random->endTargetPositions.push_back(ground(point));
            race = random;
        }
        race->endTarget = slot.CreateChild("EndTarget", design.kind != ChallengeModeType::RandomPoint);
        race->endTarget->SetPosition(ground(design.target));
        race->meterToMeasure = design.reach;
        challenge = race;
    }
    challenge->challengeMaxTime = design.maxTime;
    for (size_t index = 0; index < design.spawns.size(); ++index) {
        const Vector3 spawn = design.spawns[index];
        const Ref<SceneObject> point = slot.CreateChild(fmt::format("Spawn{}", index));
        point->SetPose(ground({spawn.x, spawn.y}) + Axis::Up, Euler({0, spawn.z, 0}));
        challenge->spawnPoints.push_back(point);
    }
    return challenge;
}

}  // namespace

void BuildChallengeSlots(SceneObject& parent, GameplayMapType map) {
    const std::vector<ChallengeSlotDesign>* slots = Designs().Find(EnumName(map));
    if (!slots) return;
    const std::shared_ptr<const MapPlan> plan = MapPlan::Of(map);
    const Ref<SceneObject> root = parent.CreateChild("ChallengeSlots");
    const Ref<ChallengeModeMapConfig> config = root->AddComponent<ChallengeModeMapConfig>();
    for (const ChallengeSlotDesign& design : *slots) {
        const Ref<SceneObject> slot = root->CreateChild(fmt::format("ChallengeSlot{}", design.slotId));
        const Ref<ChallengeMode> challenge = AddKind(*slot, design, *plan);
        challenge->sceneRefrence = CourseKey(map, design.slotId);
        config->challengeModesMap[design.slotId] = challenge;
    }
}

void RegisterChallengeContent() {
    Catalogue::RegisterTemplate(TargetMarkerKey, BuildTargetMarker);
    Catalogue::RegisterTemplate(RandomPointMarkerKey, BuildRandomPointMarker);
    for (const GameplayMapType map :
         {GameplayMapType::HighwayDefault, GameplayMapType::HighwayLite, GameplayMapType::CityMap}) {
        const std::vector<ChallengeSlotDesign>* slots = Designs().Find(EnumName(map));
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
        const Ref<SceneObject> view = manager->Object().CreateChild("ChallengeNetworkView", false);
        const Ref<RealtimeMultiplayer::NorvNetworkView> network =
            view->AddComponent<RealtimeMultiplayer::NorvNetworkView>();
        network->SetViewId(GameServerChallengeModeNetwork::ViewId);
        const Ref<GameServerChallengeModeNetwork> observer = view->AddComponent<GameServerChallengeModeNetwork>();
        network->observers = {observer};
        view->SetActive(true);
        manager->SetChallengeModeNetwork(observer);
    } else {
        manager->SetChallengeModeNetwork(manager->Object().AddComponent<RelayChallengeModeNetwork>());
    }
}

}  // namespace NORV::Velkor
