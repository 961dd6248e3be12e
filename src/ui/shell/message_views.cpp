#include "ui/shell/message_views.h"

#include "platform/audio/audio.h"
#include "platform/base/text.h"
#include "platform/canvas/canvas_tweens.h"
#include "platform/localization/localization.h"
#include "ui/data/interface_sounds.h"

namespace NORV::Velkor {
namespace {

constexpr Vector2 SmallestDetails{500, 150};
constexpr Vector2 LargestDetails{1500, 700};

constexpr float NarrowestToastText = 100;
constexpr float WidestToastText = 1500;
constexpr float ToastSliver = 0.1f;
constexpr float ToastResizeSeconds = 0.2f;

void SetButton(Button& button, bool isShown, const std::string& label, std::string_view defaultKey) {
    button.Object().SetActive(isShown);
    button.label->SetText(IsBlank(label) ? Localized(defaultKey) : label);
}

}  // namespace

bool MessageView::OnDataShowing(const MessageViewData& data) {
    ++m_ShowCount;
    return true;
}

void MessageView::OnDataShown(const MessageViewData& data) {
    Audio::PlayOneShot(InterfaceSounds::Popup);

    m_MessageContent = data.messageContent;
    SetButtons();
    titleText->SetText(m_MessageContent.titleText);
    detailsText->SetText(m_MessageContent.descriptionText);
    for (size_t type = 0; type < messageTypeIcons.size(); ++type) {
        messageTypeIcons[type]->SetActive(type == static_cast<size_t>(m_MessageContent.messageType));
    }
    UpdateLayoutSize();
}

void MessageView::SetButtons() {
    const PromptType type = m_MessageContent.promptType;
    const bool isQuestion = type == PromptType::ConfirmationPrompt || type == PromptType::CancellablePrompt;
    SetButton(*affirmativeButton, isQuestion, m_MessageContent.yesButtonText, "Yes");
    SetButton(*negativeButton, isQuestion, m_MessageContent.noButtonText, "No");
    SetButton(*cancelButton, type != PromptType::ConfirmationPrompt && type != PromptType::PermanentMessage, {},
              isQuestion ? "Cancel" : "Okay");
}

void MessageView::UpdateLayoutSize() {
    // The extra unit keeps rounding from wrapping the last word.
    const float width = Clamp(detailsText->PreferredWidth() + 1, SmallestDetails.x, LargestDetails.x);
    const float height = Clamp(detailsText->PreferredHeight(width), SmallestDetails.y, LargestDetails.y);
    layoutGroup->SetSize({width, height});
}

void MessageView::OnCancelClicked() {
    Answer(m_MessageContent.neutralAction, m_MessageContent.promptType != PromptType::PermanentSimpleMessage);
}

void MessageView::Answer(Action<> action, bool closes) {
    const int answered = m_ShowCount;
    Log::Guarded("the answer to a message", action);
    // The action may have put a new message into the box.
    if (closes && m_ShowCount == answered && IsOpen()) Hide(false, false);
}

void ToastMessageView::OnDataShown(const ToastMessageViewData& data) {
    const MessageLook& look = MessageLooks[static_cast<int>(data.messageType)];
    messageText->SetText(data.message);
    messageTypeIconImage->SetIcon(look.icon);
    messageTypeIconImage->SetColor(look.color);
    messageBackground->SetBorderColor(look.color);
    messageBackground->SetColor(Lerp(Kit::Palette::Ink, look.color, 0.14f).WithAlpha(0.96f));

    m_HideTimer.Stop();
    m_HideTimer = CallAfter(data.waitTime, {this, &ToastMessageView::DelayedHide}, TimeKind::Real);

    RectTransform& rect = messageBackground->Rectangle();
    if (!m_RestPosition) m_RestPosition = rect.AnchoredPosition();
    rect.SetAnchoredPosition(*m_RestPosition + Vector2(0, data.offset));

    // The text keeps its final width while the toast grows over it.
    const float textWidth = Clamp(messageText->PreferredWidth() + 1, NarrowestToastText, WidestToastText);
    messageText->Rectangle().SetSize({textWidth, Height});
    rect.SetSizeDelta({ToastSliver, Height});
    ResizeTo(textWidth + padding.Total().x, Ease::OutSine);
    Audio::PlayOneShot(data.messageType == MessageType::Error ? InterfaceSounds::Error : InterfaceSounds::Notification);
}

void ToastMessageView::DelayedHide() {
    ResizeTo(ToastSliver, Ease::InSine);
    Hide(false, false);
}

void ToastMessageView::ResizeTo(float width, Ease ease) {
    m_RectSizeTween.Kill();
    m_RectSizeTween = Tweens::Resize(&messageBackground->Rectangle(), {width, Height}, ToastResizeSeconds)
                          .SetEase(ease)
                          .SetUnscaledTime();
}

void ProcessingView::OnDataShown(const ProcessingViewData& data) {
    if (!data.message.empty()) messageText->SetText(data.message);
}

}  // namespace NORV::Velkor
