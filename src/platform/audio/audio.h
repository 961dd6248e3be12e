#pragma once

// Sound events: described as data (sound_definition.h), grouped in banks, mixed through buses and steered by named
// parameters.
//
//     EventInstance wind = Audio::CreateInstance("event:/Ambience/Wind");
//     wind.Follow(transform);
//     wind.Start();
//     wind.SetParameter("Speed", 0.7f);
//     wind.Stop(StopMode::AllowFadeOut);
//     wind.Release();
//
// Descriptions and instances are handles: cheap to copy, and harmless once invalid. Changes reach the mixer at the end
// of the frame. Without a sound device everything behaves the same, only silently. Main thread only.
// Plain clips outside any event are played with AudioSource (audio_source.h).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/sound_definition.h"
#include "platform/base/delegate.h"
#include "platform/base/math.h"

namespace NORV {

class SceneObject;

enum class AudioOutput {
    None,
    Speakers,  ///< falls back to None when the machine has no sound device
    Loopback,  ///< mixes only when a test calls Audio::Listen
};
enum class PlaybackState { Playing, Stopping, Stopped };
enum class StopMode { AllowFadeOut, Immediate };
enum class AudioRolloffMode { Logarithmic, Linear };
enum class ReverbPreset { Off, Room, ParkingLot, Tunnel, City };

/// One playing of an event. It lives until it is released and has stopped, or until its bank is unloaded.
class EventInstance {
public:
    struct State;

    EventInstance() = default;
    explicit EventInstance(std::weak_ptr<State> state) : m_State(std::move(state)) {}

    bool IsValid() const { return !m_State.expired(); }

    /// Starts from the beginning, also when it is playing.
    void Start() const;
    void Stop(StopMode mode) const;
    /// Lets it play to its end and then frees it. A loop must be stopped, or it never ends.
    void Release() const;
    PlaybackState GetPlaybackState() const;

    bool IsPaused() const;
    void SetPaused(bool paused) const;
    float Volume() const;
    void SetVolume(float volume) const;
    float Pitch() const;
    void SetPitch(float pitch) const;

    /// The value last set; 0 for a parameter that the event doesn't have.
    float GetParameter(std::string_view name) const;
    /// False when the event has no such parameter.
    bool SetParameter(std::string_view name, float value, bool ignoreSeekSpeed = false) const;

    void SetPosition(const Vector3& position) const;
    /// Stays with the object for as long as that exists.
    void Follow(Ref<SceneObject> target) const;
    void SetDistances(float minDistance, float maxDistance) const;

private:
    std::weak_ptr<State> m_State;
};

/// An event of a loaded bank.
class EventDescription {
public:
    EventDescription() = default;
    explicit EventDescription(const SoundId& id) : m_Id(id) {}

    bool IsValid() const { return Definition() != nullptr; }
    bool Is3D() const;
    const SoundEventDefinition* Definition() const;
    /// Has the samples made ahead of the first play. Once made, a sample stays.
    void LoadSampleData() const;
    EventInstance CreateInstance() const;

private:
    SoundId m_Id{};
};

/// A bus is named by its path and feeds the bus above it: "bus:/Car/SFX" into "bus:/Car" into "bus:/".
class AudioBus {
public:
    AudioBus() = default;
    explicit AudioBus(std::string_view path) : m_Path(path) {}

    float Volume() const;
    void SetVolume(float volume) const;

private:
    std::string m_Path{MasterBus};
};

namespace Audio {

/// Until this is called the game is silent. The device closes with the application.
void Open(AudioOutput output);

/// Makes a bank known. Banks of one name are merged, so several features may add to it.
void RegisterBank(SoundBankDefinition bank);
/// Loads are counted; each needs its own unload. False, with an error logged, for an unknown bank.
bool LoadBank(std::string_view name, bool preloadSamples = false);
/// Answers in a later frame.
void LoadBankAsync(std::string_view name, bool preloadSamples, Action<bool> onLoaded);
void UnloadBank(std::string_view name);
bool IsBankLoaded(std::string_view name);
std::vector<const SoundEventDefinition*> RegisteredEvents();

/// Invalid while the event's bank is not loaded. An event that no bank has is reported as missing content.
EventDescription GetEventDescription(const EventReference& event);
EventInstance CreateInstance(const EventReference& event);
void PlayOneShot(const EventReference& event, const Vector3& position = Vector3(0));

inline AudioBus GetBus(std::string_view path) {
    return AudioBus(path);
}

using GlobalParameterId = int;
std::optional<GlobalParameterId> FindGlobalParameter(std::string_view name);
void SetGlobalParameter(GlobalParameterId id, float value, bool ignoreSeekSpeed = false);

void PauseAllEvents(bool paused);
void SetMixerSuspended(bool suspended);

/// With the loopback output: runs the system for that long, without the rest of the world, and returns the mix as
/// interleaved left and right samples.
std::vector<float> Listen(float seconds);

}  // namespace Audio
}  // namespace NORV
