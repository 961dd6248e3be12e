/*
 * Runs the client's side of the chat: it opens and closes the connection, sends requests, and
 * turns the server's messages into channels, party calls and listener calls. A request first
 * checks the connection and its input; when refused, it logs the reason and returns false. True
 * means that the message was handed to the network, not that the server agreed. Answers come later
 * through OnUnnamedMessage, where a granted subscription creates the channel object that handles
 * the messages of that channel. Whether the client can chat and which channels it has are reset
 * together when a connection ends.
 */
#include "chat_service/client/chat_client.h"

#include "chat_service/client/chat_party.h"
#include "chat_service/client/client_add_ons.h"
#include "platform/base/text.h"

namespace NORV::Chat {
namespace {

// Returns false in every case, so a check can be written as "condition || Refuse(...)" and log
// only when the condition fails.
template <class... Args>
bool Refuse(std::string_view reason, const Args&... arguments) {
    Log::Error(reason, arguments...);
    return false;
}

// Reports the first empty name only: for "a", "", "b" the log names index 1.
bool AreAllNamed(std::string_view operation, const std::vector<std::string>& names, std::string_view list,
                 std::string_view item) {
    if (names.empty()) return Refuse("{} can't be called for empty or null {}.", operation, list);
    const auto unnamed = std::ranges::find_if(names, &std::string::empty);
    return unnamed == names.end() ||
           Refuse("{} can't be called with a null or empty {} at index {}.", operation, item, unnamed - names.begin());
}

/// A message that is too long for its writer is refused like any other that cannot go.
bool TrySend(const std::function<void()>& send) {
    // Only BufferError becomes a refusal; any other exception goes on to the caller.
    try {
        send();
        return true;
    } catch (const BufferError& error) {
        return Refuse(error.what());
    }
}

}  // namespace

// The channel keeps a reference to the client, which owns it through its map of channels and so
// outlives it.
ClientChannel::ClientChannel(ChatClient& client, std::string name, ChannelType type,
                             const std::vector<ChannelAddOnType>& addOns)
    : ChannelCommon(client.Network(), std::move(name), type), m_ChatClient(client) {
    UpdateAddOns(addOns, *this);
}

void ClientChannel::OnChannelMessage(ClientId, ChannelMessageType type, BufferReader& reader) {
    // The listener may end the connection, and with it this channel.
    const Ref<IChatListener> listener = m_ChatClient.ChatListener();
    const std::string name = Name();
    if (type == ChannelMessageType::OnUserSubscribedChannel) {
        // The counts and add-ons are brought up to date even when there is no listener.
        OnSubscriberChange(Decode<OnUserSubscribedChannel>(reader));
    } else if (type == ChannelMessageType::OnChannelTextMessage) {
        const auto message = Decode<OnChannelTextMessage>(reader);
        Log::Info(ToJson(message));
        // The listener call comes last in its branch, so nothing of this channel is touched once
        // it may be gone.
        if (listener) listener->OnChannelTextMessage(name, message);
    } else if (type == ChannelMessageType::OnChannelMiniTextMessage) {
        const auto message = Decode<OnChannelMiniTextMessage>(reader);
        Log::Info(ToJson(message));
        if (listener) listener->OnChannelMiniTextMessage(name, message);
    } else {
        // An unknown type throws here, whereas OnUnnamedMessage passes over one.
        ThrowOutOfRange("channel message for a client", type);
    }
}

void ClientChannel::OnSubscriberChange(const OnUserSubscribedChannel& change) {
    Log::Info("OnUserSubscribed : {} : {}", Name(), change.userId);
    // The totals are taken from the message and not counted here, and they are set before the
    // add-ons hear of the change.
    maxUserCapacity = change.maxUserCapacity;
    totalSubscribers = change.totalSubscribers;
    for (const std::shared_ptr<ChannelAddOn>& addOn : channelAddOns.Values()) {
        change.isSubscribed ? addOn->OnUserSubscribedChannel(change.userId)
                            : addOn->OnUserUnSubscribedChannel(change.userId);
    }
}

// The network goes in first, as the client's OnCreate binds to its events, and the party is there
// before any connection starts.
Ref<ChatClient> AddChatClient(SceneObject& object) {
    object.AddComponent<MessageNetwork>();
    object.AddComponent<ChatParty>();
    return object.AddComponent<ChatClient>();
}

void ChatClient::OnCreate() {
    Network().onClientConnected.Add(this, &ChatClient::OnClientConnected);
    Network().onClientDisconnected.Add(this, &ChatClient::OnClientDisconnected);
    Network().onUnnamedMessage = {this, &ChatClient::OnUnnamedMessage};
}

void ChatClient::OnDestroy() {
    // The check avoids the error that DisConnectWithoutNotify logs when there is no connection.
    if (m_CanChat) DisConnectWithoutNotify();
}

// Null when the channel is not subscribed. The channel belongs to the map, and ends when it is
// left or the connection closes.
Ref<ClientChannel> ChatClient::FindChannel(const std::string& name) const {
    const auto found = m_Channels.find(name);
    return found == m_Channels.end() ? nullptr : found->second.get();
}

void ChatClient::SetServerConfig(std::string address, uint16_t port) {
    // Used from the next connection on; one that is already open keeps its address.
    connectionConfig.connectionAddressData = {std::move(address), port};
}

bool ChatClient::Connect(ChatUser user, Ref<IChatListener> listener) {
    if (user.userId.empty()) return Refuse("Can not connect user without user id");
    if (user.userName.empty()) return Refuse("Can not connect user without User Name");
    StartConnection(std::move(user), listener, false);
    return true;
}

bool ChatClient::ConnectWithSessionTicket(std::string sessionTicket, ChatUser user, Ref<IChatListener> listener) {
    if (sessionTicket.empty()) return Refuse("Can not connect user without Session Ticket");
    connectionConfig.connectionRequest.sessionTicket = std::move(sessionTicket);
    // The user's id and name are not checked on this path, and the fields left at their defaults
    // are omitted from the request's JSON.
    StartConnection(std::move(user), listener, true);
    return true;
}

bool ChatClient::ReConnect() {
    // Uses the ticket, user and listener of the last connection again. If no ticket was ever
    // given, the empty one is refused by ConnectWithSessionTicket.
    if (!m_CanChat)
        return ConnectWithSessionTicket(connectionConfig.connectionRequest.sessionTicket, GetChatUser(),
                                        m_ChatListener);
    Log::Info("Can Not reconnect while already connected");
    return false;
}

void ChatClient::StartConnection(ChatUser user, Ref<IChatListener> listener, bool omitDefaults) {
    // What belonged to an earlier connection ends with it.
    if (m_CanChat) DisConnectWithoutNotify();
    Sibling<ChatParty>().OnPartyLeft();

    connectionConfig.connectionRequest.user = std::move(user);
    m_ChatListener = listener;
    // The network must know the address before StartClient, which takes only the request.
    Network().connectionData = connectionConfig.connectionAddressData;
    Network().StartClient(ToJson(connectionConfig.connectionRequest, {.omitDefaults = omitDefaults}));
}

bool ChatClient::DisConnect() {
    if (!DisConnectWithoutNotify()) return false;
    // Runs the handler for a lost connection, so the listener and the party learn of a chosen
    // disconnect in the same way.
    OnClientDisconnected();
    return true;
}

// Leaves the listener and the party uninformed, for callers that are being destroyed or are about
// to connect anew.
bool ChatClient::DisConnectWithoutNotify() {
    if (!m_CanChat) return Refuse("Can not Disconnect while not connected");
    Network().Shutdown();
    m_CanChat = false;
    m_Channels.clear();
    return true;
}

void ChatClient::OnClientConnected() {
    Log::Info("On Client Connected");
    // Set before the listener is told, so that it can already subscribe or send from OnConnected.
    m_CanChat = true;
    if (m_ChatListener) m_ChatListener->OnConnected();
}

void ChatClient::OnClientDisconnected() {
    Log::Info("Disconnected : " + Network().DisconnectReason());
    // Chat stops and the channels go at once, though the listener hears of it two frames later.
    // Requests made in between are refused.
    m_CanChat = false;
    m_Channels.clear();
    StartTask(this, NotifyDisconnected(Network().DisconnectReason()));
}

// The reason is taken by value, so the coroutine holds its own copy during the wait.
Routine ChatClient::NotifyDisconnected(std::string reason) {
    co_await Frames(2);
    Sibling<ChatParty>().OnPartyLeft();
    if (m_ChatListener) m_ChatListener->OnDisconnected(reason);
}

bool ChatClient::IsConnectedFor(std::string_view operation) const {
    return m_CanChat || Refuse("{} called while not connected to server.", operation);
}

bool ChatClient::CanSendText(std::string_view operation, const std::string& text) const {
    // The connection is checked first, so an empty text sent while offline logs only the missing
    // connection.
    return IsConnectedFor(operation) &&
           (!text.empty() || Refuse("{} can't be called with a null or empty messageContent .", operation));
}

template <class Record>
bool ChatClient::Request(Record record, size_t capacity) {
    // The record is written within TrySend, so one that does not fit the capacity gives false and
    // no exception.
    return TrySend([&] { SendUnnamedMessage(ServerClientId, std::move(record), capacity); });
}

bool ChatClient::SubscribeChannel(SubscribeChannelMessage request) {
    // Each check runs only if the one before it passed, and the request is moved only in the last
    // step, after its names were read.
    return IsConnectedFor("Subscribe") &&
           AreAllNamed("Subscribe", request.channelNames, "channels-list", "channel name") &&
           Request(std::move(request));
}

bool ChatClient::UnSubscribeChannel(ChannelType type, std::vector<std::string> channelNames) {
    return IsConnectedFor("Unsubscribe") && AreAllNamed("Unsubscribe", channelNames, "channels-list", "channel name") &&
           Request(UnSubscribeChannelMessage{type, std::move(channelNames)});
}

bool ChatClient::AddFriends(std::vector<std::string> friendIds) {
    // A list of friends may be long, so it gets the largest buffer instead of the default one.
    return IsConnectedFor("AddFriends") && AreAllNamed("AddFriends", friendIds, "friends-list", "Friend Id") &&
           Request(AddUserFriendsMessage{std::move(friendIds)}, NetworkUtility::MaxBufferSize);
}

bool ChatClient::UpdateStatus(uint8_t statusCode, std::string statusMessage) {
    // An empty status message is allowed, unlike an empty chat text.
    return IsConnectedFor("UpdateStatus") && Request(UpdateUserStatusMessage{statusCode, std::move(statusMessage)});
}

bool ChatClient::SendMessageInChannel(const std::string& channelName, std::string text) {
    if (!CanSendText("SendMessageInChannel", text)) return false;
    // A channel counts as subscribed once the server's answer has created it, so a text sent right
    // after SubscribeChannel may still be turned down here.
    if (FindChannel(channelName)) return SendMessageInChannelWithoutSubscribe(channelName, std::move(text));
    Log::Info("User not Subscribed");
    return false;
}

bool ChatClient::SendMessageInChannelWithoutSubscribe(const std::string& channelName, std::string text) {
    // The text is checked again, as this method can also be called directly. It goes out under the
    // channel's name instead of as an unnamed request, and it is encoded inside TrySend so that a
    // text too long for the channel buffer is refused.
    return CanSendText("SendMessageInChannel", text) && TrySend([&] {
               Network().SendNamedMessage(channelName, Receivers(ServerClientId),
                                          Encode(SendTextMessageInChannel{text}, NetworkUtility::ChannelBufferSize));
           });
}

bool ChatClient::SendPrivateMessage(std::string targetUserId, std::string text, bool addToHistory) {
    return CanSendText("SendPrivateMessage", text) &&
           Request(SendPrivateMessageRequest{std::move(targetUserId), std::move(text), addToHistory});
}

bool ChatClient::UpdateUserName(std::string name) {
    if (!IsConnectedFor("UpdateUserName")) return false;
    if (IsBlank(name)) return Refuse("UpdateUserData can't be call if name is empty.");
    return Request(UpdateUserDataRequest{UpdateUserDataRequestType::UpdateUserName, std::move(name)});
}

bool ChatClient::UpdateUserExtraPayload(std::string extraPayload) {
    if (!IsConnectedFor("UpdateUserExtraPayload")) return false;
    if (IsBlank(extraPayload)) return Refuse("UpdateUserExtraPayload can't be call if extraPayload is empty.");
    // The empty braces stand in the place of the name, so that the payload lands in its own field.
    return Request(UpdateUserDataRequest{UpdateUserDataRequestType::UpdateExtraPayload, {}, std::move(extraPayload)});
}

bool ChatClient::SendRequestOfChannelSubscribersCount(std::string channelName) {
    if (!IsConnectedFor("SendRequestOfChannelOnlineUsersCount")) return false;
    if (IsBlank(channelName))
        return Refuse("SendRequestOfChannelOnlineUsersCount can't be call if channelName is empty.");
    return Request(ChannelSubscribersCountRequest{std::move(channelName)});
}

void ChatClient::OnUnnamedMessage(ClientId, BufferReader& reader) {
    // The first byte tells the type, and the rest is decoded to match. Reading it moves the reader
    // on, so it must come before any Decode. A type without a case is ignored.
    switch (reader.Read<uint8_t>()) {
        case SubscribeChannelMessageResponse::Type:
            return CreateChannelOnSubscribed(Decode<SubscribeChannelMessageResponse>(reader));
        case UnSubscribeChannelMessageResponse::Type:
            return DisposeChannelOnUnSubscribed(Decode<UnSubscribeChannelMessageResponse>(reader));
        case AddUserFriendsMessageResponse::Type:
            // The answer to AddFriends carries a status for each friend, and each one is reported
            // as if it had just changed.
            for (const FriendStatusEntry& entry : Decode<AddUserFriendsMessageResponse>(reader).statuses) {
                OnFriendStatusUpdate(entry.userId, entry.status.statusCode, entry.status.message);
            }
            return;
        case OnUserStatusChanged::Type: {
            const auto change = Decode<OnUserStatusChanged>(reader);
            return OnFriendStatusUpdate(change.userId, change.statusCode, change.statusMessage);
        }
        case OnPrivateTextMessage::Type:
            if (m_ChatListener) m_ChatListener->OnPrivateMessage(Decode<OnPrivateTextMessage>(reader));
            return;
        case PrivateMessageRefused::Type: {
            const auto refusal = Decode<PrivateMessageRefused>(reader);
            Log::Warning("A private message to {} was refused: {}", refusal.receiverUserId, refusal.reason);
            if (m_ChatListener) m_ChatListener->OnPrivateMessageRefused(refusal);
            return;
        }
        case ChannelSubscribersCountResponse::Type:
            return OnChannelSubscribersCount(Decode<ChannelSubscribersCountResponse>(reader));
        case InviteToPartyFromServerResponse::Type:
            return Log::Error("{}", Decode<InviteToPartyFromServerResponse>(reader).inviteToPartyResponseCode);
        case JoinPartyInvitationMessage::Type:
            return Sibling<ChatParty>().OnPartyInvitationReceived(Decode<JoinPartyInvitationMessage>(reader));
        case JoinPartyResponse::Type:
            return Sibling<ChatParty>().OnPartyJoinResponse(Decode<JoinPartyResponse>(reader));
    }
}

void ChatClient::CreateChannelOnSubscribed(const SubscribeChannelMessageResponse& response) {
    Log::Info("Contains add-ons: {}, add-ons: {}", response.containsAddOn, ToJson(response.addOns));
    for (size_t i = 0; i < response.channelNames.size(); ++i) {
        const std::string& name = response.channelNames[i];
        // Each result belongs to the name at the same index, so both lists must be equally long.
        // If a and c succeed and b fails, channels a and c are created, and the listener gets one
        // call with the whole response.
        if (response.results[i] != SubscriptionSuccess) continue;
        // A repeated subscription keeps the existing channel, with its counts and add-ons.
        if (m_Channels.contains(name)) {
            Log::Error("Channel Already There. Duplicate Request");
        } else {
            m_Channels[name] = std::make_unique<ClientChannel>(*this, name, response.channelType, response.addOns);
        }
    }
    // Told after the loop, when FindChannel already finds the new channels.
    if (m_ChatListener) m_ChatListener->OnChannelSubscribed(response);
}

void ChatClient::DisposeChannelOnUnSubscribed(const UnSubscribeChannelMessageResponse& response) {
    for (size_t i = 0; i < response.channelNames.size(); ++i) {
        const std::string& name = response.channelNames[i];
        if (response.results[i] != SubscriptionSuccess) continue;
        if (!m_Channels.contains(name)) {
            Log::Error(name + " No Channel Found On UnSubscribed");
            continue;
        }
        // Called before the channel is erased, so the listener can still find it. Leaving two
        // channels makes two calls, each with the whole response.
        if (m_ChatListener) Log::Guarded("leaving a channel", [&] { m_ChatListener->OnChannelUnSubscribed(response); });
        // Erased by name, which does nothing if the listener has ended the connection and so
        // cleared the channels.
        m_Channels.erase(name);
    }
}

// Both the first statuses after AddFriends and later changes pass through here, so the listener
// can't tell them apart.
void ChatClient::OnFriendStatusUpdate(const std::string& friendId, uint8_t code, const std::string& text) {
    Log::Info("{} : {} : {}", friendId, code, text);
    if (m_ChatListener) m_ChatListener->OnFriendStatusUpdate(friendId, code, text);
}

void ChatClient::OnChannelSubscribersCount(const ChannelSubscribersCountResponse& response) {
    Log::Info("ChannelName :: {0} :: OnlineUsersCount :: {1}", response.channelName, response.channelSubscribersCount);
    if (m_ChatListener)
        m_ChatListener->OnChannelSubscribersCount(response.channelName, response.channelSubscribersCount);
}

}  // namespace NORV::Chat
