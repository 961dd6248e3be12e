#pragma once

#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {

/// A colour wheel whose knob follows the finger. Hue 0 is at the top, and it grows counter-clockwise.
class HueColorPicker final : public Component, public PressHandler, public DragHandler {
public:
    Ref<RectTransform> colorPaletteRect;
    /// Turns about the wheel's middle; its up direction points at the hue.
    Ref<RectTransform> colorPickerKnob;

    /// At every step of a drag, and when the finger leaves.
    Multicast<float> OnHueValueChanged, OnHueValuePointerUp;

    float GetHueValue() const;
    /// Raises nothing.
    void SetKnobByHueValue(float hue) { colorPickerKnob->SetRotation(GetAngleFromHueValue(hue)); }
    static float GetAngleFromHueValue(float hue) { return Clamp01(hue) * 360; }

    void OnPointerDown(const PointerEvent& event) override { SetKnobRotation(event); }
    void OnPointerUp(const PointerEvent& event) override;
    bool DragsAtOnce() const override { return true; }
    void OnBeginDrag(const PointerEvent& event) override { SetKnobRotation(event); }
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override { SetKnobRotation(event); }

private:
    void SetKnobRotation(const PointerEvent& event);
};

/// A wheel, named "HueWheel". Its children are centred in its hole.
Kit::Piece<HueColorPicker> AddHueWheel(Kit::Box parent);

}  // namespace NORV::Velkor
