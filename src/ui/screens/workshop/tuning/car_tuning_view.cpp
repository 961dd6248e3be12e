/*
 * Edits the tuning of the selected car in place and keeps a snapshot of the last saved settings
 * beside it. A step goes through OnStepperChanged to ChangeSetting, which writes the value and
 * raises the event that tells of it; ShowSettings then reads all ranges and values back from the
 * car. The snapshot is what Changes compares with and what RevertChanges restores, so it must be
 * taken when the screen is shown and again after each successful save. Applying either saves at
 * once or asks for a rewarded ad first, depending on the session counter.
 */
#include "ui/screens/workshop/tuning/car_tuning_view.h"

#include "backend/data/remote_settings.h"
#include "car/garage/data/car_events.h"
#include "car/garage/data/car_saved_data.h"
#include "core/data/audio_events.h"
#include "platform/localization/localization.h"
#include "services/data/ad_events.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/widgets/ui_stepper.h"
#include "ui/screens/workshop/workshop_views.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

using enum CarTuningType;

/// The tyre goes before its rim: the car works the rim's share out from the whole wheel.
constexpr CarTuningType ResetOrder[] = {TrackWidth,  CarCamber, FrontSuspensionHeight, RearSuspensionHeight,
                                        CurbWeight,  Braking,   SpringStiffness,       TireProfile,
                                        RimDiameter, RimWidth};

// The one place that ties a tuning type to its field. It serves the customised, default, smallest,
// largest and snapshot settings alike, depending on the structs passed in. The result refers into
// those structs, so it must not outlive them. Two fields are named unlike their types: RimWidth is
// kept in tireWidth, and TireProfile in tireOuterDiameter.
float& Setting(CarTuningType type, CarTuneSettings& tune, CarTireSettings& tires) {
    switch (type) {
        case RimWidth:
            return tires.tireWidth;
        case RimDiameter:
            return tires.rimDiameter;
        case TireProfile:
            return tires.tireOuterDiameter;
        case TrackWidth:
            return tune.trackWidth;
        case CarCamber:
            return tune.camber;
        case FrontSuspensionHeight:
            return tune.frontSuspensionDistance;
        case RearSuspensionHeight:
            return tune.rearSuspensionDistance;
        case CurbWeight:
            return tune.carWeight;
        case Braking:
            return tune.brakeTorque;
        case SpringStiffness:
            return tune.springStiffness;
    }
    throw std::invalid_argument("Unknown tuning type");
}

float& Customized(CarTuningType type, CarConfiguration& car) {
    return Setting(type, car.customizedTuneSettings, car.customizedTireSettings);
}

/// Steps add up small errors, and a step there and back must not count as a change.
float WithoutDrift(float value) {
    // Three decimals are kept: 0.7300001 becomes 730.0001, rounds to 730 and comes back as 0.73. A
    // stepper with a step below 0.001 would lose its steps here.
    constexpr double Precision = 1000;
    return static_cast<float>(std::llround(value * Precision) / Precision);
}

void Confirm(const char* titleKey, const char* textKey, Action<> onYes) {
    GlobalUI()->ShowMessageView(PromptType::ConfirmationPrompt, MessageType::Warning, Localized(titleKey),
                                Localized(textKey), std::move(onYes));
}

}  // namespace

void CarTuningView::OnViewShown() {
    TakeSnapshots();
    carNameText->SetText(Car().ShownCarName());
    Asset(Events::ChangeGameMusic)->Raise(GameMusicType::Customisation);
    ShowSettings();
    OnClickOnTuningType(RimWidth);
    RequestCamera(GetType());
}

void CarTuningView::TakeSnapshots() {
    m_CurrentTuneSettings = Car().customizedTuneSettings;
    m_CurrentTireSettings = Car().customizedTireSettings;
}

Vector2 CarTuningView::RangeOf(CarTuningType type) const {
    CarConfiguration& car = Car();
    CarTireSettings& tires = car.customizedTireSettings;
    if (type == RimWidth) return car.tireWidthRange;
    // Rim and tyre limit each other. With a tyre of 26 the rim may grow to 20, and with a rim of
    // 18 the tyre may shrink to 24. A change to one therefore moves the range of the other.
    if (type == RimDiameter) return {car.wheelDiameterRange.x, tires.tireOuterDiameter - LeastTireWall};
    if (type == TireProfile) return {tires.rimDiameter + LeastTireWall, car.wheelDiameterRange.y};
    // The tyre settings only fill the parameter here, as the types that are left all read the tune
    // settings.
    return {Setting(type, car.minimumTuneSettings, tires), Setting(type, car.maximumTuneSettings, tires)};
}

void CarTuningView::ShowSettings() {
    // All the tabs are refreshed, not just the chosen one, because one setting can move another's
    // range.
    for (const auto& [type, tab] : uiStepperMapping) {
        const Vector2 range = RangeOf(type);
        tab.uiStepper->SetStepperRange(range.x, range.y);
        // Set silently, since a notification would lead back through OnStepperChanged into this
        // method.
        tab.uiStepper->SetValueSilently(Customized(type, Car()));
    }
}

