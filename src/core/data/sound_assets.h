#pragma once

/// Sounds as the game's components hold them: an event with its play options and its one instance.
///
///     SoundEvent m_Siren{"event:/Car/Siren"};      // a member; or a shared asset, steered by all who hold it
///     m_Siren.Play(ObjectRef(), {{"Speed", 0.5f}});
///     m_Siren.Stop();
///
/// A sound plays once at a time; for sounds that overlap there are the one-shots. Until it has been initialised, by
/// `Play` for example, every other operation is ignored.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/scene/data_asset.h"

namespace NORV {

/// A bank that must be loaded before its events play. Each load needs its own unload.
class SoundBank {
public:
    explicit SoundBank(std::string name, bool preloadSamples = false)
        : m_Bank(std::move(name)), m_PreloadSamples(preloadSamples) {}

    void SetBank(std::string name) { m_Bank = std::move(name); }
    bool HasBankLoaded() const { return Audio::IsBankLoaded(m_Bank); }
    void Load(const Action<>& onLoaded = {}) const;
    void LoadAsync(Action<bool> onLoaded) const { Audio::LoadBankAsync(m_Bank, m_PreloadSamples, std::move(onLoaded)); }
    void Unload() const { Audio::UnloadBank(m_Bank); }

private:
    std::string m_Bank;
    bool m_PreloadSamples;
};

using SoundParameters = std::vector<std::pair<std::string, float>>;

class SoundEvent : public DataAsset {
public:
    SoundEvent(EventReference event = {}) : eventReference(std::move(event)) {}
    SoundEvent(const SoundEvent&) = delete;
    /// Stops its instance, so that no loop outlives its owner.
    ~SoundEvent() override;

    /// Loads the bank and makes the instance, which follows the object from then on.
    void Initialize(Ref<SceneObject> source = {});
    /// Ignored while it plays; resumes it when it is paused.
    void Play(Ref<SceneObject> source = {}, const SoundParameters& parameters = {});
    /// The same, but a fresh start is silent.
    void PlayMute(Ref<SceneObject> source = {});
    void Pause();
    void Stop(bool dispose = false);
    /// Lets go of the instance and the bank.
    void Dispose();

    void PlayOneShot(Vector3 position = {}, float volume = 1, float pitch = 1) const;
    void PlayOneShotWithParameter(Vector3 position, const SoundParameters& parameters) const;

    bool IsPlaying() const;
    /// A play was asked for, and no stop since.
    bool IsActive() const { return m_IsActive; }
    const EventInstance& Instance() const { return m_Instance; }
    void SetParameter(std::string_view name, float value, bool ignoreSeekSpeed = false) const;
    float GetParameter(std::string_view name) const { return m_Instance.GetParameter(name); }
    float Volume() const { return m_Instance.IsValid() ? m_Instance.Volume() : 0; }
    void SetVolume(float volume) const { m_Instance.SetVolume(Clamp01(volume)); }
    float Pitch() const { return m_Instance.IsValid() ? m_Instance.Pitch() : 0; }
    void SetPitch(float pitch) const { m_Instance.SetPitch(pitch); }

    EventReference eventReference;
    /// Loaded before the event, and unloaded with it.
    std::optional<SoundBank> bank;
    /// `Play` fires a sound at the object's position, and leaves the instance alone.
    bool oneShot = false;
    bool allowFadeout = true;
    bool preloadSample = false;
    /// Full volume within x, silent beyond y; metres.
    std::optional<Vector2> overrideDistance;

protected:
    void OnUnload() override { Stop(true); }

private:
    void Begin(Ref<SceneObject> source, const SoundParameters& parameters, bool isMuted);

    EventInstance m_Instance;
    bool m_Initialized = false;
    bool m_IsActive = false;
};

}  // namespace NORV
