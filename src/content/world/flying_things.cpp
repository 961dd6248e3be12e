/*
 * Builds three kinds of flying scenery entirely in code: a camera drone, a fleet of aircraft and a
 * group of balloons. The public functions attach components to the object they are given, hang
 * generated meshes on its children and link the two, and the components do the moving from then
 * on. The balloons share one striped texture, so the order of BalloonPatterns, the layers in
 * BalloonCloth and the layer numbers in BuildBalloons have to agree.
 */
#include "content/world/flying_things.h"

#include "car/data/car_layers.h"
#include "core/data/audio_buses.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/renderer.h"
#include "platform/render/texture_painter.h"
#include "platform/spline/spline.h"
#include "world/ambient/flyby_scheduler.h"
#include "world/drone/drone_flight_controller.h"
#include "world/models/model_utilities.h"
#include "world/splines/spline_train.h"

namespace NORV::Velkor {
namespace {

constexpr Color Hull = Color::Hex(0xF2F0EA);
constexpr Color Graphite = Color::Hex(0x2A2D33);

struct AircraftDesign {
    const char* name;
    float length;
    float span;
    /// How far the wing tips lie behind the roots, as a share of the length.
    float sweep;
    Color livery;
    PlaneEntry flight;
};

const AircraftDesign Fleet[] = {
    {"Airliner", 62, 58, 0.24f, Color::Hex(0x14508C), {.weight = 20, .speed = 130, .bankStrength = 1.2f}},
    {"Jet", 24, 17, 0.3f, Color::Hex(0x17663F), {.weight = 10, .speed = 210}},
    {"Freighter", 36, 46, 0.03f, Color::Hex(0xC9A274), {.weight = 10, .speed = 90, .bankStrength = 1.5f}},
};

// All proportions follow from length and span. For the airliner, 62 * 0.052 gives a fuselage
// radius of 3.2, and the wing reaches 29 to the side with its tip 62 * 0.24 = 14.9 further back.
// Wing, tailplane and engine are built on the +x side only and have to come before MirrorX; the
// upright fin and the fuselage lie on the centre line and come after it.
MeshPtr AircraftMesh(const AircraftDesign& design) {
    const float length = design.length, radius = length * 0.052f;
    // Draws a tapered blade: the outline's x runs from root to tip and its y along the aircraft,
    // starting at the root's leading edge. The tip is 0.3 as deep as the root. The placement set
    // by the caller decides whether the blade lies flat or stands.
    auto fin = [&](MeshBuilder& mesh, float z, float chord, float reach, float sweep) {
        const std::array<Vector2, 4> outline = {
            {{0, z}, {reach, z - sweep}, {reach, z - sweep - chord * 0.3f}, {0, z - chord}}};
        mesh.Extrude(outline, radius * 0.18f);
    };
    MeshBuilder mesh;
    mesh.SetColor(Hull).At({0, -radius * 0.4f, 0}, {90, 0, 0});
    fin(mesh, length * 0.13f, length * 0.2f, design.span / 2, length * design.sweep);
    fin(mesh.At({0, radius * 0.3f, 0}, {90, 0, 0}), -length * 0.37f, length * 0.1f, design.span * 0.18f,
        length * 0.08f);
    const Vector3 engine(design.span * 0.17f, -radius, length * 0.1f);
    mesh.At()
        .SetColor(design.livery)
        .Cylinder(engine, engine + Axis::Back * length * 0.1f, radius * 0.5f, radius * 0.35f, 8)
        .MirrorX();
    // The columns send the outline's x up, its y forward and its thickness sideways, which stands
    // the blade on end.
    fin(mesh.SetPlacement(Matrix4(glm::mat3(Axis::Up, Axis::Forward, Axis::Right))), -length * 0.31f, length * 0.16f,
        length * 0.2f, length * 0.14f);
    // Runs from tail to nose. The radii given to Tube pair with these shares one for one, so both
    // lists need the same count.
    std::vector<Vector3> spine;
    for (const float share : {-0.5f, -0.25f, 0.36f, 0.45f, 0.5f}) spine.push_back(Axis::Forward * share * length);
    return mesh.At()
        .SetColor(Hull)
        .Tube(spine, std::array{0.15f * radius, radius, radius, 0.7f * radius, 0.1f * radius}, 8)
        .Build(design.name);
}

void AddEngineSound(SceneObject& aircraft) {
    // Static, so that all aircraft share one clip. The ends are blended for a loop without a
    // click, and the level is set last, on the finished samples.
    static const AudioClip rumble("Aircraft", [] {
        return Synth::PinkNoise(3.5f)
            .LowPass(700)
            .Add(Synth::Noise(3.5f, 2).BandPass(1900, 5), 0, 0.06f)
            .CrossfadeLoop(0.5f)
            .Normalize(0.6f);
    });
    const Ref<AudioSource> source = aircraft.AddComponent<AudioSource>();
    source->clip = rumble;
    source->loop = true;
    source->volume = 0.5f;
    source->minDistance = 220;
    source->maxDistance = 1400;
    source->rolloffMode = AudioRolloffMode::Linear;
    source->output = std::make_shared<AudioMixerGroup>(Buses::Sfx);
}

constexpr std::array<std::array<Color, 2>, 4> BalloonPatterns = {{{Color::Hex(0x8A6238), Color::Hex(0x6B4526)},
                                                                  {Color::Hex(0xE2452F), Hull},
                                                                  {Color::Hex(0xFFB020), Color::Hex(0x14508C)},
                                                                  {Color::Hex(0x0F9A86), Hull}}};

/// One layer for the basket's wicker, and one for each pattern of stripes.
MaterialPtr BalloonCloth() {
    constexpr float LayerWidth = 256, Stripes = 16;
    TexturePainter layers(LayerWidth * BalloonPatterns.size(), 4);
    // The layers lie side by side, 1024 texels in all, with 16 stripes of 16 texels in each.
    // Stripe 37 starts at texel 592; Stripes is a float, so 37 / 16 is 2.3 and the index truncates
    // to pattern 2, while 37 % 2 picks its second colour.
    for (int stripe = 0; stripe < Stripes * BalloonPatterns.size(); ++stripe) {
        layers.Box({stripe * LayerWidth / Stripes, 0, LayerWidth / Stripes, 4},
                   BalloonPatterns[stripe / Stripes][stripe % 2]);
    }
    const MaterialPtr cloth = Materials::Lit({.texture = layers.ToTexture()});
    cloth->SetFloat("_TextureLayers", BalloonPatterns.size());
    return cloth;
}

// The basket stays in slot 0 and the envelope goes into slot 1, the order that submeshIndices
// follows in BuildBalloons. The profile holds radius and height, and its last radius of 0 closes
// the top.
MeshPtr BalloonMesh() {
    constexpr std::array<Vector2, 8> Envelope = {
        {{1.6f, 4}, {6, 10}, {9.6f, 16}, {10.4f, 20}, {9.6f, 24}, {7, 27.5f}, {3.5f, 29.4f}, {0, 30}}};
    MeshBuilder mesh;
    mesh.Box({0, 0.7f, 0}, {2.2f, 1.4f, 2.2f});
    return mesh.SetSlot(1).Lathe(Envelope, 16, 90).Build("Balloon");
}

}  // namespace

void BuildDrone(SceneObject& object) {
    const Ref<DroneFlightController> drone = object.AddComponent<DroneFlightController>();
    drone->droneRange = {120, 60, 120};
    drone->obstacleLayer = Layers::Mask({"Default", CarLayers::Ground, CarLayers::Vehicle, "Props"});
    const Ref<SceneObject> camera = object.CreateChild("Camera");
    camera->SetLocalPosition({0, -0.12f, 0.3f});
    drone->cameraRigCamera = camera->AddComponent<VirtualCamera>();

    const MaterialPtr plastic = Materials::Lit({.smoothness = 0.6f});
    const MeshPtr blade = MeshBuilder().SetColor(Graphite).Ellipsoid({}, {0.13f, 0.004f, 0.016f}, 6).Build("Propeller");
    // Created before the loop because the propellers become its children, while its mesh is added
    // after the loop, once all four arms are in the frame.
    drone->droneBody = object.CreateChild("Body");
    MeshBuilder frame;
    frame.SetColor(Hull).Ellipsoid({}, {0.09f, 0.05f, 0.15f}, 10);
    for (const float heading : {45, 135, 225, 315}) {
        const Vector3 motor = Euler(0, heading, 0) * Axis::Forward * 0.26f;
        frame.SetColor(Hull)
            .Cylinder({}, motor, 0.02f, 0.012f, 5)
            .SetColor(Graphite)
            .Cylinder(motor, motor + Axis::Up * 0.04f, 0.022f, 0.018f, 6);
        const Ref<SceneObject> propeller = drone->propellers.emplace_back(drone->droneBody->CreateChild("Propeller"));
        propeller->SetLocalPosition(motor + Axis::Up * 0.045f);
        AddMesh(*propeller, blade, plastic);
    }
    AddMesh(*drone->droneBody, frame.Build("Drone"), plastic);
}

void BuildFleet(SceneObject& object) {
    const Ref<FlybyScheduler> scheduler = object.AddComponent<FlybyScheduler>();
    const MaterialPtr paint = Materials::Lit();
    for (const AircraftDesign& design : Fleet) {
        const Ref<SceneObject> aircraft = object.CreateChild(design.name, false);
        AddMesh(*aircraft, AircraftMesh(design), paint)->castShadows = false;
        AddEngineSound(*aircraft);
        // The table is constant, so the entry is copied, and the mover is set on the scheduler's
        // copy.
        scheduler->planeList.push_back(design.flight);
        scheduler->planeList.back().planeScript = aircraft->AddComponent<FlybyMover>();
    }
}

void BuildBalloons(SceneObject& object) {
    constexpr Vector3 Formation[] = {{0, 0, 0}, {90, 45, -170}, {-70, 80, -420}};
    const Ref<SplineContainer> course = object.AddComponent<SplineContainer>();
    course->SetKnots({{-260, 130, -250}, {-300, 160, 300}, {280, 140, 380}, {330, 170, -200}}, true);
    const MeshPtr mesh = BalloonMesh();
    const MaterialPtr cloth = BalloonCloth();
    Ref<SplineTrain> leader;
    for (const Vector3& offset : Formation) {
        const Ref<SceneObject> balloon = object.CreateChild("Balloon");
        const Ref<SplineTrain> train = balloon->AddComponent<SplineTrain>();
        train->splineContainer = course;
        // Still null for the first balloon, which becomes the leader below. The later ones refer
        // to it and differ from it in their offset.
        train->leader = leader;
        train->localOffset = offset;
        train->maxSpeed = 3;
        // Reads the length of the course, so the knots have to be set before this.
        train->currentDistance = course->Length() * 0.42f;
        train->alignToPath = false;
        if (!leader) leader = train;

        const Ref<CharacterRandomVariationsSpawner> patterns =
            balloon->AddComponent<CharacterRandomVariationsSpawner>();
        // Layer 0 is the wicker, so the patterns start at 1. The three variants of a balloon share
        // mesh and cloth and differ in the second index: {0, 2} keeps the basket on wicker and
        // gives the envelope pattern 2.
        for (size_t layer = 1; layer < BalloonPatterns.size(); ++layer) {
            const Ref<SceneObject> variant = patterns->listA.emplace_back(balloon->CreateChild("Pattern", false));
            AddMesh(*variant, mesh, {cloth, cloth})->castShadows = false;
            variant->AddComponent<TextureIndexAuthoring>()->submeshIndices = {0, float(layer)};
        }
    }
}

}  // namespace NORV::Velkor
