#include "social/data/in_app_chat_service.h"

#include "chat_service/data/chat_line_rate.h"
#include "platform/base/json_record.h"
#include "platform/base/preferences.h"
#include "ui/data/message_data.h"

namespace NORV::Velkor {

DEFINE_JSON(PrivateMessageCache, (), (isMine, message, ticks, receiverId));

void ShowChatRefusal(std::string_view reason) {
    if (reason == Chat::SendingTooFastReason)
        Asset<ShowToastMessageEvent>()->Raise({"Sending Too Fast", MessageType::Error});
    if (reason == Chat::KeptMessagesFullReason)
        Asset<ShowToastMessageEvent>()->Raise({"Kept Messages Full", MessageType::Error});
    if (reason == Chat::AbsentMessagesFullReason)
        Asset<ShowToastMessageEvent>()->Raise({"Absent Messages Full", MessageType::Error});
}

std::vector<PrivateMessageCache> InAppChatServiceData::GetHistoryMessages(const std::string& otherPlayerId) {
    using Lines = std::vector<PrivateMessageCache>;
    return TryFromJson<Lines>(Preferences::GetString(GetPrivateChatPreferenceKey(otherPlayerId), "[]"))
        .value_or(Lines());
}

void InAppChatServiceData::AddPrivateMessage(const PrivateTextMessage& message) {
    privateTextMessages[message.isMineMessage ? message.receiverId : message.senderId].push_back(
        {message.isMineMessage, message.message, message.msgTime.Ticks(), message.receiverId});
}

void InAppChatServiceData::SaveMessageHistory() {
    for (const auto& [otherPlayerId, added] : privateTextMessages) {
        std::vector<PrivateMessageCache> lines = GetHistoryMessages(otherPlayerId);
        lines.insert(lines.end(), added.begin(), added.end());
        Preferences::SetString(GetPrivateChatPreferenceKey(otherPlayerId), ToJson(lines));
    }
    privateTextMessages.clear();
}

}  // namespace NORV::Velkor
