#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace NORV {

/// A mono sound being made. Every sample of the game starts as one of these, inside the recipe of an `AudioClip`.
///
/// Operations change the wave in place and return it, so a recipe reads as a chain:
///
///     Wave thud = Synth::Sweep(Waveform::Sine, 140, 50, 0.2f).Strike(0.002f, 0.05f);
///     return thud.Add(Synth::Noise(0.1f).LowPass(900).Strike(0.001f, 0.02f), 0, 0.4f).Normalize(0.8f);
///
/// A wave marked with `AsLoop` is treated as a ring: filters settle before they write, and whatever `Add`, `Echo` or
/// `Reverb` push past the end comes back in at the start. Mark it first and it repeats without a click.
/// Waves share no state, so recipes may run on any thread.
class Wave {
public:
    static constexpr int SampleRate = 44100;

    Wave() = default;
    /// Silence of that length.
    explicit Wave(float seconds);

    std::span<float> Samples() { return m_Samples; }
    std::span<const float> Samples() const { return m_Samples; }
    float Seconds() const { return static_cast<float>(m_Samples.size()) / SampleRate; }
    float Peak() const;
    float Rms() const;

    Wave& AsLoop();
    /// Makes a loop of any steady sound by fading its last `overlapSeconds` into its start; it gets that much shorter.
    Wave& CrossfadeLoop(float overlapSeconds);

    /// Mixes `other` in. A wave that is not a loop grows to hold it.
    Wave& Add(const Wave& other, float atSeconds = 0, float gain = 1);
    Wave& Gain(float gain);
    Wave& Normalize(float peak = 0.9f);
    /// Multiplies by a function of the time in seconds.
    Wave& Shape(const std::function<float(float)>& gainAt);
    Wave& Fade(float inSeconds, float outSeconds);
    /// The envelope of something struck: a quick rise, then a fall to 37 % every `decaySeconds`. Ends at zero.
    Wave& Strike(float attackSeconds, float decaySeconds);
    /// Soft clipping; `drive` 1 is gentle, 5 is harsh.
    Wave& Saturate(float drive);

    Wave& LowPass(float hertz, float q = 0.707f);
    Wave& HighPass(float hertz, float q = 0.707f);
    /// Keeps only a band. With a high `q` this is a resonator: pulses make it ring.
    Wave& BandPass(float hertz, float q);
    /// Raises or lowers a band and keeps the rest.
    Wave& Boost(float hertz, float q, float decibels);
    /// A band whose centre is a function of the time in seconds: whooshes, vowels.
    Wave& SweepBand(const std::function<float(float)>& hertzAt, float q);

    /// A feedback delay. With a few milliseconds it is a pipe; a negative `feedback` is a pipe open at one end.
    Wave& Echo(float delaySeconds, float feedback, float mix);
    /// A small room whose tail falls by 60 dB in `decaySeconds`.
    Wave& Reverb(float decaySeconds, float mix);

private:
    template <typename Step>
    Wave& Process(Step step);
    void AppendTail(float seconds);

    std::vector<float> m_Samples;
    bool m_IsLoop = false;
};

enum class Waveform { Sine, Triangle, Saw, Square };

/// The sources that recipes start from. All are deterministic.
namespace Synth {

/// The frequency of a MIDI note: 69 is A at 440 Hz, 60 is middle C.
float Note(float midiNote);

Wave Generate(float seconds, const std::function<float(float)>& sampleAt);
Wave Tone(Waveform shape, float hertz, float seconds);
/// A tone whose frequency is a function of the time in seconds: sirens, vibrato.
Wave Glide(Waveform shape, const std::function<float(float)>& hertzAt, float seconds);
/// A tone that moves evenly in pitch.
Wave Sweep(Waveform shape, float fromHertz, float toHertz, float seconds);
Wave Noise(float seconds, std::uint32_t seed = 1);
/// Noise with equal power in each octave: wind, surf, road.
Wave PinkNoise(float seconds, std::uint32_t seed = 1);
/// Random ticks: gravel, sparks, a crackling exhaust.
Wave Crackle(float seconds, float ticksPerSecond, std::uint32_t seed = 1);

struct PulseTrain {
    float cyclesPerSecond = 25;
    /// The pulses of one cycle, evenly spaced, by strength. Uneven strengths give an engine its beat.
    std::vector<float> strengths{1};
    /// Optional shift of each pulse, as a share of the gap between two pulses.
    std::vector<float> shifts{};
    float pulseSeconds = 0.002f;
    /// How much strength and timing vary from pulse to pulse, 0 to 1.
    float roughness = 0.1f;
    std::uint32_t seed = 1;
};

/// A loop of whole cycles, as close to `seconds` long as they allow, with no constant offset.
Wave Pulses(const PulseTrain& train, float seconds);

/// A soft mallet on a wooden bar.
Wave Mallet(float hertz, float seconds);
Wave Bell(float hertz, float seconds);
/// A plucked string; `brightness` runs from 0 to 1.
Wave Pluck(float hertz, float seconds, float brightness = 0.5f);
/// A slow, warm chord voice.
Wave Pad(float hertz, float seconds);

}  // namespace Synth
}  // namespace NORV
