#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "chat_service/data/chat_line_rate.h"
#include "chat_service/server/network_user_manager.h"
#include "platform/base/preferences.h"
#include "platform/base/store_bound.h"

namespace NORV::Chat::Server {

/// Delivers private messages, and keeps those for absent receivers until they come. A message is kept only for a
/// player whom the back-end knows, and no sender may fill other players' histories: each has a day's allowance. Once a
/// receiver's are full, what his friends and fellow members left him gives way to no stranger's: the back-end says who
/// they are, asked once a while for each receiver, a few at a time. What is kept passes the disk's bound of the store,
/// counted against the sender's address until the receiver takes it or it goes to make room.
class PrivateMessageManager final : public ChatBase {
public:
    /// `storeFile` is where the server keeps them; without one, as under a fuzzer, they stay in memory and nothing
    /// bounds a disk.
    explicit PrivateMessageManager(const std::filesystem::path& storeFile = {}, StoreBoundSettings store = {});

    /// For each receiver; the oldest go first.
    size_t privateHistoryCapacity = 30;
    /// Messages that one sender may leave for absent receivers in 24 hours.
    int keptPerSenderPerDay = 100;
    /// Seconds after which what the back-end said of a receiver's friends is asked again; meanwhile it still holds.
    double relationsSeconds = 60;
    /// Receivers whose friends are known, and their friends' ids in all, the longest known going first beyond either.
    size_t mostKnownRelations = 4096;
    size_t mostKnownRelationIds = 262'144;
    /// Questions about receivers' friends under way at once; receivers beyond them wait for a turn, up to the next
    /// bound. Messages wait for the first answer about their receiver, up to so many of one address for him and so
    /// many in all. A message beyond them is not kept, and its sender told.
    int mostRelationLookups = 4;
    size_t mostReceiversAwaitingLookup = 1024;
    size_t mostAwaitingPerAddress = 64;
    size_t mostAwaiting = 16384;
    /// Receivers for whom one sender is told, when he next comes, that a message of his had to go.
    size_t mostDropNotices = 30;

    /// The sender always gets its own message back, or a refusal.
    void SendPrivateMessage(const NetworkUser& sender, const SendPrivateMessageRequest& request);
    /// Hands over what was kept for a user who has just connected, once the store has let go of it; until it can, it
    /// waits for his next connection.
    void CheckUserHistoryMessages(const NetworkUser& user);

private:
    struct Waiting {
        ClientId sender;
        /// Of the sender's connection, as limits per address count it.
        std::string address;
        OnPrivateTextMessage message;
    };
    struct Allowance {
        /// On the steady clock: a day begun on a clock set ahead ends a day later all the same.
        TimeSpan since;
        int kept = 0;
    };

    /// The receiver's friends and fellow members.
    using Close = std::unordered_set<std::string>;
    struct Relations {
        Close close;
        /// Of the unscaled clock, in seconds.
        double until = 0;
    };
    /// Refused: no place gives way to it; NotStored: the store could not take it, and nothing of it was kept.
    enum class Keeping { Kept, Refused, NeedsRelations, NotStored };
    /// Of a kept message, what choosing one to give way needs.
    struct KeptSender {
        std::string messageId, senderId, address;
    };
    using KeptSenders = std::vector<KeptSender>;
    /// Receivers whose kept messages' senders are remembered beside what is stored.
    static constexpr size_t MostKeptSenderLists = 4096;

    void Refuse(ClientId sender, const std::string& receiverId, std::string reason,
                std::vector<std::string> messageIds = {}) const;
    bool TakeAllowance(const std::string& senderId);
    void OnReceiverLookedUp(const std::string& receiverId, bool exists);
    /// Hands it over if the receiver has come meanwhile, or keeps it and echoes it to the sender, or tells him that it
    /// was not kept. Without `close`, what is known of the receiver's friends, once they count.
    void Keep(const Waiting& entry, const Close* close = nullptr);
    /// Keeps it; once the receiver's are full, in place of one that gives way to it (see the rule where it is chosen),
    /// whose sender is told. Refused, and nothing kept, when none does; without `close`, when that needs them. What it
    /// changes in the store (the messages, their senders' addresses and the notice of one that went) is one write.
    Keeping AddPrivateMessageToHistory(const OnPrivateTextMessage& message, const std::string& senderAddress,
                                       const Close* close);
    /// In the order kept; read from what is stored the first time.
    KeptSenders& KeptSendersOf(const std::string& receiverId);
    /// Tells the sender that his message was not kept, which costs him nothing of his allowance.
    void RefuseKeeping(ClientId sender, const OnPrivateTextMessage& message,
                       const char* reason = KeptMessagesFullReason);
    /// What keeps, for a sender who is not there, the notice that a message of his kept for the receiver went.
    std::vector<Preferences::Change> DropNoticeChanges(const std::string& senderId, const std::string& receiverId,
                                                       const std::string& messageId) const;

    /// Asks again, without waiting, about friends known too long ago.
    const Close* KnownRelations(const std::string& receiverId);
    void AwaitRelations(const Waiting& entry);
    /// False when no more questions may wait.
    bool AskAboutRelations(const std::string& receiverId);
    void LookUpRelations(const std::string& receiverId);
    void OnRelationsFound(const std::string& receiverId, const std::vector<std::string>* close);

    std::optional<StoreBound> m_Store;
    /// Receivers that the back-end has confirmed.
    std::unordered_set<std::string> m_KnownReceivers;
    /// By receiver, in order, the messages that wait for the back-end's answer.
    std::unordered_map<std::string, std::vector<Waiting>> m_Waiting;
    std::unordered_map<std::string, Allowance> m_Allowances;
    std::unordered_map<std::string, KeptSenders> m_KeptSenders;
    std::unordered_map<std::string, Relations> m_Relations;
    size_t m_KnownIds = 0;
    /// By receiver, in order, the messages that wait for the back-end to say who his friends are.
    std::unordered_map<std::string, std::vector<Waiting>> m_AwaitingRelations;
    size_t m_AwaitingCount = 0;
    /// Receivers whose question is under way or waits for its turn; those in the queue, in order.
    std::unordered_set<std::string> m_Asking;
    std::deque<std::string> m_LookupQueue;
    int m_Lookups = 0;
};

}  // namespace NORV::Chat::Server
