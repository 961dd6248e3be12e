#include "content/audio/game_sounds.h"
#include "core/data/audio_buses.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/career/data/jail_mini_game.h"
#include "platform/audio/audio.h"
#include "platform/audio/synth.h"

namespace NORV::Velkor {
namespace {

/// A short run of soft bell notes, rising or falling with the experience.
Wave Chime(std::initializer_list<float> notes) {
    Wave chime(0.1f);
    float at = 0;
    for (const float note : notes) {
        chime.Add(Synth::Bell(Synth::Note(note), 0.6f), at, 0.5f);
        at += 0.09f;
    }
    return AtLoudness(chime.Reverb(0.6f, 0.2f), 0.08f);
}

Wave GainXp() {
    return Chime({72, 76, 79, 84});
}

Wave LoseXp() {
    return Chime({76, 72, 67});
}

/// Steel rolling on its track, ending against its stop.
Wave SlideGate(uint32_t seed, float stopHertz) {
    Wave gate = Synth::PinkNoise(0.9f, seed).LowPass(420).Fade(0.06f, 0.2f);
    gate.Add(Synth::Mallet(stopHertz, 0.5f).Reverb(0.4f, 0.2f), 0.75f, 0.6f);
    return AtLoudness(gate, 0.12f);
}

Wave SlideGateOpen() {
    return SlideGate(31, 120);
}

Wave SlideGateClose() {
    return SlideGate(32, 85);
}

/// A barred door swinging on its hinge, with a latch at the end.
Wave Gate(float creakFrom, float creakTo, float latchAt) {
    Wave gate = Synth::Sweep(Waveform::Saw, creakFrom, creakTo, 0.5f).BandPass(creakTo * 2, 6).Fade(0.05f, 0.15f);
    gate.Add(Synth::Noise(0.05f, 7).BandPass(2600, 3).Strike(0.001f, 0.02f), latchAt, 0.8f);
    gate.Add(Synth::Mallet(180, 0.3f), latchAt, 0.5f);
    return AtLoudness(gate.Reverb(0.4f, 0.25f), 0.1f);
}

Wave GateOpen() {
    return Gate(300, 420, 0);
}

Wave GateClose() {
    return Gate(420, 300, 0.5f);
}

/// Two short notes, as an officer's call to stop.
Wave AskForLicense() {
    Wave call = Synth::Tone(Waveform::Square, 880, 0.12f).LowPass(2400).Fade(0.005f, 0.03f);
    call.Add(Synth::Tone(Waveform::Square, 660, 0.16f).LowPass(2400).Fade(0.005f, 0.05f), 0.16f);
    return AtLoudness(call, 0.07f);
}

/// Two ratchet clicks of the cuffs closing.
Wave Handcuff() {
    Wave cuffs(0.05f);
    for (int click = 0; click < 6; ++click) {
        cuffs.Add(Synth::Noise(0.02f, 11 + click).BandPass(3200, 4).Strike(0.0005f, 0.006f), 0.03f * click, 0.7f);
    }
    cuffs.Add(Synth::Bell(1900, 0.25f), 0.18f, 0.15f);
    return AtLoudness(cuffs, 0.09f);
}

/// A car door shutting behind someone.
Wave EnterCar() {
    Wave door = Synth::Sweep(Waveform::Sine, 120, 45, 0.25f).Strike(0.002f, 0.07f);
    door.Add(Synth::Noise(0.08f, 13).LowPass(900).Strike(0.001f, 0.02f), 0, 0.5f);
    return AtLoudness(door.Reverb(0.3f, 0.15f), 0.14f);
}

/// Glass and plastic giving way.
Wave CameraBroken() {
    Wave crash = Synth::Noise(0.4f, 17).HighPass(2500).Strike(0.001f, 0.09f);
    crash.Add(Synth::Crackle(0.35f, 60, 19).HighPass(3000), 0.03f, 0.6f);
    crash.Add(Synth::Mallet(240, 0.2f), 0, 0.4f);
    return AtLoudness(crash, 0.1f);
}

/// The camera powering up again.
Wave CameraFixed() {
    Wave hum = Synth::Sweep(Waveform::Triangle, 300, 1200, 0.35f).Fade(0.02f, 0.05f);
    hum.Add(Synth::Tone(Waveform::Sine, 1320, 0.18f).Fade(0.005f, 0.08f), 0.38f, 0.6f);
    return AtLoudness(hum, 0.07f);
}

/// The lock's pins ticking past as the wheel turns: a loop of four soft ticks, the first a little louder.
Wave LockTicks() {
    constexpr float Step = 0.125f;
    Wave loop(4 * Step);
    loop.AsLoop();
    for (int tick = 0; tick < 4; ++tick) {
        const float gain = tick == 0 ? 0.8f : 0.5f;
        loop.Add(Synth::Noise(0.015f, 41 + tick).BandPass(4200, 5).Strike(0.0005f, 0.004f), tick * Step, gain);
        loop.Add(Synth::Mallet(1800 - 60.0f * tick, 0.04f), tick * Step, gain * 0.3f);
    }
    return AtLoudness(loop, 0.03f);
}

/// A tumbler dropping home: a bright click and a short bell above it.
Wave LockTumbler() {
    Wave click = Synth::Noise(0.02f, 47).BandPass(3600, 4).Strike(0.0005f, 0.006f);
    click.Add(Synth::Mallet(900, 0.08f), 0, 0.6f);
    click.Add(Synth::Bell(Synth::Note(88), 0.35f), 0.02f, 0.35f);
    return AtLoudness(click.Reverb(0.3f, 0.15f), 0.09f);
}

/// The pick slipping: a dull knock and a low buzz.
Wave LockJar() {
    Wave jar = Synth::Sweep(Waveform::Square, 140, 95, 0.22f).LowPass(700).Fade(0.003f, 0.12f);
    jar.Add(Synth::Mallet(110, 0.2f), 0, 0.8f);
    jar.Add(Synth::Noise(0.06f, 53).LowPass(1200).Strike(0.001f, 0.03f), 0, 0.4f);
    return AtLoudness(jar, 0.1f);
}

/// The wheel of the jail's lock game: the ticking loop, and one sound each time "Scale" comes to a hit or a miss.
SoundEventDefinition LockWheel() {
    const SoundControl volume{"Volume", SoundProperty::Volume};
    const auto around = [](float value) {
        return std::vector<SoundCondition>{{"Scale", value - 0.05f, value + 0.05f}};
    };
    return {.path = MiniGameSounds::Wheel,
            .bus = Buses::Sfx,
            .fadeOutSeconds = 0.3f,
            .parameters = {{.name = "Volume", .initialValue = 1}, {.name = "Scale"}},
            .layers = {{.clips = {AudioClip("Lock Wheel Ticks", LockTicks)}, .loops = true, .controls = {volume}},
                       {.clips = {AudioClip("Lock Wheel Tumbler", LockTumbler)},
                        .conditions = around(MiniGameSounds::HitScale),
                        .controls = {volume}},
                       {.clips = {AudioClip("Lock Wheel Jar", LockJar)},
                        .conditions = around(MiniGameSounds::MissScale),
                        .controls = {volume}}}};
}

SoundLayer When(ActivitySoundType type, const char* name, Wave (*recipe)()) {
    const float value = static_cast<float>(type);
    return {.clips = {AudioClip(name, recipe)}, .conditions = {{"Enum Value", value - 0.5f, value + 0.5f}}};
}

}  // namespace

void RegisterCareerActivitySounds() {
    using enum ActivitySoundType;
    SoundEventDefinition activity{
        .path = CareerSounds::Activity,
        .bus = Buses::Sfx,
        .parameters = {{"Enum Value"}},
        .layers = {When(Player_Gain_XP, "Career Gain XP", GainXp), When(Player_Lose_XP, "Career Lose XP", LoseXp),
                   When(Jail_SlideGate_Open, "Career Slide Gate Open", SlideGateOpen),
                   When(Jail_SlideGate_Close, "Career Slide Gate Close", SlideGateClose),
                   When(Jail_Gate_Open, "Career Gate Open", GateOpen),
                   When(Jail_Gate_Close, "Career Gate Close", GateClose),
                   When(Cop_Ask_for_License, "Career Ask For License", AskForLicense),
                   When(Arrest_Handcuff, "Career Handcuff", Handcuff),
                   When(Drifter_entering_cop_car, "Career Enter Police Car", EnterCar),
                   When(Cam_Broke, "Career Camera Broken", CameraBroken),
                   When(Cam_Fixed, "Career Camera Fixed", CameraFixed)}};
    Audio::RegisterBank(
        {.name = CareerSounds::Bank, .alwaysLoaded = true, .events = {std::move(activity), LockWheel()}});
}

}  // namespace NORV::Velkor
