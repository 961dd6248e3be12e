#pragma once

#include "platform/canvas/controls.h"

namespace NORV {

namespace Velkor::Kit {
class StepperParts;
}

/// One button of a stepper, on the object of its Selectable. It repeats while held.
class UiStepSide : public Component {
public:
    Multicast<> stepSideValueChanged;

    void MaxValueStateChanged(bool isMaxedOut);

protected:
    void OnCreate() override;

private:
    void OnFrame() override;
    void OnPointerDown();
    void OnPointerUp() { m_IsPointerDown = false; }

    bool m_IsPointerDown = false;
    bool m_IsMaxedOut = false;
    double m_ElapsedTime = 0;
};

/// A number between a minus and a plus button. It always lies in its range.
class UiStepper : public Component {
public:
    Ref<UiStepSide> stepUpSide, stepDownSide;
    Ref<Text> stepperValueText;
    Vector2 minMaxRange{0, 1};
    float step = 1;
    Multicast<float> onValueChanged;

    float Value() const { return m_Value; }
    void SetValue(float value);
    void SetValueSilently(float value);
    void SetStepperRange(float min, float max);
    void OnStepUp() { SetValue(m_Value + step); }
    void OnStepDown() { SetValue(m_Value - step); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float m_Value = 0;
};

/// Brings the kit's Stepper piece to life.
Ref<UiStepper> AddStepperBehaviour(Velkor::Kit::StepperParts& parts);

}  // namespace NORV
