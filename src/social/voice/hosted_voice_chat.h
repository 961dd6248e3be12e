#pragma once

#include <map>
#include <memory>

#include "platform/scene/routine.h"
#include "social/data/voice_service.h"
#include "social/voice/voice_client.h"

namespace NORV {
class SceneObject;
}

namespace NORV::Velkor {

/// The voice service over the game's voice relay. It signs in when a channel is first wanted, keeps the player in the
/// channel asked for last, leaves a channel whose join was given up as soon as that join completes, and signs out a
/// few seconds after the last channel is left unless another join comes first.
class HostedVoiceChat final : public VoiceService {
public:
    HostedVoiceChat();
    ~HostedVoiceChat() override;

    /// How long to stay signed in after the last channel was left on request.
    int waitForDisconnectSeconds = 3;
    /// The player's back-end id and display name of the last join.
    std::string userId, userName;
    /// The current channel: the last one asked for, then the last one joined.
    std::string roomId;
    /// Channels to leave as soon as they are joined.
    std::vector<std::string> requestedToDisconnect;
    /// Replaced from the remote settings by the voice chat manager.
    VoiceChatSettings voiceChatSettings{.enable3DVoiceChat = true,
                                        .audibleDistance = 25,
                                        .conversationalDistance = 150,
                                        .audioFadeIntensityByDistanceAudio = 1.0f,
                                        .audioFadeModel = 1};

    bool IsMaxReached() const { return m_IsMaxReached; }
    bool IsChannelJoined() const override { return !connectedVoiceRooms.empty(); }
    /// Player ids that speak now.
    const std::vector<std::string>& UserSpeaking() const { return m_UserSpeaking; }
    const std::map<std::string, VoiceParticipant>& Participants() const { return m_HostedParticipants; }
    VoiceClient& Client() { return *m_Client; }
    bool IsSignedIn() const { return m_Client->IsSignedIn(); }

    void StartUp() override;
    void ShutDown() override;
    void Step() override;

    void JoinVoiceRoom(const std::string& userName, const std::string& userId, const std::string& roomId) override;
    void JoinVoiceRoom() override;
    void DisconnectFromRoom() override;
    void JoinVoiceRoom(const std::string& roomId) override;
    void DisconnectFromRoom(const std::string& roomId, bool waitForDisconnection) override;
    void MutePlayer(const std::string& playerId, bool mute) override;
    void MuteAll(bool mute) override;
    void MuteMicrophone(bool mute) override;
    void DisconnectChat() override;
    void SetMaxVoiceChatUsers(int maxUsers) override;
    void ApplicationInBackground(bool pauseStatus) override;

private:
    void InitializeHostedService();
    void ConnectChat(const std::string& id, const std::string& name);
    bool IsMaxPlayerReach();
    void OnUserLoggedIn();
    void OnUserLoggedOut();
    void OnParticipantAdded(const std::string& channel, const VoiceParticipant& participant);
    void OnParticipantRemoved(const std::string& channel, const std::string& playerId);
    void OnChannelJoined(const std::string& channel);
    void OnChannelDisconnected(const std::string& channel);
    void OnUserSpeaking(const std::string& playerId, bool speaking);
    /// -1 waits `waitForDisconnectSeconds`. A cancelled wait does not call `onCompleted`.
    void WaitForSecondsAsync(Action<> onCompleted, double seconds);
    void CancelPendingWait();
    void ClearParticipants();

    std::unique_ptr<VoiceClient> m_Client;
    bool m_IsMaxReached = false;
    /// The player has been told that the relay is full, and has not signed in since.
    bool m_HasToldFull = false;
    /// Optional: another relay than the one that the title data names, as "host:port".
    std::string m_ServerUri;
    std::vector<std::string> m_UserSpeaking;
    std::map<std::string, VoiceParticipant> m_HostedParticipants;
    int m_TotalAllowedPlayers = 1500;
    bool m_WaitForIsDisconnectFromChat = false;
    bool m_IsAppInBackground = false;
    /// The pending delayed sign-out or rejoin; its presence is what a join cancels.
    std::optional<RoutineHandle> m_CancellationTokenSource;
    Ref<SceneObject> m_CameraObject;
    bool m_IsStarted = false;
};

}  // namespace NORV::Velkor
