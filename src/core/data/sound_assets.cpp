/*
 * Plays sound events through one reusable instance each, or through throwaway instances for
 * one-shots. `Play` and `PlayMute` share `Begin`, which initialises on demand and then fires,
 * resumes or starts the sound. `Initialize` and `Dispose` form a pair around the instance and the
 * bank, guarded by one flag.
 */
#include "core/data/sound_assets.h"

#include "platform/scene/application.h"
#include "platform/scene/component.h"

namespace NORV {
namespace {

void FireAt(const EventInstance& instance, Vector3 position) {
    instance.SetPosition(position);
    instance.Start();
    // Released right after the start, because no handle is kept that could do it later.
    instance.Release();
}

}  // namespace

void SoundBank::Load(const Action<>& onLoaded) const {
    Audio::LoadBank(m_Bank, m_PreloadSamples);
    onLoaded();
}

SoundEvent::~SoundEvent() {
    if (!Application::IsQuitting()) Stop(true);
}

void SoundEvent::Initialize(Ref<SceneObject> source) {
    // Further calls do nothing until `Dispose`, so the bank is loaded once and a different source
    // passed later is not followed.
    if (std::exchange(m_Initialized, true)) return;
    if (bank) bank->Load();
    const EventDescription description = Audio::GetEventDescription(eventReference);
    m_Instance = description.CreateInstance();
    if (source) m_Instance.Follow(source);
    if (source && description.Is3D() && overrideDistance)
        m_Instance.SetDistances(overrideDistance->x, overrideDistance->y);
    if (preloadSample) description.LoadSampleData();
}

void SoundEvent::Play(Ref<SceneObject> source, const SoundParameters& parameters) {
    Begin(source, parameters, false);
}

void SoundEvent::PlayMute(Ref<SceneObject> source) {
    Begin(source, {}, true);
}

void SoundEvent::Begin(Ref<SceneObject> source, const SoundParameters& parameters, bool isMuted) {
    // A paused sound does not count as playing, so it gets past this line and can be resumed
    // below.
    if (IsPlaying()) return;
    Initialize(source);
    if (!m_Instance.IsValid()) return;
    for (const auto& [name, value] : parameters) m_Instance.SetParameter(name, value);
    m_IsActive = true;
    // The instance is never started on this path, so `IsPlaying` does not hold back the next call
    // and shots can overlap.
    if (oneShot) {
        if (source) Audio::PlayOneShot(eventReference, source->Position());
        return;
    }
    // Must be read before the pause is lifted, which would erase the difference between resuming
    // and starting afresh. A resumed sound returns early and keeps its volume, even from
    // `PlayMute`.
    const bool resumes = m_Instance.IsPaused() && m_Instance.GetPlaybackState() == PlaybackState::Playing;
    m_Instance.SetPaused(false);
    if (resumes) return;
    if (isMuted) m_Instance.SetVolume(0);
    m_Instance.Start();
}

void SoundEvent::Pause() {
    // `IsActive` stays true through a pause; only `Stop` resets it.
    if (IsPlaying()) m_Instance.SetPaused(true);
}

void SoundEvent::Stop(bool dispose) {
    m_Instance.Stop(allowFadeout ? StopMode::AllowFadeOut : StopMode::Immediate);
    m_IsActive = false;
    if (dispose) Dispose();
}

void SoundEvent::Dispose() {
    // The flag makes a second call harmless: stopping with disposal and then destroying the event
    // unloads the bank once, matching its one load.
    if (!std::exchange(m_Initialized, false)) return;
    std::exchange(m_Instance, {}).Release();
    if (bank) bank->Unload();
}

void SoundEvent::PlayOneShot(Vector3 position, float volume, float pitch) const {
    const EventInstance instance = Audio::CreateInstance(eventReference);
    instance.SetVolume(volume);
    instance.SetPitch(pitch);
    FireAt(instance, position);
}

void SoundEvent::PlayOneShotWithParameter(Vector3 position, const SoundParameters& parameters) const {
    const EventInstance instance = Audio::CreateInstance(eventReference);
    for (const auto& [name, value] : parameters) instance.SetParameter(name, value);
    FireAt(instance, position);
}

bool SoundEvent::IsPlaying() const {
    return m_Instance.IsValid() && m_Instance.GetPlaybackState() != PlaybackState::Stopped && !m_Instance.IsPaused();
}

void SoundEvent::SetParameter(std::string_view name, float value, bool ignoreSeekSpeed) const {
    m_Instance.SetParameter(name, value, ignoreSeekSpeed);
}

}  // namespace NORV
