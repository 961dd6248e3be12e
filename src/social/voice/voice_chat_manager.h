#pragma once

#include "core/base/manager.h"
#include "platform/scene/routine.h"

namespace NORV::Velkor {

class VoiceService;

/// Ties the voice service to the game: starts, steps and stops it, tells it of pauses, hands it the remote player
/// limit and channel settings, marks the players in play who speak, and restarts the sound output whenever a voice
/// channel is joined or left. It joins no channel itself.
class VoiceChatManager final : public VelkorManager {
protected:
    void OnManagerCreate() override;
    void OnManagerDestroy() override;
    void Initialize() override;
    void OnFrame() override;
    void OnApplicationPause(bool paused) override;

private:
    VoiceService* Service() const;
    void OnConnectedFromVoiceRoom(const std::string& channel);
    void OnDisconnectedFromVoiceRoom(const std::string& channel);
    void OnUsersSpeaking(const std::vector<std::string>& speakers);
    Routine ResetMainSoundSystem();
};

}  // namespace NORV::Velkor
