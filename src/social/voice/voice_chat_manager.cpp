/*
 * Passes the game's manager callbacks on to the voice service held by the VoiceServiceData asset
 * and reacts to three of its events. The service is looked up again on each call, and a null one
 * turns that call into a no-op. Joining and leaving a channel lead to the same delayed sound
 * restart, while speaker lists end up as flags on the shared online players.
 */
#include "social/voice/voice_chat_manager.h"

#include "backend/data/remote_settings.h"
#include "online/data/online_player_data.h"
#include "platform/audio/audio.h"
#include "platform/audio/speech.h"
#include "platform/base/log.h"
#include "social/data/voice_service.h"
#include "social/voice/hosted_voice_chat.h"

namespace NORV::Velkor {

VoiceService* VoiceChatManager::Service() const {
    return Asset<VoiceServiceData>()->Value().get();
}

// StartUp runs before the handlers are added, so an event raised inside it does not reach this
// manager.
void VoiceChatManager::OnManagerCreate() {
    VoiceService* service = Service();
    if (!service) return;
    service->StartUp();
    service->onConnectedToVoice.Add(this, &VoiceChatManager::OnConnectedFromVoiceRoom);
    service->onDisConnectedToVoice.Add(this, &VoiceChatManager::OnDisconnectedFromVoiceRoom);
    service->onUserSpeaking.Add(this, &VoiceChatManager::OnUsersSpeaking);
}

void VoiceChatManager::OnManagerDestroy() {
    VoiceService* service = Service();
    if (!service) return;
    service->ShutDown();
    service->onConnectedToVoice.RemoveAll(this);
    service->onDisConnectedToVoice.RemoveAll(this);
    service->onUserSpeaking.RemoveAll(this);
}

void VoiceChatManager::Initialize() {
    VoiceService* service = Service();
    if (!service) return;
    const RemoteSettings& remote = Asset<RemoteSettingsData>()->remoteSettings;
    service->SetMaxVoiceChatUsers(remote.gameSettings.maxAllowedVoiceChatUsers);
    // The channel settings are a field of HostedVoiceChat and not of the service interface, so
    // another kind of service gets the user limit alone.
    if (auto* hosted = dynamic_cast<HostedVoiceChat*>(service)) {
        const VoiceChatSettings& voice = remote.voiceChatSettings;
        hosted->voiceChatSettings = {.enable3DVoiceChat = voice.enable3DVoiceChat,
                                     .audibleDistance = voice.audibleDistance,
                                     .conversationalDistance = voice.conversationalDistance,
                                     .audioFadeIntensityByDistanceAudio = voice.audioFadeIntensityByDistanceAudio,
                                     .audioFadeModel = voice.audioFadeModel};
    }
}

void VoiceChatManager::OnFrame() {
    if (VoiceService* service = Service()) service->Step();
}

void VoiceChatManager::OnApplicationPause(bool paused) {
    if (VoiceService* service = Service()) service->ApplicationInBackground(paused);
}

void VoiceChatManager::OnConnectedFromVoiceRoom(const std::string&) {
    StartRoutine(ResetMainSoundSystem());
}

void VoiceChatManager::OnDisconnectedFromVoiceRoom(const std::string&) {
    StartRoutine(ResetMainSoundSystem());
}

Routine VoiceChatManager::ResetMainSoundSystem() {
    // Waiting puts the restart outside the event that asked for it, so the service finishes its
    // own work first.
    co_await NextFrame();
    co_await NextFrame();
    // The phone's voice session takes the sound output over; a restart gives it back to the game.
    Audio::SetMixerSuspended(true);
    Audio::SetMixerSuspended(false);
    VoiceOutput::Instance().Reset();
}

// The list is taken as complete: a player missing from it is marked silent. With players a and b
// and the list {a}, a becomes true and b false; an empty list clears both. The match is on userId,
// not on the map key.
void VoiceChatManager::OnUsersSpeaking(const std::vector<std::string>& speakers) {
    OnlineUsers& players = Asset<GamePlayNetworkPlayerData>()->Value();
    if (players.empty()) return;
    for (auto& [id, player] : players) {
        player.isPlayerSpeaking = std::ranges::count(speakers, player.userId) > 0;
        Log::Info("[VoiceChatManager] :: {0} is speaking {1}", player.playerName,
                  player.isPlayerSpeaking ? "True" : "False");
    }
}

}  // namespace NORV::Velkor
