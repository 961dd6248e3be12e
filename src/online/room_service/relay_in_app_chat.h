#pragma once

// Text chat carried by the room service instead of the game's own chat server: the same channels, private messages
// and presence, on a connection of its own. Presence 1 is online and 2 in a game; 0 arrives for a player who is gone.
//
//     Asset<InAppChatServiceData>()->Value() = relayInAppChat;       // in place of the chat server's
//     relayInAppChat->Connect(ticket, userId, name, payload);

#include <memory>

#include "online/room_service/room_service_client.h"
#include "platform/scene/routine.h"
#include "social/data/in_app_chat_service.h"

namespace NORV::Velkor {

class RelayInAppChat final : public InAppChatService {
public:
    /// Given to the service with the connection.
    std::string version = "1";
    std::string chatRegion = "asia";
    int historyToRetrieve = 30;

    RelayInAppChat();
    ~RelayInAppChat() override;

    bool IsConnected() const override { return m_IsConnected; }
    void OnBackendLogin(const std::string& serverConfig) override {}
    void Connect(std::string sessionTicket, std::string userId, std::string userName,
                 std::string extraPayload) override;
    void Disconnect() override;
    /// Lets the client do its work; every frame.
    void Tick();

    bool JoinChannel(const std::string& channelName, const ChannelOptions& options) override;
    void LeaveChannel(const std::string& channelName) override;
    bool SendChannelMessage(const std::string& channelName, const ChatMessagePtr& message) override;
    bool SendChannelMessageWithoutSubscribe(const std::string& channelName, const ChatMessagePtr& message) override;
    bool SendMiniMessageInChannel(const std::string& channelName, const std::string& text) override;
    bool SendPrivateMessage(const std::string& friendId, const ChatMessagePtr& message, bool addToHistory) override;
    bool AddFriends(const std::vector<std::string>& friendIds) override;
    bool UpdateUserName(const std::string& name) override { return false; }
    bool UpdateUserExtraPayload(const std::string& payload) override { return false; }
    bool SendRequestOfChannelSubscribersCount(const std::string& channelName) override;
    bool UpdatePlayerStatus(PlayerStatus status, const std::string& message) override;
    int GetSubscribers(const std::string& channelName) const override;

private:
    class Listener;

    void OnConnected();
    void OnDisconnected(RoomDisconnectCause cause);
    void OnGetMessages(const std::string& channel, const std::vector<std::string>& senders,
                       const std::vector<RoomServiceClient::ChatSender>& from,
                       const std::vector<std::string>& messages);
    void OnPrivateMessage(const std::string& sender, const RoomServiceClient::ChatSender& from,
                          const std::string& message);
    void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results);
    void OnUnsubscribed(const std::vector<std::string>& channels);
    void OnStatusUpdate(const std::string& user, int status, bool hasMessage, const std::string& message);
    bool IsDefaultChannel(const std::string& channel) const;
    void MakeClient();
    Routine Service();

    std::unique_ptr<RoomServiceClient> m_ChatClient;
    std::unique_ptr<Listener> m_Listener;
    RoomConnectSettings m_Settings;
    OrderedMap<std::string, int> m_Subscribers;
    bool m_IsConnected = false;
    bool m_WantsConnection = false;
};

}  // namespace NORV::Velkor
