/*
 * Times whole application frames with a single animated character in the scene, once as a driver
 * and once as a runner. Each benchmark registers the content, sets the animator's parameters,
 * steps frames in the timed loop and shuts the application down, so neither relies on what the
 * other left behind.
 */
#include <benchmark/benchmark.h>

#include "camera_character/character/character_visual_controller.h"
#include "camera_character/character/driving_rig.h"
#include "camera_character/data/character_parameters.h"
#include "car/car_properties.h"
#include "content/camera_character/car_mounts.h"
#include "content/camera_character/character_content.h"
#include "content/camera_character/character_shells.h"
#include "platform/scene/application.h"

namespace NORV::Velkor {
namespace {

// A fixed step, so the simulated time a frame covers doesn't depend on how long it took to
// compute.
constexpr double FrameLength = 1.0 / 60;

/// One whole frame with nothing in it but a driver who steers: animator, driving rig and all its constraints.
void FrameOfADriver(benchmark::State& state) {
    RegisterCharacterContent();
    // Created inactive and not activated here: it serves the rig as the source of its car
    // transforms.
    const auto car = SceneObject::Create("Car", false)->AddComponent<CarProperties>();
    AddCharacterMounts(car->Object(), {});
    const auto driver = Instantiate(CharacterTemplates::Npc)->GetComponent<CharacterVisualController>();
    driver->animator->SetInteger(AnimatorParameters::AbilityIndex, GameAbilityIndex::VehicleDrive);
    driver->animator->SetInteger(AnimatorParameters::AbilityIntData, 1);
    const auto rig = driver->GetComponentInChildren<CharacterDrivingRigController>();
    rig->carProperties = car;
    rig->SetRig(*MakeSeatRigs({}).DriveRigData(), *car->characterCarRigTransforms);
    rig->EnableRig(true);
    for (auto _ : state) {
        // Swings between -300 and 300, so the rig gets a changing angle instead of settling into
        // one pose.
        rig->SetSteerAngle(static_cast<float>(300 * std::sin(Time::Now())));
        Application::RunFrame(FrameLength);
    }
    Application::Shutdown();
}
BENCHMARK(FrameOfADriver)->Unit(benchmark::kMicrosecond);

/// The same for a runner between several blended clips.
void FrameOfARunner(benchmark::State& state) {
    RegisterCharacterContent();
    const auto animator = Instantiate(CharacterTemplates::Npc)->GetComponentInChildren<Animator>();
    // Set once and held, so unlike the driver's, the runner's input is the same in every frame.
    animator->SetFloat(AnimatorParameters::ForwardMovement, 0.6f);
    animator->SetFloat(AnimatorParameters::HorizontalMovement, 0.4f);
    for (auto _ : state) Application::RunFrame(FrameLength);
    Application::Shutdown();
}
BENCHMARK(FrameOfARunner)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace NORV::Velkor
