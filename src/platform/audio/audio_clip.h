#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/audio/synth.h"

namespace NORV {

/// One sample, kept as the recipe that makes it. Copies share the result.
///
/// A clip costs nothing until it is prepared or played; its recipe then runs once, on the synthesiser's thread, so it
/// must capture by value and touch nothing of the game.
///
///     AudioClip beep("Beep", [] { return Synth::Tone(Waveform::Sine, 880, 0.2f).Fade(0.01f, 0.05f); });
class AudioClip {
public:
    /// No clip.
    AudioClip() = default;
    AudioClip(std::string name, std::function<Wave()> recipe);

    explicit operator bool() const { return m_Data != nullptr; }
    bool operator==(const AudioClip&) const = default;
    const std::string& Name() const;

    /// Starts the synthesis in the background. Without a sound device it does nothing.
    void Prepare() const;
    /// The length. Synthesises the clip on the spot if that has not happened yet.
    float Seconds() const;
    /// Runs the recipe afresh, for tests that examine the samples.
    Wave Render() const;

    struct Data;

private:
    friend class Voice;

    std::shared_ptr<Data> m_Data;
};

}  // namespace NORV
