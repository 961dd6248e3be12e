/*
 * Lays out the message box, the toast and the spinner that the global layer shows, and hands their
 * parts to the views, which set texts, icons and sizes at each showing. Each gets a canvas with
 * its own sorting order. The toast and the spinner also share a fade.
 */
#include "platform/canvas/canvas.h"
#include "ui/framework/views/view_animation.h"
#include "ui/framework/widgets/blur_components.h"
#include "ui/framework/widgets/language_components.h"
#include "ui/shell/message_views.h"

namespace NORV::Velkor {
namespace {

/// Among the global views: a message stays above the spinner that is leaving, and a toast above both.
enum SortingOrder { Spinner = 110, Message = 120, Toast = 130 };

constexpr float ButtonWidth = 260;

// Starts at zero alpha, so that nothing is seen before the fade begins. The group is returned for
// a caller that has more to set on it.
Ref<CanvasGroup> FadeInAndOut(BaseView& view) {
    const Ref<CanvasGroup> group = view.Object().GetOrAddComponent<CanvasGroup>();
    group->SetAlpha(0);
    view.viewAnimationAddOn = std::make_unique<TweenFadeAnimationAddOn>(group, ViewMotionSeconds);
    return group;
}

}  // namespace

void BuildMessageView(MessageView& view, Kit::Screen screen) {
    screen.Add<Canvas>()->SetSortingOrder(SortingOrder::Message);
    screen.Scrim();
    const auto panel = screen.Centre().Panel().Pad(Kit::Space::Edge, Kit::Space::Wide).Centred();
    panel.Add<BlurImageHelper>();

    const auto heading = panel.Row();
    // One icon for each look, in the order of `MessageLooks`: `OnDataShown` picks the icon whose
    // index equals the message type.
    for (const MessageLook& look : MessageLooks) {
        view.messageTypeIcons.push_back(heading.Emblem(look.icon, look.color, Kit::Size::Medium));
    }
    view.titleText = heading.Heading();

    const auto details = panel.Paragraph();
    details.Add<ArabicTextFixer>();
    view.detailsText = details;
    // The paragraph is both measured and resized by `UpdateLayoutSize`.
    view.layoutGroup = details;

    const auto buttons = panel.Row();
    // All three are made here, and `SetButtons` chooses which are seen and replaces their labels:
    // a cancellable question shows all three, a plain confirmation only the first two.
    view.negativeButton = buttons.Button("No", {&view, &MessageView::OnNegativeClicked}).MinWidth(ButtonWidth);
    view.affirmativeButton =
        buttons.PrimaryButton("Yes", {&view, &MessageView::OnAffirmativeClicked}).MinWidth(ButtonWidth);
    view.cancelButton = buttons.Button("Okay", {&view, &MessageView::OnCancelClicked}).MinWidth(ButtonWidth);
}

void BuildToastMessageView(ToastMessageView& view, Kit::Screen screen) {
    constexpr float AboveBottom = 200;
    screen.Add<Canvas>()->SetSortingOrder(SortingOrder::Toast);
    // Touches pass through the toast to what lies beneath it.
    FadeInAndOut(view)->SetBlocksRaycasts(false);
    // The left side leaves a square of the toast's height for the icon. The toast's full width is
    // its text's width plus this padding.
    view.padding = {.left = ToastMessageView::Height, .right = Kit::Space::Wide};

    const Kit::Box toast = screen.Child("Toast").Pinned(Kit::Anchor::Bottom, {0, AboveBottom});
    view.messageBackground = toast.Add<Image>();
    view.messageBackground->SetCornerRadius(Infinity);
    view.messageBackground->SetBorder(2, Kit::Palette::Line);
    // The text has its final width from the start, so it must be clipped while the toast grows
    // from a sliver.
    toast.Add<RectMask>();
    view.messageTypeIconImage = toast.Icon("info").Pinned(Kit::Anchor::Start, {Kit::Space::Roomy, 0});
    view.messageText = toast.Label().Pinned(Kit::Anchor::Start, {view.padding.left, 0});
}

void BuildProcessingView(ProcessingView& view, Kit::Screen screen) {
    screen.Add<Canvas>()->SetSortingOrder(SortingOrder::Spinner);
    FadeInAndOut(view);
    screen.Scrim();
    const auto middle = screen.Centre().Column(Kit::Space::Roomy).Centred();
    middle.Spinner(Kit::Size::Large);
    // Stands until a showing brings a text of its own; an empty one changes nothing.
    view.messageText = middle.Strong("Processing");
}

}  // namespace NORV::Velkor
