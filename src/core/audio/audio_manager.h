#pragma once

#include "core/base/manager.h"
#include "core/data/audio_events.h"
#include "core/data/game_state.h"
#include "core/data/ui_assets.h"

namespace NORV::Velkor {

/// The menu music, interface sounds on request, and the silence during an advertisement.
class AudioManager : public VelkorManager {
public:
    SoundEvent gameMusicEvent{GameSounds::MenuMusic};

protected:
    void AddListeners() override;
    void Initialize() override { gameMusicEvent.Play(); }

private:
    void OnToggleAudioSystemEvent(bool isEnabled);
    void OnGameStateChanged(GameState state);
    void OnButtonTap(Asset<UiAudioType> sound) { sound->uiAudio.Play(ObjectRef()); }
    void OnUiAudioStop(Asset<UiAudioType> sound) { sound->uiAudio.Stop(true); }
    void OnGameMusicChange(int musicType);
};

}  // namespace NORV::Velkor
