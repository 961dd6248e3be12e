#pragma once

#include "ui/screens/workshop/workshop_view.h"

namespace NORV {
class UiStepper;
class UITweenPreset;
}  // namespace NORV

namespace NORV::Velkor {

/// One setting's tab, and its stepper.
struct UIStepperParent {
    Ref<UiStepper> uiStepper;
    /// The tab's mark, and what holds the stepper.
    Ref<SceneObject> selectedObject, stepperObject;
    Ref<UITweenPreset> uiTweenPreset;
};

/// Ten settings of the selected car. Each step moves the car at once, and nothing is saved until the player applies.
class CarTuningView final : public WorkshopView {
public:
    /// How much larger than its rim a tyre must be, in inches.
    static constexpr float LeastTireWall = 6;

    Ref<Text> carNameText;
    OrderedMap<CarTuningType, UIStepperParent> uiStepperMapping;

    void OnClickOnTuningType(CarTuningType type);
    void OnStepperChanged(CarTuningType type, float value);
    void ResetCurrentTuningType();
    void ResetAllTuningType();
    void OnApplyBtnClick();
    void OnDriftTuningBtnClick();
    void OnBack();

protected:
    void OnViewShown() override;

private:
    Vector2 RangeOf(CarTuningType type) const;
    /// Writes the value into the car's settings, and shows it on the car.
    void ChangeSetting(CarTuningType type, float value);
    void ShowSettings();
    void TakeSnapshots();
    /// The settings that differ from those that the server keeps.
    std::vector<CarTuningType> Changes();
    void RevertChanges();
    void RevertAndLeave();
    void WatchAdAndSave();
    void Save(bool shouldUpdateCounter);

    /// The settings as they were last saved.
    CarTuneSettings m_CurrentTuneSettings;
    CarTireSettings m_CurrentTireSettings;
    CarTuningType m_SelectedTuningType = CarTuningType::RimWidth;
};

void BuildCarTuningView(CarTuningView& view, Kit::Screen screen);

}  // namespace NORV::Velkor
