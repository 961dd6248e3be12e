/*
 * Turns a touch on a ring into a hue and back, with the knob's rotation as the only state. Touches
 * set the rotation, and the hue is worked out from it whenever it is asked for or reported.
 */
#include "ui/screens/workshop/paint/hue_color_picker.h"

#include "platform/render/texture.h"
#include "platform/scene/catalogue.h"
#include "ui/screens/workshop/workshop_assets.h"

namespace NORV::Velkor {
namespace {

constexpr float WheelDiameter = 312;
constexpr float BandWidth = 56;
constexpr float KnobOutline = 6;

}  // namespace

// The rotation may be negative, so it is wrapped first: -90 becomes 270, a hue of 0.75. A full
// turn reads as 0.
float HueColorPicker::GetHueValue() const {
    return Repeat(colorPickerKnob->Rotation(), 360) / 360;
}

void HueColorPicker::OnDrag(const PointerEvent& event) {
    SetKnobRotation(event);
    OnHueValueChanged.Invoke(GetHueValue());
}

// The knob turns before the hue is read from it. A press alone reports nothing, so a plain tap is
// reported here.
void HueColorPicker::OnPointerUp(const PointerEvent& event) {
    SetKnobRotation(event);
    OnHueValuePointerUp.Invoke(GetHueValue());
}

void HueColorPicker::SetKnobRotation(const PointerEvent& event) {
    const Vector2 towards = colorPaletteRect->ScreenToLocal(event.position) - colorPickerKnob->AnchoredPosition();
    // Straight up gives 0, left gives 90 and right gives -90. Only the direction counts, not the
    // distance from the middle.
    colorPickerKnob->SetRotation(glm::degrees(std::atan2(-towards.x, towards.y)));
}

Kit::Piece<HueColorPicker> AddHueWheel(Kit::Box parent) {
    const Kit::Box wheel =
        parent.Column().Named("HueWheel").Sized(WheelDiameter, WheelDiameter).AlignSelf(Align::Centre).Centred();
    const Ref<Image> band = wheel.Unmirrored().Add<Image>();
    band->SetSprite(Catalogue::Load<Sprite>(WorkshopAssets::HueWheel));
    band->SetCornerRadius(Infinity);
    band->SetRingWidth(BandWidth);
    band->SetRaycastTarget(true);

    // The arm covers the whole wheel, so turning it carries the knob round the ring.
    const Kit::Box arm = wheel.Overlay().Named("Arm");
    const auto knob = arm.Swatch(Colors::Clear).Named("Knob").Sized(BandWidth + KnobOutline, BandWidth + KnobOutline);
    // The knob is 62 across and the band 56; shifting by 3 puts its middle on the band's, as 31 -
    // 3 = 28.
    knob.Pinned(Kit::Anchor::Top, {0, -KnobOutline / 2});
    knob->SetCornerRadius(Infinity);
    knob->SetBorder(KnobOutline, Kit::Palette::Text);

    const Ref<HueColorPicker> picker = wheel.Add<HueColorPicker>();
    picker->colorPaletteRect = wheel;
    picker->colorPickerKnob = arm;
    return {wheel, *picker};
}

}  // namespace NORV::Velkor
