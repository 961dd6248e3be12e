/*
 * Carries paint, fitted parts, tuning and the undercover state between the back-end's character
 * records and the car configurations. Fetched records flow through ApplyCharacterData onto the
 * cars; changes flow through Write to the server. Most handlers touch the local record and the car
 * when the server has accepted the change, while paint is recorded first and rolled back on
 * failure. The handlers work on the car that was selected when the request came in, even if the
 * answer arrives after another has been chosen. A separate counter of applied tunings is kept in
 * the player's read-only data.
 */
#include "car/garage/managers/car_character_manager.h"

#include "backend/backend_manager.h"
#include "backend/data/backend_events.h"
#include "backend/data/cloud_function.h"
#include "backend/services/character_data_service.h"
#include "car/car_properties.h"
#include "car/garage/data/car_functions.h"
#include "car/garage/managers/garage_requests.h"
#include "car/garage/presentation/police_car_controller.h"
#include "core/data/player_actor_data.h"
#include "economy/data/economy_events.h"
#include "economy/data/game_inventory_data.h"
#include "gameplay/missions/data/mission_actions.h"
#include "platform/base/text.h"
#include "platform/base/text_format.h"
#include "services/data/analytics_log_event.h"
#include "ui/data/message_data.h"
#include "ui/data/ui_events.h"

