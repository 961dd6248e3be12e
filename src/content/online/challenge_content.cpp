#include "content/online/challenge_content.h"

#include "content/world/map_plan.h"
#include "online/challenges/challenge_kinds.h"
#include "online/challenges/challenge_mode_game_manager.h"
#include "online/challenges/challenge_mode_map_config.h"
#include "online/challenges/game_server_challenge_mode_network.h"
#include "platform/base/json_record.h"
#include "platform/base/plane_geometry.h"
#include "platform/scene/scene.h"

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
    static const auto designs =
        LoadTuning<OrderedMap<std::string, std::vector<ChallengeSlotDesign>>>("tuning/challenge_slots.json");
    const std::vector<ChallengeSlotDesign>* slots = designs.Find(EnumName(map));
    if (!slots) return;
    const std::shared_ptr<const MapPlan> plan = MapPlan::Of(map);
    const Ref<SceneObject> root = parent.CreateChild("ChallengeSlots");
    const Ref<ChallengeModeMapConfig> config = root->AddComponent<ChallengeModeMapConfig>();
    for (const ChallengeSlotDesign& design : *slots) {
        const Ref<SceneObject> slot = root->CreateChild(fmt::format("ChallengeSlot{}", design.slotId));
        config->challengeModesMap[design.slotId] = AddKind(*slot, design, *plan);
    }
}

void AddChallengeManager(Scene& scene, ChallengeStack stack) {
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
    }
}

}  // namespace NORV::Velkor
