#pragma once

// Text chat as the game sees it, whatever carries it: Asset<InAppChatServiceData>()->Service().

#include "core/data/scriptable_data.h"
#include "platform/base/delegate.h"
#include "social/data/chat_messages.h"

namespace NORV::Velkor {

using ChatMessageLists = OrderedMap<std::string, std::vector<ChatMessagePtr>>;

struct ChannelOptions {
    /// Brings the speaker seats and the lists of subscribers.
    bool isRoomChannel = false;
    uint16_t historyToRetrieve = 0;
    /// Its messages are only a name and a text.
    bool isMini = false;
};

/// Requests return whether they were sent.
class InAppChatService : public Owner {
public:
    virtual ~InAppChatService() = default;

    /// Joined after every connection, except "Global", which the chat screen joins while it is open.
    std::vector<std::string> defaultChannelsToJoin;

    Multicast<> onConnectedToInAppChat;
    Multicast<const std::string&> onDisConnectedToInAppChat;
    Multicast<const std::string&, const ChatMessagePtr&> onChannelMessage;
    Multicast<const ChatMessagePtr&> onPrivateMessage;
    Multicast<const std::string&> onChannelSubscribed;
    /// The channel, and the reason.
    Multicast<const std::string&, const std::string&> onFailedChannelSubscribe;
    Multicast<const FriendStatus&> onFriendStatusUpdate;
    /// The receiver, and the ids of the player's own messages kept for him that the server dropped to make room.
    Multicast<const std::string&, const std::vector<std::string>&> onPrivateMessagesDropped;
    Multicast<const std::string&, int> onChannelSubscribersCount;

    /// In order of arrival, by channel and by sender.
    const ChatMessageLists& ChannelMessages() const { return channelMessages; }
    const ChatMessageLists& PrivateMessages() const { return privateMessages; }
    /// Null until the server has told of that friend.
    const FriendStatus* GetFriendStatus(const std::string& friendId) const { return friendsStatus.Find(friendId); }

    virtual bool IsConnected() const = 0;
    /// With the title data's list of servers; before Connect.
    virtual void OnBackendLogin(const std::string& serverConfig) = 0;
    /// From then on it reconnects by itself, until Disconnect.
    virtual void Connect(std::string sessionTicket, std::string userId, std::string userName,
                         std::string extraPayload) = 0;
    virtual void Disconnect() = 0;

    virtual bool JoinChannel(const std::string& channelName, const ChannelOptions& options = {}) = 0;
    virtual void LeaveChannel(const std::string& channelName) = 0;
    virtual bool SendChannelMessage(const std::string& channelName, const ChatMessagePtr& message) = 0;
    virtual bool SendChannelMessageWithoutSubscribe(const std::string& channelName, const ChatMessagePtr& message) = 0;
    virtual bool SendMiniMessageInChannel(const std::string& channelName, const std::string& text) = 0;
    virtual bool SendPrivateMessage(const std::string& friendId, const ChatMessagePtr& message, bool addToHistory) = 0;
    virtual bool AddFriends(const std::vector<std::string>& friendIds) = 0;
    virtual bool UpdateUserName(const std::string& name) = 0;
    virtual bool UpdateUserExtraPayload(const std::string& payload) = 0;
    virtual bool SendRequestOfChannelSubscribersCount(const std::string& channelName) = 0;
    virtual bool UpdatePlayerStatus(PlayerStatus status, const std::string& message) = 0;
    /// 0 for a channel that is not joined.
    virtual int GetSubscribers(const std::string& channelName) const = 0;

protected:
    ChatMessageLists channelMessages, privateMessages;
    OrderedMap<std::string, FriendStatus> friendsStatus;
};

/// Tells the player why a chat server dropped a line of theirs, for the reasons that the game has words for.
void ShowChatRefusal(std::string_view reason);

/// One stored line of a private conversation.
struct PrivateMessageCache {
    bool isMine = false;
    std::string message;
    int64_t ticks = 0;
    std::string receiverId;
    /// The server's; empty in lines kept before it was.
    std::string messageId;
    /// One of the player's own that the server kept for an absent friend and then dropped: it never reached him.
    bool isDropped = false;
};
DECLARE_JSON(PrivateMessageCache);

/// Holds the service, which the chat manager supplies, and keeps the private conversations on this device.
class InAppChatServiceData : public BaseScriptableData<Ref<InAppChatService>> {
public:
    InAppChatService& Service() const { return *Value(); }

    static std::string GetPrivateChatPreferenceKey(const std::string& otherPlayerId) {
        return "PrivateChat-" + otherPlayerId;
    }
    /// As last saved; empty when there is none, or it cannot be read.
    static std::vector<PrivateMessageCache> GetHistoryMessages(const std::string& otherPlayerId);

    /// A line that has been sent or received, to be saved with the next SaveMessageHistory.
    void AddPrivateMessage(const PrivateTextMessage& message);
    void SaveMessageHistory();
    /// Marks those of the player's lines to that friend, saved or not, and tells the conversation.
    void MarkDropped(const std::string& receiverId, const std::vector<std::string>& messageIds);

    /// The friend whose conversation has lines newly marked.
    Multicast<const std::string&> onLinesMarked;
    /// Since the last save, by the other player's id.
    OrderedMap<std::string, std::vector<PrivateMessageCache>> privateTextMessages;
};

/// The service's lists, for the screens.
class ChatScriptableData : public BaseScriptableData<ChatMessageLists> {
public:
    bool IsValidKey(const std::string& key) const { return Value().contains(key); }
    const std::vector<ChatMessagePtr>* GetChatMessageByKey(const std::string& key) const { return Value().Find(key); }
};

inline constexpr AssetKey<ChatScriptableData> ChannelChatData{"ChannelChat"};
inline constexpr AssetKey<ChatScriptableData> PrivateChatData{"PrivateChat"};

}  // namespace NORV::Velkor
