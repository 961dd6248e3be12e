/*
 * Builds the opening and closing sounds of the jail's sliding gate from synthesised parts and
 * registers them as one event. Each recipe starts with the roll along the track, then mixes in the
 * knock against the stop shortly before the roll ends. The event's "Enum Value" parameter picks
 * the recipe: 0 opens, 1 closes.
 */
#include "content/audio/game_sounds.h"
#include "core/data/audio_buses.h"
#include "core/data/audio_events.h"
#include "platform/audio/audio.h"
#include "platform/audio/synth.h"

namespace NORV::Velkor {
namespace {

constexpr float GateSeconds = 1.1f;

/// Steel rolling on its track: rumble with a faint squeal that rises as the gate gathers speed.
Wave GateRoll(uint32_t seed, float squealFrom, float squealTo) {
    Wave roll = Synth::PinkNoise(GateSeconds, seed).LowPass(380).Fade(0.08f, 0.2f);
    roll.Add(Synth::Sweep(Waveform::Triangle, squealFrom, squealTo, GateSeconds).BandPass(squealTo, 4).Fade(0.3f, 0.3f),
             0, 0.06f);
    return roll;
}

/// The heavy knock of the gate against its stop.
Wave GateStop(float hertz) {
    Wave knock = Synth::Mallet(hertz, 0.6f);
    knock.Add(Synth::Noise(0.12f, 5).LowPass(1400).Strike(0.002f, 0.1f), 0, 0.5f);
    return knock.Reverb(0.5f, 0.2f);
}

Wave GateOpening() {
    Wave gate = GateRoll(21, 900, 1500);
    return AtLoudness(gate.Add(GateStop(110), GateSeconds - 0.25f, 0.6f), 0.12f);
}

Wave GateClosing() {
    Wave gate = GateRoll(22, 1400, 800);
    return AtLoudness(gate.Add(GateStop(82), GateSeconds - 0.2f, 1), 0.14f);
}

// The range reaches half a step to either side, so each whole number chooses one layer: 0 covers
// -0.5 to 0.5, and 1 covers 0.5 to 1.5.
SoundLayer When(float value, const char* name, Wave (*recipe)()) {
    return {.clips = {AudioClip(name, recipe)}, .conditions = {{"Enum Value", value - 0.5f, value + 0.5f}}};
}

}  // namespace

void RegisterDoorSounds() {
    Audio::RegisterBank(
        {.name = GameSounds::GameplayBank,
         .events = {CarSound(GameSounds::JailSlideGate, Buses::Sfx, 40,
                             {When(0, "Jail Gate Open", GateOpening), When(1, "Jail Gate Close", GateClosing)},
                             {{"Enum Value"}})}});
}

}  // namespace NORV::Velkor
