#pragma once

#include "chat_service/server/network_user_manager.h"

namespace NORV::Chat::Server {

/// Relays private messages, and keeps those for an absent receiver in the server's preferences.
class PrivateMessageManager final : public ChatBase {
public:
    /// For each receiver; the oldest go first.
    size_t privateHistoryCapacity = 30;

    /// The sender always gets its own message back.
    void SendPrivateMessage(const NetworkUser& sender, const SendPrivateMessageRequest& request);
    /// Hands over what was kept for a user who has just connected.
    void CheckUserHistoryMessages(const NetworkUser& user);

private:
    void AddPrivateMessageToHistory(const OnPrivateTextMessage& message) const;
};

}  // namespace NORV::Chat::Server
