/*
 * Holds one connection to the voice relay, over which JSON control messages go reliably and voice
 * frames go as Delivery::Latest. Update drives it all: it takes in relay events, retries a lost
 * connection, sends the microphone's speech and mixes what the others say. Requests such as Join,
 * Leave and SignOut mostly just send a message; channels and sign-in state change when the relay
 * answers. Drop is the common way back to the signed-out state, whether the relay, a lost network
 * or a new address causes it. Nothing here locks, so calls and Update must not overlap.
 */
#include "social/voice/voice_client.h"

#include <chrono>
#include <cmath>
#include <numbers>

#include "platform/audio/speech.h"
#include "platform/base/log.h"
#include "social/data/voice_wire.h"

namespace NORV::Velkor {
namespace {

namespace Wire = VoiceWire;

// Seconds since the first call, unaffected by changes of the wall clock. The result is never
// negative, which lets negative times elsewhere mean "not yet".
double Now() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Places are sent this often while they change, which is every frame of a moving camera.
constexpr double PlaceIntervalSeconds = 0.1;
constexpr double RetrySeconds = 2;

}  // namespace

/// One other player as heard: its decoder, and frames waiting for the mix with the gain and pan they came with.
struct VoiceClient::Speaker {
    struct Frame {
        std::vector<float> samples;
        float gain = 1;
        float pan = 0;
    };

