#include "chat_service/server/private_message_manager.h"

#include <algorithm>
#include <map>

#include "chat_service/data/chat_line_rate.h"
#include "chat_service/server/chat_server.h"
#include "chat_service/server/line_pace.h"
#include "platform/base/crypto.h"
#include "platform/base/elapsed_time.h"
#include "platform/base/preferences.h"
#include "platform/scene/time.h"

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

/// Receivers for whom the player, absent when a message of his went to make room, is yet to be told.
std::string GetDropNoticesKey(const std::string& userId) {
    return "PrivateMessageDropNotices_" + userId;
}

/// Beside them, by receiver, the ids of those messages, so that his game can mark them. Kept apart, so that what was
/// stored of the notices before keeps its form.
std::string GetDroppedIdsKey(const std::string& userId) {
    return "PrivateMessageDroppedIds_" + userId;
}

using Receivers = std::vector<std::string>;
using DroppedIds = std::map<std::string, std::vector<std::string>>;

Receivers GetDropNotices(const std::string& userId) {
    return TryFromJson<Receivers>(Preferences::GetString(GetDropNoticesKey(userId), "[]")).value_or(Receivers());
}

DroppedIds GetDroppedIds(const std::string& userId) {
    return TryFromJson<DroppedIds>(Preferences::GetString(GetDroppedIdsKey(userId), "{}")).value_or(DroppedIds());
}

/// What a player writes, as against the notices that a game sends by itself (a refresh, an invitation): a JSON object
/// with a "message" text, or anything that is no JSON object.
bool IsWritten(const std::string& message) {
    try {
        const Json parsed = ParseClientJson(message);
        return !parsed.is_object() || parsed.contains("message");
    } catch (const JsonError&) {
        return true;
    }
}

/// The kept message that gives its place to a new one from `sender` of `address`, or the end for none. A stranger's
/// (one who is neither a friend nor a fellow member of the receiver) goes only for a stranger's of its own address,
/// that of the sender who left the most of them there, his oldest: so neither one stranger's many messages, nor those
/// of the many guests that he made behind one address, nor those of a crowd of addresses push out another's. A friend's
/// or fellow member's takes the place of a stranger's, the oldest of the address that holds the most of them; when all
/// are friends', only one of his own address among theirs gives way, as a stranger's does among strangers'.
template <class Kept>
typename std::vector<Kept>::iterator PlaceToGive(std::vector<Kept>& kept, const std::unordered_set<std::string>& close,
                                                 const std::string& sender, const std::string& address) {
    const auto isStranger = [&](const Kept& one) { return !close.contains(one.senderId); };
    const bool isClose = close.contains(sender);
    if (isClose) {
        std::map<std::string, size_t> byAddress;
        for (const Kept& one : kept) {
            if (isStranger(one)) ++byAddress[one.address];
        }
        if (!byAddress.empty()) {
            const std::string most =
                std::ranges::max_element(byAddress, {}, [](const auto& entry) { return entry.second; })->first;
            return std::ranges::find_if(kept, [&](const Kept& one) { return isStranger(one) && one.address == most; });
        }
    }
    const auto isOwnKind = [&](const Kept& one) { return one.address == address && isStranger(one) != isClose; };
    std::map<std::string, size_t> bySender;
    for (const Kept& one : kept) {
        if (isOwnKind(one)) ++bySender[one.senderId];
    }
    if (bySender.empty()) return kept.end();
    const std::string most =
        std::ranges::max_element(bySender, {}, [](const auto& entry) { return entry.second; })->first;
    return std::ranges::find_if(kept, [&](const Kept& one) { return one.senderId == most && isOwnKind(one); });
}

/// What a kept message takes in the store, beside the others kept for its receiver: the message, and its sender's
/// address by its id.
std::uint64_t KeptBytes(const OnPrivateTextMessage& message, const std::string& address) {
    constexpr std::uint64_t Punctuation = 8;
    return ToJson(message).size() + message.messageId.size() + address.size() + Punctuation;
}