void CarTuningView::OnClickOnTuningType(CarTuningType type) {
    m_SelectedTuningType = type;
    for (const auto& [tabType, tab] : uiStepperMapping) {
        tab.selectedObject->SetActive(tabType == type);
        tab.stepperObject->SetActive(tabType == type);
        // Only the chosen tab's panel is animated. The others go straight to their hidden state.
        tabType == type ? tab.uiTweenPreset->PlayTweenIn() : tab.uiTweenPreset->SetStateOut();
    }
}

void CarTuningView::OnStepperChanged(CarTuningType type, float value) {
    ChangeSetting(type, WithoutDrift(value));
    ShowSettings();
}

void CarTuningView::ChangeSetting(CarTuningType type, float value) {
    Customized(type, Car()) = value;
    // Raised after the write, so a listener that reads the car finds the new value there.
    Asset<CarTuningUpdatedEvent>()->Raise({type, value});
}

void CarTuningView::ResetCurrentTuningType() {
    const float stock = Setting(m_SelectedTuningType, Car().defaultTuneSettings, Car().defaultTireSettings);
    const Vector2 range = RangeOf(m_SelectedTuningType);
    // The stock value may not fit the other settings as they are now. If the stock rim is 20 and
    // the tyre has been set to 24, the rim's range ends at 18, and 18 is what the reset gives.
    ChangeSetting(m_SelectedTuningType, Clamp(stock, range.x, range.y));
    ShowSettings();
}

void CarTuningView::ResetAllTuningType() {
    // Both structs are copied whole before the first event, so no value has to be clamped against
    // one that is not reset yet. The loop then writes each value over itself, just to raise its
    // event in the order of ResetOrder.
    Car().customizedTuneSettings = Car().defaultTuneSettings;
    Car().customizedTireSettings = Car().defaultTireSettings;
    for (const CarTuningType type : ResetOrder) ChangeSetting(type, Customized(type, Car()));
    ShowSettings();
}

void CarTuningView::OnApplyBtnClick() {
    const int allowed = Asset<RemoteSettingsData>()->remoteSettings.gameSettings.allowedTuningSessions;
    // With 3 sessions allowed, counters of 0, 1 and 2 save at once and ask for the counter to be
    // updated. At 3 the player is offered an ad instead.
    if (Asset(CarPreferences::CarTuningCounter)->Value() < allowed) return Save(true);
    Confirm("Watch Ad", "Watch An Ad to tune your car", {this, &CarTuningView::WatchAdAndSave});
}

void CarTuningView::WatchAdAndSave() {
    const auto onCounterReset = [this] {
        Save(false);
        Asset(Events::Processing)->Raise(false);
    };
    const auto onAdEnded = [this, onCounterReset](bool, bool isRewarded, const std::string&) {
        // Without the reward nothing is saved or undone: the changes stay on the car, and the
        // player can apply again.
        if (!isRewarded) return;
        Asset(Events::Processing)->Raise(true);
        // The counter is reset first and the tuning saved from its callback, with no further
        // update of the counter.
        Asset<BackendCharacterData>()->resetCarTuningCounters.Invoke({this, onCounterReset});
    };
    Asset<ShowRewardedAdsEvent>()->Raise(
        {.adServiceType = AdServiceType::AdNetwork, .adResponse = {this, onAdEnded}, .placement = "car_tuning"});
}

void CarTuningView::Save(bool shouldUpdateCounter) {
    const auto onSaved = [this](bool success, const std::string& message) {
        Asset(Events::Processing)->Raise(false);
        if (!success) {
            // The screen and the car show the tuning that the server keeps, as the next start will.
            RevertChanges();
            ShowSettings();
            return GlobalUI()->ShowToastMessageView(message, MessageType::Error);
        }
        // What was just saved becomes the new baseline, so Changes is empty and leaving asks
        // nothing.
        TakeSnapshots();
        GlobalUI()->ShowToastMessageView(message);
    };
    Asset(Events::Processing)->Raise(true);
    Asset<BackendCharacterData>()->carTuneSettingsUpdated.Invoke(shouldUpdateCounter, {this, onSaved});
}

void CarTuningView::OnDriftTuningBtnClick() {
    GlobalUI()->ShowView<DriftTuningView>();
}

std::vector<CarTuningType> CarTuningView::Changes() {
    std::vector<CarTuningType> changed = Car().customizedTuneSettings.GetMismatchedProperties(m_CurrentTuneSettings);
    std::ranges::copy(Car().customizedTireSettings.GetMismatchedProperties(m_CurrentTireSettings),
                      std::back_inserter(changed));
    return changed;
}

void CarTuningView::OnBack() {
    // The edits are already in the car's own settings, so leaving with unsaved ones has to undo
    // them first, and the player is asked before that.
    if (Changes().empty()) return ReturnToUpgradeView();
    Confirm("Changes Will Be Lost", "Changes Lost Message", {this, &CarTuningView::RevertAndLeave});
}

void CarTuningView::RevertChanges() {
    // The list of changes is made once, before the first write, so restoring a setting does not
    // disturb the loop. Settings that match the snapshot raise no event.
    for (const CarTuningType type : Changes()) {
        ChangeSetting(type, Setting(type, m_CurrentTuneSettings, m_CurrentTireSettings));
    }
}

void CarTuningView::RevertAndLeave() {
    RevertChanges();
    ReturnToUpgradeView();
}

}  // namespace NORV::Velkor
