#pragma once

// A stand-in for a talking player: a voiced sound at 140 Hz with its harmonics, spoken in syllables four times a second
// with short pauses between words, so that speech detection takes it for speech and not for steady noise.

#include <cmath>
#include <numbers>

namespace NORV::Testing {

inline float SpeechLikeTone(double seconds, float loudness = 0.3f) {
    constexpr double Pitch = 140;
    const double word = std::fmod(seconds, 1.2);
    if (word > 1.0) return 0;
    const double syllable = std::sin(std::numbers::pi * 4 * word);
    const double envelope = syllable * syllable;
    // The pitch wanders a little, as a voice does.
    const double phase = 2 * std::numbers::pi * (Pitch * seconds + 3 * std::sin(2 * std::numbers::pi * 0.7 * seconds));
    double sample = 0;
    for (int harmonic = 1; harmonic <= 20; ++harmonic) sample += std::sin(harmonic * phase) / harmonic;
    return static_cast<float>(loudness * envelope * sample / 2);
}

}  // namespace NORV::Testing
