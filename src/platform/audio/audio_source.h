#pragma once

// The sound components of a scene: the ears, and plain clip players for sounds that need no event.

#include <map>
#include <memory>

#include "platform/audio/audio.h"
#include "platform/scene/component.h"

namespace NORV {

class Voice;
struct SoundPlacement;

/// The ears, usually on the main camera. Of several, the one enabled last hears.
class AudioListener : public Component {
public:
    static Ref<AudioListener> Current();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Where plain sources are sent: a bus, and named values that shape all of them together.
class AudioMixerGroup {
public:
    /// Each control's parameter becomes an exposed value, starting at 1.
    explicit AudioMixerGroup(std::string_view bus, std::vector<SoundControl> exposed = {});

    /// False when no value of that name is exposed.
    bool SetFloat(std::string_view name, float value);
    std::optional<float> GetFloat(std::string_view name) const;

private:
    friend class AudioSource;

    std::string m_Bus;
    std::vector<SoundControl> m_Controls;
    std::map<std::string, float, std::less<>> m_Values;
};

using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

/// Plays clips from its object's position. Its fields may be changed at any time. Disabling it stops it.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    AudioClip clip;
    bool loop = false;
    bool playOnEnable = false;
    float volume = 1;
    float pitch = 1;
    /// 0 sounds the same everywhere, 1 comes from the object.
    float spatialBlend = 1;
    float minDistance = 1;
    float maxDistance = 500;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float dopplerLevel = 1;
    /// Without one it goes to the master bus.
    AudioMixerGroupPtr output;

    /// Resumes a paused clip, and otherwise starts it from the beginning.
    void Play();
    /// Plays a clip to its end beside the main one.
    void PlayOneShot(const AudioClip& shot, float volumeScale = 1);
    void Pause() { m_IsPaused = true; }
    void UnPause() { m_IsPaused = false; }
    void Stop();
    bool IsPlaying() const { return !m_IsPaused && (m_Voice || !m_Shots.empty()); }

    /// The sound system's step.
    void Mix(float deltaSeconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Shot {
        std::unique_ptr<Voice> voice;
        float volumeScale;
    };

    std::unique_ptr<Voice> m_Voice;
    std::vector<Shot> m_Shots;
    std::unique_ptr<SoundPlacement> m_Placement;
    bool m_IsPaused = false;
};

/// Gives plain sources an echo while the listener is near: fully within the first distance, not at all beyond the
/// second.
class ReverbZone : public Component {
public:
    ReverbPreset preset = ReverbPreset::Room;
    float minDistance = 10;
    float maxDistance = 15;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace NORV
