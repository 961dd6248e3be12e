// The jail's screens. The sentence: the time left and the way out. The lock game: a dial with the lit arc and the
// turning pointer, the hits and the time.
#include "platform/canvas/image.h"
#include "platform/canvas/rect_transform.h"
#include "ui/framework/views/view_registry.h"
#include "ui/screens/hud/jail/jail_view.h"
#include "ui/screens/hud/jail/jail_views.h"
#include "ui/screens/hud/jail/mini_game_view.h"
#include "ui/screens/hud/jail/timing_wheel_controller.h"

namespace NORV::Velkor {
namespace {

using namespace Kit;

constexpr float DialLength = 340;
// The dial and the lit arc share this width, so that the arc covers the dial's ring exactly.
constexpr float DialRing = 22;
constexpr float PointerLength = 150;

Ref<Image> AddRing(const Node& dial, const char* name, Color color, float width) {
    // An overlay fills the dial, so rings added this way have the same centre and size.
    const Box ring = dial.Overlay().Named(name);
    const Ref<Image> image = ring.Add<Image>();
    image->SetColor(color);
    image->SetCornerRadius(Infinity);
    image->SetRingWidth(width);
    return image;
}

void AddDial(MiniGameView& view, TimingWheelController& wheel, const Node& column) {
    // Unmirrored keeps the dial the same in right-to-left languages. The controller works out the
    // angles of arc and pointer for a clockwise turn, and a flipped dial would not match them.
    const Box dial = column.Child("Wheel").Sized(DialLength, DialLength).AlignSelf(Align::Centre).Unmirrored();
    AddRing(dial, "Dial", Palette::Line, DialRing);
    wheel.targetZoneImage = AddRing(dial, "TargetZone", Palette::Accent, DialRing);
    // The arc stays empty until the controller knows the pointer's speed and draws the first
    // target.
    wheel.targetZoneImage->SetFillAmount(0);

    const Box hub = dial.Overlay().Named("Hub");
    const Ref<SceneObject> needle = &hub.Child("Pointer").Object();
    RectTransform& rectangle = RectTransform::Of(*needle);
    // The needle is placed by hand: the layout must leave it alone, or it would override the size
    // and position set here.
    rectangle.EditHints().ignoreLayout = true;
    rectangle.SetSize({10, PointerLength});
    // The pivot is the middle of the needle's lower end, so a rotation swings the tip around the
    // hub. At 150 long it stays within the dial's radius of 340 / 2 = 170.
    rectangle.SetPivot({0.5f, 0});
    rectangle.SetAnchoredPosition({0, 0});
    const Ref<Image> needleLook = needle->AddComponent<Image>();
    needleLook->SetColor(Palette::Text);
    needleLook->SetCornerRadius(5);
    wheel.pointer = &rectangle;

    // A padding of 340 / 2 - 18 = 152 on each side leaves a dot 36 across, which covers the
    // needle's pivot.
    const Box centre = dial.Overlay(Padding::All(DialLength / 2 - 18)).Named("Centre");
    const Ref<Image> dot = centre.Add<Image>();
    dot->SetColor(Palette::Drifter);
    dot->SetCornerRadius(Infinity);

    // Added last, so that it lies over the rings, the needle and the dot. It listens for the
    // press, not the click, because the moment the finger lands is what the game judges.
    const auto area = dial.TouchArea().Named("WheelArea");
    area->onPress.Add(&view, [&view] { view.OnTap(); });
}

}  // namespace

void BuildMiniGameView(MiniGameView& view, Screen screen) {
    // Closing goes through OnBack, which refuses while a round runs or a win is being confirmed.
    const auto dialog = screen.Dialog("Jail Lock Game", {&view, &MiniGameView::OnBack}, Measure::Panel);
    const Node& column = dialog;
    column.Paragraph("Jail Lock Game Hint").Centred();

    // View and controller point at each other: the view passes on the start and the taps, the
    // controller reports the result. The view uses its pointer unchecked, so it must be set before
    // the screen is shown.
    TimingWheelController& wheel = *view.Object().AddComponent<TimingWheelController>();
    view.timingWheelController = &wheel;
    wheel.miniGameView = &view;
    AddDial(view, wheel, column);

    const Box stats = column.Row(Space::Wide).Named("Stats");
    wheel.hitsText = stats.Heading().Named("Hits");
    stats.Spacer();
    wheel.timerText = stats.Heading().Named("TimeLeft");
    wheel.timerProgressBar = column.ProgressBar(Palette::Drifter).Named("TimeBar");
    const Box marks = column.Row(Space::Tight).Named("Marks").Centred();
    SegmentedProgressBar& bar = *marks.Add<SegmentedProgressBar>();
    // Both colours must be set before the bar makes its marks, and must differ, since the bar
    // tells a claimed mark by its colour.
    bar.emptyColor = Palette::Line;
    bar.claimedColor = Palette::Good;
    wheel.claimedProgressBar = &bar;
}

void BuildJailView(JailView& view, Screen screen) {
    // It opens from the jail clock at the top of the HUD, which bears the lock already: with no emblem of its own it
    // stands whole beneath that clock on screens of every width.
    const auto dialog = screen.Dialog("Jail Title", {&view, &JailView::CloseView});
    const Node& column = dialog;
    view.timerText = column.Heading().Named("JailCountdown").Centred();
    column.Paragraph("Jail Sentence Message").Centred();
    const auto play =
        column.PrimaryButton("Play Lock Game", {&view, &JailView::PlayMiniGame}, "lock_open").Named("JailPlayMiniGame");
    // The price stands inside the button; JailView fills in its icon and number once the price is
    // known.
    const Box price = play.Row(Space::Tight);
    view.currencyImage = price.Picture(Size::Tiny).Sized(36, 36);
    view.priceText = price.Strong().Named("JailTryPrice");
}

void RegisterJailViews() {
    RegisterView({ViewLayer::Global}, BuildMiniGameView);
    RegisterView({ViewLayer::Gameplay}, BuildJailView);
}

}  // namespace NORV::Velkor
