/*
 * Runs the party's chat tab, from the typed line to the list that shows it. The tab cleans and
 * masks the text and gives it to the party service, and never touches the list itself. The handler
 * copies the service's text messages when it is enabled and appends later ones from the service's
 * event. The list then asks for a cell by index, and the cell's item picks the layout for an own
 * or a received line.
 */
#include "ui/screens/chat/party_chat.h"

#include "backend/data/remote_settings.h"
#include "core/data/player_config.h"
#include "core/utility/user_input_util.h"
#include "platform/base/text.h"
#include "platform/canvas/input_field.h"
#include "platform/canvas/scroll_view.h"
#include "platform/canvas/text.h"
#include "social/data/bad_word_data.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/screens/chat/message_age.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

PartyService& Party() {
    return Asset<PartyServiceData>()->Service();
}

// Gives null for a missing message and for every kind but text, which both callers take as the
// sign to skip it.
std::shared_ptr<const PartyTextMessage> AsText(const PartyChatMessagePtr& message) {
    if (!message || message->messageType != PartyChatMessageType::PartyTextMessage) return nullptr;
    return std::dynamic_pointer_cast<const PartyTextMessage>(message);
}

}  // namespace

void PartyChatTabView::OnStart() {
    VelkorBaseView::OnStart();
    messageText->characterLimit = Asset<RemoteSettingsData>()->remoteSettings.gameSettings.maxAllowedChatCharacters;
}

void PartyChatTabView::OnSendChatMessage() {
    // Cleaning and masking come first, so the checks below judge the text as it would be sent: two
    // different lines that mask to the same text count as a repeat.
    const std::string text =
        Asset<BadWordData>()->GetBadWordFilteredString(UserInputUtil::ReCorrectText(messageText->GetText(), 3));
    if (IsBlank(text)) return;
    // Compares with the last sent line only, so "a", "b", "a" all go out. A refused line stays in
    // the field for the player to change.
    if (text == m_LastMessage) return GlobalUI()->ShowToastMessageView("Repeated Message Error", MessageType::Error);
    const auto message = std::make_shared<PartyTextMessage>();
    message->message = text;
    Party().SendPartyMessage(message);
    m_LastMessage = text;
    messageText->SetText("");
}

// A line

void FillPartyChatItem::InitializeItem(const std::shared_ptr<const PartyTextMessage>& message) {
    m_PartyTextMessage = message;
    playerMessage->SetText(message->message);
    const std::string& name = message->sender.playerName;
    playerName->SetText(ShownPlayerName(name));
    messageTime->SetText(GetMessageDuration(message->dateTime));
    Object().SetActive(true);
    baseProfileModel->SetProfile(message->sender.userId, &message->sender.extraPayload.playerTagData,
                                 message->sender.extraPayload.avatarUrl);
    // The list reuses its cells, so the timer of the message shown before may still be running and
    // would go on beside the new one.
    m_MessageTimer.Stop();
    if (Object().IsActive()) m_MessageTimer = StartRoutine(ShowMessageTimer());
}

// Also records whether a minute has passed, which ShowMessageTimer reads right after the call to
// choose its wait.
std::string FillPartyChatItem::GetMessageDuration(DateTime sentAt) {
    MessageAge age = GetMessageAge(sentAt, DateTime::UtcNow(), minAgoMessage, secAgoMessage);
    m_HasMessageCrossedMinute = age.hasCrossedMinute;
    return age.text;
}

// Rewrites every 2 seconds below a minute and every 60 from then on. A line first drawn at 90
// seconds reads 1 minute until 150 seconds, then 2.
Routine FillPartyChatItem::ShowMessageTimer() {
    while (m_PartyTextMessage) {
        messageTime->SetText(GetMessageDuration(m_PartyTextMessage->dateTime));
        co_await Seconds(MessageAgeRefreshSeconds(m_HasMessageCrossedMinute));
    }
}

void PartyChatItem::InitializingItem(const std::shared_ptr<const PartyTextMessage>& message) {
    // A reused cell may still show the other side, so that one is hidden, while InitializeItem
    // turns the chosen one on.
    const bool isMine = message->sender.userId == Asset<PlayerConfigScriptableData>()->Value().playerBackendId;
    (isMine ? receiverChatItem : senderChatItem)->Object().SetActive(false);
    (isMine ? senderChatItem : receiverChatItem)->InitializeItem(message);
}

// The list

void PartyChatHandler::OnEnable() {
    RecyclingListHelper::OnEnable();
    // Starting again from the service's list brings in what arrived while the tab was disabled,
    // and repeats nothing.
    m_ChatMessages.clear();
    if (Asset<PartyServiceData>()->Value()) {
        for (const PartyChatMessagePtr& message : Party().partyChatMessages) {
            if (auto text = AsText(message)) m_ChatMessages.push_back(std::move(text));
        }
        Party().partyChatMessageEvent.Add(this, &PartyChatHandler::OnPartyChatMessage);
    }
    List().SetTotalCount(static_cast<int>(m_ChatMessages.size()));
    List().RefillCells();
    ScrollToNewest();
}

void PartyChatHandler::OnDisable() {
    if (Asset<PartyServiceData>()->Value()) Party().partyChatMessageEvent.RemoveAll(this);
}

void PartyChatHandler::OnPartyChatMessage(const PartyChatMessagePtr& message) {
    auto text = AsText(message);
    if (!text) return;
    m_ChatMessages.push_back(std::move(text));
    List().SetTotalCount(static_cast<int>(m_ChatMessages.size()));
    List().RefreshCells();
}

// With no messages the index would be -1, hence the check.
void PartyChatHandler::ScrollToNewest() {
    if (!m_ChatMessages.empty()) List().ScrollToCell(static_cast<int>(m_ChatMessages.size()) - 1, 1.0f);
}

void PartyChatHandler::ProvideData(SceneObject& cell, int index) {
    auto cached = m_CachedItems.find(&cell);
    if (cached == m_CachedItems.end()) {
        const Ref<PartyChatItem> item = cell.GetComponent<PartyChatItem>();
        if (!item) return;
        cached = m_CachedItems.emplace(&cell, item).first;
    }
    if (!cached->second || index < 0 || index >= std::ssize(m_ChatMessages)) return;
    cached->second->InitializingItem(m_ChatMessages[index]);
    const int count = static_cast<int>(m_ChatMessages.size());
    // With 20 messages and 8 live cells, drawing an index below 12 offers the way back down.
    // Drawing 18 or 19 hides it and scrolls to the newest, and 12 to 17 change nothing.
    if (index < count - List().LiveCellCount()) scrollBack->SetActive(true);
    if (index > count - 3) {
        scrollBack->SetActive(false);
        ScrollToNewest();
    }
}

void PartyChatHandler::OnBottom() {
    ScrollToNewest();
    scrollBack->SetActive(false);
}

}  // namespace NORV::Velkor
