/*
 * Calls the functions that register the groups of sounds, fits a car with its audio modules, and
 * holds two helpers for sound recipes. RegisterGameSounds runs the groups in turn, while
 * AddCarAudio puts one controller on the car's object and hangs the modules on it.
 */
#include "content/audio/game_sounds.h"

#include "car/audio/car_audio_modules.h"
#include "car/audio/car_engine_layered_audio.h"

namespace NORV::Velkor {

void RegisterGameSounds() {
    RegisterEngineSounds();
    RegisterCarSounds();
    RegisterMusicAndAmbience();
    RegisterDoorSounds();
    RegisterCareerActivitySounds();
}

void AddCarAudio(CarProperties& hub) {
    const Ref<CarAudioController> audio = hub.Object().AddComponent<CarAudioController>();
    audio->AddAudioModule<CarCommonAudio>();
    audio->AddAudioModule<CarEngineLayeredAudio>();
    audio->AddAudioModule<CarTireAudio>();
    audio->AddAudioModule<CarCollisionAudio>();
    audio->AddAudioModule<CarBackFireAudio>();
    audio->AddAudioModule<CarDriveWindAudio>();
    audio->AddAudioModule<CarNitrousAudio>();
    audio->AddAudioModule<CarTransmissionAudio>();
}

Wave AtLoudness(Wave wave, float rms) {
    constexpr float HighestPeak = 0.9f;
    // A silent wave would divide by zero, so it passes unchanged. With an RMS of 0.1 and a peak of
    // 0.6, asking for 0.2 gives min(2, 1.5), so the peak stops at 0.9.
    if (wave.Peak() > 0) wave.Gain(std::min(rms / wave.Rms(), HighestPeak / wave.Peak()));
    return wave;
}

SoundEventDefinition CarSound(std::string path, const char* bus, float reach, std::vector<SoundLayer> layers,
                              std::vector<SoundParameter> parameters) {
    constexpr float ChaseDistance = 9;
    return {.path = std::move(path),
            .bus = bus,
            .is3D = true,
            .minDistance = ChaseDistance,
            .maxDistance = reach,
            .parameters = std::move(parameters),
            .layers = std::move(layers)};
}

}  // namespace NORV::Velkor
