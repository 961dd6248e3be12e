#include "ui/shell/message_views.h"

#include "platform/audio/audio.h"
#include "platform/base/text.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_tweens.h"
#include "platform/canvas/canvas_walk.h"
#include "platform/canvas/controls.h"
#include "platform/localization/localization.h"
#include "ui/data/interface_sounds.h"
#include "ui/framework/views/base_view.h"

namespace NORV::Velkor {
namespace {

constexpr Vector2 SmallestDetails{500, 150};
constexpr Vector2 LargestDetails{1500, 700};

constexpr float NarrowestToastText = 100;
constexpr float WidestToastText = 1500;
constexpr float ToastSliver = 0.1f;
constexpr float ToastResizeSeconds = 0.2f;

/// Canvas units between the toast and a control that it steps over.
constexpr float ToastClearance = 16;
/// Canvas units between the places that the toast tries.
constexpr float ToastSearchStep = 8;
/// A toast stays for the time that its caller asks, or longer where its words need it: a second to look up, from the
/// road as often as not, and then a second for every 15 letters, the pace at which subtitles are read.
constexpr float ToastGlanceSeconds = 1, ToastLettersASecond = 15;

/// A screen rectangle that the toast leaves clear, whether it is a control that a touch reaches now, and whether a
/// popup with a scrim shows it. Where no place leaves everything clear, the controls and what the popup shows come
/// first, before what the screen beneath its scrim marks, such as the speed beside the driving controls; where no
/// place leaves those clear either, as under a popup that fills the screen, the controls come first.
struct Obstacle {
    Rect rect;
    bool isControl = false;
    bool isShownByPopup = false;
};

/// What a place must leave clear, from the most to the least.
enum class Clearance { Everything, ControlsAndPopup, Controls };

/// The screen rectangles of what the toast must leave clear, outside `except`: the controls that a touch reaches now,
/// what a popup with a scrim shows, such as the busted panel's cards or a dialog, and what a screen marks to be kept
/// clear. A touch area as large as a
/// quarter of the screen, such as a popup's tap-anywhere, or a picture as large as half of it, such as its scrim, is
/// nothing that a toast could hide.
std::vector<Obstacle> Obstacles(const std::vector<PlacedGraphic>& graphics, SceneObject& except) {
    const Vector2 screen = Canvas::ScreenSize() * Canvas::ScaleFactor();
    const auto isLarger = [&](const Rect& rect, float share) {
        return rect.width * rect.height > screen.x * screen.y * share;
    };
    // A control of no more than a quarter of the screen that a touch at its middle reaches. A catcher that draws
    // nothing, such as the blocker held while a request is out, hides no control from sight.
    const auto isReachedControl = [&](const PlacedGraphic& placed, const Rect& rect) {
        const Ref<Selectable> control = placed.graphic->GetComponent<Selectable>();
        if (!control || isLarger(rect, 0.25f)) return false;
        const Vector2 centre = rect.Center();
        const auto top = std::find_if(graphics.rbegin(), graphics.rend(), [centre](const PlacedGraphic& other) {
            return other.IsHitAt(centre) &&
                   (other.graphic->Alpha() > 0 || other.graphic->GetComponentInParent<Selectable>());
        });
        return top != graphics.rend() && top->graphic->GetComponentInParent<Selectable>() == control;
    };
    const std::set<const BaseView*> popups = PopupsWithScrims(graphics);
    std::vector<Obstacle> rects;
    for (const PlacedGraphic& placed : graphics) {
        if (placed.state.alpha < 0.05f || placed.graphic->Object().IsChildOf(&except)) continue;
        const Rect rect = placed.ScreenRect();
        const bool isControl = isReachedControl(placed, rect);
        const Ref<BaseView> view = placed.graphic->GetComponentInParent<BaseView>();
        if (view && popups.contains(view.Get()) && placed.graphic->Alpha() >= 0.05f && !isLarger(rect, 0.5f)) {
            rects.push_back({rect, isControl, true});
        } else if (placed.graphic->GetComponentInParent<KeptClearOfToasts>()) {
            rects.push_back({rect, isControl});
        } else if (isControl) {
            rects.push_back({rect, true});
        }
    }
    return rects;
}

void SetButton(Button& button, bool isShown, const std::string& label, std::string_view defaultKey) {
    button.Object().SetActive(isShown);
    button.label->SetText(IsBlank(label) ? Localized(defaultKey) : label);
}

}  // namespace

std::set<const BaseView*> PopupsWithScrims(const std::vector<PlacedGraphic>& graphics) {
    std::set<const BaseView*> popups;
    for (const PlacedGraphic& placed : graphics) {
        const Ref<BaseView> view = placed.graphic->GetComponentInParent<BaseView>();
        if (view && placed.graphic->Object().Name() == "Scrim" && placed.state.alpha >= 0.05f)
            popups.insert(view.Get());
    }
    return popups;
}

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

bool ToastMessageView::OnDataShowing(const ToastMessageViewData& data) {
    if (!m_Notice || !IsOpen()) return true;
    if (!data.isNotice) {
        // Said at once, as a toast is; the notice that it cuts short comes again after it.
        m_Waiting.push_front(*std::exchange(m_Notice, std::nullopt));
        return true;
    }
    // The same notice again is not told twice, and a flood of them is bounded.
    constexpr size_t MostWaiting = 8;
    const bool isKnown = data.message == m_Notice->message ||
                         std::ranges::count(m_Waiting, data.message, &ToastMessageViewData::message) > 0;
    if (!isKnown && m_Waiting.size() < MostWaiting) m_Waiting.push_back(data);
    return false;
}

void ToastMessageView::OnDataShown(const ToastMessageViewData& data) {
    m_Notice = data.isNotice ? std::optional(data) : std::nullopt;
    const MessageLook& look = MessageLooks[static_cast<int>(data.messageType)];
    messageText->SetText(data.message);
    messageTypeIconImage->SetIcon(look.icon);
    messageTypeIconImage->SetColor(look.color);
    messageBackground->SetBorderColor(look.color);
    messageBackground->SetColor(Lerp(Kit::Palette::Ink, look.color, 0.14f).WithAlpha(0.96f));

    m_HideTimer.Stop();
    const float readingSeconds = ToastGlanceSeconds + messageText->CharacterCount() / ToastLettersASecond;
    m_HideTimer =
        CallAfter(std::max(data.waitTime, readingSeconds), {this, &ToastMessageView::DelayedHide}, TimeKind::Real);

    RectTransform& rect = messageBackground->Rectangle();
    if (!m_RestPosition) m_RestPosition = rect.AnchoredPosition();
    m_Offset = static_cast<float>(data.offset);
    rect.SetAnchoredPosition(*m_RestPosition + Vector2(0, m_Offset));

    // The text keeps its final width while the toast grows over it.
    const float textWidth = Clamp(messageText->PreferredWidth() + 1, NarrowestToastText, WidestToastText);
    messageText->Rectangle().SetSize({textWidth, Height});
    rect.SetSizeDelta({ToastSliver, Height});
    m_Width = textWidth + padding.Total().x;
    ResizeTo(m_Width, Ease::OutSine);
    m_LastLook.clear();
    KeepClearOfControls();
    Audio::PlayOneShot(data.messageType == MessageType::Error ? InterfaceSounds::Error : InterfaceSounds::Notification);
}

void ToastMessageView::OnLateFrame() {
    // A control may come after the toast, as the licence does after the stop is announced, and is drawn in the frame
    // that it comes.
    if (IsOpen()) KeepClearOfControls();
}

void ToastMessageView::KeepClearOfControls() {
    std::vector<PlacedGraphic> graphics;
    CanvasWalk::Collect(graphics);
    if (graphics == m_LastLook && m_LastLookVersion == Graphic::LookVersion()) return;
    m_LastLook = graphics;
    m_LastLookVersion = Graphic::LookVersion();
    const auto self = std::ranges::find(graphics, messageBackground.Get(), &PlacedGraphic::graphic);
    if (self == graphics.end()) return;
    const Rect shown = self->ScreenRect();
    const float pixels = shown.height / Height;
    const std::vector<Obstacle> obstacles = Obstacles(graphics, Object());
    const RectTransform& rect = messageBackground->Rectangle();
    const float moved = rect.AnchoredPosition().y - (m_RestPosition->y + m_Offset);
    // Its place with no lift, at its full width; up is towards the middle of the screen from there, also once a lift
    // has taken the toast past the middle.
    const float screenHeight = Canvas::ScreenSize().y * Canvas::ScaleFactor();
    const Vector2 restCentre{shown.Center().x, shown.Center().y - moved * pixels};
    const float up = restCentre.y < screenHeight / 2 ? 1.0f : -1.0f;
    const float lifted = up * moved;
    const auto placeAt = [&](float lift) {
        const Vector2 size{m_Width * pixels, shown.height};
        return Rect::FromCorners(restCentre + Vector2(0, up * lift * pixels) - size / 2.0f,
                                 restCentre + Vector2(0, up * lift * pixels) + size / 2.0f);
    };
    Clearance clearance = Clearance::Everything;
    const auto isClear = [&](float lift) {
        const Rect place = placeAt(lift);
        // Its own place needs no room to spare; a place that it steps to keeps clear by a margin.
        const Vector2 margin(lift == 0 ? 0 : ToastClearance * pixels);
        return std::ranges::none_of(obstacles, [&](const Obstacle& obstacle) {
            if (clearance == Clearance::ControlsAndPopup && !obstacle.isControl && !obstacle.isShownByPopup)
                return false;
            if (clearance == Clearance::Controls && !obstacle.isControl) return false;
            return Rect::FromCorners(obstacle.rect.Min() - margin, obstacle.rect.Max() + margin).Overlaps(place);
        });
    };
    const auto isOnScreen = [&](float lift) {
        const Rect place = placeAt(lift);
        return place.y >= 0 && place.Max().y <= screenHeight;
    };
    // The nearest place that hides nothing, up or down, on the screen and short of its far half; failing one, the
    // nearest that hides neither a control nor what a popup shows; then the nearest that hides no control; failing
    // that too, its own place.
    const float step = ToastSearchStep;
    const auto nearestClear = [&] {
        float lift = 0;
        for (float away = step; !isClear(lift) && away * pixels < screenHeight / 2; away += step) {
            if (isClear(away)) {
                lift = away;
            } else if (isOnScreen(-away) && isClear(-away)) {
                lift = -away;
            }
        }
        return isClear(lift) ? std::optional(lift) : std::nullopt;
    };
    std::optional<float> found = nearestClear();
    for (const Clearance less : {Clearance::ControlsAndPopup, Clearance::Controls}) {
        if (found) break;
        clearance = less;
        found = nearestClear();
    }
    const float lift = found.value_or(0);
    if (std::abs(lift - lifted) < 0.5f) return;
    messageBackground->Rectangle().SetAnchoredPosition(*m_RestPosition + Vector2(0, m_Offset + up * lift));
}

void ToastMessageView::DelayedHide() {
    if (const std::optional<ToastMessageViewData> shown = std::exchange(m_Notice, std::nullopt))
        Log::Guarded("a shown notice", shown->onShown);
    if (!m_Waiting.empty()) {
        const ToastMessageViewData next = std::move(m_Waiting.front());
        m_Waiting.pop_front();
        return Show(next);
    }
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