/// The address that a kept message counts against: its sender's, or for one kept before addresses were, or from an
/// unknown one, its sender's own.
std::string KeptAddress(const SenderAddresses& addresses, const OnPrivateTextMessage& message) {
    const auto address = addresses.find(message.messageId);
    return address != addresses.end() ? address->second : "sender " + message.senderUserId;
}

}  // namespace

PrivateMessageManager::PrivateMessageManager(const std::filesystem::path& storeFile, StoreBoundSettings store) {
    if (storeFile.empty()) return;
    m_Store.emplace(storeFile, store);
    // What was kept before a restart still counts against its senders' addresses, as it did when it was kept, until
    // its receivers take it.
    const std::string historyPrefix = GetPrivateHistoryKey("");
    for (const std::string& key : Preferences::KeysStartingWith(historyPrefix)) {
        const std::string receiverId = key.substr(historyPrefix.size());
        const SenderAddresses addresses = GetPrivateSenders(receiverId);
        for (const OnPrivateTextMessage& message : GetPrivateHistoryMessages(receiverId)) {
            const std::string address = KeptAddress(addresses, message);
            m_Store->Hold(address, KeptBytes(message, address));
        }
    }
}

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
        return Refuse(sender.clientId, request.receiverUserId, AbsentMessagesFullReason);
    }
    if (m_KnownReceivers.contains(request.receiverUserId)) return Keep({sender.clientId, sender.address, message});
    std::vector<Waiting>& waiting = m_Waiting[request.receiverUserId];
    waiting.push_back({sender.clientId, sender.address, message});
    if (waiting.size() > 1) return;
    Sibling<BackendServerManager>().FindPlayer(
        request.receiverUserId,
        {this, [this, receiverId = request.receiverUserId](bool exists) { OnReceiverLookedUp(receiverId, exists); }});
}

void PrivateMessageManager::Refuse(ClientId sender, const std::string& receiverId, std::string reason,
                                   std::vector<std::string> messageIds) const {
    Log::Info("A private message to {} is refused: {}", receiverId, reason);
    // A notice of many dropped messages holds their ids, beyond what a request may.
    SendUnnamedMessage(sender, PrivateMessageRefused{receiverId, std::move(reason), std::move(messageIds)},
                       NetworkUtility::MaxBufferSize);
}

void PrivateMessageManager::RefuseKeeping(ClientId sender, const OnPrivateTextMessage& message, const char* reason) {
    // What was not kept takes nothing of the day's allowance.
    if (const auto allowance = m_Allowances.find(message.senderUserId); allowance != m_Allowances.end())
        allowance->second.kept = std::max(0, allowance->second.kept - 1);
    Refuse(sender, message.receiverUserId, reason);
}

bool PrivateMessageManager::TakeAllowance(const std::string& senderId) {
    const TimeSpan now = Clock::Elapsed();
    Allowance& allowance = m_Allowances.try_emplace(senderId, Allowance{now}).first->second;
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
            Keep(entry);
        });
    }
}

void PrivateMessageManager::Keep(const Waiting& entry, const Close* close) {
    const std::string& receiverId = entry.message.receiverUserId;
    // He may have come meanwhile.
    if (const auto receiver = Sibling<NetworkUserManager>().GetNetworkUserFromUserId(receiverId)) {
        return SendUnnamedMessage(std::vector{entry.sender, receiver->clientId}, entry.message);
    }
    switch (AddPrivateMessageToHistory(entry.message, entry.address, close ? close : KnownRelations(receiverId))) {
        // The echo leaves at the end of the frame, by when the message has been stored.
        case Keeping::Kept:
            return SendUnnamedMessage(entry.sender, entry.message);
        case Keeping::Refused:
            return RefuseKeeping(entry.sender, entry.message);
        case Keeping::NotStored:
            return RefuseKeeping(entry.sender, entry.message, MessageNotStoredReason);
        case Keeping::NeedsRelations:
            return AwaitRelations(entry);
    }
}

