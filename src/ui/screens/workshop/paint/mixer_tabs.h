#pragma once

// The two tabs of the paint screen on which a colour is mixed: the body's, and the glass's.

#include "ui/screens/workshop/paint/car_paint_view.h"

namespace NORV::Velkor {

class HueColorPicker;

/// A slider with its value beside it.
struct MixerSlider {
    float Value() const { return slider->Value(); }
    void SetValueWithoutNotify(float value) const;
    void ShowValue() const;

    Ref<Slider> slider;
    Ref<Text> text;
};

/// A hue wheel with saturation and brightness. The controls are its whole state, and every change is sent to the car.
class ColorMixerTab : public VelkorBaseView {
public:
    Ref<CarPaintView> carPaintView;
    Ref<HueColorPicker> colorPicker;
    MixerSlider saturation, brightness;
    /// The bars of those two sliders.
    Ref<Image> saturationGradient, brightnessGradient;
    Ref<Image> selectedColor;

    void SetHueColor(float hue);
    void OnChangeSaturation();
    void OnChangeBrightness();

protected:
    void OnViewCreate() final;
    /// Sends nothing.
    void SetKnobByColor(Color color);
    Color MixedColor() const;
    virtual void SendToCar() = 0;

private:
    void UpdateSaturationWithoutNotify();
    void UpdateBrightnessWithoutNotify();
    void SetSaturation(Color end);
    void SetBrightness(Color end);
};

class AdvancePaintTabView final : public ColorMixerTab {
public:
    MixerSlider glossiness, metallic;

    void OnGlossinessMetallicValueChange();

protected:
    void OnViewShown() override;

private:
    void SendToCar() override;
};

class WindowTabView final : public ColorMixerTab {
public:
    MixerSlider opacity;
    Color defaultColor = Constant::FactoryWindshieldColor;

    void UpdateOpacity();
    void ResetToDefault();

protected:
    void OnViewShown() override;

private:
    void ShowTint(Color tint);
    void SendToCar() override { UpdateWindshieldColor(MixedColor().WithAlpha(opacity.Value())); }
    void UpdateWindshieldColor(Color color);
};

}  // namespace NORV::Velkor
