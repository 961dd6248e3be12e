#pragma once

// The message box, the toast and the spinner. Features reach them through GlobalUIManager.

#include <deque>
#include <optional>
#include <set>

#include "platform/canvas/canvas_walk.h"
#include "platform/tween/tween.h"
#include "ui/data/message_data.h"
#include "ui/framework/views/view_registry.h"

namespace NORV::Velkor {

class MessageView final : public VelkorDataView<MessageViewData> {
public:
    Ref<Text> titleText, detailsText;
    /// The room of the details, which follows their length.
    Ref<RectTransform> layoutGroup;
    Ref<Button> affirmativeButton, negativeButton, cancelButton;
    /// One for each MessageType.
    std::vector<Ref<SceneObject>> messageTypeIcons;

    void OnAffirmativeClicked() { Answer(m_MessageContent.positiveAction, true); }
    void OnNegativeClicked() { Answer(m_MessageContent.negativeAction, true); }
    void OnCancelClicked();

protected:
    bool OnDataShowing(const MessageViewData& data) override;
    void OnDataShown(const MessageViewData& data) override;

private:
    void SetButtons();
    void UpdateLayoutSize();
    void Answer(Action<> action, bool closes);

    MessageContent m_MessageContent;
    int m_ShowCount = 0;
};

class ToastMessageView final : public VelkorDataView<ToastMessageViewData> {
public:
    static constexpr float Height = 80;

    Ref<Text> messageText;
    Ref<Icon> messageTypeIconImage;
    Ref<Image> messageBackground;
    /// Around the text; the icon stands in it.
    Padding padding;

    /// Notices that wait for the toast on the screen to go, in turn.
    size_t WaitingNotices() const { return m_Waiting.size(); }

protected:
    bool OnDataShowing(const ToastMessageViewData& data) override;
    void OnDataShown(const ToastMessageViewData& data) override;
    void OnLateFrame() override;

private:
    /// Shows the next notice that waits, or else leaves.
    void DelayedHide();
    void ResizeTo(float width, Ease ease);
    /// Steps the toast up or down, clear of any control that a touch would reach under it and of what a popup shows,
    /// or back to its place once they are gone.
    void KeepClearOfControls();

    /// Where the template puts the toast.
    std::optional<Vector2> m_RestPosition;
    /// What the caller asked to lift it by, and its width when grown, in canvas units.
    float m_Offset = 0, m_Width = 0;
    /// What the last look saw; while nothing on the screen moves, the toast's place holds.
    std::vector<PlacedGraphic> m_LastLook;
    uint64_t m_LastLookVersion = 0;
    Tween m_RectSizeTween;
    RoutineHandle m_HideTimer;
    /// The notice on the screen, until its time is up.
    std::optional<ToastMessageViewData> m_Notice;
    std::deque<ToastMessageViewData> m_Waiting;
};

/// The views on screen that show a scrim over what lies beneath them: popups, whose controls hide the screen's.
std::set<const BaseView*> PopupsWithScrims(const std::vector<PlacedGraphic>& graphics);

/// Marks a part of a screen that a toast steps clear of as it does of controls, though a touch does not reach it: what
/// the player reads beside the controls, such as the numbers along the rental's stages.
class KeptClearOfToasts final : public Component {};

class ProcessingView final : public VelkorDataView<ProcessingViewData> {
public:
    Ref<Text> messageText;

protected:
    void OnDataShown(const ProcessingViewData& data) override;
};

struct MessageLook {
    const char* icon;
    Color color;
};

/// By MessageType.
inline constexpr MessageLook MessageLooks[] = {{"info", Kit::Palette::Police},
                                               {"notifications", Kit::Palette::Good},
                                               {"warning", Kit::Palette::Accent},
                                               {"error", Kit::Palette::Bad}};

void BuildMessageView(MessageView& view, Kit::Screen screen);
void BuildToastMessageView(ToastMessageView& view, Kit::Screen screen);
void BuildProcessingView(ProcessingView& view, Kit::Screen screen);

}  // namespace NORV::Velkor
