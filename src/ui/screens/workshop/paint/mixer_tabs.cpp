/*
 * Mixes colours from a hue wheel and sliders, for the body paint and for the glass. The widgets
 * themselves hold the colour: MixedColor reads them afresh each time. Input by the user redraws
 * the swatch and bars and then goes to the car, while showing an existing colour sets the widgets
 * silently, so opening a tab changes nothing on the car.
 */
#include "ui/screens/workshop/paint/mixer_tabs.h"

#include "car/garage/data/car_events.h"
#include "platform/base/text_format.h"
#include "ui/screens/workshop/paint/hue_color_picker.h"

namespace NORV::Velkor {

void MixerSlider::SetValueWithoutNotify(float value) const {
    slider->SetValueWithoutNotify(value);
    ShowValue();
}

// Rounded to one decimal for display only; 0.46 reads as 0.5.
void MixerSlider::ShowValue() const {
    text->SetText(FormatNumber(Value(), "0.0"));
}

void ColorMixerTab::OnViewCreate() {
    colorPicker->OnHueValueChanged.Add(this, &ColorMixerTab::SetHueColor);
    // Needed for taps, which raise no drag step.
    colorPicker->OnHueValuePointerUp.Add(this, &ColorMixerTab::SetHueColor);
}

Color ColorMixerTab::MixedColor() const {
    return Color::FromHsv(colorPicker->GetHueValue(), saturation.Value(), brightness.Value());
}

// All three widgets must be set before the updates, since each update mixes from all of them.
void ColorMixerTab::SetKnobByColor(Color color) {
    const Vector3 hsv = color.ToHsv();
    colorPicker->SetKnobByHueValue(hsv.x);
    saturation.SetValueWithoutNotify(hsv.y);
    brightness.SetValueWithoutNotify(hsv.z);
    UpdateSaturationWithoutNotify();
    UpdateBrightnessWithoutNotify();
}

void ColorMixerTab::SetHueColor(float hue) {
    // After a change of hue both bars end in the full colour, whatever the sliders say.
    const Color pure = Color::FromHsv(hue, 1, 1);
    SetSaturation(pure);
    SetBrightness(pure);
    selectedColor->SetColor(MixedColor());
    SendToCar();
}

void ColorMixerTab::OnChangeSaturation() {
    UpdateSaturationWithoutNotify();
    SendToCar();
}

void ColorMixerTab::OnChangeBrightness() {
    UpdateBrightnessWithoutNotify();
    SendToCar();
}

void ColorMixerTab::UpdateSaturationWithoutNotify() {
    selectedColor->SetColor(MixedColor());
    // Each slider recolours the other's bar. With red at full brightness and saturation 0.5, the
    // brightness bar runs from black to pink (1, 0.5, 0.5).
    SetBrightness(MixedColor());
    saturation.ShowValue();
}

void ColorMixerTab::UpdateBrightnessWithoutNotify() {
    selectedColor->SetColor(MixedColor());
    SetSaturation(MixedColor());
    brightness.ShowValue();
}

void ColorMixerTab::SetSaturation(Color end) {
    saturationGradient->SetGradient(LinearGradient::Across(Colors::White, end));
}

void ColorMixerTab::SetBrightness(Color end) {
    brightnessGradient->SetGradient(LinearGradient::Across(Colors::Black, end));
}

void AdvancePaintTabView::OnViewShown() {
    const CarPaintPreset& paint = carPaintView->BodyPaint();
    glossiness.SetValueWithoutNotify(paint.paintMaterial.glossiness);
    metallic.SetValueWithoutNotify(paint.paintMaterial.metallic);
    SetKnobByColor(paint.mainPaintColor);
}

void AdvancePaintTabView::OnGlossinessMetallicValueChange() {
    glossiness.ShowValue();
    metallic.ShowValue();
    SendToCar();
}

// Sends a new paint without a preset name, which is how CarPaintView knows to open on this tab
// next time.
void AdvancePaintTabView::SendToCar() {
    carPaintView->UpdateBodyPaint(
        CarPaintPreset{.mainPaintColor = MixedColor(), .paintMaterial = {glossiness.Value(), metallic.Value()}});
}

void WindowTabView::OnViewShown() {
    ShowTint(carPaintView->WindshieldColor());
}

void WindowTabView::ShowTint(Color tint) {
    // Opacity is kept apart because the wheel and the other two sliders carry no alpha.
    opacity.SetValueWithoutNotify(tint.a);
    SetKnobByColor(tint);
}

void WindowTabView::UpdateOpacity() {
    opacity.ShowValue();
    SendToCar();
}

void WindowTabView::ResetToDefault() {
    ShowTint(defaultColor);
    // ShowTint is silent, so the car must be told separately. It gets the default itself, not a
    // colour mixed back from the widgets.
    UpdateWindshieldColor(defaultColor);
}

void WindowTabView::UpdateWindshieldColor(Color color) {
    Asset<WindshieldPaintUpdatedScriptableEvent>()->Raise({.windShieldPaintData = {color}});
    // The event only shows the tint; this flag gets it saved when the screen goes.
    carPaintView->SetWindshieldDirty();
}

}  // namespace NORV::Velkor
