#include "support/chat_peer.h"

#include <csignal>

#include "local_services/chat_server_process.h"
#include "local_services/secrets.h"
#include "platform/base/files.h"
#include "platform/scene/application.h"

namespace NORV::Testing {

bool AwaitInRealTime(const std::function<bool()>& condition, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        Application::RunFrame(0.004);
    }
    return true;
}

void AllowFloods(LocalServices::ChatServerProcess& server) {
    SetLineRate(server, {.burst = 1e9, .perSecond = 1e9});
}

void ChangeSettings(LocalServices::ChatServerProcess& server,
                    const std::function<void(Chat::Server::ChatServerSettings&)>& change) {
    server.Stop(SIGTERM);
    const std::filesystem::path file = server.Folder() / Chat::Server::SettingsFileName;
    auto settings = FromJson<Chat::Server::ChatServerSettings>(Files::Read(file).value());
    change(settings);
    Files::WriteAtomically(file, ToJson(settings), Files::Access::OwnerOnly);
    std::filesystem::remove(server.Folder() / "chat_server.log");
    server.Start();
}

void SetLineRate(LocalServices::ChatServerProcess& server, RateLimit rate) {
    ChangeSettings(server, [rate](Chat::Server::ChatServerSettings& settings) { settings.lineRate = rate; });
}

ChatPeer::ChatPeer(TestServices& services, std::string deviceId)
    : player(services, std::move(deviceId)), client(Chat::AddChatClient(*SceneObject::Create("Chat"))) {
    party = client->GetComponent<Chat::ChatParty>();
    party->partyCallbacks = this;
    client->SetServerConfig("127.0.0.1", services.StartChat().Port());
    client->connectionConfig.connectionRequest = {.secretKey = services.Secrets().client.ChatSecret,
                                                  .serverVersion = "1"};
}

void ChatPeer::Connect() {
    client->ConnectWithSessionTicket(player.login.SessionTicket, {Id(), "Claimed name", claimedPayload}, this);
}

bool ChatPeer::Hears(const std::string& start) {
    return AwaitInRealTime([&] {
        const auto line = std::ranges::find_if(heard, [&](const std::string& text) { return text.starts_with(start); });
        if (line == heard.end()) return false;
        heard.erase(heard.begin(), line + 1);
        return true;
    });
}

void ChatPeer::OnChannelSubscribed(const Chat::SubscribeChannelMessageResponse& response) {
    heard.push_back("subscribed " + response.channelNames.at(0) + " " + response.results.at(0));
}

void ChatPeer::OnFriendStatusUpdate(const std::string& id, uint8_t code, const std::string& text) {
    heard.push_back(fmt::format("status {} {} {}", id, code, text));
}

void ChatPeer::OnPrivateMessage(const Chat::OnPrivateTextMessage& message) {
    heard.push_back("private " + message.messageContent);
    lastSenderName = message.senderName;
    m_Texts[message.messageId] = message.messageContent;
}

void ChatPeer::OnPrivateMessageRefused(const Chat::PrivateMessageRefused& refusal) {
    heard.push_back("refused " + refusal.reason);
    for (const std::string& id : refusal.messageIds) {
        const auto text = m_Texts.find(id);
        dropped.push_back(text != m_Texts.end() ? text->second : "?");
    }
}

void ChatPeer::OnChannelTextMessage(const std::string& channel, const Chat::OnChannelTextMessage& message) {
    heard.push_back(channel + ": " + message.messageContent);
    lastSenderPayload = message.senderExtraPayload;
}

void ChatPeer::OnPartyUpdate() {
    const Chat::PartyDataMessage& data = party->GetTeamParty()->partyData;
    heard.push_back(fmt::format("party {} {}", data.partyLeaderUserId, data.members.size()));
}

void ChatPeer::OnPartyTextMessage(const Chat::PartyTextMessage& message) {
    heard.push_back("party: " + message.messageContent);
}

void ChatPeer::OnPartyInvitationReceived(const Chat::JoinPartyInvitationMessage& invitation) {
    heard.push_back("invited " + invitation.partyId);
}

}  // namespace NORV::Testing
