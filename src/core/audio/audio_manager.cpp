/*
 * Reacts to the game's events by starting, stopping and tuning sound. AddListeners ties each event
 * asset to one handler, and the menu music lives in a single SoundEvent that the handlers share.
 */
#include "core/audio/audio_manager.h"

#include "services/data/ad_events.h"

namespace NORV::Velkor {

void AudioManager::AddListeners() {
    Asset(Events::ToggleAudioSystem)->AddListener(this, &AudioManager::OnToggleAudioSystemEvent);
    Asset<GameStateScriptableEvent>()->AddListener(this, &AudioManager::OnGameStateChanged);
    Asset<UIAudioPlayEvent>()->AddListener(this, &AudioManager::OnButtonTap);
    Asset<UIAudioStopEvent>()->AddListener(this, &AudioManager::OnUiAudioStop);
    Asset(Events::ChangeGameMusic)->AddListener(this, &AudioManager::OnGameMusicChange);
}

void AudioManager::OnToggleAudioSystemEvent(bool isEnabled) {
    // Pauses the sound events as well as suspending the mixer, and undoes both together.
    Audio::PauseAllEvents(!isEnabled);
    Audio::SetMixerSuspended(!isEnabled);
    Log::Info("[AudioManager] Audio System is {}", isEnabled ? "Enabled" : "Disabled");
}

void AudioManager::OnGameStateChanged(GameState state) {
    // Each state other than Gameplay calls Play, also when one menu state follows another.
    state == GameState::Gameplay ? gameMusicEvent.Stop(true) : gameMusicEvent.Play();
}

void AudioManager::OnGameMusicChange(int musicType) {
    // A change that arrives while the music is stopped is not kept for later.
    if (gameMusicEvent.IsPlaying()) gameMusicEvent.SetParameter("Game Music Type", musicType);
}

}  // namespace NORV::Velkor
