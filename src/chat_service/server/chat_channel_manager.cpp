/*
 * Runs the server's side of channels: users join and leave by name, and a line said in one is
 * filtered, measured and sent to its subscribers. ChatChannelManager makes a channel when the
 * first user asks for it; ServerChannel holds the subscribers and, if public, a bounded history.
 * An empty channel waits for a timer that removes it through the manager, unless somebody joins
 * first. The manager's two tallies, of channels left empty by each user and of lines kept for each
 * address, must be told of every such change.
 */
#include "chat_service/server/chat_channel_manager.h"

#include <malloc.h>

#include "chat_service/server/chat_server.h"
#include "chat_service/server/line_pace.h"
#include "chat_service/server/party_manager.h"
#include "chat_service/server/server_add_ons.h"
#include "platform/base/crypto.h"

namespace NORV::Chat::Server {
namespace {

constexpr char ChannelNotFound[] = "Channel Not Found";
constexpr char ChannelLimitReached[] = "Channel Limit Reached";

// Hands the reason back, so that a caller can log it and return it as the client's result in one
// statement.
std::string Refuse(const NetworkUser& user, const std::string& reason) {
    Log::Info(user.userId + reason);
    return reason;
}

}  // namespace

ServerChannel::ServerChannel(ChatChannelManager& manager, std::string name, ChannelType type,
                             const std::vector<ChannelAddOnType>& addOns)
    : ChannelCommon(manager.Network(), std::move(name), type), m_Manager(manager) {
    // Add-ons come last because each is given this channel, whose name, type and manager must be
    // set by then.
    for (const ChannelAddOnType addOn : addOns) channelAddOns.Add(addOn, CreateServerAddOn(addOn, *this));
}

// May be null, which OnChannelMessage takes as nothing to do.
Ref<NetworkUser> ServerChannel::UserOf(ClientId client) const {
    return m_Manager.Sibling<NetworkUserManager>().GetNetworkUserFromClientId(client);
}

std::string ServerChannel::Subscribe(NetworkUser& user, size_t historyCount) {
    // Tested before membership, so a subscriber who asks again in a full channel hears of the
    // limit.
    if (m_Subscribers.size() >= maxUserCapacity) return Refuse(user, "Subscriber Limit Reached");
    if (!m_Subscribers.try_emplace(user.userId, &user).second) return Refuse(user, "Already Subscribed");
    // The link is held on both sides, and LimitAgainst counts this one. UnSubscribe has to undo
    // both.
    user.subscribedChannel.emplace_back(this);
    m_TimeToLeaveRoutine.Stop();
    // A channel in use again no longer weighs on the user who left it empty. The exchange clears
    // his id as it is read, so he is credited only once.
    if (!m_LeftEmptyBy.empty()) m_Manager.CountLeftEmpty(std::exchange(m_LeftEmptyBy, {}), -1);
    if (IsPublic()) {
        // Put off so that SubscribeChannel's answer goes out before the welcome. The newcomer is a
        // subscriber already and hears lines said in between live; the count taken now keeps those
        // out of his history.
        CallAfter(0, {this, [=, this, newcomer = Ref(&user), heardBefore = m_MessagesKept] {
                          Welcome(newcomer, historyCount, heardBefore);
                      }});
    }
    return SubscriptionSuccess;
}

void ServerChannel::Welcome(Ref<NetworkUser> user, size_t historyCount, uint64_t heardBefore) {
    // The user may have gone or left the channel since the welcome was scheduled.
    if (!user || !m_Subscribers.contains(user->userId)) return;
    for (const auto& [type, addOn] : channelAddOns) {
        Log::Guarded("an add-on's welcome", [&] { addOn->OnUserSubscribedChannel(user->userId); });
    }
    const auto end = std::ranges::find_if(m_Messages, [&](const KeptLine& kept) { return kept.number > heardBefore; });
    const size_t older = static_cast<size_t>(end - m_Messages.begin());
    for (auto text = end - static_cast<std::ptrdiff_t>(std::min(historyCount, older)); text != end; ++text) {
        Send(user->clientId, text->message);
    }
}

void ServerChannel::Keep(const NetworkUser& sender, const OnChannelTextMessage& message) {
    // The line must be in the history before CountKept runs, which discards entries that their
    // channel does not keep.
    m_Messages.push_back({++m_MessagesKept, message});
    if (m_Messages.size() > messageHistoryCapacity) m_Messages.pop_front();
    m_Manager.CountKept(sender, *this, m_MessagesKept);
}

// A range test instead of a search, so a gap answers true: with 5, 6 and 8 left, so does 7.
// CountKept drops its own entry along with the line it forgets and does not ask about it again.
bool ServerChannel::Keeps(uint64_t number) const {
    // Numbers rise from the front, some perhaps dropped between.
    return !m_Messages.empty() && number >= m_Messages.front().number && number <= m_Messages.back().number;
}

void ServerChannel::Forget(uint64_t number) {
    // Searched for, since the range test cannot tell a gap; a number that is no longer there
    // changes nothing.
    const auto kept = std::ranges::find(m_Messages, number, &KeptLine::number);
    if (kept != m_Messages.end()) m_Messages.erase(kept);
}

std::string ServerChannel::UnSubscribe(NetworkUser& user) {
    if (m_Subscribers.erase(user.userId) == 0) return Refuse(user, "Already UnSubscribed");
    // Shortens the user's own list, so a caller must not be iterating over that list.
    std::erase(user.subscribedChannel, Ref(this));
    for (const auto& [type, addOn] : channelAddOns) {
        // Matches Subscribe, which welcomes users, and so tells the add-ons of them, only in
        // public channels.
        if (IsPublic()) addOn->OnUserUnSubscribedChannel(user.userId);
    }
    if (m_Subscribers.empty()) {
        // The last one out is charged with the channel until it is joined again or removed.
        // Otherwise joining and leaving in turn could make channels without end.
        m_LeftEmptyBy = user.userId;
        m_Manager.CountLeftEmpty(user.userId, 1);
        // The callback has its own copy of the name, because RemoveChannel destroys the channel.
        m_TimeToLeaveRoutine =
            CallAfter(timeToLeave, {this, [&manager = m_Manager, name = Name()] { manager.RemoveChannel(name); }});
    }
    return SubscriptionSuccess;
}

bool ServerChannel::AllowsAddOnRequest(const NetworkUser& sender) {
    // Asked under a kind of its own, apart from the "channel" of text lines.
    return m_Manager.Sibling<LinePace>().Allows(sender, "add-on", Name());
}

void ServerChannel::OnChannelMessage(ClientId sender, ChannelMessageType type, BufferReader& reader) {
    if (type != SendTextMessageInChannel::Type) ThrowOutOfRange("channel message for the server", type);
    // The sender need not be a subscriber: announcements come from anywhere in the game.
    const Ref<NetworkUser> user = UserOf(sender);
    if (!user) return;
    // Whatever kind of line it is: a banned player has nothing to say in public.
    if (user->isChatBanned) return Log::Info("A line of {} in {} is refused: banned from chat", user->userId, Name());
    // Before the line is read: a flood that is refused costs the server next to nothing.
    LinePace& pace = m_Manager.Sibling<LinePace>();
    if (!pace.Allows(*user, "channel", Name())) return;
    // Reached only when the player's own pace allows the line, so one refused there is not charged
    // to his address. The rest of the message is what is measured: "hello" is 4 bytes of length
    // and 10 of text, 14 in all.
    if (!pace.AllowsChannelBytesFromAddress(*user, Name(), reader.Rest().size())) return;
    OnSendTextMessageInChannel(*user, Decode<SendTextMessageInChannel>(reader).message);
}

void ServerChannel::OnSendTextMessageInChannel(const NetworkUser& sender, const std::string& said) {
    // Filtered before it is measured, since the filtered text is what goes out and may differ in
    // length.
    const std::string text = m_Manager.Sibling<BackendServerManager>().FilterPublicText(said);
    // A line that does not fit, with its sender's name and payload, reaches nobody: its sender is told so.
    const auto refuseTooLong = [&] {
        m_Manager.SendUnnamedMessage(sender.clientId, PrivateMessageRefused{Name(), MessageTooLongReason});
    };
    if (!IsPublic()) {
        const OnChannelMiniTextMessage mini{sender.userName, text};
        if (!Fits(mini, NetworkUtility::ChannelBufferSize)) return refuseTooLong();
        return Send(ClientsOf(m_Subscribers), mini);
    }
    const OnChannelTextMessage message{Crypto::NewGuid(),  sender.userId, sender.userName,
                                       DateTime::UtcNow(), text,          sender.extraPayload};
    if (!Fits(message, NetworkUtility::ChannelBufferSize)) return refuseTooLong();
    Send(ClientsOf(m_Subscribers), message);
    // Only this branch keeps lines. Keeping may push out the channel's oldest line, or the oldest
    // of the sender's address in another channel.
    Keep(sender, message);
}

void ChatChannelManager::OnStart() {
    // Starts the chain once; each sweep schedules the next.
    SweepKeptLines();
}

// CountKept tidies an address only when someone there speaks. Without this sweep, addresses that
// fell silent would hold their entries for good.
void ChatChannelManager::SweepKeptLines() {
    for (auto entry = m_KeptByAddress.begin(); entry != m_KeptByAddress.end();) {
        std::erase_if(entry->second, [](const KeptLine& line) { return !line.IsKept(); });
        // Either way the iterator moves on: erase returns the entry behind the removed one.
        entry = entry->second.empty() ? m_KeptByAddress.erase(entry) : std::next(entry);
    }
    CallAfter(ServerChannel::DefaultTimeToLeave, {this, &ChatChannelManager::SweepKeptLines}, TimeKind::Real);
}

// Bounds the lines of one address across all channels together. With a limit of 3 and lines a1, a2
// and b1 kept, b2 makes channel a forget a1. One line comes in at a time, so letting one go is
// enough.
void ChatChannelManager::CountKept(const NetworkUser& sender, ServerChannel& channel, uint64_t number) {
    std::deque<KeptLine>& lines = m_KeptByAddress[AddressKeyOf(sender)];
    lines.push_back({&channel, number});
    // Those that their channels dropped meanwhile count no more.
    while (!lines.empty() && !lines.front().IsKept()) lines.pop_front();
    if (lines.size() <= mostKeptLinesPerAddress) return;
    // Forget needs the entry's channel and number, so it comes before the pop.
    lines.front().channel->Forget(lines.front().number);
    lines.pop_front();
}

Ref<ServerChannel> ChatChannelManager::FindChannel(const std::string& name) const {
    const auto* channel = m_Channels.Find(name);
    return channel ? channel->get() : nullptr;
}

void ChatChannelManager::RemoveChannel(const std::string& name) {
    // A channel removed while empty must be taken off its last user's tally, which would otherwise
    // hold him under his limit for good. An empty id means that nobody is charged.
    if (const Ref<ServerChannel> channel = FindChannel(name); channel && !channel->LeftEmptyBy().empty())
        CountLeftEmpty(channel->LeftEmptyBy(), -1);
    m_Channels.erase(name);
    // A channel's lines are small blocks among everything else, whose pages the process would otherwise keep.
    if (!m_ReturnMemory) m_ReturnMemory = CallAfter(0, {this, [] { malloc_trim(0); }});
}

// Every -1 must answer an earlier +1: the count is unsigned and would wrap below 0 to a huge
// number. Adding -1 to 2 gives 1 as intended. Entries at 0 are erased, so the map holds only users
// who are charged.
void ChatChannelManager::CountLeftEmpty(const std::string& userId, int change) {
    size_t& count = m_LeftEmpty[userId];
    count += change;
    if (count == 0) m_LeftEmpty.erase(userId);
}

// Null means that no limit stands against him. With a limit of 20, a user in 15 channels who left
// 5 others empty may still join one that exists, as 15 is below 20, but may not have a new one
// made, as 15 + 5 is not.
const char* ChatChannelManager::LimitAgainst(const NetworkUser& user, const std::string& name) const {
    const Ref<ServerChannel> channel = FindChannel(name);
    // Its own answer follows.
    if (channel && channel->Subscribers().contains(user.userId)) return nullptr;
    if (user.subscribedChannel.size() >= mostChannelsPerUser) return ChannelLimitReached;
    // One that stands already costs the server nothing more.
    if (channel) return nullptr;
    const auto leftEmpty = m_LeftEmpty.find(user.userId);
    const size_t held = user.subscribedChannel.size() + (leftEmpty == m_LeftEmpty.end() ? 0 : leftEmpty->second);
    return held >= mostChannelsPerUser ? ChannelLimitReached : nullptr;
}

void ChatChannelManager::SubscribeChannel(NetworkUser& user, const SubscribeChannelMessage& request) {
    if (request.channelType == ChannelType::DirectChat || request.channelType == ChannelType::Group) return;
    // The type came off the wire as an unchecked byte, so a 7 gets this far and ends here, before
    // a channel is made with it.
    if (request.channelType > ChannelType::MiniPublic) ThrowOutOfRange("channel type", request.channelType);

    SubscribeChannelMessageResponse answer{request.channelType, request.channelNames};
    for (const std::string& name : request.channelNames) {
        // Channels and parties share one table of message names.
        if (Sibling<PartyManager>().HasParty(name)) {
            answer.results.push_back(ChannelNotFound);
            continue;
        }
        if (const char* limit = LimitAgainst(user, name)) {
            answer.results.push_back(Refuse(user, limit));
            continue;
        }
        if (!FindChannel(name))
            m_Channels.Add(name, std::make_unique<ServerChannel>(*this, name, request.channelType, request.addOns));
        // Looked up again because the line before may just have made it; by now it exists in
        // either case.
        const Ref<ServerChannel> channel = FindChannel(name);
        answer.results.push_back(channel->Subscribe(user, request.historyToRetrieve));
        answer.containsAddOn = !channel->channelAddOns.empty();
        if (answer.containsAddOn) answer.addOns = channel->channelAddOns.Keys();
    }
    // The answer repeats the names of a request that filled its bytes: one that did not go would leave the client
    // deaf to channels that the server has it in.
    SendUnnamedMessage(user.clientId, std::move(answer), NetworkUtility::MaxBufferSize);
}

void ChatChannelManager::UnSubscribePublicChannel(NetworkUser& user, const UnSubscribeChannelMessage& request) {
    if (request.channelType != ChannelType::Public) return;
    UnSubscribeChannelMessageResponse answer{ChannelType::Public, request.channelNames};
    for (const std::string& name : request.channelNames) {
        const Ref<ServerChannel> channel = FindChannel(name);
        // Pushes a result for unknown names too, which keeps the results in step with the names.
        answer.results.push_back(channel ? channel->UnSubscribe(user) : ChannelNotFound);
    }
    SendUnnamedMessage(user.clientId, std::move(answer), NetworkUtility::MaxBufferSize);
}

void ChatChannelManager::SendChannelSubscribersCount(ClientId client, const std::string& name) {
    const Ref<ServerChannel> channel = FindChannel(name);
    // Zero covers both an unknown name and a channel of another type, so the client gets an answer
    // in each case.
    const size_t count =
        channel && channel->GetChannelType() == ChannelType::Public ? channel->Subscribers().size() : 0;
    SendUnnamedMessage(client, ChannelSubscribersCountResponse{name, static_cast<uint16_t>(count)});
}

}  // namespace NORV::Chat::Server