const PrivateMessageManager::Close* PrivateMessageManager::KnownRelations(const std::string& receiverId) {
    const auto known = m_Relations.find(receiverId);
    if (known == m_Relations.end()) return nullptr;
    if (known->second.until <= Time::UnscaledNow()) AskAboutRelations(receiverId);
    return &known->second.close;
}

void PrivateMessageManager::AwaitRelations(const Waiting& entry) {
    const std::string receiverId = entry.message.receiverUserId;
    std::vector<Waiting>& awaiting = m_AwaitingRelations[receiverId];
    // So that a crowd of strangers that writes to him while the question is under way keeps no friend's line out.
    const auto ofAddress = std::ranges::count(awaiting, entry.address, &Waiting::address);
    if (m_AwaitingCount >= mostAwaiting || size_t(ofAddress) >= mostAwaitingPerAddress) {
        if (awaiting.empty()) m_AwaitingRelations.erase(receiverId);
        return RefuseKeeping(entry.sender, entry.message);
    }
    awaiting.push_back(entry);
    ++m_AwaitingCount;
    if (AskAboutRelations(receiverId)) return;
    // None are known, and none will be soon.
    OnRelationsFound(receiverId, nullptr);
}

bool PrivateMessageManager::AskAboutRelations(const std::string& receiverId) {
    if (m_Asking.contains(receiverId)) return true;
    if (m_Lookups >= mostRelationLookups && m_LookupQueue.size() >= mostReceiversAwaitingLookup) return false;
    m_Asking.insert(receiverId);
    if (m_Lookups < mostRelationLookups) {
        LookUpRelations(receiverId);
    } else {
        m_LookupQueue.push_back(receiverId);
    }
    return true;
}

void PrivateMessageManager::LookUpRelations(const std::string& receiverId) {
    // A server without a back-end, as under a fuzzer, knows nobody's friends.
    const auto backend = GetComponentInParent<BackendServerManager>();
    if (!backend) {
        m_Asking.erase(receiverId);
        return OnRelationsFound(receiverId, nullptr);
    }
    ++m_Lookups;
    Log::Info("Asking the back-end for the friends of {}", receiverId);
    backend->FindCloseRelations(receiverId, {this, [this, receiverId](const std::vector<std::string>* close) {
                                                 --m_Lookups;
                                                 m_Asking.erase(receiverId);
                                                 OnRelationsFound(receiverId, close);
                                                 while (m_Lookups < mostRelationLookups && !m_LookupQueue.empty()) {
                                                     const std::string next = std::move(m_LookupQueue.front());
                                                     m_LookupQueue.pop_front();
                                                     LookUpRelations(next);
                                                 }
                                             }});
}

void PrivateMessageManager::OnRelationsFound(const std::string& receiverId, const std::vector<std::string>* found) {
    if (found) {
        if (const auto before = m_Relations.find(receiverId); before != m_Relations.end()) {
            m_KnownIds -= before->second.close.size();
            m_Relations.erase(before);
        }
        // A player holds up to 500 friends and 256 fellow members: the ids in all are bounded as well as the players.
        while (!m_Relations.empty() &&
               (m_Relations.size() >= mostKnownRelations || m_KnownIds + found->size() > mostKnownRelationIds)) {
            const auto oldest =
                std::ranges::min_element(m_Relations, {}, [](const auto& known) { return known.second.until; });
            m_KnownIds -= oldest->second.close.size();
            m_Relations.erase(oldest);
        }
        const Relations& known =
            m_Relations[receiverId] = {Close(found->begin(), found->end()), Time::UnscaledNow() + relationsSeconds};
        m_KnownIds += known.close.size();
    } else if (!m_Relations.contains(receiverId) && m_Relations.size() < mostKnownRelations) {
        // Nobody is known to be his friend for a while, rather than the back-end asked again for each message.
        constexpr double SecondsAfterAFailure = 5;
        m_Relations[receiverId] = {Close(), Time::UnscaledNow() + SecondsAfterAFailure};
    }
    const auto awaited = m_AwaitingRelations.find(receiverId);
    if (awaited == m_AwaitingRelations.end()) return;
    const std::vector<Waiting> awaiting = std::move(awaited->second);
    m_AwaitingRelations.erase(awaited);
    m_AwaitingCount -= awaiting.size();
    // Should the back-end fail to answer, those known before still hold, or else everyone counts as a stranger to
    // him, until it is asked again.
    const auto known = m_Relations.find(receiverId);
    const Close close = known != m_Relations.end() ? known->second.close : Close();
    for (const Waiting& entry : awaiting) {
        Log::Guarded("a private message for an absent player", [&] { Keep(entry, &close); });
    }
}

