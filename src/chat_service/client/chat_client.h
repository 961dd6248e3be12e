#pragma once

// The game's end of the chat protocol. Each request returns whether it was sent, and logs why not.
//
//     Ref<ChatClient> chat = AddChatClient(object);
//     chat->SetServerConfig("127.0.0.1", 7777);
//     chat->ConnectWithSessionTicket(ticket, user, listener);

#include "chat_service/common/endpoints.h"

namespace NORV::Chat {

class ChatClient;

class IChatListener {
public:
    virtual void OnConnected() {}
    /// Two frames after the connection has ended, or was refused.
    virtual void OnDisconnected(const std::string& reason) {}
    /// After the channels have been made.
    virtual void OnChannelSubscribed(const SubscribeChannelMessageResponse& response) {}
    /// Once for each channel that the answer removes.
    virtual void OnChannelUnSubscribed(const UnSubscribeChannelMessageResponse& response) {}
    virtual void OnFriendStatusUpdate(const std::string& friendId, uint8_t statusCode, const std::string& statusText) {}
    virtual void OnPrivateMessage(const OnPrivateTextMessage& message) {}
    virtual void OnPrivateMessageRefused(const PrivateMessageRefused& refusal) {}
    virtual void OnChannelTextMessage(const std::string& channel, const Chat::OnChannelTextMessage& message) {}
    virtual void OnChannelMiniTextMessage(const std::string& channel, const Chat::OnChannelMiniTextMessage& message) {}
    virtual void OnChannelSubscribersCount(const std::string& channel, int count) {}

protected:
    ~IChatListener() = default;
};

struct ChatServerConnectionConfig {
    ConnectionAddressData connectionAddressData;
    ConnectionRequest connectionRequest;
};

/// A channel that the player has joined.
class ClientChannel final : public ChannelCommon {
public:
    ClientChannel(ChatClient& client, std::string name, ChannelType type, const std::vector<ChannelAddOnType>& addOns);

    /// As the server last reported them.
    uint16_t maxUserCapacity = 0;
    uint16_t totalSubscribers = 0;

private:
    void OnChannelMessage(ClientId sender, ChannelMessageType type, BufferReader& reader) override;
    void OnSubscriberChange(const OnUserSubscribedChannel& change);

    ChatClient& m_ChatClient;
};

class ChatClient final : public ChatBase {
public:
    ChatServerConnectionConfig connectionConfig;

    /// The user of the last connect.
    const ChatUser& GetChatUser() const { return connectionConfig.connectionRequest.user; }
    bool CanChat() const { return m_CanChat; }
    Ref<IChatListener> ChatListener() const { return m_ChatListener; }
    /// Empty unless it is joined.
    Ref<ClientChannel> FindChannel(const std::string& name) const;

    void SetServerConfig(std::string address, uint16_t port);
    bool Connect(ChatUser user, Ref<IChatListener> listener);
    bool ConnectWithSessionTicket(std::string sessionTicket, ChatUser user, Ref<IChatListener> listener);
    bool ReConnect();
    bool DisConnect();
    bool DisConnectWithoutNotify();

    bool SubscribeChannel(SubscribeChannelMessage request);
    bool UnSubscribeChannel(ChannelType type, std::vector<std::string> channelNames);
    bool AddFriends(std::vector<std::string> friendIds);
    bool UpdateStatus(uint8_t statusCode, std::string statusMessage);
    bool SendMessageInChannel(const std::string& channelName, std::string text);
    bool SendMessageInChannelWithoutSubscribe(const std::string& channelName, std::string text);
    bool SendPrivateMessage(std::string targetUserId, std::string text, bool addToHistory);
    /// These two change only the server's record.
    bool UpdateUserName(std::string name);
    bool UpdateUserExtraPayload(std::string extraPayload);
    bool SendRequestOfChannelSubscribersCount(std::string channelName);

private:
    void OnCreate() override;
    void OnDestroy() override;

    void StartConnection(ChatUser user, Ref<IChatListener> listener, bool omitDefaults);
    void OnClientConnected();
    void OnClientDisconnected();
    Routine NotifyDisconnected(std::string reason);
    bool IsConnectedFor(std::string_view operation) const;
    bool CanSendText(std::string_view operation, const std::string& text) const;
    template <class Record>
    bool Request(Record record, size_t capacity = NetworkUtility::RequestBufferSize);

    void OnUnnamedMessage(ClientId sender, BufferReader& reader);
    void CreateChannelOnSubscribed(const SubscribeChannelMessageResponse& response);
    void DisposeChannelOnUnSubscribed(const UnSubscribeChannelMessageResponse& response);
    void OnFriendStatusUpdate(const std::string& friendId, uint8_t code, const std::string& text);
    void OnChannelSubscribersCount(const ChannelSubscribersCountResponse& response);

    bool m_CanChat = false;
    Ref<IChatListener> m_ChatListener;
    std::map<std::string, std::unique_ptr<ClientChannel>> m_Channels;
};

/// Gives the object the network, the client and its ChatParty.
Ref<ChatClient> AddChatClient(SceneObject& object);

}  // namespace NORV::Chat
