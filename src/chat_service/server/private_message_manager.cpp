#include "chat_service/server/private_message_manager.h"

#include <algorithm>
#include <map>

#include "chat_service/data/chat_line_rate.h"
#include "chat_service/server/chat_server.h"
#include "chat_service/server/line_pace.h"
#include "platform/base/crypto.h"
#include "platform/base/preferences.h"

namespace NORV::Chat::Server {
namespace {

using History = std::vector<OnPrivateTextMessage>;

std::string GetPrivateHistoryKey(const std::string& userId) {
    return "PrivateMessageHistory_" + userId;
}

/// Beside the kept messages, each one's sender's address by its message id: kept apart, so that what is stored of the
/// messages themselves keeps its form.
std::string GetPrivateSendersKey(const std::string& userId) {
    return "PrivateMessageSenders_" + userId;
}

History GetPrivateHistoryMessages(const std::string& userId) {
    return TryFromJson<History>(Preferences::GetString(GetPrivateHistoryKey(userId), "[]")).value_or(History());
}

using SenderAddresses = std::map<std::string, std::string>;

SenderAddresses GetPrivateSenders(const std::string& userId) {
    return TryFromJson<SenderAddresses>(Preferences::GetString(GetPrivateSendersKey(userId), "{}"))
        .value_or(SenderAddresses());
}

/// What a player writes, as against the notices that a game sends by itself (a refresh, an invitation): a JSON object
/// with a "message" text, or anything that is no JSON object.
bool IsWritten(const std::string& message) {
    const Json parsed = Json::parse(message, nullptr, false);
    return !parsed.is_object() || parsed.contains("message");
}

}  // namespace

void PrivateMessageManager::SendPrivateMessage(const NetworkUser& sender, const SendPrivateMessageRequest& request) {
    const OnPrivateTextMessage message{Crypto::NewGuid(),  sender.userId,   request.receiverUserId, sender.userName,
                                       DateTime::UtcNow(), request.message, sender.extraPayload};
    // As its receiver would get it, in one answer.
    if (!Fits(message, NetworkUtility::RequestBufferSize))
        return Refuse(sender.clientId, request.receiverUserId, MessageTooLongReason);
    if (sender.isChatBanned && IsWritten(request.message))
        return Refuse(sender.clientId, request.receiverUserId, "You have been banned from using chat!");
    const auto receiver = Sibling<NetworkUserManager>().GetNetworkUserFromUserId(request.receiverUserId);
    // A message that reaches nobody but its sender, as to an absent player without keeping it, floods nobody.
    if (!receiver && !request.addToHistory) return SendUnnamedMessage(sender.clientId, message);
    if (!Sibling<LinePace>().Allows(sender, "private", request.receiverUserId)) return;
    if (receiver) {
        // Nor do the many accounts that one address makes, together; those kept for an absent player have his bound.
        if (!Sibling<LinePace>().AllowsFromAddress(sender, "private", receiver->userId)) return;
        return SendUnnamedMessage(std::vector{sender.clientId, receiver->clientId}, message);
    }
    if (!TakeAllowance(sender.userId)) {
        return Refuse(sender.clientId, request.receiverUserId, "Too many messages are waiting for absent players");
    }
    if (m_KnownReceivers.contains(request.receiverUserId)) {
        if (!AddPrivateMessageToHistory(message, sender.address)) return RefuseKeeping(sender.clientId, message);
        // The echo leaves at the end of the frame, by when the message has been stored.
        return SendUnnamedMessage(sender.clientId, message);
    }
    std::vector<Waiting>& waiting = m_Waiting[request.receiverUserId];
    waiting.push_back({sender.clientId, sender.address, message});
    if (waiting.size() > 1) return;
    Sibling<BackendServerManager>().FindPlayer(
        request.receiverUserId,
        {this, [this, receiverId = request.receiverUserId](bool exists) { OnReceiverLookedUp(receiverId, exists); }});
}

void PrivateMessageManager::Refuse(ClientId sender, const std::string& receiverId, std::string reason) const {
    Log::Info("A private message to {} is refused: {}", receiverId, reason);
    SendUnnamedMessage(sender, PrivateMessageRefused{receiverId, std::move(reason)});
}

void PrivateMessageManager::RefuseKeeping(ClientId sender, const OnPrivateTextMessage& message) {
    // What was not kept takes nothing of the day's allowance.
    if (const auto allowance = m_Allowances.find(message.senderUserId); allowance != m_Allowances.end())
        allowance->second.kept = std::max(0, allowance->second.kept - 1);
    Refuse(sender, message.receiverUserId, KeptMessagesFullReason);
}

bool PrivateMessageManager::TakeAllowance(const std::string& senderId) {
    const DateTime now = DateTime::UtcNow();
    Allowance& allowance = m_Allowances[senderId];
    if (now - allowance.since >= TimeSpan::FromDays(1)) allowance = {now};
    if (allowance.kept >= keptPerSenderPerDay) return false;
    ++allowance.kept;
    return true;
}

void PrivateMessageManager::OnReceiverLookedUp(const std::string& receiverId, bool exists) {
    const std::vector<Waiting> waiting = std::move(m_Waiting[receiverId]);
    m_Waiting.erase(receiverId);
    if (exists) m_KnownReceivers.insert(receiverId);
    for (const Waiting& entry : waiting) {
        Log::Guarded("a private message for an absent player", [&] {
            if (!exists) return Refuse(entry.sender, receiverId, "There is no such player");
            // It may have come meanwhile.
            if (const auto receiver = Sibling<NetworkUserManager>().GetNetworkUserFromUserId(receiverId)) {
                return SendUnnamedMessage(std::vector{entry.sender, receiver->clientId}, entry.message);
            }
            Log::Info("Receiver Not online so add msg to history");
            if (!AddPrivateMessageToHistory(entry.message, entry.address))
                return RefuseKeeping(entry.sender, entry.message);
            SendUnnamedMessage(entry.sender, entry.message);
        });
    }
}

bool PrivateMessageManager::AddPrivateMessageToHistory(const OnPrivateTextMessage& message,
                                                       const std::string& senderAddress) const {
    History history = GetPrivateHistoryMessages(message.receiverUserId);
    SenderAddresses addresses = GetPrivateSenders(message.receiverUserId);
    // A message kept before addresses were, or from an unknown one, counts as its sender's own address.
    const auto addressOf = [&](const OnPrivateTextMessage& kept) {
        const auto found = addresses.find(kept.messageId);
        return found != addresses.end() ? found->second : "sender " + kept.senderUserId;
    };
    if (!senderAddress.empty()) addresses[message.messageId] = senderAddress;
    const std::string address = addressOf(message);
    if (history.size() >= privateHistoryCapacity) {
        // Only a message of the newcomer's own address makes room, that of the sender who left the most of them, his
        // oldest: so neither one stranger's many messages, nor those of the many guests that he made behind one
        // address, nor those of a crowd of addresses push out what the receiver's friends left him.
        std::map<std::string, size_t> bySender;
        for (const OnPrivateTextMessage& kept : history) {
            if (addressOf(kept) == address) ++bySender[kept.senderUserId];
        }
        if (bySender.empty()) return false;
        const std::string sender =
            std::ranges::max_element(bySender, {}, [](const auto& entry) { return entry.second; })->first;
        const auto oldest = std::ranges::find_if(history, [&](const OnPrivateTextMessage& kept) {
            return kept.senderUserId == sender && addressOf(kept) == address;
        });
        // Its sender is told, if he is there to hear it.
        if (const auto dropped = Sibling<NetworkUserManager>().GetNetworkUserFromUserId(sender))
            Refuse(dropped->clientId, message.receiverUserId, KeptMessagesFullReason);
        addresses.erase(oldest->messageId);
        history.erase(oldest);
    }
    history.push_back(message);
    Preferences::SetString(GetPrivateHistoryKey(message.receiverUserId), ToJson(history));
    Preferences::SetString(GetPrivateSendersKey(message.receiverUserId), ToJson(addresses));
    return true;
}

void PrivateMessageManager::CheckUserHistoryMessages(const NetworkUser& user) {
    m_KnownReceivers.insert(user.userId);
    for (const OnPrivateTextMessage& message : GetPrivateHistoryMessages(user.userId)) {
        Log::Guarded("a kept private message", [&] { SendUnnamedMessage(user.clientId, message); });
    }
    Preferences::DeleteKey(GetPrivateHistoryKey(user.userId));
    Preferences::DeleteKey(GetPrivateSendersKey(user.userId));
}

}  // namespace NORV::Chat::Server
