// Steering under the left thumb, pedals under the right.

#include "ui/screens/hud/controls/driving_controls.h"
#include "ui/screens/hud/controls/touch_stick.h"
#include "ui/screens/hud/game_play_car_group.h"
#include "ui/screens/hud/hud_layouts.h"
#include "ui/screens/hud/hud_parts.h"

namespace NORV::Velkor {
namespace {

using Kit::Anchor;
namespace Palette = Kit::Palette;

constexpr float ArrowLength = 176;
constexpr float WheelLength = 320;
constexpr float PedalRadius = 30;
// The brake, reverse and nitro columns are offset from this width, and the handbrake takes it as
// its length, so a wider gas pedal moves or resizes them too.
constexpr Vector2 GasSize{148, 264};
constexpr Vector2 BrakeSize{172, 176};
/// From the right edge to the brake.
constexpr float SecondColumn = Hud::Edge + GasSize.x + Kit::Space::Roomy;
constexpr Color NitroColor = Color::Hex(0x38C8FF);

// The button goes on the plate itself, and the piece returned holds both. That lets a caller go on
// to pin the plate or set the button's speeds.
Kit::Piece<DrivingButton> MakeHoldable(Kit::Box plate, Color glow) {
    const Ref<DrivingButton> button = plate.Add<DrivingButton>();
    button->highlight = Hud::Highlight(plate, glow);
    return {plate, *button};
}

Kit::Piece<DrivingButton> AddPedal(Kit::Box layer, std::string name, Vector2 size, int treads, Color glow) {
    const Kit::Box plate = Hud::Glass(layer, std::move(name), size, PedalRadius).Spacing(22);
    for (int tread = 0; tread < treads; ++tread) {
        // Each tread is 58 % of the pedal's width, about 86 for the gas and 100 for the brake. The
        // comparison serves as the blend factor: 1 for the first tread, which takes the glow
        // colour, and 0 for the others, which keep the text colour.
        Hud::Shape(plate.Child("Tread").Sized(size.x * 0.58f, 12),
                   Lerp(Palette::Text, glow, tread == 0).WithAlpha(0.85f));
    }
    return MakeHoldable(plate, glow);
}

Kit::Piece<DrivingButton> AddArrow(Kit::Box layer, std::string name, Kit::IconName icon, float fromLeft) {
    const Kit::Box plate = Hud::Glass(layer, std::move(name), Vector2(ArrowLength));
    Hud::Symbol(plate.Pinned(Anchor::BottomStart, {fromLeft, Hud::Edge}), icon, 124);
    const auto arrow = MakeHoldable(plate, Palette::Accent);
    // Slower than the pedals, so that a tap steers a little. Full lock takes 1 / 4 = 0.25 s
    // instead of 0.125 s, and the way back about 0.14 s instead of 0.1 s.
    arrow->sensitivity = 4;
    arrow->gravity = 7;
    return arrow;
}

Kit::Piece<DrivingButton> AddLettered(Kit::Box layer, std::string name, std::string_view letters, float length,
                                      Color glow) {
    const Kit::Box plate = Hud::Glass(layer, std::move(name), Vector2(length));
    Hud::Figure(plate, 44).Literal(letters);
    return MakeHoldable(plate, glow);
}

Ref<SwipeSteerControl> AddSteeringWheel(Kit::Box layer) {
    const Kit::Box area = layer.Child("SteeringWheel")
                              .Sized(WheelLength, WheelLength)
                              .Pinned(Anchor::BottomStart, {Hud::Edge * 2, Hud::Edge});
    // Draws nothing, but makes the whole square take touches, also between the spokes.
    Hud::Shape(area, Colors::Clear)->SetRaycastTarget(true);

    // Reach is 320 / 2 - 36 - 12 = 112, which ends the spokes just inside the grip.
    constexpr float Grip = 36, Reach = WheelLength / 2 - Grip - 12;
    const Color leather = Palette::Ink.WithAlpha(0.78f);
    const Kit::Box wheel = area.Overlay();
    const Ref<PolyLine> spokes = wheel.Add<PolyLine>();
    // With separate strokes the points are read in pairs, giving three spokes. Their inner ends
    // lie 60 from the middle, 8 beyond the hub's half width of 52.
    spokes->SetPoints({{-Reach, 8}, {-60, 0}, {Reach, 8}, {60, 0}, {0, -Reach}, {0, -60}});
    spokes->SetSeparateStrokes(true);
    spokes->SetThickness(30);
    spokes->SetColor(leather);
    Hud::Ring(wheel, leather, Grip)->SetBorder(2.5f, Hud::RimColor);
    Hud::Ring(wheel, Palette::Accent, Grip)->SetFillMethod(FillMethod::Clockwise, 95, 10);
    Hud::Shape(wheel.Child("Hub").Sized(104, 104), Palette::Raised)->SetBorder(3, Palette::Accent);

    const Ref<SwipeSteerControl> control = area.Add<SwipeSteerControl>();
    // The control sits on the outer area that takes the touch, while its image is the overlay
    // inside, which holds spokes, rings and hub together.
    control->steeringImage = wheel;
    return control;
}

void AddNitro(MobileUIInputController& controls, GamePlayCarGroup& group, Kit::Box layer) {
    // Centred over the brake: (172 - 124) / 2 = 24. It starts at 372, above the reverse button,
    // which ends at 246 + 104 = 350.
    const Kit::Box plate = Hud::Glass(layer, "Nitro", Vector2(124)).Pinned(Anchor::BottomEnd, {SecondColumn + 24, 372});
    Hud::Symbol(plate, "bolt", 56).Tinted(NitroColor);
    // The car group writes to this text as soon as it is enabled, without a null check, so it has
    // to be set while the HUD is built.
    group.numberOfBoostsText = Hud::Figure(plate, Kit::FontSize::Caption);
    controls.nosCooldownProgress = Hud::Ring(plate.Overlay(), NitroColor, 8);
    controls.nosButton = MakeHoldable(plate, NitroColor);
    // The ring shows whether it is ready, and must stay readable while it is not.
    controls.nosButton->showsState = false;
}

// Returns the row, so that the controller holds both gear buttons as one object.
Kit::Box AddGearButtons(MobileUIInputController& controls, Kit::Box layer) {
    const Kit::Box gears = layer.Row().Named("Gears").Pinned(Anchor::BottomEnd, {Hud::Edge, 520});
    Hud::RoundButton(gears, "ShiftDown", "remove", {&controls, &MobileUIInputController::ShiftDown});
    Hud::RoundButton(gears, "ShiftUp", "add", {&controls, &MobileUIInputController::ShiftUp});
    return gears;
}

}  // namespace

// Builds the arrows, the wheel and the stick side by side in one layer, whatever the settings say;
// choosing among them is left to the controller.
Kit::Box AddDrivingControls(Kit::Box group, GamePlayCarGroup& carGroup) {
    const Kit::Box layer = Hud::Layer(group, "DrivingControls");
    MobileUIInputController& controls = *layer.Add<MobileUIInputController>();
    controls.leftButton = AddArrow(layer, "Left", "chevron_left", Hud::Edge);
    controls.rightButton = AddArrow(layer, "Right", "chevron_right", Hud::Edge + ArrowLength + Kit::Space::Wide);
    controls.steeringWheel = AddSteeringWheel(layer);
    controls.joystick = Hud::Stick(layer, "SteeringStick");

    controls.gasButton =
        AddPedal(layer, "Gas", GasSize, 6, Palette::Good).Pinned(Anchor::BottomEnd, Vector2(Hud::Edge));
    // Has the name, size and place of the gas button, so the two are alternatives and not meant to
    // show together.
    controls.gradualGasButton =
        AddPedal(layer, "Gas", GasSize, 6, Palette::Accent).Pinned(Anchor::BottomEnd, Vector2(Hud::Edge));
    // Full gas takes 1 / 1.2, about 0.83 s, instead of 0.125 s. Letting go still drops at the
    // default rate.
    controls.gradualGasButton->sensitivity = 1.2f;
    controls.brakeButton =
        AddPedal(layer, "Brake", BrakeSize, 4, Palette::Bad).Pinned(Anchor::BottomEnd, {SecondColumn, Hud::Edge});
    // Centred over the brake as well: (172 - 104) / 2 = 34.
    controls.reverseButton =
        AddLettered(layer, "Reverse", "R", 104, Palette::Accent).Pinned(Anchor::BottomEnd, {SecondColumn + 34, 246});
    controls.handbrakeButton =
        AddLettered(layer, "Handbrake", "(P)", GasSize.x, Palette::Drifter).Pinned(Anchor::BottomEnd, {Hud::Edge, 336});
    AddNitro(controls, carGroup, layer);
    controls.gearButton = AddGearButtons(controls, layer);
    return layer;
}

}  // namespace NORV::Velkor
