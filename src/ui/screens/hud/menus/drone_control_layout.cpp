#include "core/data/game_state.h"
#include "ui/screens/hud/controls/touch_stick.h"
#include "ui/screens/hud/hud_layouts.h"
#include "ui/screens/hud/hud_parts.h"
#include "ui/screens/hud/menus/drone_control_view.h"

namespace NORV::Velkor {
namespace {

using Kit::Anchor;

constexpr float ClimbButtonLength = 148;
constexpr float ZoomStep = 0.2f;

void AddClimbButton(DroneControlView& view, Kit::Box column, std::string name, Kit::IconName icon, float throttle) {
    const auto button = Hud::RoundButton(column, std::move(name), icon, {}, ClimbButtonLength);
    button->onPress.Add(&view, [&view, throttle] { view.SetThrottle(throttle); });
    button->onRelease.Add(&view, [&view] { view.SetThrottle(0); });
}

/// The corners and the cross of a camera's finder.
void AddFinder(Kit::Box layer) {
    std::vector<Vector2> strokes{{-18, 0}, {18, 0}, {0, -18}, {0, 18}};
    for (const Vector2& side : {Vector2(1, 1), {1, -1}, {-1, 1}, {-1, -1}}) {
        const Vector2 corner = side * Vector2(420, 250);
        strokes.insert(strokes.end(),
                       {corner, corner - Vector2(side.x * 56, 0), corner, corner - Vector2(0, side.y * 56)});
    }
    const Ref<PolyLine> finder = layer.Child("Finder").Add<PolyLine>();
    finder->SetPoints(strokes);
    finder->SetSeparateStrokes(true);
    finder->SetThickness(3);
    finder->SetColor(Colors::White.WithAlpha(0.6f));
}

}  // namespace

void BuildDroneControlView(DroneControlView& view, Kit::Screen screen) {
    const Kit::Box layer = Hud::Layer(screen, "DroneControls").Unmirrored();
    const auto area = Hud::Shape(Hud::Layer(layer, "LookArea"), Colors::Clear);
    area->SetRaycastTarget(true);
    view.cameraInputHandler = area.Add<DroneCameraInputHandler>();
    AddFinder(layer);

    // The stick and the climb keep the hands that the driving controls give them, but the way back stands, and
    // points, where every other screen of the language has it.
    const Kit::Box wayBack = Hud::Layer(screen, "DroneWayBack");
    const auto back = Hud::RoundButton(wayBack, "Back", "arrow_back", {&view, &DroneControlView::OnBackToGamePlay});
    back.Pinned(Anchor::TopStart, Vector2(Hud::Edge)).Add<ButtonShortcut>(Key::Escape, PadButton::East);
    view.joystickController = Hud::Stick(layer, "DroneStick");

    const Kit::Box climb = layer.At(Anchor::BottomEnd);
    AddClimbButton(view, climb, "Climb", "keyboard_double_arrow_up", 1);
    AddClimbButton(view, climb, "Sink", "keyboard_double_arrow_down", -1);

    // Online, the voice controls keep the foot of the screen: the zoom stands above them rather than under their
    // buttons.
    const bool isOnline = Asset<GameStateScriptableData>()->Value().gamePlayState == GamePlayState::Multiplayer;
    const float foot = isOnline ? Hud::Edge + Kit::TouchTarget + Kit::Space::Normal : Hud::Edge;
    const auto zoom =
        layer.At(Anchor::Bottom, foot).Pill().Named("Zoom").Width(Kit::Measure::Panel).Pad(Kit::Space::Tight);
    zoom.IconButton("zoom_in", {&view, [&view] { view.ZoomOnTap(-ZoomStep); }}).Named("ZoomIn");
    view.zoomSlider = zoom.Slider(0, 1, {&view, &DroneControlView::OnZoomCamera});
    view.zoomSlider->SetValueWithoutNotify(1);
    zoom.IconButton("zoom_out", {&view, [&view] { view.ZoomOnTap(ZoomStep); }}).Named("ZoomOut");
}

}  // namespace NORV::Velkor
