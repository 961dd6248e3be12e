/*
 * Synthesizes the sounds of steps, jumps and landings and ties them to a character. Each event
 * holds one layer per kind of ground, and the surface parameter decides which layer's condition is
 * met. Registration fills the bank; assignment gives a controller the same bank name and event
 * paths, plus the map from physics materials to parameter values, so both must go on sharing the
 * constants below.
 */
#include "content/camera_character/character_sounds.h"

#include "camera_character/character/character_audio_controller.h"
#include "core/data/audio_buses.h"

namespace NORV::Velkor {
namespace {

constexpr char BankName[] = "Footsteps";
constexpr char StepPath[] = "event:/Character/Footstep";
constexpr char JumpPath[] = "event:/Character/Jump";
constexpr char LandPath[] = "event:/Character/Land";

/// Values of the surface parameter. 0 and 1 are given to ground of an unknown material or of none.
constexpr int Hard = 1, Sand = 2, Gravel = 3;

// The weight goes from 0 for a step to 1 for a landing, which lengthens the sound from 0.16 to
// 0.26 and draws out the low thud. The seed changes only the noise and the crackle.
Wave Footfall(int surface, float weight, uint32_t seed) {
    const float length = 0.16f + 0.1f * weight;
    Wave step = Synth::Sweep(Waveform::Sine, 120, 55, length)
                    .Strike(0.003f, 0.018f + 0.025f * weight)
                    .Gain(surface == Hard ? 0.7f : 0.35f);
    if (surface == Hard) {
        // The heel, then the sole.
        step.Add(Synth::Noise(length, seed).BandPass(1100, 1.2f).Strike(0.001f, 0.012f));
        // Takes 1 to 4 give seeds 10 to 13 here, so the sole never repeats the noise of any heel.
        step.Add(Synth::Noise(length, seed + 9).BandPass(2100, 0.9f).Strike(0.004f, 0.016f), 0.045f, 0.4f);
    } else {
        step.Add(Synth::Noise(length, seed).BandPass(surface == Sand ? 1500 : 900, 0.6f).Strike(0.025f, 0.05f), 0,
                 0.7f);
        if (surface == Gravel)
            step.Add(Synth::Crackle(length, 700, seed).BandPass(2800, 1.5f).Strike(0.01f, 0.07f), 0, 5);
    }
    // Normalizing comes after the mix, so the gains above set only the balance between parts;
    // loudness is left to the layer's volume.
    return step.LowPass(6500).Normalize();
}

SoundEventDefinition OnEachSurface(const char* path, float weight, float volume, float pitch) {
    constexpr uint32_t Takes = 4;
    SoundEventDefinition event{.path = path,
                               .bus = Buses::Sfx,
                               .is3D = true,
                               .minDistance = 4,
                               .maxDistance = 25,
                               .parameters = {{SurfaceTypeParameter}}};
    for (const int surface : {Hard, Sand, Gravel}) {
        // Hard ground accepts 0 to 1, which takes in the unknown material; sand accepts only 2 and
        // gravel only 3.
        const SoundCondition onSurface{SurfaceTypeParameter, static_cast<float>(surface == Hard ? 0 : surface),
                                       static_cast<float>(surface)};
        SoundLayer& layer = event.layers.emplace_back(
            SoundLayer{.volume = volume, .pitch = pitch, .pitchSpread = 0.08f, .conditions = {onSurface}});
        // The lambda copies the surface, weight and take, because the loop variables are gone if a
        // clip is made later.
        for (uint32_t take = 1; take <= Takes; ++take)
            layer.clips.emplace_back(path, [=] { return Footfall(surface, weight, take); });
    }
    return event;
}

}  // namespace

void RegisterCharacterSounds() {
    Audio::RegisterBank({.name = BankName,
                         .events = {OnEachSurface(StepPath, 0, 0.3f, 1), OnEachSurface(JumpPath, 0.4f, 0.3f, 1.2f),
                                    OnEachSurface(LandPath, 1, 0.55f, 0.85f)}});
}

void AssignFootsteps(CharacterAudioController& audio) {
    audio.footStepBank = SoundBank(BankName, true);
    audio.footStepsEvent.eventReference = StepPath;
    audio.jumpStartEvent.eventReference = JumpPath;
    audio.landEvent.eventReference = LandPath;
    audio.surfaceTypeMap = {{"AsphaltPhysics", Hard},  {"RockPhysics", Hard}, {"DesertPhysics", Sand},
                            {"HardSandPhysics", Sand}, {"SoilPhysics", Sand}, {"GravelPhysics", Gravel},
                            {"PebblesPhysics", Gravel}};
}

}  // namespace NORV::Velkor
