#pragma once

#include "car/garage/data/car_data_assets.h"
#include "car/garage/data/car_events.h"
#include "car/garage/data/car_saved_data.h"
#include "core/base/manager.h"
#include "gameplay/career/data/career_data.h"

namespace NORV::Velkor {

/// Keeps the player's work on each car on the back-end, and puts it onto the cars' configurations.
///
/// The fetched records are applied again whenever another one arrives, so each save also updates its local record.
class CarCharacterManager : public VelkorManager {
public:
    /// Null when the write succeeded.
    using WriteAction = Action<const BackendError*>;

    /// Saves the selected car's fitted parts, and fits them if that succeeds.
    void UpdateVisualPartCharacterData(const FittedParts& parts, WriteAction onSaved);
    void UpdateCharacterVisuals(const std::string& characterId, const FittedParts& parts, WriteAction onWritten);

protected:
    void AddListeners() override;
    void Initialize() override;

private:
    void Write(const std::string& characterId, const TextMap& values, WriteAction onWritten);
    CarSavedData& LocalRecord(const CarConfiguration& car) { return m_Characters->Value()[car.characterId]; }

    void GrantMissingCharacters();
    void ApplyCharacterData();
    void ApplySavedData(CarConfiguration& car, const CarSavedData& saved);

    void SetSecretPolice(CarConfiguration& car, bool isWanted);
    void OnCareerPostInitialized();
    void OnToggleSecretPolice(const SecretPoliceToggleEventArgs& toggle);

    void OnPaintUpdated(const PaintUpdatedEventArgs& change);
    void OnUpdateDriftTuning(const UpdateDriftTuningSettingsEventArgs& change);
    void OnTuneSettingsUpdated(bool isCounted, const Action<bool, const std::string&>& respond);
    void OnBackendLogin(const LoginResult& login);
    void OnResetTuningCounter(const Action<>& onDone);
    void WriteTuningCounter(int count, Action<> onDone);

    Asset<CarContainer> m_CarContainer;
    Asset<CarConfigurationData> m_SelectedCar;
    Asset<BackendCharacterData> m_Characters;
    Asset<CareerData> m_Career;
    Asset<IntPreferenceData> m_TuningCounter{CarPreferences::CarTuningCounter};
};

}  // namespace NORV::Velkor
