/*
 * Builds the interface's sounds from oscillators, noise and short tunes, and registers them as one
 * bank that stays loaded. Small recipes return a Wave, and larger ones layer them at relative
 * gains. Sound wraps a recipe in an event and normalizes its result, so the gains inside a recipe
 * set the balance between its layers and the volume passed to Sound sets how loud the event is.
 * The looping recipes fix their length before they add any notes.
 */
#include "content/ui/interface_sound_bank.h"

#include "core/data/audio_buses.h"
#include "platform/audio/audio.h"
#include "ui/data/interface_sounds.h"

namespace NORV::Velkor {
namespace {

// The tunes are all in D, so that sounds which overlap still agree.
constexpr float D4 = 62, F4 = 65, A4 = 69, BFlat4 = 70, D5 = 74, E5 = 76, FSharp5 = 78, A5 = 81, D6 = 86, FSharp6 = 90,
                A6 = 93;

using Instrument = Wave (*)(float hertz, float seconds);

// Notes are MIDI numbers and start stepSeconds apart, while each rings for ringSeconds, so they
// overlap when the ring is longer than the step. For Coin, the second bell starts at 0.055 s and
// both ring for 0.4 s.
Wave Tune(Instrument instrument, const std::vector<float>& notes, float stepSeconds, float ringSeconds) {
    Wave tune;
    float start = 0;
    for (const float note : notes) {
        tune.Add(instrument(Synth::Note(note), ringSeconds), start);
        start += stepSeconds;
    }
    return tune;
}

// The pitch drops by the factor 1.3 and a quieter grain of noise two octaves above gives the
// attack. Click(620) falls from 806 to 620 Hz with noise around 2480 Hz.
Wave Click(float hertz) {
    return Synth::Sweep(Waveform::Sine, hertz * 1.3f, hertz, 0.07f)
        .Strike(0.002f, 0.014f)
        .Add(Synth::Noise(0.02f).BandPass(hertz * 4, 2).Strike(0.001f, 0.004f), 0, 0.25f);
}

// The two fades share the whole length, 0.108 s in and 0.132 s out, so the sound swells and dies
// with no steady part between. A rising band serves SlideIn and a falling one SlideOut.
Wave Whoosh(float fromHertz, float toHertz) {
    constexpr float Length = 0.24f;
    return Synth::PinkNoise(Length)
        .SweepBand([=](float time) { return Lerp(fromHertz, toHertz, time / Length); }, 1.6f)
        .Fade(Length * 0.45f, Length * 0.55f);
}

Wave Thump() {
    return Synth::Sweep(Waveform::Sine, 130, 42, 0.45f)
        .Strike(0.003f, 0.11f)
        .Add(Synth::Noise(0.2f).LowPass(1400).Strike(0.002f, 0.035f), 0, 0.6f);
}

// The pads hold a D major chord under the run, so a run should keep to notes that agree with it.
// They sound from 0.1 to 1.6 s. LevelUp's seventh bell starts at 0.54 s and rings until 1.64, so a
// longer run would outlast the chord.
Wave Fanfare(const std::vector<float>& run) {
    Wave fanfare = Tune(Synth::Bell, run, 0.09f, 1.1f);
    for (const float note : {D4, A4, FSharp5}) fanfare.Add(Synth::Pad(Synth::Note(note), 1.5f), 0.1f, 0.3f);
    return fanfare.Reverb(0.9f, 0.25f);
}

// Six clicks 0.04 s apart climb from 1500 to 1700 Hz, the last at 0.2 s. The low click at 0.28 s
// comes after a gap of twice that step, which sets it apart as the end of the turn.
Wave Ratchet() {
    Wave ratchet;
    for (int tooth = 0; tooth < 6; ++tooth) ratchet.Add(Click(1500 + 40.0f * tooth), 0.04f * tooth, 0.6f);
    return ratchet.Add(Click(260), 0.28f);
}

// The loop lasts 0.24 s, but its last note starts at 0.18 s and rings until 0.30. The wave is
// therefore made a loop before the tune goes in.
Wave CountingLoop() {
    constexpr float Step = 0.06f;
    Wave loop(4 * Step);
    loop.AsLoop();
    return loop.Add(Tune(Synth::Mallet, {A6, FSharp6, A6, D6}, Step, 0.12f));
}

/// Four bars of soft chords under a slow bell, in D.
Wave CelebrationTune() {
    // The loop lasts 9.6 s and each pad fills its bar exactly. The bells come 0.2 s after the
    // chords, and the last one rings from 7.4 to 9.2 s, inside the loop.
    constexpr float Bar = 2.4f;
    Wave loop(4 * Bar);
    loop.AsLoop();
    const float chords[][3] = {{D4, FSharp5, A5}, {A4, D5, E5}, {BFlat4, D5, F4}, {A4, D5, FSharp5}};
    for (int bar = 0; bar < 4; ++bar) {
        for (const float note : chords[bar]) loop.Add(Synth::Pad(Synth::Note(note), Bar), bar * Bar, 0.3f);
    }
    return loop.Add(Tune(Synth::Bell, {A5, FSharp5, D6, A5}, Bar, 1.8f), 0.2f, 0.4f);
}

/// Two bars of a low pulse with a rising figure over it, in D minor, for the wait before a challenge.
Wave MatchingTune() {
    constexpr float Beat = 0.3f;
    Wave loop(8 * Beat);
    loop.AsLoop();
    for (int beat = 0; beat < 8; ++beat) {
        // Beats 0 and 4 open the two bars and are louder than the rest.
        loop.Add(Synth::Sweep(Waveform::Sine, 110, 48, 0.28f).Strike(0.003f, 0.12f), beat * Beat,
                 beat % 4 == 0 ? 0.9f : 0.55f);
        // The tick falls halfway between two pulses.
        loop.Add(Synth::Noise(0.05f).BandPass(6500, 1.2f).Strike(0.001f, 0.02f), beat * Beat + Beat / 2, 0.18f);
    }
    // The figure enters with the second bar, at 1.2 s, in steps of half a beat. Adding 12
    // semitones to F4 gives F5, the minor third of D.
    loop.Add(Tune(Synth::Mallet, {D5, F4 + 12, A5, D6}, Beat / 2, 0.22f), 4 * Beat, 0.35f);
    return loop.Add(Synth::Pad(Synth::Note(D4), 8 * Beat), 0, 0.18f);
}

// The clip holds a function that makes the wave, not the wave itself, so the recipe is captured by
// value to outlive this call. The path names both the clip and the event.
SoundEventDefinition Sound(const char* path, float volume, std::function<Wave()> recipe, bool loops = false) {
    const AudioClip clip(path, [recipe]() -> Wave { return recipe().Normalize(); });
    return {.path = path, .bus = Buses::UISfx, .layers = {{.clips = {clip}, .loops = loops, .volume = volume}}};
}

}  // namespace

// The last entry has no sound layers. It is a snapshot that acts on the music, effects and car
// buses but leaves out UISfx, the bus on which this bank's sounds play.
void RegisterInterfaceSounds() {
    using namespace InterfaceSounds;
    using Synth::Bell;
    using Synth::Mallet;
    Audio::RegisterBank({
        .name = "Interface",
        .alwaysLoaded = true,
        .events =
            {
                Sound(Tap, 0.3f, [] { return Click(620); }),
                Sound(Back, 0.3f, [] { return Click(520).Add(Click(390), 0.05f, 0.8f); }),
                Sound(Select, 0.28f, [] { return Tune(Mallet, {D5, A5}, 0.05f, 0.25f); }),
                Sound(Toggle, 0.26f, [] { return Click(700).Add(Click(940), 0.04f, 0.7f); }),
                Sound(Tick, 0.16f, [] { return Click(1250); }),
                Sound(SlideIn, 0.14f, [] { return Whoosh(450, 1900); }),
                Sound(SlideOut, 0.12f, [] { return Whoosh(1700, 420); }),
                Sound(Popup, 0.26f, [] { return Synth::Sweep(Waveform::Sine, 330, 740, 0.14f).Strike(0.01f, 0.05f); }),
                Sound(Notification, 0.28f, [] { return Tune(Bell, {A5, D6}, 0.11f, 0.7f); }),
                Sound(Success, 0.32f, [] { return Tune(Mallet, {D5, FSharp5, A5}, 0.075f, 0.6f).Reverb(0.5f, 0.2f); }),
                Sound(Error, 0.32f, [] { return Tune(Mallet, {F4, D4}, 0.12f, 0.35f); }),
                Sound(Coin, 0.22f, [] { return Tune(Bell, {D6, A6}, 0.055f, 0.4f); }),
                Sound(Purchase, 0.32f,
                      [] { return Click(300).Add(Tune(Bell, {A5, D6, FSharp6, A6}, 0.05f, 0.7f), 0.05f, 0.5f); }),
                Sound(Reward, 0.4f, [] { return Fanfare({D5, FSharp5, A5, D6}); }),
                Sound(Slam, 0.5f, Thump),
                Sound(LevelUp, 0.42f, [] { return Fanfare({A4, D5, E5, FSharp5, A5, D6, FSharp6}); }),
                Sound(Win, 0.42f, [] { return Fanfare({A5, A5, FSharp5, A5, D6}).Add(Thump()); }),
                Sound(Lose, 0.36f, [] { return Tune(Mallet, {D5, BFlat4, A4, D4}, 0.2f, 0.9f).Reverb(0.9f, 0.25f); }),
                Sound(CountDown, 0.34f,
                      [] { return Synth::Tone(Waveform::Triangle, Synth::Note(D5), 0.22f).Fade(0.005f, 0.1f); }),
                Sound(Go, 0.34f,
                      [] { return Synth::Tone(Waveform::Triangle, Synth::Note(D6), 0.6f).Fade(0.005f, 0.4f); }),
                Sound(Wrench, 0.3f, Ratchet),
                Sound(Spray, 0.13f, [] { return Synth::Noise(0.55f).BandPass(5200, 0.9f).Fade(0.04f, 0.25f); }),
                Sound(Counting, 0.14f, CountingLoop, true),
                Sound(CelebrationLoop, 0.22f, CelebrationTune, true),
                Sound(MatchingLoop, 0.24f, MatchingTune, true),
                {.path = LowPassSnapshot,
                 .fadeInSeconds = 0.25f,
                 .fadeOutSeconds = 0.4f,
                 .snapshot = {{Buses::Music, 0.6f, 0.25f}, {Buses::Sfx, 0.6f, 0.25f}, {Buses::Car, 0.6f, 0.25f}}},
            },
    });
}

}  // namespace NORV::Velkor
