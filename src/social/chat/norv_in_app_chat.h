/*
 * Declares the chat service that sits between the game's chat interface and a ChatClient. The game
 * calls the public overrides; the client answers through the private IChatListener overrides,
 * which reach it because Connect passes this object as the listener. The two flags and the timer
 * at the end are shared by both sides and decide when a lost connection is retried.
 */
#pragma once

#include "chat_service/client/chat_client.h"
#include "social/data/in_app_chat_service.h"

namespace NORV::Velkor {

/// Text chat over the game's own chat server.
class NorvInAppChat final : public InAppChatService, public Chat::IChatListener {
public:
    static constexpr char TitleDataKey[] = "NorvChatServerConfig";
    /// Chooses this build's entry in the title data's list of servers.
    static constexpr char ServerVersion[] = "1";

    // Keeps the client and writes ServerVersion into its connection request.
    explicit NorvInAppChat(Ref<Chat::ChatClient> client);

    // False while an attempt or a wait for reconnection is under way.
    bool IsConnected() const override { return m_IsConnected; }
    // Must precede Connect, as it gives the client its server.
    void OnBackendLogin(const std::string& serverConfig) override;
    void Connect(std::string sessionTicket, std::string userId, std::string userName,
                 std::string extraPayload) override;
    void Disconnect() override;

    // True does not yet mean joined; onChannelSubscribed or onFailedChannelSubscribe tells.
    bool JoinChannel(const std::string& channelName, const ChannelOptions& options) override;
    void LeaveChannel(const std::string& channelName) override;
    bool SendChannelMessage(const std::string& channelName, const ChatMessagePtr& message) override;
    bool SendChannelMessageWithoutSubscribe(const std::string& channelName, const ChatMessagePtr& message) override;
    bool SendMiniMessageInChannel(const std::string& channelName, const std::string& text) override;
    bool SendPrivateMessage(const std::string& friendId, const ChatMessagePtr& message, bool addToHistory) override;
    bool AddFriends(const std::vector<std::string>& friendIds) override;
    bool UpdateUserName(const std::string& name) override;
    bool UpdateUserExtraPayload(const std::string& payload) override;
    bool SendRequestOfChannelSubscribersCount(const std::string& channelName) override;
    bool UpdatePlayerStatus(PlayerStatus status, const std::string& message) override;
    int GetSubscribers(const std::string& channelName) const override;

private:
    /// Seconds: the first wait before a reconnection, and what each failure adds up to the longest.
    static constexpr int ReConnectWaitStep = 5;
    // Twelve steps of ReConnectWaitStep.
    static constexpr int LongestReConnectWait = 60;

    void OnConnected() override;
    void OnDisconnected(const std::string& reason) override;
    void OnChannelSubscribed(const Chat::SubscribeChannelMessageResponse& response) override;
    void OnChannelUnSubscribed(const Chat::UnSubscribeChannelMessageResponse& response) override;
    void OnFriendStatusUpdate(const std::string& friendId, uint8_t statusCode, const std::string& statusText) override;
    void OnPrivateMessage(const Chat::OnPrivateTextMessage& record) override;
    void OnPrivateMessageRefused(const Chat::PrivateMessageRefused& refusal) override;
    void OnChannelTextMessage(const std::string& channel, const Chat::OnChannelTextMessage& record) override;
    void OnChannelMiniTextMessage(const std::string& channel, const Chat::OnChannelMiniTextMessage& record) override;
    void OnChannelSubscribersCount(const std::string& channel, int count) override;
    void ReConnect();

    Ref<Chat::ChatClient> m_ChatClient;
    // The wait that the next drop will use. It grows in ReConnect and falls back to one step in
    // OnConnected.
    int m_ReConnectWaitTime = ReConnectWaitStep;
    // The pending reconnection, stopped by Connect and Disconnect.
    RoutineHandle m_ReConnection;
    bool m_IsConnected = false;
    // Whether the game still wants to be connected. It stays true through a drop, which is what
    // lets OnDisconnected schedule a retry.
    bool m_WantsConnection = false;
};

}  // namespace NORV::Velkor
