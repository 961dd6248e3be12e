/*
 * Builds a short cinematic of a recorded drift, started from a ring painted on the ground.
 * PrepareDriftShow reads the recording and bakes the car up front, then returns a builder that
 * assembles the scene under a given root. There, a single director holds the tracks for the
 * ghost's presence, its replay, the cameras and the messages, all timed from the recording's
 * length. The ring is tied to that director, so the director has to exist first.
 */
#include "content/world/drift_show.h"

#include "car/data/car_layers.h"
#include "car/garage/data/visual_parts.h"
#include "content/world/baked_car.h"
#include "content/world/cinematic_messages.h"
#include "core/data/scriptable_event.h"
#include "platform/base/files.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/line_renderer.h"
#include "platform/spline/spline.h"
#include "platform/timeline/tracks.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"
#include "platform/vehicle/vehicle_settings.h"
#include "world/cutscenes/custom_tracks.h"
#include "world/cutscenes/cut_sequence_controller.h"
#include "world/effects/particles_group.h"
#include "world/recording/players.h"
#include "world/splines/spline_tools.h"

namespace NORV::Velkor {
namespace {

// Placed relative to the show's root, while the radius below serves both the painted line and the
// trigger.
constexpr Vector3 RingCenter{80, 0, -448};
constexpr float RingRadius = 4.5f;
// Seconds into the show at which the dolly gives way to the chase camera. The recording has to be
// longer than this, or the chase shot would have no time left.
constexpr double CutAt = 3.4;

Ref<VehicleGhostRig> AddGhost(SceneObject& root, const BakedCar& model) {
    const Ref<SceneObject> ghost = root.CreateChild("Ghost", false);
    AddMesh(*ghost, model.body, nullptr)->materials = BakedCar::Materials();
    const Ref<VehicleGhostRig> rig = ghost->AddComponent<VehicleGhostRig>();
    rig->vehicleRoot = ghost;
    // The order must match that of the model's hubs, as one index picks the name, the position and
    // the effects entry.
    constexpr std::array Corners = {"FL", "FR", "RL", "RR"};
    for (size_t corner = 0; corner < Corners.size(); ++corner) {
        const Vector3 hub = model.hubs[corner];
        const Ref<SceneObject> wheel = ghost->CreateChild(fmt::format("Pivot_WHL_{}_Locator", Corners[corner]));
        wheel->SetLocalPosition(hub);
        AddMesh(*wheel, hub.x < 0 ? model.leftWheel : model.rightWheel, nullptr)->materials = BakedCar::Materials();

        const Ref<SceneObject> smoke = Instantiate(Asset<GroundMaterials>()->At(0).particleTemplate, ghost);
        // The smoke sits at the hub's place on the ground, not at its height, because it rises
        // from the tyre's contact.
        smoke->SetLocalPosition({hub.x, 0, hub.z});
        rig->wheelFxReferences.emplace_back().wheelFxContainers = {smoke->GetComponent<ParticlesGroup>()};
    }
    // Comes after the loop so that the wheels and the smoke already hang under the ghost when it
    // looks for transforms.
    rig->AutoCollectExtraTransforms();
    return rig;
}

Ref<VirtualCamera> AddShot(SceneObject& root, std::string name, Ref<SceneObject> subject, float fieldOfView) {
    const Ref<VirtualCamera> camera = root.CreateChild(std::move(name), false)->AddComponent<VirtualCamera>();
    camera->lookAt = subject;
    // The car's origin is at ground level, so the aim is raised by 0.7 to the middle of the body.
    camera->composer = Composer{.trackedObjectOffset = Axis::Up * 0.7f};
    camera->lens.fieldOfView = fieldOfView;
    return camera;
}

/// A dolly beside the run-up, then a camera that travels with the slide.
void AddCameras(PlayableDirector& director, Ref<SceneObject> ghost, double length) {
    SceneObject& root = director.Object();
    const Ref<VirtualCamera> dolly = AddShot(root, "Dolly", ghost, 38);
    const Ref<SplineContainer> rails = root.CreateChild("Rails")->AddComponent<SplineContainer>();
    rails->SetKnots({{125, 0.6f, -472}, {142, 0.8f, -474}, {166, 1.3f, -478}}, false);
    auto& travel = director.AddTrack<SplineTrack>();
    travel.binding = dolly->ObjectRef();
    // The ride along the rails lasts exactly as long as the dolly's shot, so the camera reaches
    // the last knot at the cut.
    travel.Add({.duration = CutAt}, {rails});

    const Ref<VirtualCamera> chase = AddShot(root, "Chase", ghost, 42);
    chase->follow = ghost;
    // The offset puts the camera to the right of the car, a little above it and ahead, looking
    // back at its front and side as it slides.
    chase->followStage = FollowStage{.followOffset = {6.5f, 1.1f, 5.5f}, .turnLag = 1.2f};
    auto& shots = director.AddTrack<CameraRigTrack>();
    shots.Add({.duration = CutAt}, {dolly});
    // Starts where the dolly's clip ends, with no overlap to blend over, which makes a hard cut.
    // For a recording of 10 seconds this shot lasts 6.6.
    shots.Add({.start = CutAt, .duration = length - CutAt}, {chase});
}

void AddRing(PlayableDirector& director) {
    const Ref<SceneObject> ring = director.Object().CreateChild("Ring");
    // Lifted by 3 cm so that the paint doesn't flicker against ground at the same height.
    ring->SetLocalPosition(RingCenter + Axis::Up * 0.03f);
    std::vector<Vector3> knots;
    // Twelve knots, 30 degrees apart: heading 0 gives (0, 0, 4.5) and 90 gives (4.5, 0, 0). The
    // loop stops at 330 because the spline is closed below, and a knot at 360 would double the
    // first.
    for (int heading = 0; heading < 360; heading += 30)
        knots.push_back(Euler(0, heading, 0) * Axis::Forward * RingRadius);
    const Ref<SplineLineRenderer> paint = ring->AddComponent<SplineLineRenderer>();
    paint->splineContainer = ring->AddComponent<SplineContainer>();
    paint->splineContainer->SetKnots(std::move(knots), true);
    LineRenderer& line = *(paint->lineRenderer = ring->AddComponent<LineRenderer>());
    line.lieFlat = line.loop = true;
    line.startWidth = line.endWidth = 0.5f;
    line.startColor = line.endColor = Color::Hex(0xFFB020);
    // Needs the spline, its knots and the line renderer in place, so it follows them.
    paint->SetLineRendererPoints();

    // Half the painted radius, 2.25, so a car has to drive well into the ring and not just brush
    // its edge.
    const Ref<SphereCollider> trigger = ring->AddComponent<SphereCollider>(RingRadius / 2);
    trigger->SetTrigger(true);
    // Excludes every layer but the vehicles', so nothing else can set off the show.
    trigger->excludedLayers = ~Layers::Mask({CarLayers::Vehicle});
    ring->AddComponent<TimelinePlayerHelper>()->playableDirector = &director;
}

}  // namespace

ObjectBuilder PrepareDriftShow(const std::string&) {
    // A missing recording fails here, while the show is being prepared, and not later when its
    // scene is built.
    VehicleGhostClip drive{
        .recording = VehicleLog::Parse(Files::Read(Files::AssetsFolder() / "recordings/drift_show.json").value())};
    // Recording and model are held by value, since the builder outlives this call. It can run more
    // than once without reading or baking again.
    return [drive, model = BakedCar("car-nasma", Color::Hex(0xFF5A36), CarLodLevel::Level1)](SceneObject& root) {
        const double length = drive.Duration();
        PlayableDirector& director = *root.AddComponent<PlayableDirector>();
        const Ref<VehicleGhostRig> ghost = AddGhost(root, model);
        auto& presence = director.AddTrack<ActivationTrack>();
        presence.binding = ghost->ObjectRef();
        // Spans the whole recording, so the ghost is present for as long as its replay runs.
        presence.Add({.duration = length}, {});
        auto& replay = director.AddTrack<VehicleGhostTrack>();
        replay.binding = ghost;
        replay.Add({.duration = length}, drive);
        AddCameras(director, ghost->ObjectRef(), length);

        AddCinematicMessages(director.AddTrack<CustomEventTrack>(), length);

        const Ref<CutSequenceController> controller = root.AddComponent<CutSequenceController>();
        controller->playableDirector = &director;
        controller->Add<CameraRigBrainAction>();
        controller->Add<HoldPlayerCarAction>();
        controller->Add<AutoDisposeCutSceneAction>();
        AddRing(director);
    };
}

}  // namespace NORV::Velkor
