#pragma once

#include <deque>

#include "chat_service/server/network_user_manager.h"

namespace NORV::Chat::Server {

class ChatChannelManager;

/// A public channel relays whole texts, keeps the latest and runs add-ons. A mini-public one relays name and text only.
class ServerChannel final : public ChannelCommon {
public:
    /// Throws for an add-on type that does not exist, or is listed twice.
    ServerChannel(ChatChannelManager& manager, std::string name, ChannelType type,
                  const std::vector<ChannelAddOnType>& addOns);

    /// Seconds that it lives on without subscribers.
    int timeToLeave = 30;
    size_t maxUserCapacity = std::numeric_limits<int>::max();
    size_t messageHistoryCapacity = 30;

    const UserList& Subscribers() const { return m_Subscribers; }
    /// Empty for a client without a user.
    Ref<NetworkUser> UserOf(ClientId client) const;

    /// Each returns SubscriptionSuccess or the reason against. Add-on data and history follow in the next frame,
    /// once the subscriber has had the answer.
    std::string Subscribe(NetworkUser& user, size_t historyCount);
    std::string UnSubscribe(NetworkUser& user);

private:
    void OnChannelMessage(ClientId sender, ChannelMessageType type, BufferReader& reader) override;
    void OnSendTextMessageInChannel(const NetworkUser& sender, const std::string& text);
    /// Sends the history as it stood at subscribing: a line said since then has reached the newcomer already.
    void Welcome(Ref<NetworkUser> user, size_t historyCount, uint64_t heardBefore);
    bool IsPublic() const { return GetChannelType() == ChannelType::Public; }

    ChatChannelManager& m_Manager;
    UserList m_Subscribers;
    /// Oldest first.
    std::deque<OnChannelTextMessage> m_Messages;
    /// Every line ever kept, the dropped ones included.
    uint64_t m_MessagesKept = 0;
    RoutineHandle m_TimeToLeaveRoutine;
};

class ChatChannelManager final : public ChatBase {
public:
    using ChannelMap = OrderedMap<std::string, std::unique_ptr<ServerChannel>>;

    const ChannelMap& Channels() const { return m_Channels; }

    /// The first subscription to a name makes the channel, with that request's kind and add-ons.
    void SubscribeChannel(NetworkUser& user, const SubscribeChannelMessage& request);
    void UnSubscribePublicChannel(NetworkUser& user, const UnSubscribeChannelMessage& request);
    void SendChannelSubscribersCount(ClientId client, const std::string& name);
    void RemoveChannel(const std::string& name) { m_Channels.erase(name); }

private:
    Ref<ServerChannel> FindChannel(const std::string& name) const;

    ChannelMap m_Channels;
};

}  // namespace NORV::Chat::Server
