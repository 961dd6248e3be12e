#pragma once

// Inside of platform/audio: the device and its playing samples. The game uses audio.h and audio_source.h.

#include <memory>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"

namespace NORV {

class AudioListener;
class AudioSource;
class ReverbZone;

/// The factors that shape one voice. Those of a layer, its event and its buses multiply.
struct VoiceMix {
    float volume = 1;
    float pitch = 1;
    float lowPass = 1;
    float highPass = 1;

    void Scale(SoundProperty property, float factor);
    VoiceMix operator*(const VoiceMix& other) const;
};

/// One sample being played. Without a device it only keeps time, so that sounds end just as they would with one.
class Voice {
public:
    Voice(AudioClip clip, bool loops);
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    struct Settings {
        VoiceMix mix;
        /// Towards the sound in the listener's space; shorter than 1 spreads it, zero is the middle of the head.
        Vector3 direction{0};
        bool isPaused = false;
        bool hasReverb = false;
    };

    void Update(const Settings& settings, float deltaSeconds);
    void SetLoops(bool loops) { m_Loops = loops; }
    bool HasEnded() const { return m_HasEnded; }

private:
    bool AcquireSource();
    void ReleaseSource();
    void Drive(const Settings& settings);

    AudioClip m_Clip;
    bool m_Loops;
    bool m_HasEnded = false;
    float m_Seconds = 0;
    unsigned m_Source = 0;
    int m_DeviceSession = 0;
};

namespace SoundDevice {

void Open(AudioOutput output);
void Close();
void SetSuspended(bool suspended);
void SetReverb(ReverbPreset preset, float strength);
/// Counts the openings of a device; 0 while there is none. A source made under another count is gone.
int Session();
std::vector<float> Render(float seconds);

}  // namespace SoundDevice

struct SoundPlacement {
    Vector3 position{0};
    Vector3 velocity{0};
    float minDistance = 1;
    float maxDistance = 20;
    float dopplerLevel = 0;
    float spatialBlend = 1;
    AudioRolloffMode rolloff = AudioRolloffMode::Logarithmic;

    /// Moves there and derives the velocity from the move; a jump counts as standing still.
    void MoveTo(const Vector3& newPosition, float deltaSeconds);
};

/// What the running system offers to events and plain sources.
namespace SoundMixing {

/// Turns a sound's own mix into what the listener hears of it from that place through that bus.
Voice::Settings Hear(const VoiceMix& mix, std::string_view bus, const SoundPlacement* placement);

struct Components {
    std::vector<AudioListener*> listeners;
    std::vector<AudioSource*> sources;
    std::vector<ReverbZone*> zones;
};
Components& EnabledComponents();

}  // namespace SoundMixing
}  // namespace NORV
