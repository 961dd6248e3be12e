/*
 * Builds a flat physics scene with a car in it and drives the car through injected key changes.
 * AddFlatGround resets the input state and registers the system that begins each input frame, so
 * it has to run before the driver presses anything. KeyDriver runs the frames itself, and its
 * methods leave keys held for the next call until LetGo.
 */
#include "support/proving_ground.h"

#include "platform/input/input.h"
#include "platform/scene/application.h"
#include "platform/vehicle/vehicle_scene.h"
#include "platform/vehicle/vehicle_settings.h"
#include "support/frames.h"

namespace NORV::Testing {
namespace {

constexpr size_t ReactionFrames = 9;
constexpr float AimedAngle = 35;

}  // namespace

Ref<BoxCollider> AddBlock(Vector3 center, Vector3 size, Quaternion rotation) {
    const Ref<SceneObject> block = SceneObject::Create("Block");
    block->SetLayer(Layers::Named("Ground"));
    block->SetPose(center, rotation);
    return block->AddComponent<BoxCollider>(size);
}

Ref<BoxCollider> AddFlatGround() {
    Input::Reset();
    Application::AddSystem(FramePhase::Input, {ApplicationOwner(), [] { Input::BeginFrame(); }});
    LoadTuning("tuning/ground_materials.json", Asset<GroundMaterials>()->entries);
    // A centre at -5 and a height of 10 put the top face at exactly 0.
    const Ref<BoxCollider> ground = AddBlock({0, -5, 0}, {12000, 10, 12000});
    ground->material = PhysicsMaterial::Named("AsphaltPhysics");
    return ground;
}

Ref<VehicleController> BuildSedan(Vector3 position, Quaternion rotation) {
    // Stays inactive until AddSedan, so the wheels and centre of mass are in place before the car
    // is switched on.
    const Ref<SceneObject> root = SceneObject::Create("Sedan", false);
    root->SetPose(position, rotation);
    root->AddComponent<RigidBody>(1500)->linearDamping = 0.005f;
    // The box is 1.15 high around 0.8, so its underside is 0.225 above the origin and leaves the
    // wheels to carry the car.
    root->AddComponent<BoxCollider>(Vector3(1.8f, 1.15f, 4.6f), Vector3(0, 0.8f, 0))->material =
        std::make_shared<PhysicsMaterial>(PhysicsMaterial{.friction = 0.15f});
    const Ref<VehicleController> car = root->AddComponent<VehicleController>();
    car->centerOfMass = root->CreateChild("Centre of mass");
    car->centerOfMass->SetLocalPosition({0, 0.45f, 0.05f});
    // Fills `wheels` with the pair at z = 1.38 first and x = -0.78 first in each pair, so
    // wheels[2] is at (-0.78, -1.38).
    for (const float z : {1.38f, -1.38f}) {
        for (const float x : {-0.78f, 0.78f}) {
            const Ref<SceneObject> wheel = root->CreateChild("Wheel");
            wheel->SetLocalPosition({x, 0.43f, z});
            wheel->AddComponent<WheelCollider>();
            car->wheels.push_back(wheel->AddComponent<VehicleWheel>());
        }
    }
    return car;
}

Ref<VehicleController> AddSedan(Vector3 position, Quaternion rotation) {
    const Ref<VehicleController> car = BuildSedan(position, rotation);
    car->Object().SetActive(true);
    Asset<VehicleScene>()->SetPlayerVehicle(car);
    return car;
}

void SelectPreset(std::string_view name) {
    const Asset<VehicleSettings> settings;
    settings->SelectPreset(settings->PresetIndex(name));
}

float NoseAngle(const VehicleController& car) {
    return SignedAngle(ProjectOnPlane(car.Body().Velocity(), Axis::Up), car.Object().Forward(), Axis::Up);
}

void Press(Key key, bool isDown) {
    // A key already in the wanted state gets no second event, so Hold can call this in each frame.
    if (Input::IsDown(key) != isDown) Input::Inject::KeyChange(key, isDown);
}

bool KeyDriver::AccelerateTo(float speed) {
    Press(Key::Up);
    return RunUntil([&] { return m_Car->Speed() >= speed; });
}

// The arrow key stays down afterwards, for Hold to take over.
void KeyDriver::TapHandbrake(int side) {
    Press(side > 0 ? Key::Right : Key::Left);
    Press(Key::Space);
    RunSeconds(0.25);
    Press(Key::Space, false);
    RunFrames();
}

KeyDriver::Slide KeyDriver::Hold(int side, float seconds) {
    Slide slide;
    for (float time = 0; time < seconds; time += FrameLength) {
        m_Seen.push_back(NoseAngle(*m_Car));
        // Keeps nine readings, so the oldest is eight frames behind the newest. They carry over
        // from one Hold to the next.
        if (m_Seen.size() > ReactionFrames) m_Seen.pop_front();
        // For a slide to the left, an old reading of -20 gives 20, under 35, and presses Left; -40
        // gives 40 and releases it.
        Press(side > 0 ? Key::Right : Key::Left, m_Seen.front() * side < AimedAngle);
        Press(side > 0 ? Key::Left : Key::Right, false);
        RunFrames();
        slide.least = std::min(slide.least, NoseAngle(*m_Car) * side);
        slide.most = std::max(slide.most, NoseAngle(*m_Car) * side);
    }
    return slide;
}

void KeyDriver::LetGo() {
    for (const Key key : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Space}) Press(key, false);
    RunFrames();
}

}  // namespace NORV::Testing
