#pragma once

// One simulated chat user, so that many of them can load a chat server with connections, friend lists and channel
// traffic. It drives the chat client it is given and is that client's listener.
//
//     const Ref<SceneObject> object = SceneObject::Create("Agent", false);
//     const Ref<AgentScript> agent = object->AddComponent<AgentScript>();
//     agent->chatClient = Chat::AddChatClient(*object);
//     agent->sessionTicket = login.SessionTicket;
//     object->SetActive(true);

#include <string>

#include "chat_service/client/chat_client.h"
#include "platform/scene/component.h"

namespace NORV::Velkor {

/// 0 to 65,535 in sixteen binary digits: 5 is "0000000000000101".
std::string AgentName(uint16_t number);

class AgentScript : public Component, public Chat::IChatListener {
public:
    /// What every agent joins, and what opens each of its messages.
    static constexpr char TestChannel[] = "LoadTest";
    static constexpr char TestText[] = "Load test message ";
    static constexpr int MostFriends = 49;

    Ref<Chat::ChatClient> chatClient;
    /// The ticket of the agent's test account. The server admits only players whom the back-end vouches for; without
    /// a ticket the agent connects all the same, is refused, and logs why.
    std::string sessionTicket;
    /// Drawn at start when empty.
    std::string userName;

    int SentCount() const { return m_Sent; }
    int HeardCount() const { return m_Heard; }
    bool IsSending() const { return m_Sending.IsRunning(); }
    bool IsConnected() const { return m_IsConnected; }

    void OnConnected() override;
    void OnDisconnected(const std::string& reason) override;
    void OnChannelSubscribed(const Chat::SubscribeChannelMessageResponse& response) override;
    void OnChannelUnSubscribed(const Chat::UnSubscribeChannelMessageResponse& response) override;
    void OnChannelTextMessage(const std::string& channel, const Chat::OnChannelTextMessage& message) override;

protected:
    void OnStart() override;

private:
    Routine StartUp();
    Routine SendMessages();
    void RestartSending();

    RoutineHandle m_Sending;
    int m_Sent = 0;
    int m_Heard = 0;
    bool m_IsConnected = false;
};

}  // namespace NORV::Velkor
