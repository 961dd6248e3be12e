#pragma once

// Voice between the players of one party or one room: Asset<VoiceServiceData>()->Value(), which may be empty.
//
//     const auto& voice = Asset<VoiceServiceData>()->Value();
//     if (voice) voice->JoinVoiceRoom(playerName, playerId, VoiceService::PartyChannel(partyId));
//     voice->MuteMicrophone(false);        // asks for the microphone first
//
// The voice chat manager starts, steps and stops the service; the party manager and the two network stacks join and
// leave its channels. Every join starts with the microphone off. Its events come on the main thread.

#include <memory>
#include <string>
#include <vector>

#include "backend/data/remote_settings.h"
#include "core/data/scriptable_data.h"
#include "platform/base/delegate.h"
#include "services/data/permission_callback_type.h"

namespace NORV::Velkor {

/// How loud a positional channel plays a speaker at that distance in metres, from 0 to 1: full within the
/// conversational distance, silent beyond the audible one, and fading in between by the model (1 inverse, 2 linear,
/// 3 exponential), steeper with a greater intensity. A conversational distance at or beyond the audible one leaves no
/// fade.
float VoiceFadeGain(const VoiceChatSettings& settings, float distance);

class VoiceService : public Owner {
public:
    virtual ~VoiceService() = default;

    /// Asked for and not given up yet, oldest first: the last is where the player should end up.
    std::vector<std::string> requestedConnectingRooms;
    std::vector<std::string> connectedVoiceRooms;
    /// With the channel's name.
    Multicast<const std::string&> onConnectedToVoice, onDisConnectedToVoice;
    /// The ids of all who speak now, after every change.
    Multicast<const std::vector<std::string>&> onUserSpeaking;
    Action<> onMicPermissionDenied;

    /// The last answer to the microphone question, as the preferences keep it.
    static PermissionCallbackType MicPermissionTypeInPrefs();
    static void SetMicPermissionTypeInPrefs(PermissionCallbackType type);

    virtual bool IsChannelJoined() const = 0;
    /// When the voice chat manager is created.
    virtual void StartUp();
    /// When it is destroyed; it does not sign out.
    virtual void ShutDown();
    /// Every frame while the voice chat manager runs.
    virtual void Step() {}

    virtual void JoinVoiceRoom(const std::string& userName, const std::string& userId, const std::string& roomId) {}
    /// Joins the stored channel again, with the stored player.
    virtual void JoinVoiceRoom();
    virtual void DisconnectFromRoom();
    /// Joins a channel while signed in.
    virtual void JoinVoiceRoom(const std::string& roomId);
    virtual void DisconnectFromRoom(const std::string& roomId, bool waitForDisconnection);
    virtual void MutePlayer(const std::string& playerId, bool mute);
    virtual void MuteAll(bool mute);
    virtual void StartSpeaking();
    virtual void StopSpeaking();
    virtual void StartMusicPlaying();
    virtual void StopMusicPlaying();
    virtual void MuteMicrophone(bool mute);
    virtual void UpdateRoomInfo(const std::string& info) {}
    virtual void DisconnectChat() {}
    virtual void SetMaxVoiceChatUsers(int maxUsers);
    virtual void ApplicationInBackground(bool pauseStatus) {}

    /// A channel's name from any text: the same on every device, of letters and digits, usually 40 to 43 long.
    static std::string GenerateAsciiToken(const std::string& input);
    /// The channel of each kind of place, as the relay names it too. Each kind has channels of its own, and a
    /// room-service room's region is part of its channel: a room of the same name as a game, a party or a room of
    /// another region is another place, with another channel.
    static std::string GameChannel(const std::string& gameId);
    static std::string RoomChannel(const std::string& region, const std::string& room);
    static std::string PartyChannel(const std::string& partyId);
    /// Joins the channel of a game or a room for the signed-in player; nothing without a service or a channel.
    /// Leaving waits a moment before signing out, in case the next channel follows.
    static void JoinGameChannel(const std::string& channel);
    static void LeaveGameChannel(const std::string& channel);
    /// Calls `onGranted` once the player allows the microphone; a refusal calls `onMicPermissionDenied`, and a
    /// refusal for good nothing.
    void CheckAndRequestToMicPermission(Action<> onGranted);
};

/// Holds the game's one voice service, or none.
class VoiceServiceData : public BaseScriptableData<std::shared_ptr<VoiceService>> {};

}  // namespace NORV::Velkor
