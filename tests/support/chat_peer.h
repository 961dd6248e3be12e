#pragma once

// Real chat clients for tests and benchmarks, each of which writes down what it hears.

#include <map>
#include <vector>

#include "chat_service/client/chat_client.h"
#include "chat_service/client/chat_party.h"
#include "chat_service/data/chat_server_settings.h"
#include "platform/base/rate_limit.h"
#include "support/test_services.h"

namespace NORV::Testing {

/// Starts the server again with its settings so changed. Its log starts anew.
void ChangeSettings(LocalServices::ChatServerProcess& server,
                    const std::function<void(Chat::Server::ChatServerSettings&)>& change);
/// Starts the server again with that pace for lines.
void SetLineRate(LocalServices::ChatServerProcess& server, RateLimit rate);
/// With no pace for lines, for tests and benchmarks of what many lines at once leave behind or cost.
void AllowFloods(LocalServices::ChatServerProcess& server);

/// Runs frames in real time until the condition holds; false after that many seconds.
[[nodiscard]] bool AwaitInRealTime(const std::function<bool()>& condition, double seconds = 60);

class ChatPeer : public Owner, public Chat::IChatListener, public Chat::IParty {
public:
    /// Signs in with the back-end, and is set up for the services' chat server, but does not connect yet.
    explicit ChatPeer(TestServices& services, std::string deviceId = Crypto::NewGuid());

    virtual ~ChatPeer() = default;

    void Connect();
    const std::string& Id() const { return player.Id(); }
    /// Waits for a line that starts so, and forgets it and all before it.
    [[nodiscard]] bool Hears(const std::string& start);

    TestPlayer player;
    Ref<Chat::ChatClient> client;
    Ref<Chat::ChatParty> party;
    /// "connected", "disconnected REASON", "subscribed NAME RESULT", "NAME: TEXT", "private TEXT",
    /// "status ID CODE TEXT", "invited PARTY", "join failed CODE", "joined", "left", "party LEADER COUNT", "party:
    /// TEXT".
    std::deque<std::string> heard;
    /// Of the last private message heard.
    std::string lastSenderName;
    /// The sender's payload, of the last channel line heard.
    std::string lastSenderPayload;
    /// What `Connect` sends as the player's payload.
    std::string claimedPayload;
    /// The texts of his own kept messages that the server told him went, as their echoes held them ("?" for an id
    /// that no echo named).
    std::vector<std::string> dropped;

private:
    void OnConnected() override { heard.push_back("connected"); }
    void OnDisconnected(const std::string& reason) override { heard.push_back("disconnected " + reason); }
    void OnChannelSubscribed(const Chat::SubscribeChannelMessageResponse& response) override;
    void OnChannelUnSubscribed(const Chat::UnSubscribeChannelMessageResponse&) override {
        heard.push_back("unsubscribed");
    }
    void OnFriendStatusUpdate(const std::string& id, uint8_t code, const std::string& text) override;
    void OnPrivateMessage(const Chat::OnPrivateTextMessage& message) override;
    void OnPrivateMessageRefused(const Chat::PrivateMessageRefused& refusal) override;
    void OnChannelTextMessage(const std::string& channel, const Chat::OnChannelTextMessage& message) override;
    void OnPartyJoinFailed(const std::string&, Chat::JoinPartyResponseCode code) override {
        heard.push_back("join failed " + EnumName(code));
    }
    void OnPartyJoin(const std::string&) override { heard.push_back("joined"); }
    void OnPartyLeft(const std::string&) override { heard.push_back("left"); }
    void OnPartyUpdate() override;
    void OnPartyTextMessage(const Chat::PartyTextMessage& message) override;
    void OnPartyInvitationReceived(const Chat::JoinPartyInvitationMessage& invitation) override;

    /// The texts of the private messages heard, by id.
    std::map<std::string, std::string> m_Texts;
};

}  // namespace NORV::Testing
