/*
 * Computes sounds as buffers of float samples. The Synth functions fill a Wave from oscillators or
 * seeded noise, and the Wave methods change it in place and return it, so calls chain and their
 * order shapes the result. Filters, echo and reverb run through Process, which passes the samples
 * in order to a step that keeps its own history. The loop flag changes what happens at the ends:
 * effects get a warm-up lap, tails are not appended and mixed-in sounds wrap round. A loop should
 * therefore be marked before the effects are applied.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <numeric>

namespace NORV {
namespace {

constexpr float FullTurn = 2 * std::numbers::pi_v<float>;
constexpr float SampleSeconds = 1.0f / Wave::SampleRate;
// Below half the sample rate, beyond which a tone would fold back as a false lower one. It also
// keeps the tangent in the filter's tuning away from its pole.
constexpr float HighestHertz = Wave::SampleRate * 0.45f;
// A thousandth, or -60 dB: where echoes and reverb count as having died away.
constexpr float SilentLevel = 0.001f;
/// Short enough not to be heard as a fade, long enough to remove a click.
constexpr float DeclickSeconds = 0.004f;

// Negative times become 0, so the conversion to an unsigned count cannot wrap.
std::size_t ToSamples(float seconds) {
    return static_cast<std::size_t>(std::lround(std::max(seconds, 0.0f) * Wave::SampleRate));
}

class NoiseSource {
public:
    // Xorshift would stay at zero forever, so the lowest bit is forced on. The multiplication
    // spreads neighbouring seeds far apart. The same seed repeats the same noise.
    explicit NoiseSource(std::uint32_t seed) : m_State(seed * 2654435761u | 1u) {}

    /// Uniform in -1..1.
    float Next() {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        // The top 24 bits fit a float exactly. They range over 0 to 16777215, so the division
        // gives 0 to just under 2: 0 becomes -1 and 8388608 becomes 0.
        return static_cast<float>(m_State >> 8) / (1 << 23) - 1;
    }

private:
    std::uint32_t m_State;
};

/// A state-variable filter, which stays stable while its frequency moves.
class TwoPoleFilter {
public:
    struct Output {
        float low, band, high;
    };

    // The floor on q avoids a division by zero and limits the damping to 20.
    TwoPoleFilter(float hertz, float q) : m_Damping(1 / std::max(q, 0.05f)) { Tune(hertz); }

    // Changes the gain alone and leaves the filter's memory, so it can be called in the middle of
    // a sound without a click from a reset.
    void Tune(float hertz) { m_Gain = std::tan(FullTurn / 2 * std::clamp(hertz, 1.0f, HighestHertz) * SampleSeconds); }

    // Solves both integrators together for the current sample, which is what the division does;
    // m_Band and m_Low carry their memory to the next. The band is scaled by the damping so that
    // its peak is 1 whatever q is, and the three outputs add up to the input.
    Output Step(float input) {
        const float band = (m_Band + m_Gain * (input - m_Low)) / (1 + m_Gain * (m_Gain + m_Damping));
        const float low = m_Low + m_Gain * band;
        m_Band = 2 * band - m_Band;
        m_Low = 2 * low - m_Low;
        return {low, band * m_Damping, input - m_Damping * band - low};
    }

private:
    float m_Damping;
    float m_Gain = 0;
    float m_Band = 0;
    float m_Low = 0;
};

// A ring whose current slot holds the oldest value. Read Oldest before Push, which overwrites that
// slot.
class DelayLine {
public:
    // At least one slot, so that the position is valid even for a delay of zero.
    explicit DelayLine(float seconds) : m_Ring(std::max<std::size_t>(ToSamples(seconds), 1)) {}

    float Oldest() const { return m_Ring[m_Position]; }
    void Push(float value) {
        m_Ring[m_Position] = value;
        if (++m_Position == m_Ring.size()) {
            m_Position = 0;
        }
    }

private:
    std::vector<float> m_Ring;
    std::size_t m_Position = 0;
};

/// Rounds off the jump of a saw or square over two samples, which removes most of its aliasing.
float SoftenedJump(float phase, float step) {
    // Just after the jump the correction goes from -1 to 0, and just before it from 0 to 1. At
    // phase 0 a saw is thus -1 - (-1) = 0, halfway through its jump. The step must be above zero.
    if (phase < step) {
        const float t = phase / step;
        return 2 * t - t * t - 1;
    }
    if (phase > 1 - step) {
        const float t = (phase - 1) / step;
        return t * t + 2 * t + 1;
    }
    return 0;
}

// The phase is a share of one cycle, from 0 to below 1, and the step is how far it moves per
// sample.
float Oscillate(Waveform shape, float phase, float step) {
    switch (shape) {
        case Waveform::Sine:
            return std::sin(FullTurn * phase);
        case Waveform::Triangle:
            // The offset makes the triangle start like a sine: 0 at phase 0, 1 at 0.25 and -1 at
            // 0.75.
            return 4 * std::abs(std::fmod(phase + 0.75f, 1.0f) - 0.5f) - 1;
        case Waveform::Saw:
            return 2 * phase - 1 - SoftenedJump(phase, step);
        case Waveform::Square:
            // A square jumps up at phase 0 and down at 0.5, so the second correction is half a
            // cycle away and has the opposite sign.
            return (phase < 0.5f ? 1.0f : -1.0f) + SoftenedJump(phase, step) -
                   SoftenedJump(std::fmod(phase + 0.5f, 1.0f), step);
    }
    return 0;
}

// The frequency as a multiple of the base, the loudness in the mix, and the decay time as a share
// of the whole length.
struct Partial {
    float ratio, gain, decayShare;
};

Wave StruckPartials(float hertz, float seconds, std::initializer_list<Partial> partials) {
    Wave result(seconds);
    for (const Partial& partial : partials) {
        // Partials that are too high are left out, because Glide would clamp them to an unrelated
        // pitch. If none remain, the result is silence.
        if (hertz * partial.ratio < HighestHertz) {
            result.Add(Synth::Tone(Waveform::Sine, hertz * partial.ratio, seconds)
                           .Strike(DeclickSeconds, seconds * partial.decayShare),
                       0, partial.gain);
        }
    }
    return result.Normalize(1);
}

}  // namespace

Wave::Wave(float seconds) : m_Samples(ToSamples(seconds)) {}

// The step receives each sample with its index and returns the replacement. Samples are
// overwritten as it goes, so a step that needs earlier input has to remember it.
template <typename Step>
Wave& Wave::Process(Step step) {
    if (m_IsLoop) {
        // A dry run leaves the filter in the state that the end of the loop hands to its start.
        for (std::size_t index = 0; index < m_Samples.size(); ++index) {
            // The result is thrown away; just the step's memory matters here.
            step(m_Samples[index], index);
        }
    }
    for (std::size_t index = 0; index < m_Samples.size(); ++index) {
        m_Samples[index] = step(m_Samples[index], index);
    }
    return *this;
}

// A loop keeps its length: its tail sounds over its start, by way of the dry run.
void Wave::AppendTail(float seconds) {
    if (!m_IsLoop) {
        m_Samples.resize(m_Samples.size() + ToSamples(seconds));
    }
}

float Wave::Peak() const {
    return std::accumulate(m_Samples.begin(), m_Samples.end(), 0.0f,
                           [](float peak, float sample) { return std::max(peak, std::abs(sample)); });
}

float Wave::Rms() const {
    const double energy = std::inner_product(m_Samples.begin(), m_Samples.end(), m_Samples.begin(), 0.0);
    return m_Samples.empty() ? 0 : static_cast<float>(std::sqrt(energy / static_cast<double>(m_Samples.size())));
}

// Sets the flag without touching the samples, so any jump between the end and the start remains.
Wave& Wave::AsLoop() {
    m_IsLoop = true;
    return *this;
}

// Blends the end into the start and cuts it off. With 1000 samples and an overlap of 100, the new
// sample 0 is the old 900, which naturally follows 899, now the last. Sine and cosine keep the
// power even for unrelated sounds such as noise. The limit of half the length keeps the two
// regions apart.
Wave& Wave::CrossfadeLoop(float overlapSeconds) {
    const std::size_t overlap = std::min(ToSamples(overlapSeconds), m_Samples.size() / 2);
    const std::size_t length = m_Samples.size() - overlap;
    for (std::size_t index = 0; index < overlap; ++index) {
        const float angle = FullTurn / 4 * static_cast<float>(index) / static_cast<float>(overlap);
        m_Samples[index] = m_Samples[index] * std::sin(angle) + m_Samples[length + index] * std::cos(angle);
    }
    m_Samples.resize(length);
    return AsLoop();
}

Wave& Wave::Add(const Wave& other, float atSeconds, float gain) {
    if (&other == this) {
        // Adding a wave to itself needs a copy, since resizing and writing would alter the samples
        // being read.
        return Add(Wave(other), atSeconds, gain);
    }
    std::size_t position = ToSamples(atSeconds);
    // A plain wave grows to hold the addition, while a loop keeps its length. An empty loop has to
    // grow too, or the remainder below would divide by zero.
    if (!m_IsLoop || m_Samples.empty()) {
        m_Samples.resize(std::max(m_Samples.size(), position + other.m_Samples.size()));
    }
    for (const float sample : other.m_Samples) {
        // In a loop of 100 samples, 20 samples added at 90 put their last ten on 0 to 9. The
        // remainder also handles a start several laps later.
        if (position >= m_Samples.size()) {
            position %= m_Samples.size();
        }
        m_Samples[position++] += sample * gain;
    }
    return *this;
}

Wave& Wave::Gain(float gain) {
    for (float& sample : m_Samples) {
        sample *= gain;
    }
    return *this;
}

// Raises quiet waves as well as lowering loud ones. Silence is left alone, as there is no peak to
// divide by.
Wave& Wave::Normalize(float peak) {
    const float current = Peak();
    return current > 0 ? Gain(peak / current) : *this;
}

// The function receives seconds from the start of the wave and is called once per sample in order;
// Generate and Glide depend on that.
Wave& Wave::Shape(const std::function<float(float)>& gainAt) {
    for (std::size_t index = 0; index < m_Samples.size(); ++index) {
        m_Samples[index] *= gainAt(static_cast<float>(index) * SampleSeconds);
    }
    return *this;
}

Wave& Wave::Fade(float inSeconds, float outSeconds) {
    // Half a cosine: 0 at the first index, 0.5 in the middle and level at both ends, so the fade
    // has no corners.
    const auto ramp = [](std::size_t index, std::size_t length) {
        return 0.5f - 0.5f * std::cos(FullTurn / 2 * static_cast<float>(index) / static_cast<float>(length));
    };
    const std::size_t rise = std::min(ToSamples(inSeconds), m_Samples.size());
    const std::size_t fall = std::min(ToSamples(outSeconds), m_Samples.size());
    for (std::size_t index = 0; index < rise; ++index) {
        m_Samples[index] *= ramp(index, rise);
    }
    for (std::size_t index = 0; index < fall; ++index) {
        // Counts back from the end, so the last sample becomes exactly 0. In a short wave the two
        // fades may overlap, and their gains multiply.
        m_Samples[m_Samples.size() - 1 - index] *= ramp(index, fall);
    }
    return *this;
}

Wave& Wave::Strike(float attackSeconds, float decaySeconds) {
    // The decay time is how long the level takes to fall to about 37 percent. Its floor of one
    // sample avoids a division by zero.
    const float fallPerSample = std::exp(-SampleSeconds / std::max(decaySeconds, SampleSeconds));
    double level = 1;
    // The decay waits until the attack is over, so the attack rises to full level.
    for (std::size_t index = ToSamples(attackSeconds); index < m_Samples.size(); ++index) {
        m_Samples[index] *= static_cast<float>(level);
        level *= fallPerSample;
    }
    // The exponential never reaches zero, so the last tenth is faded to end without a click.
    return Fade(attackSeconds, Seconds() * 0.1f);
}

// Dividing by the ceiling keeps 1 at 1 while quieter samples rise: with a drive of 2, 0.5 becomes
// about 0.79. The drive must not be 0, as the ceiling would be too.
Wave& Wave::Saturate(float drive) {
    const float ceiling = std::tanh(drive);
    for (float& sample : m_Samples) {
        sample = std::tanh(sample * drive) / ceiling;
    }
    return *this;
}

Wave& Wave::LowPass(float hertz, float q) {
    TwoPoleFilter filter(hertz, q);
    return Process([&](float sample, std::size_t) { return filter.Step(sample).low; });
}

Wave& Wave::HighPass(float hertz, float q) {
    TwoPoleFilter filter(hertz, q);
    return Process([&](float sample, std::size_t) { return filter.Step(sample).high; });
}

Wave& Wave::BandPass(float hertz, float q) {
    TwoPoleFilter filter(hertz, q);
    return Process([&](float sample, std::size_t) { return filter.Step(sample).band; });
}

Wave& Wave::Boost(float hertz, float q, float decibels) {
    TwoPoleFilter filter(hertz, q);
    // The band passes its centre at full level, so adding this share gives the requested gain
    // there: 6 dB is a factor of about 2, hence an extra of about 1. Negative decibels give a
    // negative share and cut.
    const float extra = std::pow(10.0f, decibels / 20) - 1;
    return Process([&](float sample, std::size_t) { return sample + extra * filter.Step(sample).band; });
}

Wave& Wave::SweepBand(const std::function<float(float)>& hertzAt, float q) {
    constexpr std::size_t SamplesPerRetune = 16;
    TwoPoleFilter filter(hertzAt(0), q);
    return Process([&](float sample, std::size_t index) {
        // The tangent is costly, so the filter follows the sweep every 16 samples. Index 0 retunes
        // as well, which brings a loop back to its first frequency after the dry run.
        if (index % SamplesPerRetune == 0) {
            filter.Tune(hertzAt(static_cast<float>(index) * SampleSeconds));
        }
        return filter.Step(sample).band;
    });
}

Wave& Wave::Echo(float delaySeconds, float feedback, float mix) {
    // With a feedback of 1 or more the echoes would never die away.
    feedback = std::clamp(feedback, -0.98f, 0.98f);
    // The number of repeats until the echo falls to the silent level. A feedback of 0.5 takes
    // about 10, so a delay of 0.3 seconds adds about 3 seconds. The floor makes a feedback of 0
    // count as one repeat.
    const float repeats = std::log(SilentLevel) / std::log(std::max(std::abs(feedback), SilentLevel));
    AppendTail(delaySeconds * repeats);
    DelayLine line(delaySeconds);
    return Process([&](float sample, std::size_t) {
        const float delayed = line.Oldest();
        // The line takes the sound with its feedback but without the mix, so the mix sets how loud
        // the echoes are and not how long they last.
        line.Push(sample + delayed * feedback);
        return sample + delayed * mix;
    });
}

Wave& Wave::Reverb(float decaySeconds, float mix) {
    // Unequal delays keep the echoes of the four walls from falling together and ringing at one
    // pitch.
    constexpr std::array WallSeconds{0.0297f, 0.0371f, 0.0411f, 0.0437f};
    constexpr float WallBrightness = 0.6f;
    constexpr float Diffusion = 0.6f;
    struct Wall {
        DelayLine line;
        float feedback;
        float muffled = 0;
    };
    std::vector<Wall> walls;
    for (const float seconds : WallSeconds) {
        // Chosen so that each wall, long or short, falls to a thousandth in the decay time: at 1
        // second, the 0.0297 second wall gets about 0.81 per trip.
        walls.push_back({DelayLine(seconds), std::pow(SilentLevel, seconds / decaySeconds)});
    }
    std::array diffusers{DelayLine(0.005f), DelayLine(0.0017f)};

    AppendTail(decaySeconds);
    return Process([&](float sample, std::size_t) {
        float wet = 0;
        for (Wall& wall : walls) {
            // A simple low-pass inside the feedback path, so high frequencies lose more on every
            // trip and the tail grows duller.
            wall.muffled += (wall.line.Oldest() - wall.muffled) * WallBrightness;
            wall.line.Push(sample + wall.muffled * wall.feedback);
            wet += wall.muffled / WallSeconds.size();
        }
        for (DelayLine& diffuser : diffusers) {
            // An all-pass stage: it smears the echoes in time while leaving the balance of
            // frequencies alone. The second stage takes the output of the first.
            const float stored = wet + diffuser.Oldest() * Diffusion;
            wet = diffuser.Oldest() - stored * Diffusion;
            diffuser.Push(stored);
        }
        return sample + wet * mix;
    });
}

namespace Synth {

// Note 69 is 440 Hz and every 12 notes double it, so 81 is 880. Fractions give pitches in between.
float Note(float midiNote) {
    return 440 * std::exp2((midiNote - 69) / 12);
}

Wave Generate(float seconds, const std::function<float(float)>& sampleAt) {
    Wave wave(seconds);
    // Shape multiplies, so a wave of ones turns the function's values into the samples themselves.
    std::ranges::fill(wave.Samples(), 1.0f);
    return std::move(wave.Shape(sampleAt));
}

// The phase is summed step by step instead of computed from the time, so a change of pitch bends
// the wave without a jump. The lower clamp keeps the step above zero, which the softened jumps
// divide by.
Wave Glide(Waveform shape, const std::function<float(float)>& hertzAt, float seconds) {
    double phase = 0;
    return Generate(seconds, [&](float time) {
        const double step = std::clamp(hertzAt(time), 0.01f, HighestHertz) / static_cast<double>(Wave::SampleRate);
        const float sample = Oscillate(shape, static_cast<float>(phase), static_cast<float>(step));
        phase += step;
        // Keeps the phase within one cycle, as Oscillate expects, and precise in long sounds.
        phase -= std::floor(phase);
        return sample;
    });
}

Wave Tone(Waveform shape, float hertz, float seconds) {
    return Glide(shape, [=](float) { return hertz; }, seconds);
}

// Moves by equal ratios in equal times: from 200 to 800 Hz, the middle is at 400. Both ends must
// be above zero.
Wave Sweep(Waveform shape, float fromHertz, float toHertz, float seconds) {
    return Glide(shape, [=](float time) { return fromHertz * std::pow(toHertz / fromHertz, time / seconds); }, seconds);
}

Wave Noise(float seconds, std::uint32_t seed) {
    NoiseSource source(seed);
    Wave wave(seconds);
    std::ranges::generate(wave.Samples(), [&] { return source.Next(); });
    return wave;
}

Wave PinkNoise(float seconds, std::uint32_t seed) {
    Wave wave = Noise(seconds, seed);
    float slow = 0, medium = 0, fast = 0;
    for (float& sample : wave.Samples()) {
        // Three leaky sums with long, medium and short memory favour low frequencies to different
        // degrees; together with some raw noise they make a spectrum that falls gradually. Their
        // total can go well beyond 1, hence the final scaling.
        slow = 0.998f * slow + 0.1f * sample;
        medium = 0.96f * medium + 0.3f * sample;
        fast = 0.57f * fast + sample;
        sample = slow + medium + fast + 0.2f * sample;
    }
    return std::move(wave.Normalize(1));
}

Wave Crackle(float seconds, float ticksPerSecond, std::uint32_t seed) {
    NoiseSource source(seed);
    Wave wave(seconds);
    for (float& sample : wave.Samples()) {
        // The size of the noise is uniform from 0 to 1, so this holds with the chance of one tick
        // per sample that gives the wanted average rate. A second draw sets the tick's height and
        // sign.
        if (std::abs(source.Next()) < ticksPerSecond * SampleSeconds) {
            sample = source.Next();
        }
    }
    return wave;
}

Wave Pulses(const PulseTrain& train, float seconds) {
    // The length is rounded to whole cycles so that the loop closes in rhythm: 1 second at 2.6
    // cycles becomes 3 cycles, about 1.15 seconds.
    const int cycles = std::max(1, static_cast<int>(std::lround(seconds * train.cyclesPerSecond)));
    const std::size_t count = cycles * train.strengths.size();
    Wave wave(static_cast<float>(cycles) / train.cyclesPerSecond);
    const std::span<float> samples = wave.AsLoop().Samples();
    if (count == 0 || samples.empty()) {
        return wave;
    }

    NoiseSource source(train.seed);
    // Kept as a fraction, so rounding does not build up over many pulses.
    const double gap = static_cast<double>(samples.size()) / static_cast<double>(count);
    const double width = std::max(train.pulseSeconds * Wave::SampleRate, 2.0f);
    for (std::size_t pulse = 0; pulse < count; ++pulse) {
        const std::size_t slot = pulse % train.strengths.size();
        // Shifts are in units of the gap between pulses, and missing ones count as 0. A roughness
        // of 0.4 moves a pulse by up to a tenth of the gap and changes its strength by up to 40
        // percent.
        const float shift = (slot < train.shifts.size() ? train.shifts[slot] : 0) + source.Next() * train.roughness / 4;
        const float strength = train.strengths[slot] * (1 + source.Next() * train.roughness);
        // One whole lap is added so that a pulse shifted before the start wraps to the end.
        const double start = (static_cast<double>(pulse + count) + shift) * gap;
        // Begins at the first whole sample but measures progress from the exact start. A start of
        // 100.3 and a width of 4 touch 101 to 104, with progress from 0.175 to 0.925. Pulses that
        // overlap add up.
        for (double position = std::ceil(start); position < start + width; ++position) {
            const auto progress = static_cast<float>((position - start) / width);
            samples[static_cast<std::size_t>(position) % samples.size()] +=
                strength * (0.5f - 0.5f * std::cos(FullTurn * progress));
        }
    }

    // The pulses lean to one side of zero, so their mean is taken off to centre the loop. The peak
    // is not scaled.
    const float offset = std::accumulate(samples.begin(), samples.end(), 0.0f) / static_cast<float>(samples.size());
    for (float& sample : samples) {
        sample -= offset;
    }
    return wave;
}

Wave Mallet(float hertz, float seconds) {
    // The overtones are far from whole multiples and fade much sooner than the base, which leaves
    // a short knock before a purer tone.
    return StruckPartials(hertz, seconds, {{1, 1, 0.22f}, {3.98f, 0.16f, 0.06f}, {9.1f, 0.03f, 0.02f}});
}

Wave Bell(float hertz, float seconds) {
    // The overtones lie close to whole multiples and last longer than the mallet's, for a ringing
    // sound.
    return StruckPartials(hertz, seconds,
                          {{1, 1, 0.25f}, {2.005f, 0.4f, 0.18f}, {3.01f, 0.15f, 0.12f}, {4.2f, 0.1f, 0.07f}});
}

Wave Pluck(float hertz, float seconds, float brightness) {
    constexpr int Harmonics = 8;
    Wave wave(seconds);
    for (int harmonic = 1; harmonic <= Harmonics && hertz * harmonic < HighestHertz; ++harmonic) {
        const auto number = static_cast<float>(harmonic);
        // Higher harmonics die sooner: the first decays over a quarter of the length, the eighth
        // over an eleventh. Brightness flattens the fall in loudness: the second harmonic has a
        // gain of about 0.22 at 0 and 0.62 at 1.
        wave.Add(Tone(Waveform::Sine, hertz * number, seconds).Strike(DeclickSeconds, seconds / (3 + number)), 0,
                 std::pow(number, brightness * 1.5f - 2.2f));
    }
    return std::move(wave.Normalize(1));
}

Wave Pad(float hertz, float seconds) {
    constexpr float Detune = 1.004f;
    // Two saws slightly below and above the pitch beat slowly against each other: around 250 Hz
    // they are 249 and 251, about two beats a second.
    Wave wave = Tone(Waveform::Saw, hertz / Detune, seconds);
    wave.Add(Tone(Waveform::Saw, hertz * Detune, seconds)).Add(Tone(Waveform::Triangle, hertz, seconds));
    // Scaling comes last because the filter and the fades both change the peak.
    return std::move(wave.LowPass(hertz * 2.5f).Fade(seconds * 0.35f, seconds * 0.45f).Normalize(1));
}

}  // namespace Synth
}  // namespace NORV
