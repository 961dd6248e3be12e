/*
 * Runs the game's chat over a room service client of its own. Connect stores the settings and
 * builds a client, a per-frame task keeps it serviced, and its callbacks end in the handlers here,
 * which update the stored messages, counts and statuses and then raise the public events. Incoming
 * messages are parsed, then stamped with the sender the service names before anything else uses
 * them. A lost connection is replaced by a new client unless Disconnect was called or another
 * connection of the player took over.
 */
#include "online/room_service/relay_in_app_chat.h"

#include "chat_service/common/records.h"
#include "online/room_service/relay_network_service.h"
#include "platform/base/json_record.h"
#include "platform/base/log.h"

namespace NORV::Velkor {
namespace {

// Sent as the status number and turned back into a PlayerStatus in OnStatusUpdate, so both
// directions must use the same values.
constexpr int OnlinePresence = 1;
constexpr int InGamePresence = 2;

/// Another player's message may be anything: one that cannot be read is logged and dropped.
ChatMessagePtr ReadMessage(const std::string& text, const std::string& from) {
    // Catching here keeps the loss to one message: OnGetMessages skips the null result and goes on
    // with the rest of its batch.
    try {
        ChatMessagePtr message = ChatMessageJsonConverter::DeSerializeMessage(text);
        if (!message) Log::Error("An empty chat message from {0} is dropped", from);
        return message;
    } catch (const std::exception& error) {
        Log::Error("A chat message from {0} cannot be read, and is dropped: {1}", from, error.what());
        return nullptr;
    }
}

/// Puts what the service holds for the sender over what his message says of him; what it holds none of is none.
void PutSender(ChatMessage& message, const RoomServiceClient::ChatSender& from) {
    // Assigned without a test for empty, so a claim in the message does not survive where the
    // service holds nothing.
    message.senderName = from.name;
    message.playerTagData = from.tagData;
    // The picture is a field of these particular types, so each is tried in turn; a cast that does
    // not fit gives null and changes nothing.
    if (auto* text = dynamic_cast<ChannelTextMessage*>(&message)) text->avatarUrl = from.avatarUrl;
    if (auto* invite = dynamic_cast<ChannelRoomInviteMessage*>(&message)) invite->avatarUrl = from.avatarUrl;
    if (auto* invite = dynamic_cast<PrivateRoomInviteMessage*>(&message)) invite->avatarUrl = from.avatarUrl;
}

}  // namespace

// Passes connection events from the client to the chat. It keeps a plain reference, which holds
// because the chat owns its listener.
class RelayInAppChat::Listener : public IRoomConnectionCallbacks {
public:
    explicit Listener(RelayInAppChat& chat) : m_Chat(chat) {}
    void OnConnectedToMaster() override { m_Chat.OnConnected(); }
    void OnDisconnected(RoomDisconnectCause cause) override { m_Chat.OnDisconnected(cause); }

private:
    RelayInAppChat& m_Chat;
};

// The listener gets a chat still under construction, which is fine as it only stores the
// reference.
RelayInAppChat::RelayInAppChat() : m_Listener(std::make_unique<Listener>(*this)) {
    StartTask(this, Service());
}

// Defined here and not in the header because destroying the unique_ptr needs the full Listener
// type, which exists only in this file.
RelayInAppChat::~RelayInAppChat() = default;

Routine RelayInAppChat::Service() {
    while (true) {
        // Waiting comes first, so no Tick runs from inside the constructor that starts this task.
        co_await NextFrame();
        Tick();
    }
}

void RelayInAppChat::Tick() {
    // There is no client until the first Connect.
    if (m_ChatClient) m_ChatClient->Service();
}

void RelayInAppChat::MakeClient() {
    // Assigning destroys the former client, so this must not run inside one of that client's
    // callbacks. The callbacks are set before anyone calls Connect on the new client, so no early
    // event is missed.
    m_ChatClient = std::make_unique<RoomServiceClient>();
    m_ChatClient->AddCallbackTarget(m_Listener.get());
    m_ChatClient->onChannelMessages = [this](const std::string& channel, const std::vector<std::string>& senders,
                                             const std::vector<RoomServiceClient::ChatSender>& from,
                                             const std::vector<std::string>& messages) {
        OnGetMessages(channel, senders, from, messages);
    };
    m_ChatClient->onPrivateMessage = [this](const std::string& sender, const RoomServiceClient::ChatSender& from,
                                            const std::string& message) { OnPrivateMessage(sender, from, message); };
    m_ChatClient->onSubscribed = [this](const std::vector<std::string>& channels, const std::vector<bool>& results) {
        OnSubscribed(channels, results);
    };
    m_ChatClient->onUnsubscribed = [this](const std::vector<std::string>& channels) { OnUnsubscribed(channels); };
    m_ChatClient->onStatusUpdate = [this](const std::string& user, int status, bool hasMessage,
                                          const std::string& message) {
        OnStatusUpdate(user, status, hasMessage, message);
    };
    m_ChatClient->onSubscriberCount = [this](const std::string& channel, int count) {
        // Stored before the event is raised, so a listener that calls GetSubscribers gets the new
        // count.
        m_Subscribers[channel] = count;
        onChannelSubscribersCount.Invoke(channel, count);
    };
    m_ChatClient->onChatRefused = [](const std::string& reason) { ShowChatRefusal(reason); };
}

void RelayInAppChat::Connect(std::string sessionTicket, std::string userId, std::string userName,
                             std::string extraPayload) {
    const auto [host, port] = Asset<RelayNetworkService>()->ServiceAddress();
    // Kept as a member because a reconnect uses the same settings again. The nickname is the user
    // id and not the display name; OnGetMessages compares senders with it.
    m_Settings = {.address = host,
                  .port = port,
                  .nickname = userId,
                  .ticket = sessionTicket,
                  .region = chatRegion,
                  .purpose = "chat"};
    // Set before the attempt, so a connection that drops while still being made is also tried
    // again.
    m_WantsConnection = true;
    MakeClient();
    if (!m_ChatClient->Connect(m_Settings)) Log::Error("The room service's chat cannot be reached");
}

void RelayInAppChat::Disconnect() {
    // Cleared before the client is told to disconnect; otherwise OnDisconnected would take the
    // drop for a lost connection and reconnect. It also stops a reconnect already waiting for its
    // frame.
    m_WantsConnection = false;
    if (m_ChatClient && m_ChatClient->IsConnectedAndReady()) m_ChatClient->Disconnect();
}

void RelayInAppChat::OnConnected() {
    Log::Info("Connected to chat");
    m_IsConnected = true;
    m_ChatClient->SetStatus(InGamePresence, std::nullopt);
    // Done on every connection, as a reconnect uses a fresh client that has joined nothing. The
    // event comes last, so its listeners run after the default channels have been asked for.
    m_ChatClient->Subscribe(defaultChannelsToJoin, historyToRetrieve);
    onConnectedToInAppChat.Invoke();
}

void RelayInAppChat::OnDisconnected(RoomDisconnectCause cause) {
    Log::Warning("On Disconnected");
    // Cleared before the event, and needed by the reconnect below, which gives up if the flag is
    // set again by then.
    m_IsConnected = false;
    // A newer connection of the same player is the chat server's "resumed elsewhere".
    onDisConnectedToInAppChat.Invoke(cause == RoomDisconnectCause::Replaced ? std::string(Chat::ResumedElsewhereReason)
                                                                            : EnumName(cause));
    // Coming back would put out the other device in turn.
    if (!m_WantsConnection || cause == RoomDisconnectCause::Replaced) return;
    // The client that reports this is still in its callback: a new one connects on the next frame.
    StartTask(this, RoutineFrom([this]() -> Routine {
                  co_await NextFrame();
                  // A frame has passed: Disconnect may have withdrawn the wish, or another
                  // connection may already be up, and a new client would destroy it.
                  if (!m_WantsConnection || m_IsConnected) co_return;
                  MakeClient();
                  m_ChatClient->Connect(m_Settings);
              }));
}

bool RelayInAppChat::IsDefaultChannel(const std::string& channel) const {
    return std::find(defaultChannelsToJoin.begin(), defaultChannelsToJoin.end(), channel) !=
           defaultChannelsToJoin.end();
}

bool RelayInAppChat::JoinChannel(const std::string& channelName, const ChannelOptions& options) {
    // Old messages go and no history is asked for, so after joining the list holds what arrives
    // from now on.
    channelMessages.erase(channelName);
    return m_ChatClient && m_ChatClient->Subscribe({channelName}, 0);
}

void RelayInAppChat::LeaveChannel(const std::string& channelName) {
    if (m_ChatClient) m_ChatClient->Unsubscribe({channelName});
}

bool RelayInAppChat::SendChannelMessage(const std::string& channelName, const ChatMessagePtr& message) {
    // The tests run left to right, so a missing client or null message gives false before anything
    // is turned into JSON.
    return m_ChatClient && message && m_ChatClient->Publish(channelName, ToJson(message));
}

bool RelayInAppChat::SendChannelMessageWithoutSubscribe(const std::string& channelName, const ChatMessagePtr& message) {
    // Publishing does not look at whether the channel was joined, so both kinds of sending share
    // one path.
    return SendChannelMessage(channelName, message);
}

bool RelayInAppChat::SendMiniMessageInChannel(const std::string& channelName, const std::string& text) {
    Log::Warning("The room service's chat carries no short messages; {0} gets none", channelName);
    return false;
}

bool RelayInAppChat::SendPrivateMessage(const std::string& friendId, const ChatMessagePtr& message, bool addToHistory) {
    return m_ChatClient && message && m_ChatClient->SendPrivateMessage(friendId, ToJson(message));
}

bool RelayInAppChat::AddFriends(const std::vector<std::string>& friendIds) {
    return m_ChatClient && m_ChatClient->AddFriends(friendIds);
}

bool RelayInAppChat::SendRequestOfChannelSubscribersCount(const std::string& channelName) {
    // Answered from the last count received, without asking the service; the event is raised
    // before this call returns. A channel with no count yet reports 0.
    onChannelSubscribersCount.Invoke(channelName, GetSubscribers(channelName));
    return true;
}

bool RelayInAppChat::UpdatePlayerStatus(PlayerStatus status, const std::string& message) {
    if (!m_ChatClient) return false;
    // An empty text is sent as no message at all, which the service client tells apart from an
    // empty one.
    return m_ChatClient->SetStatus(static_cast<int>(status),
                                   message.empty() ? std::nullopt : std::optional<std::string>(message));
}

int RelayInAppChat::GetSubscribers(const std::string& channelName) const {
    const int* count = m_Subscribers.Find(channelName);
    return count ? *count : 0;
}

void RelayInAppChat::OnGetMessages(const std::string& channel, const std::vector<std::string>& senders,
                                   const std::vector<RoomServiceClient::ChatSender>& from,
                                   const std::vector<std::string>& messages) {
    // The three lists belong together by index, but the other two may be shorter than `messages`.
    // With three messages and two senders, the third is handled with an empty sender id.
    for (size_t i = 0; i < messages.size(); ++i) {
        const std::string sender = i < senders.size() ? senders[i] : "";
        const ChatMessagePtr message = ReadMessage(messages[i], sender);
        if (!message) continue;
        // The service says who sent it and by what name, picture and profile; the sender has no say in any.
        message->senderId = sender;
        PutSender(*message, i < from.size() ? from[i] : RoomServiceClient::ChatSender{sender, "", ""});
        // The player's own messages can come back through the channel; they are recognised by the
        // id the service gives, not by anything in the text.
        message->isMineMessage = m_ChatClient && sender == m_ChatClient->NickName();
        // Comes after the sender has been stamped, so whatever the check reads of him is the
        // service's word and not the message's.
        if (!NameAnnouncer(*message)) {
            Log::Warning("A ban announced by {}, who is no moderator, is dropped", sender);
            continue;
        }
        // Judged against the channel's earlier messages, so it must come before this one is added
        // to them.
        if (ClosesAnothersRoom(*message, channelMessages[channel])) {
            Log::Warning("{} closes a challenge room that another invited to; it is dropped", sender);
            continue;
        }
        // Stored before the event, so a listener that looks through the channel finds the message
        // as its last entry. Dropped messages reach neither.
        channelMessages[channel].push_back(message);
        onChannelMessage.Invoke(channel, message);
    }
}

void RelayInAppChat::OnPrivateMessage(const std::string& sender, const RoomServiceClient::ChatSender& from,
                                      const std::string& text) {
    const ChatMessagePtr message = ReadMessage(text, sender);
    if (!message) return;
    message->senderId = sender;
    PutSender(*message, from);
    // Filed under the id the service gives, so one person's messages stay together whatever names
    // they carry.
    privateMessages[sender].push_back(message);
    onPrivateMessage.Invoke(message);
}

void RelayInAppChat::OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) {
    for (const std::string& channel : channels) {
        Log::Info("Channel Joined : {0}", channel);
        onChannelSubscribed.Invoke(channel);
        // Joining a channel outside the default list marks the player as in game, with a status
        // message attached; joining the default ones leaves the status alone.
        if (!IsDefaultChannel(channel)) m_ChatClient->SetStatus(InGamePresence, ToJson(FriendStatusMessage{}));
    }
}

