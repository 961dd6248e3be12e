#pragma once

// The game's end of the voice relay (docs/protocols.md): the connection, sign-in, channels, participants and their
// speech, and the sound path from the microphone through speech detection and the codec to the relay, and back from
// the relay through one decoder per speaker to the mix that the player hears.
//
//     client.events.channelJoined = {this, &Me::OnJoined};
//     client.SignIn(ticket, playerId);            // connects first when need be
//     client.Join(channel, settings);             // after events.signedIn
//     client.Update();                            // every frame, on the main thread
//
// Events come from Update, on the main thread: "channel joined" always before that channel's participants.

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/data/remote_settings.h"
#include "platform/base/delegate.h"
#include "platform/base/json.h"
#include "platform/base/math.h"
#include "platform/net/datagram_host.h"

namespace NORV {
class SpeechDecoder;
class SpeechDetector;
class SpeechEncoder;
}  // namespace NORV

namespace NORV::Velkor {

struct VoiceParticipant {
    std::string playerId;
    std::string displayName;
    bool isSpeechDetected = false;
    bool isMutedLocally = false;
};

class VoiceClient : public Owner {
public:
    /// How long speech detection keeps a speaker marked after the last frame of speech.
    static constexpr double SpeechHoldSeconds = 0.3;
    /// Frames of one speaker waiting to be mixed; more are dropped, so that voice never lags.
    static constexpr size_t MostQueuedFrames = 6;

    struct Events {
        Action<> signedIn, signedOut;
        Action<const std::string&> channelJoined, channelLeft;
        Action<const std::string&, const VoiceParticipant&> participantAdded;
        Action<const std::string&, const std::string&> participantRemoved;
        /// Player id, and whether speech is detected now.
        Action<const std::string&, bool> speechChanged;
        /// The relay holds as many connections as it takes; the sign-in tries again now and then.
        Action<> relayFull;
    };

    VoiceClient();
    ~VoiceClient();

    Events events;

    /// Where the relay listens; a change drops the connection.
    void SetServer(const std::string& host, uint16_t port);
    bool IsSignedIn() const { return m_IsSignedIn; }
    const std::string& PlayerId() const { return m_PlayerId; }
    /// The number of players signed in to voice, or nothing until the relay has said; asked at each connection.
    std::optional<int> PlayersOnline() const { return m_PlayersOnline; }

    void SignIn(const std::string& ticket, const std::string& displayName);
    void SignOut();
    /// The channels joined, by name.
    std::vector<std::string> ActiveChannels() const;
    bool IsChannelActive(const std::string& channel) const;
    /// Positional when `settings.enable3DVoiceChat`.
    void Join(const std::string& channel, const VoiceChatSettings& settings);
    void Leave(const std::string& channel);
    void LeaveAll();

    void SetInputMuted(bool muted);
    bool IsInputMuted() const { return m_IsInputMuted; }
    void SetOutputMuted(bool muted);
    void SetParticipantMuted(const std::string& playerId, bool muted);
    /// Where the player listens and speaks from in that channel, and which way it faces.
    void SetListenerPosition(const std::string& channel, const Vector3& position, const Vector3& forward);

    /// Sends and receives, and moves the sound along by the time that has passed.
    void Update();

    /// For tests and benchmarks: the frames sent up and mixed so far.
    uint64_t FramesSent() const { return m_FramesSent; }
    uint64_t FramesHeard() const { return m_FramesHeard; }

private:
    struct Speaker;
    struct Channel {
        uint16_t slot = 0;
        std::map<std::string, VoiceParticipant> participants;
        double lastPlaceSent = -1;
    };

    void Connect();
    void Drop();
    void SendControl(const Json& message);
    void OnControl(const Json& message);
    void OnAudio(std::string_view bytes);
    void Capture();
    void Mix();
    void SetSpeaking(bool isSpeaking);
    Speaker* SpeakerOf(uint32_t number);

    std::unique_ptr<DatagramHost> m_Socket;
    std::optional<PeerId> m_Peer;
    bool m_IsConnected = false;
    double m_LastConnectAttempt = -100;
    std::string m_Host;
    uint16_t m_Port = 0;
    std::string m_Ticket, m_DisplayName, m_PlayerId;
    bool m_IsSigningIn = false;
    bool m_IsSignedIn = false;
    /// A sign-out has been asked for and not yet answered: a connection lost meanwhile is not signed in again.
    bool m_IsSigningOut = false;
    std::optional<int> m_PlayersOnline;
    std::map<std::string, Channel> m_Channels;
    /// Joins asked for before the sign-in was answered.
    std::vector<Json> m_PendingJoins;

    bool m_IsInputMuted = true;
    bool m_IsSpeaking = false;
    double m_LastSpeech = -1;
    uint16_t m_Sequence = 0;
    std::unique_ptr<SpeechDetector> m_Detector;
    std::unique_ptr<SpeechEncoder> m_Encoder;
    std::vector<float> m_Captured;
    std::map<uint32_t, std::unique_ptr<Speaker>> m_Speakers;
    double m_MixedUntil = -1;
    uint64_t m_FramesSent = 0, m_FramesHeard = 0;
};

}  // namespace NORV::Velkor