PrivateMessageManager::KeptSenders& PrivateMessageManager::KeptSendersOf(const std::string& receiverId) {
    if (const auto known = m_KeptSenders.find(receiverId); known != m_KeptSenders.end()) return known->second;
    // Forgetting one only costs reading it again.
    if (m_KeptSenders.size() >= MostKeptSenderLists) m_KeptSenders.erase(m_KeptSenders.begin());
    const SenderAddresses addresses = GetPrivateSenders(receiverId);
    KeptSenders& kept = m_KeptSenders[receiverId];
    for (const OnPrivateTextMessage& message : GetPrivateHistoryMessages(receiverId))
        kept.push_back({message.messageId, message.senderUserId, KeptAddress(addresses, message)});
    return kept;
}

PrivateMessageManager::Keeping PrivateMessageManager::AddPrivateMessageToHistory(const OnPrivateTextMessage& message,
                                                                                 const std::string& senderAddress,
                                                                                 const Close* close) {
    // Chosen from what is kept in memory, so that refusing the crowd's messages reads nothing that is stored.
    KeptSenders& kept = KeptSendersOf(message.receiverUserId);
    const KeptSender newcomer{message.messageId, message.senderUserId,
                              senderAddress.empty() ? "sender " + message.senderUserId : senderAddress};
    std::optional<KeptSender> dropped;
    auto droppedAt = kept.end();
    if (kept.size() >= privateHistoryCapacity) {
        if (!close) return Keeping::NeedsRelations;
        droppedAt = PlaceToGive(kept, *close, newcomer.senderId, newcomer.address);
        if (droppedAt == kept.end()) return Keeping::Refused;
        dropped = *droppedAt;
    }
    History history = GetPrivateHistoryMessages(message.receiverUserId);
    SenderAddresses addresses = GetPrivateSenders(message.receiverUserId);
    std::vector<Preferences::Change> changes;
    std::optional<ClientId> droppedSender;
    std::uint64_t droppedBytes = 0;
    if (dropped) {
        if (const auto at = std::ranges::find(history, dropped->messageId, &OnPrivateTextMessage::messageId);
            at != history.end())
            droppedBytes = KeptBytes(*at, dropped->address);
        std::erase_if(history, [&](const OnPrivateTextMessage& one) { return one.messageId == dropped->messageId; });
        addresses.erase(dropped->messageId);
        if (const auto present = Sibling<NetworkUserManager>().GetNetworkUserFromUserId(dropped->senderId)) {
            droppedSender = present->clientId;
        } else {
            changes = DropNoticeChanges(dropped->senderId, message.receiverUserId, dropped->messageId);
        }
    }
    history.push_back(message);
    if (!senderAddress.empty()) addresses[message.messageId] = senderAddress;
    changes.push_back({GetPrivateHistoryKey(message.receiverUserId), ToJson(history)});
    changes.push_back({GetPrivateSendersKey(message.receiverUserId), ToJson(addresses)});
    // It counts against its sender's address, as everything that a player makes a server keep does.
    const std::uint64_t bytes = KeptBytes(message, newcomer.address);
    if (m_Store) {
        if (const StoreVerdict verdict = m_Store->Take(newcomer.address, bytes); verdict != StoreVerdict::Taken) {
            Log::Info("A private message for {} is past the disk's bound ({})", message.receiverUserId,
                      verdict == StoreVerdict::Crowded ? "its address keeps more than others" : "only the reserve");
            return Keeping::NotStored;
        }
    }
    // All or nothing: a stranger is never told that his message went while it stays, nor the newcomer's echoed while
    // the store lost it.
    if (!Preferences::Apply(changes)) {
        Log::Error("A private message for {} cannot be stored", message.receiverUserId);
        if (m_Store) m_Store->GiveBack(newcomer.address, bytes);
        return Keeping::NotStored;
    }
    if (dropped && m_Store) m_Store->GiveBack(dropped->address, droppedBytes);
    if (dropped) kept.erase(droppedAt);
    kept.push_back(newcomer);
    if (droppedSender) {
        Refuse(*droppedSender, message.receiverUserId, KeptMessagesDroppedReason, {dropped->messageId});
    }
    return Keeping::Kept;
}

