/*
 * Lets a number be changed by two buttons that step once on a press and go on stepping while held.
 * A side turns the press and release of its Selectable into stepSideValueChanged. The stepper
 * hears it while enabled, adds or subtracts its step and passes the result through
 * SetValueSilently, which clamps and shows it and tells both sides whether they have reached their
 * end.
 */
#include "ui/framework/widgets/ui_stepper.h"

#include "platform/base/text_format.h"
#include "platform/canvas/text.h"
#include "ui/framework/kit/widgets.h"

namespace NORV {
namespace {

constexpr double RepeatInterval = 0.1;
/// Waited on top of the first interval, so that a tap steps only once.
constexpr double RepeatDelay = 0.25;

}  // namespace

void UiStepSide::OnCreate() {
    const Ref<Selectable> selectable = GetComponent<Selectable>();
    selectable->onPress.Add(this, &UiStepSide::OnPointerDown);
    selectable->onRelease.Add(this, &UiStepSide::OnPointerUp);
}

void UiStepSide::MaxValueStateChanged(bool isMaxedOut) {
    m_IsMaxedOut = isMaxedOut;
    GetComponent<Selectable>()->SetInteractable(!isMaxedOut);
}

void UiStepSide::OnPointerDown() {
    m_IsPointerDown = true;
    // From -0.25 the time has to pass 0.1, so the first repeat comes after about 0.35 seconds and
    // later ones about 0.1 apart.
    m_ElapsedTime = -RepeatDelay;
    stepSideValueChanged.Invoke();
}

void UiStepSide::OnFrame() {
    if (!m_IsPointerDown || m_IsMaxedOut) return;
    if (m_ElapsedTime > RepeatInterval) {
        stepSideValueChanged.Invoke();
        Log::Info("side value changed..");
        m_ElapsedTime = 0;
    }
    m_ElapsedTime += Time::Delta();
}

void UiStepper::OnEnable() {
    stepUpSide->stepSideValueChanged.Add(this, &UiStepper::OnStepUp);
    stepDownSide->stepSideValueChanged.Add(this, &UiStepper::OnStepDown);
}

void UiStepper::OnDisable() {
    if (stepUpSide) stepUpSide->stepSideValueChanged.RemoveAll(this);
    if (stepDownSide) stepDownSide->stepSideValueChanged.RemoveAll(this);
}

void UiStepper::SetValue(float value) {
    SetValueSilently(value);
    onValueChanged.Invoke(m_Value);
}

void UiStepper::SetValueSilently(float value) {
    // The ends are tested before the clamp: with a range of 0 to 1, a value of 1.5 blocks the plus
    // side and is stored as 1.
    stepUpSide->MaxValueStateChanged(value >= minMaxRange.y);
    stepDownSide->MaxValueStateChanged(value <= minMaxRange.x);
    m_Value = Clamp(value, minMaxRange.x, minMaxRange.y);
    stepperValueText->SetText(FormatNumber(m_Value, "F2"));
}

void UiStepper::SetStepperRange(float min, float max) {
    minMaxRange = {min, max};
    // A value left outside the new range is pulled in, without a call to onValueChanged.
    SetValueSilently(m_Value);
}

Ref<UiStepper> AddStepperBehaviour(Velkor::Kit::StepperParts& parts) {
    const Ref<UiStepper> stepper = parts.Object().AddComponent<UiStepper>();
    stepper->stepUpSide = parts.plus->Object().AddComponent<UiStepSide>();
    stepper->stepDownSide = parts.minus->Object().AddComponent<UiStepSide>();
    stepper->stepperValueText = parts.value;
    return stepper;
}

}  // namespace NORV
