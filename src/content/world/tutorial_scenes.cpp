/*
 * Registers the tutorial's cut sequences, chase route, chase navigation and crowd in the
 * catalogue, under the names in TutorialKeys. A cut sequence is described by a CutScene, and
 * BuildCutScene turns it into a builder that sets up a director with a camera track and a message
 * track, and a controller with the actions around them. Shots are laid end to end, and their sum
 * is the length that the messages are placed against. The cameras follow two anchors, whose
 * followers are handed to the controller as the main and the opponent's car. The route, the
 * navigation strip and the crowd are built separately and share no state with the sequences.
 */
#include "content/world/tutorial_scenes.h"

#include <array>

#include "camera_character/character/character_visual_controller.h"
#include "camera_character/data/camera_data.h"
#include "camera_character/data/character_configuration.h"
#include "car/data/car_layers.h"
#include "content/camera_character/character_shells.h"
#include "content/world/cinematic_messages.h"
#include "platform/base/jobs.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/physics/collider.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/scene.h"
#include "platform/timeline/tracks.h"
#include "world/cutscenes/custom_tracks.h"
#include "world/cutscenes/cut_sequence_controller.h"
#include "world/data/cut_scene_data.h"
#include "world/map/gameplay_map_helper.h"

namespace NORV::Velkor {
namespace {

/// The street along which the police chase the player, north to the safe house's gate.
constexpr float ChaseStreetX = 643.5f;
// The street runs north along z, from the start through the middle point to the gate.
constexpr float ChaseStartZ = 250;
constexpr float ChaseMiddleZ = 520;
constexpr float SafeHouseGateZ = 700;
constexpr float ChaseStreetHalfWidth = 7;
/// The gate's trigger, in metres.
constexpr Vector3 GateSize{16, 6, 6};
// With an agent radius of 0 the bake takes nothing off the strip's edges, so all 14 metres of the
// street stay drivable.
constexpr NavMeshSettings ChaseNavigation{
    .cellSize = 0.5f, .cellHeight = 0.25f, .agentRadius = 0, .agentHeight = 2, .maxClimb = 0.5f};

// The values index the anchors in BuildCutScene, so both must keep the same order.
enum class Subject { Main, Opponent };

/// One camera of a cut sequence: where it stands beside its subject, as the subject faces.
struct Shot {
    Subject subject;
    Vector3 offset;
    float fieldOfView;
    // Shots have no start time of their own: it is the sum of the shots before.
    double seconds;
};

struct CutScene {
    std::vector<Shot> shots;
    /// Said at the start, after the sequence's own.
    std::vector<const char*> openingMessages;
    /// Said at that many seconds.
    std::vector<std::pair<double, const char*>> timedMessages;
    bool holdsPlayerCar = false;
};

// Makes an empty anchor and, on a separate object, a follower whose first entry names it.
// BuildCutScene reads the anchor back through that first entry, so it must stay at the front.
Ref<FollowTarget> AddAnchor(SceneObject& root, const char* name) {
    const Ref<SceneObject> anchor = root.CreateChild(name);
    const Ref<FollowTarget> follower = root.CreateChild(std::string(name) + "Follower")->AddComponent<FollowTarget>();
    follower->followConfigs = {{anchor, Vector3(1), Vector3(0, 1, 0)}};
    return follower;
}

ObjectBuilder BuildCutScene(CutScene scene) {
    // The builder keeps its own copy of the description, as it runs long after registration. The
    // messages are plain pointers, so they must be string literals or live as long.
    return [scene](SceneObject& root) {
        PlayableDirector& director = *root.AddComponent<PlayableDirector>();
        director.playOnEnable = true;
        const Ref<FollowTarget> mainCar = AddAnchor(root, "MainCar");
        const Ref<FollowTarget> opponentCar = AddAnchor(root, "OpponentCar");
        const std::array anchors{mainCar->followConfigs.front().followTarget,
                                 opponentCar->followConfigs.front().followTarget};

        auto& shots = director.AddTrack<CameraRigTrack>();
        double length = 0;
        for (const Shot& shot : scene.shots) {
            // Cameras follow and look at the anchor and not the car, so a sequence can be built
            // before it is known which cars it shows.
            const Ref<SceneObject> subject = anchors[static_cast<size_t>(shot.subject)];
            const Ref<VirtualCamera> camera = root.CreateChild("Shot", false)->AddComponent<VirtualCamera>();
            camera->follow = camera->lookAt = subject;
            camera->followStage = FollowStage{.followOffset = shot.offset, .turnLag = 0.6f};
            camera->composer = Composer{.trackedObjectOffset = Axis::Up * 0.8f};
            camera->lens.fieldOfView = shot.fieldOfView;
            // Two shots of 2.5 seconds start at 0 and 2.5 and leave length at 5.
            shots.Add({.start = length, .duration = shot.seconds}, {camera});
            length += shot.seconds;
        }

        std::vector<std::pair<double, const char*>> own;
        // Opening messages all get the time CinematicMoment and keep their order. The messages can
        // only be added after the loop over the shots, once length is complete.
        for (const char* first : scene.openingMessages) own.emplace_back(CinematicMoment, first);
        own.insert(own.end(), scene.timedMessages.begin(), scene.timedMessages.end());
        AddCinematicMessages(director.AddTrack<CustomEventTrack>(), length, own);

        const Ref<CutSequenceController> controller = root.AddComponent<CutSequenceController>();
        controller->playableDirector = &director;
        controller->Add<CameraRigBrainAction>();
        CameraRigCameraTargetAction& targets = controller->Add<CameraRigCameraTargetAction>();
        targets.mainCarFollowTarget = mainCar;
        targets.opponentCarFollowTarget = opponentCar;
        if (scene.holdsPlayerCar) controller->Add<HoldPlayerCarAction>();
        controller->Add<AutoDisposeCutSceneAction>();
    };
}

void BuildChaseRoute(SceneObject& root) {
    root.CreateChild("RoutePoint1")->SetPosition({ChaseStreetX, 0, ChaseMiddleZ});
    const Ref<SceneObject> gate = root.CreateChild("SafeHouseGate");
    gate->SetPosition({ChaseStreetX, 1, SafeHouseGateZ});
    // The trigger is 16 wide, one metre more than the street on both sides, so a car on the street
    // can't pass beside it.
    const Ref<BoxCollider> trigger = gate->AddComponent<BoxCollider>(GateSize);
    trigger->SetTrigger(true);
    // Everything but vehicles is excluded, so somebody on foot doesn't set off the message.
    trigger->excludedLayers = ~Layers::Mask({CarLayers::Vehicle});
    gate->AddComponent<EventMessageOnColliderTrigger>()->triggerMessage = "CutSceneDrifterSafeHouseReached";
}

/// The street as a strip of road, which the police driver keeps to.
void BuildChaseNavigation(Scene& scene) {
    // The strip runs 60 metres past the gate, so a police car that overshoots it still has road to
    // drive on.
    const std::vector<Vector3> corners{{ChaseStreetX - ChaseStreetHalfWidth, 0, ChaseStartZ},
                                       {ChaseStreetX + ChaseStreetHalfWidth, 0, ChaseStartZ},
                                       {ChaseStreetX + ChaseStreetHalfWidth, 0, SafeHouseGateZ + 60},
                                       {ChaseStreetX - ChaseStreetHalfWidth, 0, SafeHouseGateZ + 60}};
    // The winding makes both triangles face up: for 0, 2, 1 the cross product of the edges has a
    // positive y.
    const std::vector<uint32_t> triangles{0, 2, 1, 0, 3, 2};
    const Ref<NavMeshSurface> surface = scene.CreateObject("ChaseNavigation")->AddComponent<NavMeshSurface>();
    // The bake writes its result into a shared slot, which both functions keep alive after this
    // one has returned. The surface has no mesh until the second function has run.
    const auto baked = std::make_shared<NavMeshPtr>();
    Jobs::Run([=] { *baked = NavMesh::Build(corners, triangles, ChaseNavigation); },
              {surface, [=] { surface->mesh = *baked; }});
}

/// Spectators stand in a line along the north side of the drift square, facing the run.
constexpr Vector3 CrowdStart{140, 0, -362};
// Fourteen people at 2.2 metres take up 28.6, from x 140 to 168.6.
constexpr float CrowdSpacing = 2.2f;
constexpr int CrowdSize = 14;
constexpr std::array CrowdLooks{"default-character", "character-street", "character-desert", "character-racer",
                                "character-bisht"};

/// Brings the spectators in and dresses them, once the scene stands.
class TutorialCrowd : public Component {
protected:
    void OnStart() override {
        const Asset<CharacterContainer> characters;
        for (int index = 0; index < CrowdSize; ++index) {
            // Every second spectator stands 1.2 metres further along z, which breaks up the line.
            const Vector3 spot = CrowdStart + Vector3(index * CrowdSpacing, 0, (index % 2) * 1.2f);
            // The looks repeat after five, so neighbours never match: among fourteen people the
            // first four looks appear three times and the last twice.
            const Ref<CharacterConfiguration> looks = characters->FindCharacterByCharacterId(
                CrowdLooks[static_cast<size_t>(index) % CrowdLooks.size()], CareerType::Drifter);
            // Yaw goes from 170 to 209 degrees along the line, around the 180 that faces -z, so
            // the crowd doesn't look in one exact direction. Loading doesn't hold up the loop, and
            // each callback carries the looks of its own spectator, so the order of arrival
            // doesn't matter.
            Catalogue::InstantiateAsync(this, CharacterTemplates::Npc,
                                        {spot, Euler(0, 170 + index * 3, 0), ObjectRef()})
                .OnCompleted({this, [looks](const InstanceHandle& load) {
                                  const Ref<SceneObject> spectator = load.Result();
                                  // A spectator that failed to load leaves a gap in the line, and
                                  // the others still appear.
                                  if (!spectator) return;
                                  spectator->SetActive(true);
                                  if (const auto visual =
                                          spectator->GetComponentInChildren<CharacterVisualController>())
                                      visual->LoadCharacterConfiguration(looks, LodLevel::Level1);
                              }});
        }
    }
};

void BuildCrowd(Scene& scene) {
    scene.CreateObject("TutorialCrowd")->AddComponent<TutorialCrowd>();
}

}  // namespace

// Has to run before one of these keys is asked for. The sequences and the route are templates,
// while the navigation and the crowd are scenes.
void RegisterTutorialScenes() {
    Catalogue::RegisterTemplate(
        TutorialKeys::CityArrival,
        BuildCutScene({.shots = {{Subject::Main, {-7, 2.5f, 9}, 40, 2.5}, {Subject::Main, {5, 1.4f, -6}, 34, 2.5}},
                       .openingMessages = {"CutSceneVideoStarted"}}));
    Catalogue::RegisterTemplate(TutorialKeys::PoliceShowcase,
                                BuildCutScene({.shots = {{Subject::Opponent, {3.5f, 1.2f, 6}, 36, 2.5},
                                                         {Subject::Main, {-2.5f, 2.2f, -7}, 42, 2}}}));
    Catalogue::RegisterTemplate(
        TutorialKeys::SafeHouseArrival,
        BuildCutScene({.shots = {{Subject::Main, {6, 2, 5}, 38, 2.5}, {Subject::Main, {-4, 6, -10}, 46, 2.5}},
                       .holdsPlayerCar = true}));
    // The sequence lasts six seconds: the main car is shown for the first three, and both timed
    // messages come during that shot, before the cut to the opponent.
    Catalogue::RegisterTemplate(
        TutorialKeys::SafeHouseChase,
        BuildCutScene({.shots = {{Subject::Main, {-6, 2, 8}, 40, 3}, {Subject::Opponent, {4, 1.5f, 7}, 36, 3}},
                       .openingMessages = {"StartPlayerReplay"},
                       .timedMessages = {{1.5, "PlayPoliceCar"}, {2, "StartPoliceSiren"}}}));
    Catalogue::RegisterTemplate(
        TutorialKeys::CrowdDrift,
        BuildCutScene({.shots = {{Subject::Main, {-8, 3, 6}, 42, 3}, {Subject::Main, {6, 1.2f, -5}, 36, 3}},
                       .openingMessages = {"PlayCarReplay"}}));
    // The shots add up to 4.5 seconds, so the message at 4 comes half a second before the end. If
    // the shots are shortened, it has to move too.
    Catalogue::RegisterTemplate(
        TutorialKeys::FirstDriftFilm,
        BuildCutScene({.shots = {{Subject::Main, {-6, 1.8f, 7}, 38, 2.5}, {Subject::Main, {4.5f, 1.2f, -5.5f}, 34, 2}},
                       .openingMessages = {"CutSceneAudioStarted"},
                       .timedMessages = {{4, "CutSceneAudioEnded"}},
                       .holdsPlayerCar = true}));
    Catalogue::RegisterTemplate(TutorialKeys::ChaseRoute, BuildChaseRoute);
    Catalogue::RegisterScene(TutorialKeys::ChaseNavigation, BuildChaseNavigation);
    Catalogue::RegisterScene(TutorialKeys::Crowd, BuildCrowd);
}

}  // namespace NORV::Velkor
