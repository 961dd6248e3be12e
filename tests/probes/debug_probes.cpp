/*
 * Gives a test driver probes for the main camera, the player's vehicle and its engine sound, the
 * on-foot characters, the clipboard and the target frame rate. They look their objects up when
 * asked, and the car and camera ones have a fallback answer for when there is no car or camera, so
 * a scenario can ask at any point. The engine sound probes share one lookup that walks from the
 * vehicle to its sound.
 */
#include "camera_character/character/character_visual_controller.h"
#include "car/audio/car_audio_controller.h"
#include "car/audio/car_engine_layered_audio.h"
#include "car/audio/layered_engine_sound.h"
#include "car/data/car_behaviour_type.h"
#include "car/driving/arcade.h"
#include "car/driving/car_behaviour_controller.h"
#include "driver/driver.h"
#include "platform/input/clipboard.h"
#include "platform/render/camera.h"
#include "platform/scene/application.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"
#include "probes/probes.h"

namespace NORV::Testing {

using namespace Velkor;

// What the developer's debug pages change: the frame rate, the main camera and the played car's handling.
void AddDebugProbes(Driver& driver) {
    driver.AddProbe("app.target_frame_rate", [] { return Application::TargetFrameRate(); });
    // The camera is tested first, so without a main camera the answer is false, the same as with
    // post-processing off.
    driver.AddProbe("camera.post_processing", [] { return Camera::Main() && Camera::Main()->postProcessing; });
    // The names of the layers that the main camera draws.
    driver.AddProbe("camera.layers", [] {
        std::vector<std::string> drawn;
        const Ref<Camera> camera = Camera::Main();
        // The camera is part of the loop condition, so without one the loop never runs and the
        // list stays empty.
        for (int layer = 0; camera && layer < Layers::Count; ++layer) {
            // Layers without a name are left out even when the mask holds them, since the answer
            // is a list of names.
            if (Layers::Contains(camera->cullingMask, layer) && !Layers::NameOf(layer).empty())
                drawn.push_back(Layers::NameOf(layer));
        }
        return drawn;
    });
    driver.AddProbe("car.drive_layout", [] {
        const Ref<VehicleController> car = Asset<VehicleScene>()->PlayerVehicle();
        // The layout is answered as its enum's number, with -1 standing for no player car.
        return car ? static_cast<int>(car->driveLayout) : -1;
    });
    // The on-foot characters in the scenes, and those of them at main detail.
    driver.AddProbe("characters.count", [] { return Scenes::FindAll<CharacterVisualController>().size(); });
    driver.AddProbe("characters.main_detail", [] {
        // The detail is told from the object's name alone, so renaming the "_Lod0" objects would
        // turn this count to 0.
        return std::ranges::count_if(Scenes::FindAll<CharacterVisualController>(),
                                     [](const auto& visual) { return visual->Object().Name().ends_with("_Lod0"); });
    });
    driver.AddProbe("clipboard", [] { return Clipboard::Read(); });
    // The player car's engine sound: its object's name and its volume and pitch; empty and 0 without one.
    const auto engine = [] {
        // Every step hands on an empty reference when the one before found nothing, so a missing
        // car, audio controller or engine module ends in the same empty result.
        const Ref<VehicleController> car = Asset<VehicleScene>()->PlayerVehicle();
        const auto audio = car ? car->Object().GetComponent<CarAudioController>() : Ref<CarAudioController>{};
        const auto module = audio ? audio->GetAudioComponent<CarEngineLayeredAudio>() : Ref<CarEngineLayeredAudio>{};
        return module ? module->EngineSound() : Ref<LayeredEngineSound>{};
    };
    // The lookup is captured by value because it is a local that is gone by the time the driver
    // asks.
    driver.AddProbe("car.engine_sound", [engine] { return engine() ? engine()->Object().Name() : std::string(); });
    driver.AddProbe("car.engine_volume", [engine] { return engine() ? engine()->masterVolume : 0.f; });
    driver.AddProbe("car.engine_pitch", [engine] { return engine() ? engine()->pitchMultiplier : 0.f; });
    driver.AddProbe("car.friction_strength", [] {
        const Ref<CarBehaviourManager> behaviours = GetManager<CarBehaviourManager>();
        const Ref<CarBehaviourType> selected =
            behaviours ? behaviours->SelectedCarBehaviour() : Ref<CarBehaviourType>{};
        // A dynamic_cast of null gives null, so a missing behaviour and shared settings of another
        // kind than arcade both end in -1.
        const auto* arcade =
            selected ? dynamic_cast<ArcadeSharedSettings*>(selected->carBehaviourSharedSettings.get()) : nullptr;
        return arcade ? arcade->FrictionStrength() : -1;
    });
}

}  // namespace NORV::Testing