namespace NORV::Velkor {
namespace {

// The same key is written by WriteTuningCounter and looked up at login, so changing it would lose
// the stored counts.
constexpr char TuningCounterKey[] = "CarTuningCounter";
constexpr char TuningApplied[] = "TUNING APPLIED SUCCESSFULLY!";

/// A save refused for want of room on the server, which the player is told in words of his own language.
bool IsOutOfSpace(const BackendError& error) {
    return error.Code == BackendErrorCode::OutOfSpace;
}

}  // namespace

void CarCharacterManager::AddListeners() {
    Asset<PaintUpdatedEvent>()->AddListener(this, &CarCharacterManager::OnPaintUpdated);
    Asset(Events::CharacterDataUpdated)->AddListener(this, &CarCharacterManager::ApplyCharacterData);
    Asset(Events::GrantCarCharacterIfRequired)->AddListener(this, &CarCharacterManager::GrantMissingCharacters);
    Asset<BackendLoginScriptableEvent>()->AddListener(this, &CarCharacterManager::OnBackendLogin);
    Asset<ToggleSecretPoliceEvent>()->AddListener(this, &CarCharacterManager::OnToggleSecretPolice);
    Asset<UpdateDriftTuningSettingsEvent>()->AddListener(this, &CarCharacterManager::OnUpdateDriftTuning);
    m_Characters->carTuneSettingsUpdated.Add(this, &CarCharacterManager::OnTuneSettingsUpdated);
    m_Characters->resetCarTuningCounters.Add(this, &CarCharacterManager::OnResetTuningCounter);
    m_Career->onPlayerCareerPostInitialized.Add(this, &CarCharacterManager::OnCareerPostInitialized);
}

// The saved work is put onto the cars before the event is raised, so its listeners find
// configurations that are already filled in.
void CarCharacterManager::Initialize() {
    GrantMissingCharacters();
    ApplyCharacterData();
    m_Characters->characterDataInitialized.Invoke();
}

void CarCharacterManager::Write(const std::string& characterId, const TextMap& values, WriteAction onWritten) {
    GetManager<BackendManager>()->GetService<CharacterDataService>()->UpdateData(characterId, values,
                                                                                 std::move(onWritten));
}

// Runs at the start and again on request. An owned car whose stack id is still CarWithoutCharacter
// has no record to save into, so one is asked for.
void CarCharacterManager::GrantMissingCharacters() {
    const std::vector<Inventory>* owned =
        Asset<GameInventoryData>()->GetPlayerInventoryByCollectionId(DefaultCollection);
    // Null means that there is no such collection to go through.
    if (!owned) return;
    for (const Inventory& item : *owned) {
        if (item.stackId == CarWithoutCharacter) GrantCarCharacter(item, "CarCharacterManager");
    }
}

// Goes through all cars again at each update, so a local record that missed a successful save
// would put the older value back onto its car. A car without a record keeps its configuration as
// it is.
void CarCharacterManager::ApplyCharacterData() {
    for (const Ref<CarConfiguration>& car : m_CarContainer->CarConfigurations()) {
        if (const CarSavedData* saved = m_Characters->Value().Find(car->characterId)) ApplySavedData(*car, *saved);
    }
}

// Each field of a record is optional, and an absent one leaves the car's present value. Drift
// tuning differs: without a saved value it goes back to the default settings.
void CarCharacterManager::ApplySavedData(CarConfiguration& car, const CarSavedData& saved) {
    if (saved.bodyPaint) car.bodyPaint = *saved.bodyPaint;
    if (saved.windshieldPaint) car.windShieldPaint = *saved.windshieldPaint;
    if (saved.selectedVisualUpgrades) car.selectedVisualPartItems = *saved.selectedVisualUpgrades;
    // The car gets layers of its own, so that editing them does not change the saved record before
    // a save.
    if (saved.decalLayers) car.selectedDecals = saved.decalLayers->DeepCopy();
    if (saved.windowDecalLayers) car.selectedWindowDecals = saved.windowDecalLayers->DeepCopy();
    // Saved settings are fitted to this car's limits on the way in; the record itself keeps the
    // values that were saved.
    if (saved.tuneSettings) car.customizedTuneSettings = car.WithinRange(*saved.tuneSettings);
    if (saved.wheelSettings) car.customizedTireSettings = car.WithinRange(*saved.wheelSettings);
    if (saved.secretPoliceState) SetSecretPolice(car, *saved.secretPoliceState);
    car.SetDriftTuningSettings(
        saved.driftTuningSettings.value_or(DriftTuningSettings::GetDefaultDriftTuningSettings()));
}

// The saved wish counts only while the police career is active and the rank is high enough. With a
// minimum of 5, rank 4 turns the state off and rank 5 turns it on. The record is not changed, so a
// wish that is refused now can still take effect at a later pass.
void CarCharacterManager::SetSecretPolice(CarConfiguration& car, bool isWanted) {
    const bool state = isWanted && m_Career->GetActiveCareerType() == CareerType::Police;
    const int rank = m_Career->Progression().currentRank;
    Log::Info("State {0} for {1} for rank {2}", state, car.realCarName, rank);
    // The cast is valid only for a police career, which state has just established; otherwise the
    // pointer stays null and the result is false.
    const auto* police = state ? static_cast<const PoliceCareer*>(m_Career->ActiveCareer()) : nullptr;
    car.ToggleSecretPoliceState(police && rank >= police->minLevelForSecretPolice);
}

// The result of SetSecretPolice depends on career and rank, so it is worked out again for each car
// once the career is ready. A car with no saved state is switched off here, whereas ApplySavedData
// leaves it alone.
void CarCharacterManager::OnCareerPostInitialized() {
    Log::Error(std::string(64, '*'));
    for (const Ref<CarConfiguration>& car : m_CarContainer->CarConfigurations()) {
        const CarSavedData* saved = m_Characters->Value().Find(car->characterId);
        if (saved && saved->secretPoliceState) {
            SetSecretPolice(*car, *saved->secretPoliceState);
        } else {
            car->ToggleSecretPoliceState(false);
        }
    }
}

// The new state is worked out once, before the write, so the server, the record, the car and the
// shown model all receive the same value. On failure none of the local ones change, and the caller
// gets the message to show.
void CarCharacterManager::OnToggleSecretPolice(const SecretPoliceToggleEventArgs& toggle) {
    const Ref<CarConfiguration> car = m_SelectedCar->Value();
    const bool state = !car->secretPoliceEnable;
    const auto onWritten = [=, this](const BackendError* error) {
        if (error) return toggle.responseAction(false, IsOutOfSpace(*error) ? "Undercover Not Saved Out Of Space" : "");

        LocalRecord(*car).secretPoliceState = state;
        car->ToggleSecretPoliceState(state);
        const Ref<CarProperties> shown = Asset<PlayerActorData>()->Value().garageCar;
        // The garage may be showing another car by the time the answer arrives; then the
        // configuration alone is changed.
        const bool isShown = shown && shown->carConfiguration == car;
        if (const auto police = isShown ? shown->Part<PoliceCarController>() : nullptr)
            police->ToggleSecretPolice(state);
        toggle.responseAction(true, {});
    };
    Write(car->characterId, {{CarDataKeys::SecretPoliceState, ToJson(state)}}, {this, onWritten});
    Asset<AnalyticsLogEvent>()->Log("career_activity", {{"activity_type", FormatText("Secret_Police_{0}", state)}});
}

// The car already wears the new paint when this runs, while the record still holds the old one.
// From red to blue, the callback keeps red, the record becomes blue, and a failed write turns both
// record and car back to red.
void CarCharacterManager::OnPaintUpdated(const PaintUpdatedEventArgs& change) {
    if (!change.bodyPaintUpdated && !change.windshieldPaintUpdated) return;
    const Ref<CarConfiguration> car = m_SelectedCar->Value();
    // LocalRecord looks up with the index operator, so a car without a fetched record is turned
    // away before reaching it; its paint is not saved.
    if (!m_Characters->Value().contains(car->characterId)) return;

    CarSavedData& record = LocalRecord(*car);
    // The old paints are copied here, before the record is overwritten further down. Taking them
    // later would make the roll-back restore the refused paint.
    const auto onWritten = [=, this, body = record.bodyPaint,
                            windshield = record.windshieldPaint](const BackendError* error) {
        if (!error) return ReportMissionActions<ChangeColorOfCarMissionAction>();
        Log::Error("The car's paint was not saved: {}", error->Message);
        Asset<ShowToastMessageEvent>()->Raise(
            {IsOutOfSpace(*error) ? "Car Paint Not Saved Out Of Space" : "Car Change Not Saved", MessageType::Error});
        // The car goes back to the paint that the server keeps, as the others and the next start see it: with none
        // kept yet, the factory's.
        const bool isShown = m_SelectedCar->Value() == car;
        // Body and windshield are undone separately, so a change to one does not disturb the
        // other.
        if (change.bodyPaintUpdated) {
            // The record gets back exactly what it had, which may be no value at all, while the
            // car always needs a real paint.
            LocalRecord(*car).bodyPaint = body;
            car->bodyPaint = body.value_or(car->factoryPaint);
            if (isShown)
                Asset<BodyPaintUpdatedScriptableEvent>()->Raise(
                    {.bodyPaintPreset = car->bodyPaint, .isRestored = true});
        }
        if (change.windshieldPaintUpdated) {
            LocalRecord(*car).windshieldPaint = windshield;
            car->windShieldPaint = windshield.value_or(WindShieldPaintData{Constant::FactoryWindshieldColor});
            if (isShown) Asset<WindshieldPaintUpdatedScriptableEvent>()->Raise({car->windShieldPaint});
        }
    };
    // The record takes the new paint before the answer, so an update of the character data
    // arriving in between does not put the old paint back onto the car.
    TextMap values;
    if (change.bodyPaintUpdated) {
        values[CarDataKeys::BodyPaint] = ToJson(car->bodyPaint);
        record.bodyPaint = car->bodyPaint;
    }
    if (change.windshieldPaintUpdated) {
        values[CarDataKeys::WindshieldPaint] = ToJson(car->windShieldPaint);
        record.windshieldPaint = car->windShieldPaint;
    }
    Write(car->characterId, values, {this, onWritten});
}

// Sends the parts and does nothing else: the local record and the car are left to the caller's
// callback, as UpdateVisualPartCharacterData does.
void CarCharacterManager::UpdateCharacterVisuals(const std::string& characterId, const FittedParts& parts,
                                                 WriteAction onWritten) {
    Write(characterId, {{CarDataKeys::SelectedVisualUpgrades, ToJson(parts)}}, std::move(onWritten));
}

void CarCharacterManager::UpdateVisualPartCharacterData(const FittedParts& parts, WriteAction onSaved) {
    const Ref<CarConfiguration> car = m_SelectedCar->Value();
    // On success the record and the car are both updated before onSaved runs, so the caller
    // already sees the new parts. On failure the car keeps its old ones, and onSaved receives the
    // error.
    const auto onWritten = [=, this](const BackendError* error) {
        if (!error) {
            LocalRecord(*car).selectedVisualUpgrades = parts;
            ReportMissionActions<ChangeCarPartsMissionAction>();
            car->InitializeSelectedVisualUpgrades(parts);
        }
        onSaved(error);
    };
    UpdateCharacterVisuals(car->characterId, parts, {this, onWritten});
}

void CarCharacterManager::OnUpdateDriftTuning(const UpdateDriftTuningSettingsEventArgs& change) {
    const Ref<CarConfiguration> car = m_SelectedCar->Value();
    // The lambda holds its own copy of the change, because the reference passed in need not
    // outlive this call.
    const auto onWritten = [=, this](const BackendError* error) {
        if (error)
            return change.responseAction(
                false, IsOutOfSpace(*error) ? "Tuning Not Saved Out Of Space" : "Failed Tuning Settings");
        Log::Info("Drift tuning settings updated");
        LocalRecord(*car).driftTuningSettings = change.settingsToUpdate;
        car->SetDriftTuningSettings(change.settingsToUpdate);
        change.responseAction(true, {});
    };
    Write(car->characterId, {{CarDataKeys::DriftTuning, ToJson(change.settingsToUpdate)}}, {this, onWritten});
}

void CarCharacterManager::OnTuneSettingsUpdated(bool isCounted, const Action<bool, const std::string&>& respond) {
    const Ref<CarConfiguration> car = m_SelectedCar->Value();
    // Both settings are copied now, so what is recorded later is what was sent, even if the player
    // goes on adjusting the car during the write.
    const CarTuneSettings tune = car->customizedTuneSettings;
    const CarTireSettings tires = car->customizedTireSettings;
    const auto onWritten = [=, this](const BackendError* error) {
        if (error)
            return respond(false, IsOutOfSpace(*error) ? "Tuning Not Saved Out Of Space" : "Failed Tuning Settings");

        LocalRecord(*car).tuneSettings = tune;
        LocalRecord(*car).wheelSettings = tires;
        // A counted tuning answers the caller after the counter's write, an uncounted one at once.
        // The tuning is already saved by then, so success is reported even if the counter could
        // not be written.
        if (isCounted) {
            Log::Info("Updated Car Tuning Settings, Now Updating Counters");
            WriteTuningCounter(m_TuningCounter->Value() + 1, {this, [respond] { respond(true, TuningApplied); }});
        } else {
            respond(true, TuningApplied);
        }
        ReportMissionActions<ApplyCarTuningMissionAction>();
    };
    Write(car->characterId, {{CarDataKeys::TuneSettings, ToJson(tune)}, {CarDataKeys::WheelSettings, ToJson(tires)}},
          {this, onWritten});
}

// A player without the key gets it written as 0, which also sets the local counter once the server
// agrees. Text that is no number is read as 0.
void CarCharacterManager::OnBackendLogin(const LoginResult& login) {
    const DataRecord* counter = login.ReadOnlyData.Find(TuningCounterKey);
    if (!counter) return WriteTuningCounter(0, {});
    m_TuningCounter->SetValue(ParseInt(counter->Value).value_or(0));
}

void CarCharacterManager::OnResetTuningCounter(const Action<>& onDone) {
    // The tuning that the ad has paid for is the first of the new series.
    WriteTuningCounter(1, onDone);
}

// The local counter moves only when the server has taken the new count. If it stands at 2 and
// writing 3 fails, it stays at 2 and the next counted tuning tries 3 again. onDone runs in both
// cases, so a waiting caller is never left without an answer.
void CarCharacterManager::WriteTuningCounter(int count, Action<> onDone) {
    const auto onAnswer = [=, this](const FunctionAnswer<UpdateUserReadOnlyDataResult>& answer) {
        if (answer.Succeeded()) {
            Log::Info("Updated Data For Car Tuning Counter");
            m_TuningCounter->SetValue(count);
        } else {
            Log::Error("Error in adding key for Car Tuning Counter : {}", answer.Message());
        }
        onDone();
    };
    UpdateUserReadOnlyData(TuningCounterKey, std::to_string(count), DataPermission::Private, {this, onAnswer});
}

}  // namespace NORV::Velkor