    // Links the relay's speaker number, the key of m_Speakers, to the participant entries, which
    // go by player id.
    std::string playerId;
    // Opus decoding carries state from one frame to the next, so two speakers cannot share a
    // decoder.
    SpeechDecoder decoder;
    std::deque<Frame> queued;
    bool hasStarted = false;
};

VoiceClient::VoiceClient()
    : m_Detector(std::make_unique<SpeechDetector>()), m_Encoder(std::make_unique<SpeechEncoder>()) {}

// The microphone is shared through a singleton and would stay open without this. Drop is not
// called, so destruction raises no channelLeft or signedOut event.
VoiceClient::~VoiceClient() {
    Microphone::Instance().Close();
}

// A new address ends the current connection together with its sign-in and waiting joins, so the
// caller has to sign in again. Before the first socket exists there is nothing to drop, and a
// sign-in already asked for stays wanted until Update connects.
void VoiceClient::SetServer(const std::string& host, uint16_t port) {
    if (host == m_Host && port == m_Port) return;
    m_Host = host;
    m_Port = port;
    if (m_Socket) Drop();
}

void VoiceClient::Connect() {
    // m_Peer is set from the first attempt on, not just once connected, so a second call cannot
    // open a parallel connection.
    if (m_Peer) return;
    if (m_Host.empty() || m_Port == 0) return Log::Warning("The voice relay is not known yet");
    if (!m_Socket) {
        m_Socket = std::make_unique<DatagramHost>(
            // Room for connections that are still closing beside the new one.
            DatagramSettings{.maxPeers = 4, .maxMessageBytes = Wire::MaxMessageBytes, .timeoutSeconds = 10});
    }
    // Stamped before the attempt, so a failed one also delays the next retry.
    m_LastConnectAttempt = Now();
    m_Peer = m_Socket->Connect(m_Host, m_Port);
    if (!m_Peer) Log::Warning("The voice relay at {0}:{1} cannot be reached", m_Host, m_Port);
}

// All state is cleared before any event is raised, so handlers find a client that is already
// signed out and may call back into it. The channel names are copied first because the map is
// empty by then. channelLeft comes before signedOut.
void VoiceClient::Drop() {
    const bool wasSignedIn = m_IsSignedIn;
    if (m_Socket && m_Peer) m_Socket->Close(*m_Peer);
    m_Peer.reset();
    m_IsConnected = false;
    m_IsSigningIn = false;
    m_IsSignedIn = false;
    m_IsSigningOut = false;
    m_PendingJoins.clear();
    std::vector<std::string> left;
    for (const auto& [name, channel] : m_Channels) left.push_back(name);
    m_Channels.clear();
    m_Speakers.clear();
    // m_IsSignedIn is already false here, so this resets the flag without sending a Speech
    // message.
    SetSpeaking(false);
    for (const std::string& name : left) {
        if (events.channelLeft) events.channelLeft(name);
    }
    if (wasSignedIn && events.signedOut) events.signedOut();
}

void VoiceClient::SignIn(const std::string& ticket, const std::string& displayName) {
    // Stored even if a sign-in is done or under way, so that a later reconnect uses the newest
    // ticket and name.
    m_Ticket = ticket;
    m_DisplayName = displayName;
    m_IsSigningOut = false;
    if (m_IsSignedIn || m_IsSigningIn) return;
    m_IsSigningIn = true;
    if (m_IsConnected) {
        SendControl({{"op", "SignIn"}, {"ticket", m_Ticket}, {"displayName", m_DisplayName}});
    } else {
        // The SignIn message follows from Update when the Connected event arrives and
        // m_IsSigningIn is still set.
        Connect();
    }
}

void VoiceClient::SignOut() {
    m_IsSigningIn = false;
    m_PendingJoins.clear();
    if (!m_IsConnected) return;
    // The client counts as signed in until the relay answers SignedOut. The flag keeps a
    // connection lost in between from being taken for one to restore.
    m_IsSigningOut = m_IsSignedIn;
    SendControl({{"op", "SignOut"}});
}

std::vector<std::string> VoiceClient::ActiveChannels() const {
    std::vector<std::string> names;
    for (const auto& [name, channel] : m_Channels) names.push_back(name);
    return names;
}

bool VoiceClient::IsChannelActive(const std::string& channel) const {
    return m_Channels.contains(channel);
}

void VoiceClient::Join(const std::string& channel, const VoiceChatSettings& settings) {
    const Json request{{"op", "Join"},
                       {"channel", channel},
                       {"positional", settings.enable3DVoiceChat},
                       {"audibleDistance", settings.audibleDistance},
                       {"conversationalDistance", settings.conversationalDistance},
                       {"fadeIntensity", settings.audioFadeIntensityByDistanceAudio},
                       {"fadeModel", settings.audioFadeModel}};
    // Waiting requests keep the settings of the moment they were made and go out in order on
    // SignedIn.
    if (!m_IsSignedIn) return m_PendingJoins.push_back(request);
    SendControl(request);
}

void VoiceClient::Leave(const std::string& channel) {
    // Without this, a join still waiting for the sign-in would be sent after the player had
    // already left.
    std::erase_if(m_PendingJoins, [&](const Json& join) { return join["channel"] == channel; });
    if (m_IsConnected) SendControl({{"op", "Leave"}, {"channel", channel}});
}

void VoiceClient::LeaveAll() {
    m_PendingJoins.clear();
    if (m_IsConnected) SendControl({{"op", "LeaveAll"}});
}

void VoiceClient::SetInputMuted(bool muted) {
    m_IsInputMuted = muted;
    Microphone& microphone = Microphone::Instance();
    if (muted) {
        microphone.Close();
        // Old samples would otherwise be sent after unmuting. Speaking is ended here because
        // Capture returns early while muted and would not report it.
        m_Captured.clear();
        SetSpeaking(false);
    } else if (!microphone.IsOpen()) {
        microphone.Open();
    }
}

void VoiceClient::SetOutputMuted(bool muted) {
    VoiceOutput::Instance().SetMuted(muted);
}

void VoiceClient::SetParticipantMuted(const std::string& playerId, bool muted) {
    for (auto& [name, channel] : m_Channels) {
        if (const auto found = channel.participants.find(playerId); found != channel.participants.end()) {
            found->second.isMutedLocally = muted;
        }
    }
    // OnAudio checks the flag for new frames; those already queued have passed that check and must
    // be cleared to silence the player at once.
    if (!muted) return;
    for (auto& [number, speaker] : m_Speakers) {
        if (speaker->playerId == playerId) speaker->queued.clear();
    }
}

void VoiceClient::SetListenerPosition(const std::string& channel, const Vector3& position, const Vector3& forward) {
    const auto found = m_Channels.find(channel);
    if (found == m_Channels.end() || !m_IsConnected) return;
    const double now = Now();
    // The limit is kept per channel, and a negative time lets the first place through. After one
    // sent at 5.00, a call at 5.06 is dropped, not queued, and one at 5.12 is sent.
    if (found->second.lastPlaceSent >= 0 && now - found->second.lastPlaceSent < PlaceIntervalSeconds) return;
    found->second.lastPlaceSent = now;
    SendControl({{"op", "Position"},
                 {"channel", channel},
                 {"x", position.x},
                 {"y", position.y},
                 {"z", position.z},
                 {"fx", forward.x},
                 {"fz", forward.z}});
}

// A message without a connection is dropped silently, so whatever must survive until sign-in has
// to be stored by the caller, as Join does.
void VoiceClient::SendControl(const Json& message) {
    if (m_Socket && m_Peer && m_IsConnected) m_Socket->Send(*m_Peer, message.dump(), Delivery::Reliable);
}

void VoiceClient::Update() {
    if (m_Socket) {
        while (const std::optional<DatagramEvent> event = m_Socket->Poll(0)) {
            // What is still on its way from a connection that was given up belongs to nobody.
            if (!m_Peer || event->peer != *m_Peer) continue;
            switch (event->kind) {
                case DatagramEvent::Kind::Connected:
                    m_IsConnected = true;
                    // SignOut may have withdrawn the wish while the connection was being made.
                    if (m_IsSigningIn) {
                        SendControl({{"op", "SignIn"}, {"ticket", m_Ticket}, {"displayName", m_DisplayName}});
                    }
                    break;
                case DatagramEvent::Kind::Disconnected: {
                    const bool isFull = event->closeCode == static_cast<uint32_t>(Wire::CloseCode::Full);
                    const bool fellSilent = event->closeCode == 0;
                    if (fellSilent) {
                        Log::Warning("The voice relay cannot be heard; voice signs in again once it can");
                    } else {
                        Log::Warning("The voice relay has closed the connection ({0})", event->closeCode);
                    }
                    // A player who wanted voice gets it back once the network does, as after a place came free.
                    const bool wantsVoice = m_IsSigningIn || (m_IsSignedIn && !m_IsSigningOut);
                    // The wish for voice has to be read before this call, which clears the flags
                    // it is made of.
                    Drop();
                    // Any other close code ends the attempt until SignIn is called again; a full
                    // or silent relay is retried.
                    if (!isFull && !fellSilent) break;
                    m_IsSigningIn = wantsVoice;
                    // Counting the loss as an attempt keeps the retry below from firing in this
                    // same Update.
                    m_LastConnectAttempt = Now();
                    if (isFull && events.relayFull) events.relayFull();
                    break;
                }
                case DatagramEvent::Kind::Message:
                    if (event->bytes.empty()) break;
                    if (static_cast<Wire::Kind>(event->bytes[0]) == Wire::Kind::AudioDown) {
                        OnAudio(event->bytes);
                    } else {
                        Log::Guarded("a voice message", [&] { OnControl(Json::parse(event->bytes)); });
                    }
                    break;
            }
        }
    }
    // A sign-in whose connection could not be made tries again now and then.
    if (m_IsSigningIn && !m_Peer && Now() - m_LastConnectAttempt > RetrySeconds) Connect();
    Capture();
    Mix();
    // Comes last so that control messages and voice frames sent during this Update are included.
    if (m_Socket) m_Socket->Flush();
}

void VoiceClient::OnControl(const Json& message) {
    const std::string op = message.value("op", "");
    const std::string channel = message.value("channel", "");
    if (op == "SignedIn") {
        m_IsSigningIn = false;
        m_IsSignedIn = true;
        m_PlayerId = message.value("playerId", "");
        m_PlayersOnline = message.value("playersOnline", 0);
        // The list is emptied before sending, and these joins go ahead of any that the signedIn
        // handler asks for.
        for (const Json& join : std::exchange(m_PendingJoins, {})) SendControl(join);
        if (events.signedIn) events.signedIn();
    } else if (op == "SignInFailed") {
        // Stops the retries. The connection and the waiting joins stay, so another SignIn can use
        // both.
        m_IsSigningIn = false;
        Log::Error("Voice sign-in refused: {0}", message.value("message", ""));
    } else if (op == "SignedOut") {
        Drop();
    } else if (op == "Joined") {
        Channel& joined = m_Channels[channel];
        // The slot stands for the channel name in the voice frames that Capture sends.
        joined.slot = message.value("slot", uint16_t(0));
        joined.participants.clear();
        if (events.channelJoined) events.channelJoined(channel);
    } else if (op == "Left" || op == "JoinFailed") {
        if (op == "JoinFailed") Log::Error("Voice channel {0} refused: {1}", channel, message.value("message", ""));
        // A refused join for a channel that was never active erases nothing and so raises no
        // channelLeft.
        if (m_Channels.erase(channel) > 0 && events.channelLeft) events.channelLeft(channel);
    } else if (op == "ParticipantAdded") {
        const auto found = m_Channels.find(channel);
        if (found == m_Channels.end()) return;
        VoiceParticipant participant{.playerId = message.value("playerId", ""),
                                     .displayName = message.value("displayName", ""),
                                     .isSpeechDetected = message.value("speaking", false)};
        const auto speaker = message.value("speaker", uint32_t(0));
        // The player's own voice gets no Speaker, so OnAudio would ignore it. A player met in a
        // second channel under the same number keeps the one decoder and queue.
        if (participant.playerId != m_PlayerId && !m_Speakers.contains(speaker)) {
            m_Speakers[speaker] = std::make_unique<Speaker>();
            m_Speakers[speaker]->playerId = participant.playerId;
        }
        found->second.participants[participant.playerId] = participant;
        if (events.participantAdded) events.participantAdded(channel, participant);
    } else if (op == "ParticipantRemoved") {
        const auto found = m_Channels.find(channel);
        if (found == m_Channels.end()) return;
        const std::string playerId = message.value("playerId", "");
        // The Speaker stays until Drop, so a player who is still in another channel goes on being
        // heard.
        found->second.participants.erase(playerId);
        if (events.participantRemoved) events.participantRemoved(channel, playerId);
    } else if (op == "SpeechChanged") {
        const std::string playerId = message.value("playerId", "");
        const bool isSpeaking = message.value("speaking", false);
        for (auto& [name, joined] : m_Channels) {
            if (const auto found = joined.participants.find(playerId); found != joined.participants.end()) {
                found->second.isSpeechDetected = isSpeaking;
            }
        }
        if (events.speechChanged) events.speechChanged(playerId, isSpeaking);
    } else if (op == "Error") {
        Log::Warning("The voice relay says: {0}", message.value("message", ""));
    }
}

VoiceClient::Speaker* VoiceClient::SpeakerOf(uint32_t number) {
    const auto found = m_Speakers.find(number);
    return found == m_Speakers.end() ? nullptr : found->second.get();
}

void VoiceClient::OnAudio(std::string_view bytes) {
    const std::optional<Wire::AudioDown> frame = Wire::DecodeAudioDown(bytes);
    if (!frame || VoiceOutput::Instance().IsMuted()) return;
    Speaker* speaker = SpeakerOf(frame->speaker);
    if (!speaker) return;
    // A mute in any one channel silences the player in all of them, since a speaker has a single
    // queue.
    for (const auto& [name, channel] : m_Channels) {
        const auto found = channel.participants.find(speaker->playerId);
        if (found != channel.participants.end() && found->second.isMutedLocally) return;
    }
    // Bytes become factors: a gain of 51 gives 0.2 and 255 gives 1, a pan of 127 gives 1. The
    // clamp keeps the angle in Mix within a quarter circle. Beyond MostQueuedFrames the oldest
    // frames go, which bounds the delay.
    speaker->queued.push_back({.samples = speaker->decoder.Decode(frame->opus),
                               .gain = frame->gain / 255.0f,
                               .pan = std::clamp(frame->pan / 127.0f, -1.0f, 1.0f)});
    while (speaker->queued.size() > MostQueuedFrames) speaker->queued.pop_front();
}

void VoiceClient::SetSpeaking(bool isSpeaking) {
    if (m_IsSpeaking == isSpeaking) return;
    m_IsSpeaking = isSpeaking;
    if (m_IsSignedIn) SendControl({{"op", "Speech"}, {"speaking", isSpeaking}});
}

void VoiceClient::Capture() {
    Microphone& microphone = Microphone::Instance();
    if (m_IsInputMuted || !microphone.IsOpen()) return;
    microphone.Read(m_Captured);
    size_t used = 0;
    const double now = Now();
    // Only whole frames are taken; with two and a half frames captured, two are handled and the
    // half stays in m_Captured.
    for (; used + Speech::FrameSamples <= m_Captured.size(); used += Speech::FrameSamples) {
        const std::span frame(m_Captured.data() + used, Speech::FrameSamples);
        if (m_Detector->Process(frame)) m_LastSpeech = now;
        // Speech lasts until SpeechHoldSeconds after the last frame in which it was detected, so
        // short pauses do not cut words apart.
        const bool isSpeaking = m_LastSpeech >= 0 && now - m_LastSpeech <= SpeechHoldSeconds;
        SetSpeaking(isSpeaking);
        // Being signed in also guarantees the socket and peer used below, because Drop clears
        // these together.
        if (!isSpeaking || !m_IsSignedIn || m_Channels.empty()) continue;
        const std::string packet = m_Encoder->Encode(frame);
        if (packet.empty()) continue;
        // Raised once per encoded frame, so the copies sent to several channels share a number and
        // silent frames use none.
        ++m_Sequence;
        for (const auto& [name, channel] : m_Channels) {
            m_Socket->Send(*m_Peer,
                           Wire::Encode(Wire::AudioUp{.slot = channel.slot, .sequence = m_Sequence, .opus = packet}),
                           Delivery::Latest);
            ++m_FramesSent;
        }
    }
    m_Captured.erase(m_Captured.begin(), m_Captured.begin() + static_cast<std::ptrdiff_t>(used));
}

void VoiceClient::Mix() {
    const double now = Now();
    if (m_Channels.empty()) {
        // Forgets the mix time, so that the time spent without a channel is not made up for later.
        m_MixedUntil = -1;
        return;
    }
    // Starts about one frame back at first or after a long stall; shorter delays are caught up.
    // With frames of, say, 0.02 s, mixed until 10.00 and now 10.05, two frames are made and 10.04
    // is kept.
    if (m_MixedUntil < 0 || now - m_MixedUntil > 0.2) m_MixedUntil = now - Speech::FrameSeconds;
    std::vector<float> stereo(2 * Speech::FrameSamples);
    while (m_MixedUntil + Speech::FrameSeconds <= now) {
        m_MixedUntil += Speech::FrameSeconds;
        std::ranges::fill(stereo, 0.0f);
        for (auto& [number, speaker] : m_Speakers) {
            // A speaker starts once two frames wait, so that the next one has time to come.
            if (!speaker->hasStarted && speaker->queued.size() < 2) continue;
            if (speaker->queued.empty()) {
                // The queue ran dry, so this speaker has to gather two frames again before being
                // heard.
                speaker->hasStarted = false;
                continue;
            }
            speaker->hasStarted = true;
            const Speaker::Frame frame = std::move(speaker->queued.front());
            speaker->queued.pop_front();
            // Equal power: a speaker in the middle is as loud as one on either side.
            const float angle = (frame.pan + 1) * std::numbers::pi_v<float> / 4;
            // In the middle the angle is 45 degrees and both sides get about 0.707 * 1.414 = 1
            // times the gain. At pan 1 the left gets 0 and the right 1.414 times the gain.
            const float left = frame.gain * std::cos(angle) * std::numbers::sqrt2_v<float>;
            const float right = frame.gain * std::sin(angle) * std::numbers::sqrt2_v<float>;
            // Mono samples are added to left and right pairs. A frame may hold at most
            // Speech::FrameSamples of them, the room in stereo.
            for (size_t index = 0; index < frame.samples.size(); ++index) {
                stereo[2 * index] += frame.samples[index] * left;
                stereo[2 * index + 1] += frame.samples[index] * right;
            }
            ++m_FramesHeard;
        }
        // Clamped after all speakers are added: two at 0.8 sum to 1.6 and are cut to 1.
        for (float& sample : stereo) sample = std::clamp(sample, -1.0f, 1.0f);
        VoiceOutput::Instance().Push(stereo);
    }
}

}  // namespace NORV::Velkor
