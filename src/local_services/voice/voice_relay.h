#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "backend/data/remote_settings.h"
#include "platform/base/json.h"
#include "platform/base/math.h"
#include "platform/base/rate_limit.h"
#include "platform/net/datagram_host.h"

namespace NORV::LocalServices {

/// How the relay reaches its peers; VoiceHost gives it a socket.
class VoiceLink {
public:
    virtual ~VoiceLink() = default;
    virtual void Send(PeerId peer, std::string_view bytes, Delivery delivery) = 0;
    virtual void Close(PeerId peer, uint32_t code) = 0;
    /// The peer's sign-in was taken: it no longer counts among its address's connections that have not signed in.
    /// False when its address holds its share of signed-in connections already, not counting those in `replacing`.
    virtual bool SetSignedIn(PeerId peer, std::span<const PeerId> replacing) { return true; }
};

/// A player as the back-end has it: what a client may not claim for itself.
struct VoicePlayer {
    std::string displayName;
    bool isVoiceBanned = false;
};

struct VoiceRelaySettings {
    /// The player id that a session ticket proves, or nothing. When empty, nobody signs in.
    std::function<std::optional<std::string>(const std::string& ticket)> checkTicket;
    /// The back-end's record of the player; a player that it does not know is heard under its id. When empty,
    /// nobody signs in: the relay would not know whom the back-end has banned from voice.
    std::function<std::optional<VoicePlayer>(const std::string& playerId)> findPlayer;
    /// Whether the channel is that of the game, room or party that the player is in. When empty, no channel is.
    std::function<bool(const std::string& playerId, const std::string& channel)> isInPlaceOf;
    /// A join of a channel whose place does not know the player yet waits this long for it, and then fails.
    double joinWaitSeconds = 5;
    /// How often each player's record and each member's place are looked at again.
    double reviewSeconds = 2;
    /// Players signed in at once: one more is closed with the code Full, unless he takes a place as
    /// DatagramHost::SetSignedIn says. The relay serves 248 speakers on a sixth of a core.
    size_t mostConnections = 1024;
    /// How long a connection may stay silent before it is dropped, in real seconds.
    double silenceSeconds = 10;
    /// A connection that has not signed in this long after it was made is closed, so that connections that never
    /// sign in cannot hold the places of those that do; a game signs in as soon as it is connected.
    double signInSeconds = 5;
    /// Players in one channel at most.
    size_t mostPerChannel = 64;
    /// Audio frames that one player may send in a second; a frame is 20 ms, so 50 is one voice. Beyond it the
    /// frames are dropped, and beyond four times it the player is cut off.
    int mostFramesPerSecond = 60;
    /// Audio bytes that one player may send in a second, beyond which his frames are dropped: a voice at the game's
    /// 24 kbit/s takes 3 KB, and a frame of the largest size at the full frame pace would take 75 KB of each
    /// listener's data.
    size_t mostBytesPerSecond = 16 * 1024;
    /// Each player's marks of speaking, which reach every member of his channels: beyond the pace a mark waits, and
    /// only his latest goes when the pace allows, so that a flood of them costs the members nothing.
    RateLimit speechMarkRate{.burst = 10, .perSecond = 5};
    /// Each player's joins, which every member of the channel hears with his leaving: beyond the pace a join waits
    /// as one does for its place.
    RateLimit joinRate{.burst = 10, .perSecond = 1};
};

/// Voice channels: signed-in players join them by name and the relay forwards each speaker's frames to the other
/// members. A positional channel's frames reach only those within hearing, each with the gain and pan of its own
/// listener's fade settings and places. It knows no socket and no thread; call it from one thread only.
class VoiceRelay {
public:
    VoiceRelay(VoiceLink& link, VoiceRelaySettings settings);

    void OnConnected(PeerId peer);
    void OnMessage(PeerId peer, std::string_view bytes);
    void OnDisconnected(PeerId peer);
    /// Seconds on any steady clock; call it often. It resets the frame allowances, settles waiting joins and
    /// reviews bans and places.
    void Update(double nowSeconds);

    bool HasClients() const { return !m_Clients.empty(); }
    size_t ChannelCount() const { return m_Channels.size(); }
    /// Frames forwarded to listeners since the start.
    uint64_t ForwardedFrames() const { return m_Forwarded; }

private:
    struct Member {
        PeerId peer = 0;
        /// What the member's client calls the channel in audio frames.
        uint16_t slot = 0;
        Velkor::VoiceChatSettings hearing;
        bool isPositional = false;
        bool hasPlace = false;
        Vector3 position{0};
        Vector3 right{1, 0, 0};
    };
    struct Channel {
        std::string name;
        std::vector<Member> members;
    };
    struct Client {
        PeerId peer = 0;
        std::string playerId, displayName;
        uint32_t speaker = 0;
        bool isSpeaking = false;
        /// What the members of its channels were told last; it differs from `isSpeaking` while a mark waits.
        bool isSpeakingAnnounced = false;
        /// By the back-end's record: it may listen, but nothing it says is passed on.
        bool isVoiceBanned = false;
        int framesThisSecond = 0;
        size_t bytesThisSecond = 0;
        /// When the connection was made or last signed out: it has the setting's seconds from then to sign in.
        double signedOutAt = 0;
        /// Channel names by the slot that this client knows them by.
        std::map<uint16_t, std::string> slots;
        uint16_t nextSlot = 1;
    };

    struct WaitingJoin {
        PeerId peer = 0;
        Json request;
        double until = 0;
    };

    void Handle(Client& client, const Json& request);
    void SignIn(Client& client, const Json& request);
    void SignOut(Client& client);
    void Join(Client& client, const Json& request);
    /// After the checks of Join, and once the player's place is known.
    void Enter(Client& client, const std::string& name, const Json& request);
    bool IsInPlaceOf(const Client& client, const std::string& channel) const;
    void SettleWaitingJoins();
    void CloseThoseNotSignedIn();
    void Review();
    void Leave(Client& client, const std::string& channel);
    void SetSpeaking(Client& client, bool isSpeaking);
    /// Tells the client's companions of its latest mark, if the pace of its marks allows it now.
    void AnnounceSpeaking(Client& client);
    void Place(Client& client, const Json& request);
    void Forward(Client& client, std::string_view bytes);
    void SendControl(PeerId peer, const Json& message);
    void Fail(PeerId peer, std::string_view message);
    /// Each other member of each channel that the client is in, once.
    std::vector<PeerId> Companions(const Client& client) const;
    Json ParticipantOf(const Client& client, const std::string& channel) const;
    Client* ClientOf(PeerId peer);
    Member* MemberOf(Channel& channel, PeerId peer);

    VoiceLink& m_Link;
    VoiceRelaySettings m_Settings;
    std::map<PeerId, Client> m_Clients;
    std::map<std::string, Channel> m_Channels;
    std::vector<WaitingJoin> m_WaitingJoins;
    RateLimits m_SpeechMarks{m_Settings.speechMarkRate};
    RateLimits m_Joins{m_Settings.joinRate};
    uint32_t m_NextSpeaker = 1;
    double m_Now = 0;
    double m_SecondStart = 0;
    double m_LastReview = 0;
    uint64_t m_Forwarded = 0;
};

}  // namespace NORV::LocalServices