void RelayInAppChat::OnUnsubscribed(const std::vector<std::string>& channels) {
    for (const std::string& channel : channels) {
        Log::Info("Channel Leave : {0}", channel);
        // The counterpart of the status set on joining: leaving such a channel goes back to plain
        // online and clears the message.
        if (!IsDefaultChannel(channel)) m_ChatClient->SetStatus(OnlinePresence, std::nullopt);
    }
}

void RelayInAppChat::OnStatusUpdate(const std::string& user, int status, bool hasMessage, const std::string& text) {
    Log::Info("OnStatusUpdate: {0} : {1}", user, status);
    // 2 gives InGame and 1 gives Online; any other number, such as 0 or 5, counts as Offline.
    FriendStatus entry{.friendId = user,
                       .statusCode = status == InGamePresence   ? PlayerStatus::InGame
                                     : status == OnlinePresence ? PlayerStatus::Online
                                                                : PlayerStatus::Offline};
    // The text comes from another player. If it cannot be read, the entry keeps its default
    // message, and the status code is still stored and announced.
    if (hasMessage) {
        try {
            entry.friendStatusMessage = FromJson<FriendStatusMessage>(text);
        } catch (const std::exception& error) {
            Log::Error("The status of {0} cannot be read: {1}", user, error.what());
        }
    }
    // Replaces the friend's former entry whole, so a status that comes without a message also
    // removes the old one.
    friendsStatus[user] = entry;
    onFriendStatusUpdate.Invoke(entry);
}

}  // namespace NORV::Velkor
