/*
 * Carries the game's chat over a ChatClient. Sending methods turn a message into JSON and hand it
 * to the client; the client's callbacks turn records back into messages, file them in the
 * inherited maps and raise the inherited events. OnBackendLogin sets the address that Connect then
 * uses, so it has to come first. Connect and Disconnect set m_WantsConnection, and OnDisconnected
 * reads it to decide whether a timer should bring the connection back.
 */
#include "social/chat/norv_in_app_chat.h"

#include "chat_service/data/chat_line_rate.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/json_record.h"
#include "platform/base/url.h"

namespace NORV::Velkor {

// One entry of the server list, which is keyed by server version.
struct NorvChatServerConfig {
    /// Empty for the back-end's own host.
    std::string address;
    // Used as it stands, also when the host is taken from the back-end's address.
    uint16_t port = 0;
};
DEFINE_JSON(NorvChatServerConfig, (), (address, port));

namespace {

/// The message in a relayed record, with what the server vouches for. Null when another player's game has sent
/// something that cannot be read.
template <class Record>
ChatMessagePtr ReadMessage(const Record& record) {
    ChatMessagePtr message;
    try {
        message = ChatMessageJsonConverter::DeSerializeMessage(record.messageContent);
    } catch (const JsonError& error) {
        // The pointer is still null after a throw, so unreadable text and a null result leave by
        // the same return below.
        Log::Error("MESSAGE :: {}", error.what());
    }
    if (!message) return nullptr;
    // Written after parsing, so that these four replace whatever the sender's own JSON said about
    // name, id and time.
    message->senderName = record.senderName;
    message->senderId = record.senderUserId;
    message->messageId = record.messageId;
    message->msgTime = record.creationTime;
    return message;
}

}  // namespace

NorvInAppChat::NorvInAppChat(Ref<Chat::ChatClient> client) : m_ChatClient(client) {
    // The same version picks the entry in OnBackendLogin, so the request and the chosen server
    // agree.
    client->connectionConfig.connectionRequest.serverVersion = ServerVersion;
}

// Looks up this build's server in a JSON map from version to server. With {"1": {"address": "",
// "port": 7000}} the client gets the back-end's host and port 7000. Text that cannot be read, or a
// list without the version, is logged and leaves the client's settings as they were.
void NorvInAppChat::OnBackendLogin(const std::string& serverConfig) {
    const auto servers = TryFromJson<OrderedMap<std::string, NorvChatServerConfig>>(serverConfig);
    const NorvChatServerConfig* server = servers ? servers->Find(ServerVersion) : nullptr;
    if (!server) return Log::Error("Didn't get server config to set server address & port.");
    const BackendClient& backend = BackendClient::Instance();
    // Just the host is taken from the back-end's address; one that does not parse gives the host
    // of a default Url.
    m_ChatClient->SetServerConfig(
        server->address.empty() ? Url::Parse(backend.Address()).value_or(Url()).host : server->address, server->port);
    m_ChatClient->connectionConfig.connectionRequest.secretKey = backend.Settings().ChatSecret;
}

void NorvInAppChat::Connect(std::string sessionTicket, std::string userId, std::string userName,
                            std::string extraPayload) {
    // A reconnection still waiting would otherwise fire on top of this new attempt.
    m_ReConnection.Stop();
    m_IsConnected = false;
    // A false answer from the client also turns off the retries, since OnDisconnected schedules
    // one just while this flag is true.
    m_WantsConnection = m_ChatClient->ConnectWithSessionTicket(sessionTicket, {userId, userName, extraPayload}, this);
}

// Ends the wish for a connection before closing it, so that a late OnConnected or OnDisconnected
// starts nothing anew. It does not itself raise onDisConnectedToInAppChat.
void NorvInAppChat::Disconnect() {
    m_ReConnection.Stop();
    m_WantsConnection = m_IsConnected = false;
    m_ChatClient->DisConnectWithoutNotify();
}

void NorvInAppChat::OnConnected() {
    // An attempt that was under way when Disconnect was called.
    if (!m_WantsConnection) return Disconnect();
    Log::Info("Connected To NorvChat");
    // The next drop starts again from the shortest wait.
    m_ReConnectWaitTime = ReConnectWaitStep;
    m_IsConnected = true;
    // A copy, because the erase must not shorten the default list: this runs again after each
    // reconnection and joins the same channels anew.
    std::vector<std::string> channels = defaultChannelsToJoin;
    std::erase(channels, Constant::GlobalChannel);
    if (!channels.empty()) m_ChatClient->SubscribeChannel({Chat::ChannelType::Public, channels});
    // Raised last, so listeners already find IsConnected() true.
    onConnectedToInAppChat.Invoke();
}

void NorvInAppChat::OnDisconnected(const std::string& reason) {
    Log::Error("On Disconnected :: " + reason);
    m_IsConnected = false;
    // Raised before the check below, so a listener that calls Disconnect here also prevents the
    // retry.
    onDisConnectedToInAppChat.Invoke(reason);
    if (!m_WantsConnection || reason == Chat::ResumedElsewhereReason) return;
    // The handle is kept so that Connect and Disconnect can cancel the wait.
    m_ReConnection = CallAfter(m_ReConnectWaitTime, {this, &NorvInAppChat::ReConnect});
}

// Lengthens the wait for the next failure, then tries. Repeated failures wait 5, 10, 15 seconds
// and so on; the twelfth wait reaches 60 and later ones stay there. The number logged is the next
// wait, not the one just over.
void NorvInAppChat::ReConnect() {
    m_ReConnectWaitTime = std::min(m_ReConnectWaitTime + ReConnectWaitStep, LongestReConnectWait);
    Log::Info("ReConnecting Chat....{}", m_ReConnectWaitTime);
    m_ChatClient->ReConnect();
}

// Returns the client's answer to the request; the outcome of the join itself comes later, through
// OnChannelSubscribed.
bool NorvInAppChat::JoinChannel(const std::string& channelName, const ChannelOptions& options) {
    using enum Chat::ChannelAddOnType;
    return m_ChatClient->SubscribeChannel({options.isMini ? Chat::ChannelType::MiniPublic : Chat::ChannelType::Public,
                                           {channelName},
                                           options.historyToRetrieve,
                                           options.isRoomChannel,
                                           {RoomSpeakerSeatService, ChatUserPayload, ChannelSubscriberPayload}});
}

// The channel's lines stay in channelMessages until OnChannelUnSubscribed confirms the leave.
void NorvInAppChat::LeaveChannel(const std::string& channelName) {
    // Without a connection no channel is joined (the server forgets them with it), so there is nothing to leave: a
    // screen that closes before chat has connected is no fault.
    if (!m_ChatClient->CanChat()) return;
    // The server takes no other type, whatever the channel's own.
    m_ChatClient->UnSubscribeChannel(Chat::ChannelType::Public, {channelName});
}

bool NorvInAppChat::SendChannelMessage(const std::string& channelName, const ChatMessagePtr& message) {
    return m_ChatClient->SendMessageInChannel(channelName, ToJson(message));
}

bool NorvInAppChat::SendChannelMessageWithoutSubscribe(const std::string& channelName, const ChatMessagePtr& message) {
    return m_ChatClient->SendMessageInChannelWithoutSubscribe(channelName, ToJson(message));
}

// Sends the bare text, not JSON. OnChannelMiniTextMessage likewise takes the content as it comes.
bool NorvInAppChat::SendMiniMessageInChannel(const std::string& channelName, const std::string& text) {
    return m_ChatClient->SendMessageInChannel(channelName, text);
}

bool NorvInAppChat::SendPrivateMessage(const std::string& friendId, const ChatMessagePtr& message, bool addToHistory) {
    // Fields at their default value are left out of the JSON, so a changed default would alter
    // what the receiver reads.
    return m_ChatClient->SendPrivateMessage(friendId, ToJson(message, {.omitDefaults = true}), addToHistory);
}

bool NorvInAppChat::AddFriends(const std::vector<std::string>& friendIds) {
    Log::Info("Added Friends To Server ::: {}", friendIds.size());
    return m_ChatClient->AddFriends(friendIds);
}

bool NorvInAppChat::UpdateUserName(const std::string& name) {
    return m_ChatClient->UpdateUserName(name);
}

bool NorvInAppChat::UpdateUserExtraPayload(const std::string& payload) {
    return m_ChatClient->UpdateUserExtraPayload(payload);
}

bool NorvInAppChat::SendRequestOfChannelSubscribersCount(const std::string& channelName) {
    return m_ChatClient->SendRequestOfChannelSubscribersCount(channelName);
}

// The status travels as one byte and OnFriendStatusUpdate casts it back, so renumbering
// PlayerStatus would change its meaning between builds.
bool NorvInAppChat::UpdatePlayerStatus(PlayerStatus status, const std::string& message) {
    return m_ChatClient->UpdateStatus(static_cast<uint8_t>(status), message);
}

// Reads the count that the client holds; 0 can also mean that it knows no such channel.
int NorvInAppChat::GetSubscribers(const std::string& channelName) const {
    const Ref<Chat::ClientChannel> channel = m_ChatClient->FindChannel(channelName);
    return channel ? channel->totalSubscribers : 0;
}

void NorvInAppChat::OnChannelSubscribed(const Chat::SubscribeChannelMessageResponse& response) {
    for (size_t i = 0; i < response.channelNames.size(); ++i) {
        // The lists run side by side: results[i] answers channelNames[i], so one response can join
        // some channels and fail others.
        const std::string &name = response.channelNames[i], &result = response.results[i];
        if (result == Chat::SubscriptionSuccess) {
            Log::Info("Channel Joined : " + name);
            onChannelSubscribed.Invoke(name);
        } else {
            Log::Error("Channel Can't Joined :: Channel Name = {} :: Reason = {}", name, result);
            onFailedChannelSubscribe.Invoke(name, result);
        }
    }
}

void NorvInAppChat::OnChannelUnSubscribed(const Chat::UnSubscribeChannelMessageResponse& response) {
    for (const std::string& name : response.channelNames) {
        Log::Info("Channel UnJoined : " + name);
        // A later join starts from an empty list.
        channelMessages.erase(name);
    }
}

void NorvInAppChat::OnFriendStatusUpdate(const std::string& friendId, uint8_t statusCode,
                                         const std::string& statusText) {
    FriendStatus status{friendId, static_cast<PlayerStatus>(statusCode)};
    Log::Info("OnStatusUpdate : {} : {}", friendId, status.statusCode);
    // A text that cannot be read is dropped; the presence holds all the same.
    if (status.statusCode != PlayerStatus::Offline)
        status.friendStatusMessage = TryFromJson<FriendStatusMessage>(statusText);
    // Stored before the event, so a listener that reads the map finds the new status. An offline
    // friend is stored without a message.
    friendsStatus[friendId] = status;
    onFriendStatusUpdate.Invoke(status);
}

void NorvInAppChat::OnPrivateMessageRefused(const Chat::PrivateMessageRefused& refusal) {
    ShowChatRefusal(refusal.reason);
    // Each refusal is shown to the player, but just this reason, with ids to name, tells listeners
    // which messages were lost.
    if (refusal.reason == Chat::KeptMessagesDroppedReason && !refusal.messageIds.empty())
        onPrivateMessagesDropped.Invoke(refusal.receiverUserId, refusal.messageIds);
}

void NorvInAppChat::OnPrivateMessage(const Chat::OnPrivateTextMessage& record) {
    Log::Info("Got Private Message From " + record.senderName);
    const ChatMessagePtr message = ReadMessage(record);
    if (!message) return;
    if (auto* text = dynamic_cast<PrivateTextMessage*>(message.get())) text->receiverId = record.receiverUserId;
    // Filed under the sender's id, which ReadMessage took from the server's record.
    privateMessages[message->senderId].push_back(message);
    onPrivateMessage.Invoke(message);
}

// Reads the line, drops those that the two checks refuse, then drops repeats, and only then keeps
// and announces it. The order matters: a refused line must not enter the list that later lines are
// checked against.
void NorvInAppChat::OnChannelTextMessage(const std::string& channel, const Chat::OnChannelTextMessage& record) {
    Log::Info("Got Channel Message From {} channel:{}", record.senderName, channel);
    const ChatMessagePtr message = ReadMessage(record);
    if (!message) return;
    if (!NameAnnouncer(*message))
        return Log::Warning("A ban announced by {}, who is no moderator, is dropped", record.senderUserId);
    // A channel joined again after a drop brings its latest lines: those said meanwhile, and some that came before it.
    // The server keeps fewer than are looked through here.
    constexpr size_t LatestLooked = 64;
    // Creates an empty list for a channel's first line.
    std::vector<ChatMessagePtr>& lines = channelMessages[channel];
    if (ClosesAnothersRoom(*message, lines))
        return Log::Warning("{} closes a challenge room that another invited to; it is dropped", record.senderUserId);
    // With 100 lines held the search starts at index 36; with 10 it starts at the first, as the
    // min keeps it from reaching before the beginning.
    const auto latest = lines.end() - static_cast<std::ptrdiff_t>(std::min(lines.size(), LatestLooked));
    if (std::any_of(latest, lines.end(),
                    [&](const ChatMessagePtr& held) { return held->messageId == record.messageId; }))
        return;
    lines.push_back(message);
    onChannelMessage.Invoke(channel, message);
}

// A mini line carries just a name and text here. It is announced but not kept in channelMessages,
// so no check for repeats applies to it.
void NorvInAppChat::OnChannelMiniTextMessage(const std::string& channel, const Chat::OnChannelMiniTextMessage& record) {
    const auto message = std::make_shared<ChannelTextMessage>();
    message->senderName = record.senderName;
    message->message = record.messageContent;
    onChannelMessage.Invoke(channel, message);
}

void NorvInAppChat::OnChannelSubscribersCount(const std::string& channel, int count) {
    onChannelSubscribersCount.Invoke(channel, count);
}

}  // namespace NORV::Velkor
