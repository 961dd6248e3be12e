/*
 * Keeps the home screen's chat ticker on the newest line from the public mini channel or the
 * party. OnEnable restores the kept line and subscribes to both services, and OnDisable
 * unsubscribes. Both handlers pass text messages to ShowLine, which stores the finished line in
 * MiniChatLineData and then shows it, so the line outlives this component.
 */
#include "ui/screens/home/mini_chat_view.h"

#include "platform/base/text.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "social/data/bad_word_data.h"
#include "social/data/in_app_chat_service.h"
#include "social/data/party_service.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/screens/chat/chat_views.h"

namespace NORV::Velkor {
namespace {

// Null while there is no service, so that callers can skip the chat instead of failing; Party
// below does the same.
InAppChatService* Chat() {
    const Asset<InAppChatServiceData> chat;
    return chat->Value() ? &chat->Service() : nullptr;
}

PartyService* Party() {
    const Asset<PartyServiceData> party;
    return party->Value() ? &party->Service() : nullptr;
}

}  // namespace

std::string MiniChatLine(const std::string& name, const std::string& filteredText) {
    // The brackets stay in reading order whatever the script: the text layout mirrors them in a right-to-left run.
    return "[ " + name + " ] : " + filteredText;
}

void MiniChatView::OnEnable() {
    if (const MiniChatShownLine& shown = Asset<MiniChatLineData>()->Value(); !shown.text.empty()) {
        lastGlobalChat->SetText(shown.text);
        lastGlobalChat->SetColor(shown.color);
    }
    if (InAppChatService* chat = Chat()) chat->onChannelMessage.Add(this, &MiniChatView::OnChannelMessage);
    if (PartyService* party = Party()) party->partyChatMessageEvent.Add(this, &MiniChatView::OnPartyMessage);
}

// Mirrors OnEnable. Without it, each return to the screen would add another handler and a
// destroyed ticker could still be called.
void MiniChatView::OnDisable() {
    if (InAppChatService* chat = Chat()) chat->onChannelMessage.RemoveAll(this);
    if (PartyService* party = Party()) party->partyChatMessageEvent.RemoveAll(this);
}

void MiniChatView::OnChannelMessage(const std::string& channelName, const std::shared_ptr<ChatMessage>& message) {
    // Lines of other channels pass through the same event and are dropped here.
    if (channelName != Constant::MiniGlobalChannel || !message) return;
    if (message->messageType != ChatMessageType::ChannelTextMessage) return;
    const auto* text = dynamic_cast<const ChannelTextMessage*>(message.get());
    if (text) ShowLine(text->senderName, text->message, Colors::White);
}

void MiniChatView::OnPartyMessage(const std::shared_ptr<PartyChatMessage>& message) {
    // A null message needs no check of its own, as the cast of a null pointer gives null.
    const auto* text = dynamic_cast<const PartyTextMessage*>(message.get());
    if (text && text->messageType == PartyChatMessageType::PartyTextMessage) {
        ShowLine(text->sender.playerName, text->message, PartyColor);
    }
}

void MiniChatView::ShowLine(const std::string& name, const std::string& text, Color color) {
    MiniChatShownLine& shown = Asset<MiniChatLineData>()->Value();
    // The text is filtered before it is stored, so OnEnable can show the kept line as it is.
    shown = {MiniChatLine(ShownPlayerName(name), Asset<BadWordData>()->GetBadWordFilteredString(text)), color};
    lastGlobalChat->SetText(shown.text);
    lastGlobalChat->SetColor(shown.color);
}

void MiniChatView::OnMessages() {
    ViewManagerOf(ViewLayer::Global)->ShowView<ChatView>();
}

}  // namespace NORV::Velkor
