#include "chat_service/server/private_message_manager.h"

#include "platform/base/crypto.h"
#include "platform/base/preferences.h"

namespace NORV::Chat::Server {
namespace {

using History = std::vector<OnPrivateTextMessage>;

std::string GetPrivateHistoryKey(const std::string& userId) {
    return "PrivateMessageHistory_" + userId;
}

History GetPrivateHistoryMessages(const std::string& userId) {
    return TryFromJson<History>(Preferences::GetString(GetPrivateHistoryKey(userId), "[]")).value_or(History());
}

}  // namespace

void PrivateMessageManager::SendPrivateMessage(const NetworkUser& sender, const SendPrivateMessageRequest& request) {
    const OnPrivateTextMessage message{Crypto::NewGuid(),  sender.userId,   request.receiverUserId, sender.userName,
                                       DateTime::UtcNow(), request.message, sender.extraPayload};
    if (const auto receiver = Sibling<NetworkUserManager>().GetNetworkUserFromUserId(request.receiverUserId)) {
        return SendUnnamedMessage(std::vector{sender.clientId, receiver->clientId}, message);
    }
    // The echo leaves at the end of the frame, by when the message has been stored.
    SendUnnamedMessage(sender.clientId, message);
    if (!request.addToHistory) return;
    Log::Info("Receiver Not online so add msg to history");
    AddPrivateMessageToHistory(message);
}

void PrivateMessageManager::AddPrivateMessageToHistory(const OnPrivateTextMessage& message) const {
    History history = GetPrivateHistoryMessages(message.receiverUserId);
    history.push_back(message);
    if (history.size() > privateHistoryCapacity) history.erase(history.begin());
    Preferences::SetString(GetPrivateHistoryKey(message.receiverUserId), ToJson(history));
}

void PrivateMessageManager::CheckUserHistoryMessages(const NetworkUser& user) {
    for (const OnPrivateTextMessage& message : GetPrivateHistoryMessages(user.userId)) {
        Log::Guarded("a kept private message", [&] { SendUnnamedMessage(user.clientId, message); });
    }
    Preferences::DeleteKey(GetPrivateHistoryKey(user.userId));
}

}  // namespace NORV::Chat::Server
