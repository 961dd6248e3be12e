/*
 * Builds the HUD's pieces from kit boxes, and lets a key or pad button press an on-screen button.
 * Shape puts an Image on a box's own object; Ring, Glass, Highlight and the two stick parts start
 * from it and then change that image. RoundButton adds a symbol and a Button to a Glass plate, and
 * Stick joins base and knob under one TouchStick.
 */
#include "ui/screens/hud/hud_parts.h"

#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "ui/data/interface_sounds.h"
#include "ui/screens/hud/controls/touch_stick.h"

namespace NORV::Velkor {
namespace {

constexpr float RimWidth = 2.5f;
constexpr float StickLength = 280;
constexpr float KnobLength = 124;

}  // namespace

void ButtonShortcut::OnFrame() {
    // The press that opened this screen must not also close it.
    if (Time::FrameCount() == m_EnabledInFrame || !(Input::WasPressed(m_Key) || Input::WasPressed(m_PadButton))) return;
    const Ref<Button> button = GetComponent<Button>();
    // The press counts only if a touch at the button's centre would land on this very object, so a
    // dialog that lies over the button blocks its key too.
    if (Pointers::Hit(button->Rectangle().WorldRect().Center()) == ObjectRef()) button->Click();
}

Kit::Box Hud::Layer(Kit::Box parent, std::string name) {
    return parent.Overlay().Named(std::move(name));
}

Kit::Piece<Image> Hud::Shape(Kit::Box box, Color color, float cornerRadius) {
    const Ref<Image> image = box.Add<Image>();
    image->SetColor(color);
    image->SetCornerRadius(cornerRadius);
    return {box, *image};
}

Kit::Piece<Image> Hud::Ring(Kit::Box box, Color color, float width) {
    const auto ring = Shape(box, color);
    ring->SetRingWidth(width);
    // With a clockwise fill, a caller can show part of the ring by setting its fill amount.
    ring->SetFillMethod(FillMethod::Clockwise);
    return ring;
}

Kit::Box Hud::Glass(Kit::Box parent, std::string name, Vector2 size, float cornerRadius) {
    const auto plate =
        Shape(parent.Column(0).Named(std::move(name)).Sized(size.x, size.y).Centred(), GlassColor, cornerRadius);
    plate->SetBorder(RimWidth, RimColor);
    // Without this the plate would let touches through, and the Button that RoundButton puts on it
    // would not get them.
    plate->SetRaycastTarget(true);
    return plate;
}

Kit::Piece<Icon> Hud::Symbol(Kit::Box parent, Kit::IconName icon, float length) {
    const auto symbol = parent.Icon(icon).Sized(length, length);
    symbol->SetFontSize(length);
    return symbol;
}

Kit::Piece<Text> Hud::Figure(Kit::Box parent, float fontSize, Color color) {
    const auto figure = parent.Strong().Tinted(color).Centred();
    figure->SetStyle({.size = fontSize, .bold = true, .lineSpacing = 0.8f});
    // A wide number may shrink to 70 percent before it runs out of room: a size of 40 goes down to
    // 28.
    figure->SetMinFontSize(fontSize * 0.7f);
    return figure;
}

Kit::Piece<Button> Hud::RoundButton(Kit::Box parent, std::string name, Kit::IconName icon, Action<> onClick,
                                    float length) {
    const Kit::Box plate = Glass(parent, std::move(name), Vector2(length));
    // The symbol takes half the plate, 48 of the default 96. An empty icon name leaves the plate
    // bare for the caller to fill.
    if (!icon.empty()) Symbol(plate, icon, length * 0.5f);
    const Ref<Button> button = plate.Add<Button>();
    button->pressedScale = 0.92f;
    // The sound hangs on the press, not the click, so it answers the finger at once.
    button->onPress.Add(button, [] { Audio::PlayOneShot(InterfaceSounds::Tap); });
    if (onClick) button->onClick.Add(onClick);
    return {plate, *button};
}

Kit::Box Hud::Highlight(Kit::Box button, Color color) {
    // The glow copies the corners of the button's own Image, so the box must already have one, as
    // Glass and RoundButton give it.
    const float radius = button.Object().GetComponent<Image>()->CornerRadius();
    const auto glow = Shape(button.Overlay().Named("Highlight").Hidden(), color.WithAlpha(0.42f), radius);
    glow->SetBorder(4, color);
    glow->SetShadow({color.WithAlpha(0.3f), {}, 26});
    // As first sibling the glow is drawn behind the symbol instead of over it.
    glow.Object().SetAsFirstSibling();
    return glow;
}

Kit::Box Hud::StickBase(Kit::Box parent, std::string name) {
    const auto base = Shape(parent.Child(name).Sized(StickLength, StickLength), GlassColor.WithAlpha(0.3f));
    base->SetBorder(RimWidth, RimColor);
    base->SetRaycastTarget(true);
    return base.Pinned(Kit::Anchor::BottomStart, Vector2(Edge * 1.75f));
}

Kit::Box Hud::StickKnob(Kit::Box base) {
    const auto knob =
        Shape(base.Column().Named("Knob").Sized(KnobLength, KnobLength).Centred(), Kit::Palette::Text.WithAlpha(0.86f));
    knob->SetGradient(LinearGradient::Down(Colors::White, {0.75f, 0.75f, 0.78f}));
    knob->SetShadow({Colors::Black.WithAlpha(0.35f), {0, -5}, 20});
    return knob;
}

Kit::Piece<TouchStick> Hud::Stick(Kit::Box parent, std::string name) {
    const Kit::Box base = StickBase(parent, std::move(name));
    // The stick sits on the base, the object that takes the touches; the knob is a child of it and
    // so is placed relative to it.
    const Ref<TouchStick> stick = base.Add<TouchStick>();
    stick->background = base;
    stick->handle = StickKnob(base);
    stick->handleLimit = 0.65f;
    return {base, *stick};
}

}  // namespace NORV::Velkor
