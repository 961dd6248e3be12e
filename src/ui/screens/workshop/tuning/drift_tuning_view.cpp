/*
 * Lets the player edit a copy of the car's drift settings and sends the whole copy off when it is
 * applied. Each change lands in m_DataToUpdate, and Refresh draws the sliders, their numbers and
 * the tabs from it. The car's own settings are only read here, through Saved, so cancelling has
 * nothing to undo.
 */
#include "ui/screens/workshop/tuning/drift_tuning_view.h"

#include "car/garage/data/car_events.h"
#include "platform/base/text_format.h"
#include "ui/framework/widgets/tab_group_handler.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

// The sliders' values are compared with a tolerance, so a rounding error alone is not taken for a
// change.
bool HasChanges(const DriftTuningSettings& a, const DriftTuningSettings& b) {
    return !Approximately(a.forwardGrip, b.forwardGrip) || !Approximately(a.steeringGrip, b.steeringGrip) ||
           !Approximately(a.steeringAngle, b.steeringAngle) || a.allowDynamicSteeringGrip != b.allowDynamicSteeringGrip;
}

}  // namespace

void DriftTuningView::OnViewCreate() {
    m_DataToUpdate = Saved();
    allowDynamicSteeringGripTabGroupHandler->onTabSelect.Add(this, &DriftTuningView::OnTabSelect);
    Refresh();
}

void DriftTuningView::Refresh() {
    for (const SettingSlider& row : sliders) {
        // Set without notifying, because OnSliderValueChanged calls this method again.
        row.slider->SetValueWithoutNotify(m_DataToUpdate.*row.setting);
        row.valueText->SetText(FormatNumber(m_DataToUpdate.*row.setting, "F2"));
    }
    allowDynamicSteeringGripTabGroupHandler->HighlightSelectedTab(m_DataToUpdate.allowDynamicSteeringGrip ? 1 : 0);
}

void DriftTuningView::OnSliderValueChanged(float DriftTuningSettings::* setting, float value) {
    m_DataToUpdate.*setting = value;
    Refresh();
}

void DriftTuningView::OnResetBtnClick() {
    // Only the copy goes back to the defaults; the player still has to apply them.
    m_DataToUpdate = DriftTuningSettings::GetDefaultDriftTuningSettings();
    Refresh();
}

void DriftTuningView::OnApplyBtnClick() {
    // Compared with the saved settings, so a value moved and put back sends no request.
    if (!HasChanges(Saved(), m_DataToUpdate)) {
        return GlobalUI()->ShowToastMessageView("No Changes To Apply", MessageType::Error);
    }
    Asset(Events::Processing)->Raise(true);
    Asset<UpdateDriftTuningSettingsEvent>()->Raise({m_DataToUpdate, {this, &DriftTuningView::OnSaved}});
}

void DriftTuningView::OnSaved(bool success, const std::string& refusal) {
    Asset(Events::Processing)->Raise(false);
    // Refused or not, the screen shows what the server keeps.
    m_DataToUpdate = Saved();
    Refresh();
    if (!success) return GlobalUI()->ShowToastMessageView(refusal, MessageType::Error);
    GlobalUI()->ShowToastMessageView("Drift Tuning Settings Updated");
}

}  // namespace NORV::Velkor
