/*
 * Builds the spin wheel, either as a screen of its own or as a page within the store. Both ways
 * share FillSpinWheel, which lays out the scrolling wheel and the side column and hands the view
 * references to every part it has to change. They differ in the surroundings: the screen gets a
 * title and top bar of its own, while the store page borrows the shop's.
 */
#include "platform/canvas/image.h"
#include "platform/canvas/scroll_view.h"
#include "ui/framework/views/view_registry.h"
#include "ui/framework/widgets/top_bar_view.h"
#include "ui/screens/spin_wheel/spin_wheel_view.h"
#include "ui/screens/spin_wheel/spin_wheel_views.h"
#include "ui/screens/store/shop_view.h"

namespace NORV::Velkor {
namespace {

using namespace Kit;

// The whole wheel is measured in this unit: the visible area, the window and the empty room at
// both ends must agree with it for an entry to stop inside the window.
constexpr float EntryHeight = 120;
constexpr float WheelWidth = 520;
constexpr float FrameWidth = 6;

// Makes the pattern for one entry. The item component sits on the cell and keeps references to the
// parts, so each entry can be given its own picture and words.
void BuildEntry(Box cell) {
    const Ref<SpinWheelItem> item = cell.Add<SpinWheelItem>();
    const Box row = cell.Row(Space::Roomy).Height(EntryHeight).Pad(Space::Wide, 0);
    item->itemBackgroundImage = row.Object().AddComponent<Image>();
    item->itemBackgroundImage->SetColor(Colors::Clear);
    item->itemImage = row.Picture(Size::Medium);
    const Box words = row.Column(Space::None).Grow();
    item->itemText = words.Heading();
    item->itemWinText = words.Caption().Tinted(Palette::Muted);
}

/// A ring round the window; the wheel shows one of three.
Ref<SceneObject> AddFrame(Box window, Color color, bool isShown) {
    // The negative padding makes the frame stand out by its own border width, 6 on every side, so
    // the ring lies around the window and not over the entry.
    const Box frame = window.Overlay(Padding::All(-FrameWidth)).Named("Frame");
    const Ref<Image> ring = frame.Object().AddComponent<Image>();
    ring->SetColor(Colors::Clear);
    ring->SetCornerRadius(CornerRadius);
    ring->SetBorder(FrameWidth, color);
    ring->SetRaycastTarget(false);
    frame.Object().SetActive(isShown);
    return &frame.Object();
}

void FillSpinWheel(SpinWheelView& view, Box page) {
    const Box row = page.Row(Space::Wide).Grow().Centred();

    const auto wheel = row.Card().Width(WheelWidth).Pad(Space::Normal).Named("Wheel");
    // Three entries high, 360. Taking 120 off the top and the bottom leaves a window of 120,
    // exactly the middle entry.
    const Box stack = wheel.Stack().Height(3 * EntryHeight);
    const Box window = stack.Overlay(Padding::Sides(0, EntryHeight)).Named("Window");
    const Ref<Image> well = window.Object().AddComponent<Image>();
    well->SetColor(Palette::Ink.WithAlpha(0.6f));
    well->SetCornerRadius(CornerRadius);
    // All three rings lie in the same place, and only the default one starts active. The view must
    // switch one off when it switches another on, or they overlap.
    view.wheelSpinDefault = AddFrame(window, Palette::Line, true);
    view.wheelSpinFirst = AddFrame(window, Palette::Accent, false);
    view.wheelSpinSecond = AddFrame(window, Palette::Drifter, false);
    const auto scroll = stack.Scroll(0).Named("WheelScroll");
    view.scrollRect = scroll;
    // One entry of room above and below lets the middle of the three be the window.
    const Box entries = Box(scroll.Content()).Pad(0, EntryHeight);
    view.itemPrefab = &entries.Template("Entry", BuildEntry).Object();
    // Only the wheel turns itself: a finger on it moves nothing.
    const Ref<Image> guard = stack.Overlay().Named("WheelGuard").Object().AddComponent<Image>();
    // Invisible but still a raycast target, unlike the rings above. It is added after the scroll
    // area so that it lies over it and takes the touches first.
    guard->SetColor(Colors::Clear);

    const Box side = row.Column(Space::Normal).Width(Measure::Narrow);
    side.Title("Spin Wheel");
    side.Paragraph("Spin Wheel Hint");
    const auto free = side.Pill().Named("FreeSpins");
    free.Icon("casino").Tinted(Palette::Accent);
    free.Caption("Spin Wheel Free Spins");
    view.remainingSpins = free.Strong().Named("FreeSpinCount");
    view.remainingSpinRect = free;
    // The price starts hidden and the free spin count visible; the view holds both pills, so it
    // can swap them.
    const auto price = side.Pill().Named("SpinPrice").Hidden();
    view.currencyImage = price.Picture(Size::Tiny);
    view.currencyPrice = price.Strong().Named("SpinPriceText");
    view.currencyRect = price;
    view.spinButton =
        side.PrimaryButton("Spin Wheel Spin", {&view, &SpinWheelView::StartSpin}, "autorenew").Named("SpinButton");
    view.skipButton =
        side.Button("Spin Wheel Skip", {&view, &SpinWheelView::SkipSpin}, "skip_next").Named("SkipButton").Hidden();
}

void BuildSpinWheelView(SpinWheelView& view, Screen screen) {
    screen.Backdrop();
    const auto title = screen.TitleBar("Spin Wheel", {&view, &SpinWheelView::OnBack});
    // The wheel's prizes include engine tokens, so their counter stands beside the coins and keys.
    AddTopBar(view, title);
    FillSpinWheel(view, screen.Body());
}

}  // namespace

// The shop must already have its top bar, as the reference is copied here once and a bar set later
// would not reach this view.
Ref<VelkorBaseView> AddSpinWheelPage(Box page, Ref<ShopView> shop) {
    const Ref<SpinWheelView> view = page.Add<SpinWheelView>();
    view->shopView = shop;
    view->topBarView = shop->topBarView;
    FillSpinWheel(*view, page);
    return view;
}

void RegisterSpinWheelViews() {
    RegisterView({ViewLayer::Main}, BuildSpinWheelView);
}

}  // namespace NORV::Velkor
