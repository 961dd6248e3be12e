#pragma once

#include <unordered_map>
#include <unordered_set>

#include "chat_service/server/network_user_manager.h"

namespace NORV::Chat::Server {

/// Delivers private messages, and keeps those for absent receivers until they come. A message is kept only for a
/// player whom the back-end knows, and no sender may fill other players' histories: each has a day's allowance.
class PrivateMessageManager final : public ChatBase {
public:
    /// For each receiver; the oldest go first.
    size_t privateHistoryCapacity = 30;
    /// Messages that one sender may leave for absent receivers in 24 hours.
    int keptPerSenderPerDay = 100;

    /// The sender always gets its own message back, or a refusal.
    void SendPrivateMessage(const NetworkUser& sender, const SendPrivateMessageRequest& request);
    /// Hands over what was kept for a user who has just connected.
    void CheckUserHistoryMessages(const NetworkUser& user);

private:
    struct Waiting {
        ClientId sender;
        /// Of the sender's connection, as limits per address count it.
        std::string address;
        OnPrivateTextMessage message;
    };
    struct Allowance {
        DateTime since;
        int kept = 0;
    };

    void Refuse(ClientId sender, const std::string& receiverId, std::string reason) const;
    bool TakeAllowance(const std::string& senderId);
    void OnReceiverLookedUp(const std::string& receiverId, bool exists);
    /// Keeps it; once the receiver's are full, the sender of the same address who left the most of them gives up his
    /// oldest, and is told. False, and nothing kept, when none of them came from that address.
    bool AddPrivateMessageToHistory(const OnPrivateTextMessage& message, const std::string& senderAddress) const;
    /// Tells the sender that his message was not kept, which costs him nothing of his allowance.
    void RefuseKeeping(ClientId sender, const OnPrivateTextMessage& message);

    /// Receivers that the back-end has confirmed.
    std::unordered_set<std::string> m_KnownReceivers;
    /// By receiver, in order, the messages that wait for the back-end's answer.
    std::unordered_map<std::string, std::vector<Waiting>> m_Waiting;
    std::unordered_map<std::string, Allowance> m_Allowances;
};

}  // namespace NORV::Chat::Server