std::vector<Preferences::Change> PrivateMessageManager::DropNoticeChanges(const std::string& senderId,
                                                                          const std::string& receiverId,
                                                                          const std::string& messageId) const {
    Receivers notices = GetDropNotices(senderId);
    DroppedIds ids = GetDroppedIds(senderId);
    // One notice says it for every message of his that went for that receiver.
    if (std::ranges::count(notices, receiverId) == 0) notices.push_back(receiverId);
    while (notices.size() > mostDropNotices) {
        ids.erase(notices.front());
        notices.erase(notices.begin());
    }
    std::vector<std::string>& ofReceiver = ids[receiverId];
    ofReceiver.push_back(messageId);
    // No more of them went than he could have had kept at once, since he was last told.
    if (ofReceiver.size() > privateHistoryCapacity)
        ofReceiver.erase(ofReceiver.begin(), ofReceiver.end() - static_cast<std::ptrdiff_t>(privateHistoryCapacity));
    return {{GetDropNoticesKey(senderId), ToJson(notices)}, {GetDroppedIdsKey(senderId), ToJson(ids)}};
}

void PrivateMessageManager::CheckUserHistoryMessages(const NetworkUser& user) {
    m_KnownReceivers.insert(user.userId);
    const History history = GetPrivateHistoryMessages(user.userId);
    const Receivers notices = GetDropNotices(user.userId);
    DroppedIds ids = GetDroppedIds(user.userId);
    if (history.empty() && notices.empty()) return;
    const SenderAddresses addresses = GetPrivateSenders(user.userId);
    // Let go of first: what the store still holds would come again after a restart. Until it can, they wait.
    if (!Preferences::Apply({{GetPrivateHistoryKey(user.userId)},
                             {GetPrivateSendersKey(user.userId)},
                             {GetDropNoticesKey(user.userId)},
                             {GetDroppedIdsKey(user.userId)}})) {
        return Log::Error("The messages kept for {} wait for the store to let them go", user.userId);
    }
    m_KeptSenders.erase(user.userId);
    if (m_Store) {
        for (const OnPrivateTextMessage& message : history) {
            const std::string address = KeptAddress(addresses, message);
            m_Store->GiveBack(address, KeptBytes(message, address));
        }
    }
    for (const OnPrivateTextMessage& message : history) {
        Log::Guarded("a kept private message", [&] { SendUnnamedMessage(user.clientId, message); });
    }
    for (const std::string& receiverId : notices) {
        Log::Guarded("a kept notice",
                     [&] { Refuse(user.clientId, receiverId, KeptMessagesDroppedReason, std::move(ids[receiverId])); });
    }
}

}  // namespace NORV::Chat::Server
