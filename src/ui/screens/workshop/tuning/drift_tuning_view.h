#pragma once

#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_data_assets.h"
#include "ui/framework/views/view_registry.h"

namespace NORV::Velkor {

class TabGroupHandler;

/// Edits a copy of the selected car's drift tuning, which becomes the car's once it has been saved. It is made anew
/// for every show.
class DriftTuningView final : public VelkorBaseView {
public:
    struct SettingSlider {
        float DriftTuningSettings::* setting;
        Ref<Slider> slider;
        Ref<Text> valueText;
    };

    std::vector<SettingSlider> sliders;
    /// Off, then on.
    Ref<TabGroupHandler> allowDynamicSteeringGripTabGroupHandler;

    void OnSliderValueChanged(float DriftTuningSettings::* setting, float value);
    void OnApplyBtnClick();
    void OnResetBtnClick();
    void OnCancelBtnClick() { Hide(false, false); }

protected:
    void OnViewCreate() override;

private:
    void OnTabSelect(int index) { m_DataToUpdate.allowDynamicSteeringGrip = index == 1; }
    void OnSaved(bool success, const std::string& refusal);
    void Refresh();
    const DriftTuningSettings& Saved() const { return m_SelectedCarConfigData->Value()->customizedDriftTuningSettings; }

    Asset<CarConfigurationData> m_SelectedCarConfigData;
    DriftTuningSettings m_DataToUpdate;
};

void BuildDriftTuningView(DriftTuningView& view, Kit::Screen screen);

}  // namespace NORV::Velkor
