#include "debug/load/agent_script.h"

#include "platform/base/random.h"

namespace NORV::Velkor {

std::string AgentName(uint16_t number) {
    std::string name(16, '0');
    for (int digit = 15; digit >= 0; --digit, number >>= 1) name[digit] = static_cast<char>('0' + (number & 1));
    return name;
}

namespace {

std::string RandomName() {
    return AgentName(static_cast<uint16_t>(Random::Range(0, 65536)));
}

}  // namespace

void AgentScript::OnStart() {
    StartTask(this, StartUp());
}

Routine AgentScript::StartUp() {
    co_await Frames(2);
    if (userName.empty()) userName = RandomName();
    if (!chatClient) co_return Log::Error("The load-test agent {} has no chat client.", userName);
    const Chat::ChatUser user{userName, userName, ""};
    if (sessionTicket.empty()) {
        chatClient->Connect(user, this);
    } else {
        chatClient->ConnectWithSessionTicket(sessionTicket, user, this);
    }
}

void AgentScript::OnConnected() {
    m_IsConnected = true;
    Log::Error("On Connected");
    chatClient->SubscribeChannel(
        {.channelType = Chat::ChannelType::Public, .channelNames = {TestChannel}, .historyToRetrieve = 0});
    std::vector<std::string> friends(Random::Range(1, MostFriends + 1));
    for (std::string& name : friends) name = RandomName();
    chatClient->AddFriends(std::move(friends));
}

void AgentScript::OnDisconnected(const std::string& reason) {
    m_IsConnected = false;
    Log::Error("Dc {}", reason);
    m_Sending.Stop();
}

void AgentScript::OnChannelSubscribed(const Chat::SubscribeChannelMessageResponse& response) {
    Log::Error("Sub : {}", response.channelNames.empty() ? "" : response.channelNames.front());
    RestartSending();
}

void AgentScript::OnChannelUnSubscribed(const Chat::UnSubscribeChannelMessageResponse&) {
    m_Sending.Stop();
}

void AgentScript::OnChannelTextMessage(const std::string& channel, const Chat::OnChannelTextMessage& message) {
    ++m_Heard;
    Log::Info("Msg {} => {}", channel, message.messageContent);
}

void AgentScript::RestartSending() {
    // At most one runs for each agent.
    m_Sending.Stop();
    m_Sending = StartTask(this, SendMessages());
}

Routine AgentScript::SendMessages() {
    while (true) {
        co_await Seconds(1);
        if (chatClient->SendMessageInChannel(TestChannel, TestText + std::to_string(Random::Range(0, 100000))))
            ++m_Sent;
    }
}

}  // namespace NORV::Velkor
