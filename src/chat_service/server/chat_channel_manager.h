#pragma once

#include <deque>
#include <unordered_map>

#include "chat_service/server/network_user_manager.h"

namespace NORV::Chat::Server {

class ChatChannelManager;

/// A public channel relays whole texts, keeps the latest and runs add-ons. A mini-public one relays name and text only.
class ServerChannel final : public ChannelCommon {
public:
    /// Throws for an add-on type that does not exist, or is listed twice.
    ServerChannel(ChatChannelManager& manager, std::string name, ChannelType type,
                  const std::vector<ChannelAddOnType>& addOns);

    static constexpr int DefaultTimeToLeave = 30;

    /// Seconds that it lives on without subscribers.
    int timeToLeave = DefaultTimeToLeave;
    size_t maxUserCapacity = std::numeric_limits<int>::max();
    size_t messageHistoryCapacity = 30;

    const UserList& Subscribers() const { return m_Subscribers; }
    /// Empty for a client without a user.
    Ref<NetworkUser> UserOf(ClientId client) const;

    /// Each returns SubscriptionSuccess or the reason against. Add-on data and history follow in the next frame,
    /// once the subscriber has had the answer.
    std::string Subscribe(NetworkUser& user, size_t historyCount);
    std::string UnSubscribe(NetworkUser& user);
    /// Who left it empty, while it waits to be removed; empty while anyone is in it.
    const std::string& LeftEmptyBy() const { return m_LeftEmptyBy; }
    /// Whether the subscriber's request to one of the channel's add-ons may go now, at the pace of his lines there:
    /// each request reaches every subscriber. If not, he is told as for a line.
    bool AllowsAddOnRequest(const NetworkUser& sender);

private:
    void OnChannelMessage(ClientId sender, ChannelMessageType type, BufferReader& reader) override;
    void OnSendTextMessageInChannel(const NetworkUser& sender, const std::string& text);
    /// Sends the history as it stood at subscribing: a line said since then has reached the newcomer already.
    void Welcome(Ref<NetworkUser> user, size_t historyCount, uint64_t heardBefore);
    void Keep(const NetworkUser& sender, const OnChannelTextMessage& message);
    bool IsPublic() const { return GetChannelType() == ChannelType::Public; }

    ChatChannelManager& m_Manager;
    UserList m_Subscribers;

public:
    /// Drops the kept line of that number, if it is kept still.
    void Forget(uint64_t number);
    /// Whether the kept line of that number is kept still.
    bool Keeps(uint64_t number) const;

private:
    struct KeptLine {
        /// Counted from 1 in the order in which the channel kept its lines.
        uint64_t number = 0;
        OnChannelTextMessage message;
    };

    /// Oldest first.
    std::deque<KeptLine> m_Messages;
    /// Every line ever kept, the dropped ones included: the number of the latest.
    uint64_t m_MessagesKept = 0;
    RoutineHandle m_TimeToLeaveRoutine;
    std::string m_LeftEmptyBy;
};

/// Holds the channels. A player holds those that he is in and those that he left empty and that wait to be removed,
/// each with its history: he holds only so many at once, so that no player fills the server's memory with channels.
class ChatChannelManager final : public ChatBase {
public:
    using ChannelMap = OrderedMap<std::string, std::unique_ptr<ServerChannel>>;

    /// The channels that one player may be in at once, and the most he may hold when he makes a new one.
    size_t mostChannelsPerUser = 16;
    /// The lines that the players of one address keep in the channels' histories together: a newer one drops their
    /// oldest from its channel, so that the many guests of one address, each in his channels, hold no more of the
    /// server's memory than thirty-three full channels, and leave those of other addresses as they were.
    size_t mostKeptLinesPerAddress = 1'000;

    const ChannelMap& Channels() const { return m_Channels; }

    /// The first subscription to a name makes the channel, with that request's kind and add-ons.
    void SubscribeChannel(NetworkUser& user, const SubscribeChannelMessage& request);
    void UnSubscribePublicChannel(NetworkUser& user, const UnSubscribeChannelMessage& request);
    void SendChannelSubscribersCount(ClientId client, const std::string& name);
    void RemoveChannel(const std::string& name);
    /// A channel has been left empty by that user, or taken back from him by a newcomer.
    void CountLeftEmpty(const std::string& userId, int change);
    /// The channel has kept that line of the sender: the oldest of his address's beyond its share goes.
    void CountKept(const NetworkUser& sender, ServerChannel& channel, uint64_t number);

private:
    struct KeptLine {
        Ref<ServerChannel> channel;
        uint64_t number = 0;

        bool IsKept() const { return channel && channel->Keeps(number); }
    };

    void OnStart() override;
    /// Forgets what addresses kept in channels that have gone, or that their channels dropped since.
    void SweepKeptLines();
    Ref<ServerChannel> FindChannel(const std::string& name) const;
    /// The reason against the user's subscription to that name, if any. The channels that he is in count against
    /// any; those that he left empty count too against one that makes a new channel.
    const char* LimitAgainst(const NetworkUser& user, const std::string& name) const;

    ChannelMap m_Channels;
    /// By user id, the channels that each has left empty and that wait to be removed.
    std::unordered_map<std::string, size_t> m_LeftEmpty;
    /// By address, oldest first, the lines that its players said that channels keep, or kept lately.
    std::unordered_map<std::string, std::deque<KeptLine>> m_KeptByAddress;
    RoutineHandle m_ReturnMemory;
};

}  // namespace NORV::Chat::Server
