/*
 * Composes the menu music, the chase music, the outdoor ambience and a passing train from
 * synthesised waves, and registers them in two banks. Small recipes each render one looping wave:
 * they start from EmptyLoop or Swells, add notes or noise at times counted in beats, and level the
 * result with AtLoudness. Track wraps a recipe as a looping layer whose volume or pitch follows a
 * named parameter, and the event functions stack such layers. Layers of one piece share a beat and
 * have loop lengths that divide each other, which keeps them in step.
 */
#include "content/audio/game_sounds.h"
#include "core/data/audio_buses.h"
#include "core/data/audio_events.h"
#include "platform/audio/audio.h"

namespace NORV::Velkor {
namespace {

using enum SoundProperty;

// Both pieces are in D, like the interface's sounds, with the raised seventh that gives the scale its Arabian turn.
constexpr float D2 = 38, D3 = 50, A3 = 57, Bb3 = 58, Cs4 = 61, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, Bb4 = 70,
                D5 = 74;

// The pitch is a note number in semitones, as in D4 = 62, and the length is in beats, so a change
// of tempo needs no change to a tune.
struct Note {
    float pitch;
    float beats;
};

/// Two bars each: D minor, B flat, G minor, A.
constexpr float MenuChords[4][3] = {{50, 57, 65}, {46, 53, 62}, {43, 50, 58}, {45, 52, 61}};
constexpr float MenuBeat = 0.75f;
constexpr float BeatsPerChord = 8;
constexpr float MenuBeats = 4 * BeatsPerChord;
// The lengths add up to 64 beats, eight for each chord over two rounds of MenuChords. An edit has
// to keep that sum, or the tune drifts from the chords and no longer fits MenuMelody's loop.
constexpr Note MenuTune[] = {
    {D4, 1.5f}, {E4, 0.5f},  {F4, 1},     {G4, 0.5f}, {F4, 0.5f}, {E4, 0.5f}, {F4, 0.5f}, {D4, 3},     {F4, 1.5f},
    {G4, 0.5f}, {A4, 1},     {Bb4, 1},    {A4, 0.5f}, {G4, 0.5f}, {F4, 3},    {G4, 1},    {A4, 0.5f},  {Bb4, 1},
    {A4, 0.5f}, {G4, 1},     {F4, 0.5f},  {E4, 0.5f}, {D4, 3},    {E4, 1},    {F4, 0.5f}, {E4, 0.5f},  {D4, 1},
    {Cs4, 1},   {Bb3, 0.5f}, {Cs4, 0.5f}, {A3, 3},    {A4, 2},    {D5, 1.5f}, {A4, 0.5f}, {Bb4, 0.5f}, {G4, 0.5f},
    {A4, 3},    {Bb4, 1.5f}, {A4, 0.5f},  {G4, 1},    {F4, 1},    {G4, 0.5f}, {F4, 0.5f}, {D4, 3},     {D4, 1},
    {G4, 1.5f}, {F4, 0.5f},  {E4, 1},     {D4, 0.5f}, {E4, 0.5f}, {Bb3, 3},   {A3, 1},    {Cs4, 0.5f}, {D4, 0.5f},
    {E4, 1},    {F4, 0.5f},  {D4, 0.5f},  {Cs4, 1},   {E4, 3}};

constexpr float ChaseBeat = 60.0f / 140;
constexpr float ChaseBeats = 32;
// One root for each four beats, in semitones above D, so eight of them fill the 32 beats of the
// loop.
constexpr float ChaseRoots[] = {0, 0, 1, 0, 0, 0, -2, 1};
constexpr float ChaseRiff[] = {0, 0, 1, 4, 5, 4, 1, 0, 7, 8, 7, 5, 4, 5, 1, 1};

Wave EmptyLoop(float seconds) {
    return Wave(seconds).AsLoop();
}

/// A pair of strings, not quite in tune, over a wooden body.
Wave Lute(float pitch, float seconds) {
    const float hertz = Synth::Note(pitch);
    return Synth::Pluck(hertz, seconds, 0.8f)
        .Add(Synth::Pluck(hertz * 1.003f, seconds, 0.6f), 0.008f, 0.6f)
        .Boost(240, 1.5f, 4);
}

/// One character for each half beat: 'D' in the middle of the skin, 't' on its rim and 'k' lightly there.
Wave HandDrum(std::string_view pattern, float beat, float beats) {
    const Wave deep = Synth::Sweep(Waveform::Sine, 125, 66, 0.35f).Strike(0.003f, 0.09f);
    const Wave rim = Synth::Noise(0.09f)
                         .BandPass(3000, 1.6f)
                         .Normalize()
                         .Add(Synth::Tone(Waveform::Sine, 640, 0.09f), 0, 0.4f)
                         .Strike(0.001f, 0.016f);
    // The pattern repeats until the beats are filled. "Dt-tD-tk" has eight characters and so lasts
    // four beats; at 0.75 seconds a beat its second 'D', step 4, falls at 1.5 seconds. The pattern
    // must not be empty, because the step is taken modulo its size.
    Wave drum = EmptyLoop(beats * beat);
    for (int step = 0; step < beats * 2; ++step) {
        const char stroke = pattern[step % pattern.size()];
        if (stroke != '-')
            drum.Add(stroke == 'D' ? deep : rim, step * beat / 2, stroke == 'D' ? 1 : stroke == 't' ? 0.4f : 0.15f);
    }
    return drum.Reverb(0.5f, 0.12f);
}

Wave MenuPad() {
    Wave pad = EmptyLoop(MenuBeats * MenuBeat);
    float start = 0;
    for (const auto& chord : MenuChords) {
        // Each chord is held for 1.45 times its own 6 seconds, so it still sounds while the next
        // one swells in.
        for (const float pitch : chord)
            pad.Add(Synth::Pad(Synth::Note(pitch), BeatsPerChord * MenuBeat * 1.45f), start);
        start += BeatsPerChord * MenuBeat;
    }
    return AtLoudness(pad, 0.035f);
}

Wave MenuMelody() {
    // Twice as long as the pad, 48 seconds against 24, since the tune crosses the chords two times
    // before it repeats.
    Wave melody = EmptyLoop(2 * MenuBeats * MenuBeat);
    // The chords swell in, so the tune waits for them.
    float beat = 2;
    for (const Note& note : MenuTune) {
        // The extra 0.9 seconds let a string ring into the next note, and the cap keeps long notes
        // short: three beats would give 3.15 seconds and are cut to 2.6.
        melody.Add(Lute(note.pitch, std::min(note.beats * MenuBeat + 0.9f, 2.6f)), beat * MenuBeat,
                   note.beats < 1 ? 0.7f : 1);
        beat += note.beats;
    }
    return AtLoudness(melody.Echo(MenuBeat * 0.75f, 0.3f, 0.2f).Reverb(1.6f, 0.25f), 0.035f);
}

Wave MenuArpeggio() {
    Wave arpeggio = EmptyLoop(MenuBeats * MenuBeat);
    constexpr int Order[] = {0, 1, 2, 1};
    for (int step = 0; step < MenuBeats * 2; ++step) {
        // Sixteen half beats go to each chord, so step 37 takes chord 2 and, as 37 % 4 is 1, its
        // middle note, 50 + 12 = 62.
        const float pitch = MenuChords[step / int(BeatsPerChord * 2)][Order[step % 4]] + 12;
        // The two beats of delay match the melody's. They put steps 60 to 63 at beats 32 to 33.5,
        // at or beyond the end of the loop.
        arpeggio.Add(Synth::Mallet(Synth::Note(pitch), 0.6f), (2 + step / 2.0f) * MenuBeat, step % 4 == 0 ? 1 : 0.6f);
    }
    return AtLoudness(arpeggio.Reverb(1.2f, 0.25f), 0.022f);
}

Wave ChaseBass() {
    Wave bass = EmptyLoop(ChaseBeats * ChaseBeat);
    for (int step = 0; step < ChaseBeats * 2; ++step) {
        // The last of each four steps jumps an octave. Step 19 has root 1 and 19 % 4 = 3, which
        // gives 38 + 1 + 12 = 51.
        const float pitch = D2 + ChaseRoots[step / 8] + (step % 4 == 3 ? 12 : 0);
        bass.Add(Synth::Tone(Waveform::Saw, Synth::Note(pitch), ChaseBeat / 2).LowPass(520, 1.5f).Strike(0.004f, 0.11f),
                 step * ChaseBeat / 2);
    }
    return AtLoudness(bass, 0.06f);
}

Wave ChaseLead() {
    Wave lead = EmptyLoop(ChaseBeats * ChaseBeat);
    for (int step = 0; step < ChaseBeats * 2; ++step) {
        // The riff of 16 steps is played four times, the last two an octave higher.
        const float pitch = (step < ChaseBeats ? D3 : D4) + ChaseRiff[step % std::size(ChaseRiff)];
        lead.Add(Lute(pitch, 0.45f), step * ChaseBeat / 2, step % 4 == 0 ? 1 : 0.7f);
    }
    // Normalized before the saturation, so that the amount of distortion does not depend on how
    // many ringing notes happen to overlap.
    return AtLoudness(lead.Normalize().Saturate(2).Reverb(0.6f, 0.2f), 0.045f);
}

/// Noise that swells a whole number of times in the loop.
Wave Swells(float seconds, uint32_t seed, float hertz, float swells, float rms) {
    // The extra half second is there for the crossfade that joins the end to the start.
    Wave noise = Synth::PinkNoise(seconds + 0.5f, seed).CrossfadeLoop(0.5f).BandPass(hertz, 0.7f);
    // Measured on the finished loop, so that both sines end where they began. `swells` has to be
    // whole for this, or the volume jumps at the seam. The factor stays between 0.4 and 1.6, so
    // the noise never falls silent.
    const float turn = 2 * Pi / noise.Seconds();
    noise.Shape([=](float time) { return 1 + 0.35f * std::sin(turn * swells * time) + 0.25f * std::sin(turn * time); });
    return AtLoudness(noise, rms);
}

SoundLayer Track(const char* name, std::function<Wave()> recipe, SoundControl control) {
    return {.clips = {AudioClip(name, std::move(recipe))}, .loops = true, .controls = {std::move(control)}};
}

/// Its volume at home, at the engine, in the workshop and over the career.
SoundControl ByMood(float home, float engine, float workshop, float career) {
    // The name has to match the parameter that MenuMusic declares, and the points 0 to 3 are the
    // values it takes for the four moods.
    return {"Game Music Type", Volume, {{0, home}, {1, engine}, {2, workshop}, {3, career}}};
}

// The pad sounds in all four moods and carries the harmony, while the melody is silent at the
// engine, the drum over the career and the arpeggio at home.
SoundEventDefinition MenuMusic() {
    const auto drum = [] { return AtLoudness(HandDrum("Dt-tD-tk", MenuBeat, MenuBeats), 0.028f); };
    return {.path = GameSounds::MenuMusic,
            .bus = Buses::Music,
            .fadeInSeconds = 2,
            .fadeOutSeconds = 1,
            .parameters = {{"Game Music Type", 0, 1.5f}},
            .layers = {Track("Menu Pad", MenuPad, ByMood(1, 0.8f, 0.9f, 1.2f)),
                       Track("Menu Melody", MenuMelody, ByMood(1, 0, 0.35f, 1)),
                       Track("Menu Drum", drum, ByMood(0.55f, 1.3f, 0.8f, 0)),
                       Track("Menu Arpeggio", MenuArpeggio, ByMood(0, 0.6f, 1, 0.7f))}};
}

SoundEventDefinition ChaseMusic() {
    // At 0 the chase is on and each layer is at full volume. Towards 1 the bass stays near full,
    // the drum drops to 0.35 and the lead disappears.
    const auto coolingTo = [](float volume) { return SoundControl{"Enum Value", Volume, {{0, 1}, {1, volume}}}; };
    const auto drum = [] { return AtLoudness(HandDrum("DktkDDtkDktkDttt", ChaseBeat, ChaseBeats), 0.06f); };
    return {.path = GameSounds::ChaseMusic,
            .bus = Buses::Music,
            .fadeInSeconds = 0.5f,
            .fadeOutSeconds = 1.5f,
            .parameters = {{"Enum Value", 0, 0.7f}},
            .layers = {Track("Chase Bass", ChaseBass, coolingTo(0.8f)), Track("Chase Drum", drum, coolingTo(0.35f)),
                       Track("Chase Lead", ChaseLead, coolingTo(0))}};
}

SoundEventDefinition Ambience() {
    return {.path = GameSounds::Ambience,
            .bus = Buses::Sfx,
            .fadeInSeconds = 1.5f,
            .fadeOutSeconds = 0.5f,
            .parameters = {{"Traffic"}},
            .layers = {Track("Desert Wind", [] { return Swells(14, 11, 520, 3, 0.014f); },
                             {"Traffic", Volume, {{0, 1}, {1, 0.5f}}}),
                       Track("Far Traffic", [] { return Swells(11, 12, 170, 4, 0.04f); }, {"Traffic"})}};
}

SoundEventDefinition MetroTrain() {
    const auto rumble = [] {
        // Sixteen beats of 0.25 seconds make the same 4 seconds as the rumble. The pattern lasts
        // one second, so a pair of taps, like wheels over a rail joint, comes once a second.
        return Swells(4, 13, 140, 8, 0.1f).Add(HandDrum("tt------", 0.25f, 16).LowPass(900), 0, 0.3f);
    };
    return CarSound(GameSounds::MetroTrain, Buses::Sfx, 160,
                    {Track("Metro Train", rumble, {"Scale", Pitch, {{0, 1}, {1, 0.7f}}})}, {{"Scale", 0, 0.5f}});
}

}  // namespace

void RegisterMusicAndAmbience() {
    Audio::RegisterBank({.name = "Menu Music", .alwaysLoaded = true, .events = {MenuMusic()}});
    // Unlike the menu's bank, this one is not marked as always loaded. Its last event has no
    // layers: it makes no sound itself and only carries settings for the Sfx and Car buses.
    Audio::RegisterBank({.name = GameSounds::GameplayBank,
                         .events = {ChaseMusic(),
                                    Ambience(),
                                    MetroTrain(),
                                    {.path = GameSounds::IndoorSnapshot,
                                     .fadeInSeconds = 0.6f,
                                     .fadeOutSeconds = 0.6f,
                                     .snapshot = {{Buses::Sfx, 0.7f, 0.55f}, {Buses::Car, 0.5f, 0.4f}}}}});
}

}  // namespace NORV::Velkor
