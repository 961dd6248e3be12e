/*
 * Computes how loud a speaker sounds at a distance, derives channel names and moves the player
 * between channels; most other methods are base versions that only log. A channel name is a hash
 * of a prefixed text, so devices that know the same ids reach the same channel without exchanging
 * its name. The static join and leave helpers work on the service held by VoiceServiceData.
 */
#include "social/data/voice_service.h"

#include <cctype>
#include <cmath>

#include "backend/data/backend_player.h"
#include "core/utility/permission_manager.h"
#include "platform/base/crypto.h"
#include "platform/base/log.h"
#include "platform/base/preferences.h"

namespace NORV::Velkor {

float VoiceFadeGain(const VoiceChatSettings& settings, float distance) {
    const auto audible = static_cast<float>(settings.audibleDistance);
    const auto near = static_cast<float>(settings.conversationalDistance);
    // Tested first, so the audible distance wins over a larger conversational one: with 30 and 50,
    // a speaker at 40 metres is silent and one at 20 is at full gain.
    if (distance > audible) return 0;
    // Returning when near reaches audible also keeps the linear model from dividing by zero.
    if (distance <= near || near >= audible) return 1;
    // A negative intensity would make speakers louder with distance; at 0 every model gives 1.
    const float intensity = std::max(settings.audioFadeIntensityByDistanceAudio, 0.0f);
    const float beyond = distance - near;
    // Within a metre everyone is close, so that a zero conversational distance still fades gently.
    const float scale = std::max(near, 1.0f);
    switch (settings.audioFadeModel) {
        case 2:
            // With near 10, audible 30 and intensity 1, 20 metres gives 1 - 10 / 20 = 0.5. With
            // intensity 2 the gain is already 0 there.
            return std::clamp(1 - intensity * beyond / (audible - near), 0.0f, 1.0f);
        case 3:
            return std::exp(-intensity * beyond / scale);
        default:
            // Model 1 and unknown numbers end here. The same 20 metres give 10 / (10 + 10) = 0.5;
            // this curve does not reach 0 by itself, so the audible distance cuts it off.
            return scale / (scale + intensity * beyond);
    }
}

PermissionCallbackType VoiceService::MicPermissionTypeInPrefs() {
    // Without a stored answer this is the enumerator of value 0.
    return static_cast<PermissionCallbackType>(Preferences::GetInt(PermissionManager::MicPreference, 0));
}

void VoiceService::SetMicPermissionTypeInPrefs(PermissionCallbackType type) {
    Preferences::SetInt(PermissionManager::MicPreference, static_cast<int>(type));
}

void VoiceService::StartUp() {
    connectedVoiceRooms.clear();
}

void VoiceService::ShutDown() {
    onConnectedToVoice.Clear();
    onDisConnectedToVoice.Clear();
}

void VoiceService::JoinVoiceRoom() {
    Log::Info("joining voice room");
}

void VoiceService::DisconnectFromRoom() {
    Log::Info("disconnecting voice room");
}

void VoiceService::JoinVoiceRoom(const std::string&) {
    Log::Info("joining voice room");
}

void VoiceService::DisconnectFromRoom(const std::string&, bool) {
    Log::Info("disconnecting voice room");
}

void VoiceService::MutePlayer(const std::string& playerId, bool) {
    Log::Info("Muting player : " + playerId);
}

void VoiceService::MuteAll(bool) {
    Log::Info("Muting all players");
}

void VoiceService::StartSpeaking() {
    Log::Info("Started speaking");
}

void VoiceService::StopSpeaking() {
    Log::Info("Stop speaking");
}

void VoiceService::StartMusicPlaying() {
    Log::Info("StartMusicPlaying");
}

void VoiceService::StopMusicPlaying() {
    Log::Info("StopMusicPlaying");
}

void VoiceService::MuteMicrophone(bool) {
    Log::Info("Mute microphone");
}

void VoiceService::SetMaxVoiceChatUsers(int maxUsers) {
    Log::Info("SetMaxVoiceChatUsers: " + std::to_string(maxUsers));
}

std::string VoiceService::GenerateAsciiToken(const std::string& input) {
    std::string token = Crypto::ToBase64(Crypto::Sha256(input));
    // Base64 of the 32 hash bytes has 44 characters, one of them '=', so at most 43 stay. Dropping
    // '+' and '/' too leaves a name that IsChannelName accepts.
    std::erase_if(token, [](unsigned char letter) { return !std::isalnum(letter) || letter > 127; });
    // Only a token of 15 or fewer is padded, to 16.
    if (token.size() <= 15) token.resize(16, 'A');
    return token;
}

std::string VoiceService::GameChannel(const std::string& gameId) {
    return GenerateAsciiToken("game:" + gameId);
}

std::string VoiceService::RoomChannel(const std::string& region, const std::string& room) {
    return GenerateAsciiToken("room:" + region + ":" + room);
}

std::string VoiceService::PartyChannel(const std::string& partyId) {
    return GenerateAsciiToken("party:" + partyId);
}

void VoiceService::JoinGameChannel(const std::string& channel) {
    const std::shared_ptr<VoiceService>& voice = Asset<VoiceServiceData>()->Value();
    if (!voice || channel.empty()) return;
    // The party's channel gives way to the game's; the join that follows keeps the player signed in.
    for (const std::string& other : std::vector(voice->connectedVoiceRooms)) {
        // The loop walks a copy, since a disconnect may change connectedVoiceRooms and invalidate
        // its iterators.
        if (other != channel) voice->DisconnectFromRoom(other, true);
    }
    BackendPlayerScriptableData& player = *Asset<BackendPlayerScriptableData>();
    voice->JoinVoiceRoom(player.Value().DisplayName(), player.BackendId(), channel);
}

void VoiceService::LeaveGameChannel(const std::string& channel) {
    const std::shared_ptr<VoiceService>& voice = Asset<VoiceServiceData>()->Value();
    if (voice && !channel.empty()) voice->DisconnectFromRoom(channel, true);
}

}  // namespace NORV::Velkor
