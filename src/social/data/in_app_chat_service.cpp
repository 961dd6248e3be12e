/*
 * Turns a chat server's refusals into toasts and keeps private conversations in the preferences,
 * one JSON array per other player. New lines wait in privateTextMessages until SaveMessageHistory
 * appends them to the stored array and empties the map. A conversation is thus its stored lines
 * followed by the waiting ones, and MarkDropped has to search both.
 */
#include "social/data/in_app_chat_service.h"

#include "chat_service/data/chat_line_rate.h"
#include "platform/base/json_record.h"
#include "platform/base/preferences.h"
#include "ui/data/message_data.h"

namespace NORV::Velkor {

DEFINE_JSON(PrivateMessageCache, (), (isMine, message, ticks, receiverId, messageId, isDropped),
            .OmitDefault(&R::messageId).OmitDefault(&R::isDropped));

// A reason that equals none of these shows nothing.
void ShowChatRefusal(std::string_view reason) {
    if (reason == Chat::SendingTooFastReason)
        Asset<ShowToastMessageEvent>()->Raise({"Sending Too Fast", MessageType::Error});
    if (reason == Chat::KeptMessagesFullReason)
        Asset<ShowToastMessageEvent>()->Raise({"Kept Messages Full", MessageType::Error});
    if (reason == Chat::AbsentMessagesFullReason)
        Asset<ShowToastMessageEvent>()->Raise({"Absent Messages Full", MessageType::Error});
    if (reason == Chat::KeptMessagesDroppedReason)
        Asset<ShowToastMessageEvent>()->Raise({"Kept Messages Dropped", MessageType::Warning});
    if (reason == Chat::MessageNotStoredReason)
        Asset<ShowToastMessageEvent>()->Raise({"Message Not Stored", MessageType::Error});
}

std::vector<PrivateMessageCache> InAppChatServiceData::GetHistoryMessages(const std::string& otherPlayerId) {
    using Lines = std::vector<PrivateMessageCache>;
    // A missing key reads as "[]", and text that does not parse gives an empty list too, so
    // callers have no error to handle.
    return TryFromJson<Lines>(Preferences::GetString(GetPrivateChatPreferenceKey(otherPlayerId), "[]"))
        .value_or(Lines());
}

void InAppChatServiceData::AddPrivateMessage(const PrivateTextMessage& message) {
    // Keyed by the other player in both directions: a line sent to "B" and a line received from
    // "B" land in the same list, in the order they were added.
    privateTextMessages[message.isMineMessage ? message.receiverId : message.senderId].push_back(
        {message.isMineMessage, message.message, message.msgTime.Ticks(), message.receiverId, message.messageId});
}

void InAppChatServiceData::SaveMessageHistory() {
    for (const auto& [otherPlayerId, added] : privateTextMessages) {
        std::vector<PrivateMessageCache> lines = GetHistoryMessages(otherPlayerId);
        lines.insert(lines.end(), added.begin(), added.end());
        Preferences::SetString(GetPrivateChatPreferenceKey(otherPlayerId), ToJson(lines));
    }
    // Without this the next save would append the same lines a second time.
    privateTextMessages.clear();
}

void InAppChatServiceData::MarkDropped(const std::string& receiverId, const std::vector<std::string>& messageIds) {
    const auto mark = [&](std::vector<PrivateMessageCache>& lines) {
        bool isMarked = false;
        for (PrivateMessageCache& line : lines) {
            // Lines without an id can't be told apart by the server's list, so they are never
            // marked.
            if (!line.isMine || line.receiverId != receiverId || line.messageId.empty()) continue;
            // Lines already marked don't count as a change, so a repeated notice neither writes
            // the preferences nor raises the event again.
            if (std::ranges::count(messageIds, line.messageId) == 0 || line.isDropped) continue;
            line.isDropped = isMarked = true;
        }
        return isMarked;
    };
    bool isMarked = false;
    // The |= calls mark for each list even after an earlier one has matched; a short-circuiting ||
    // would skip the rest.
    for (auto& [otherPlayerId, lines] : privateTextMessages) isMarked |= mark(lines);
    std::vector<PrivateMessageCache> saved = GetHistoryMessages(receiverId);
    if (mark(saved)) {
        Preferences::SetString(GetPrivateChatPreferenceKey(receiverId), ToJson(saved));
        isMarked = true;
    }
    // Raised once, after both the waiting and the stored lines are up to date, so a listener that
    // reads either sees the marks.
    if (isMarked) onLinesMarked.Invoke(receiverId);
}

}  // namespace NORV::Velkor
