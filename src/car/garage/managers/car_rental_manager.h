#pragma once

#include "car/garage/data/car_data_assets.h"
#include "car/garage/data/car_events.h"
#include "car/garage/data/car_functions.h"
#include "core/base/manager.h"
#include "core/data/game_state.h"
#include "core/data/variables.h"

namespace NORV::Velkor {

/// Leads the player up the day's rental ladder, takes rented cars back, and tidies the offers that follow a rental.
///
/// The stored progress is never edited in place: a copy is sent, and kept once the back-end has confirmed it.
class CarRentalManager : public VelkorManager {
protected:
    void AddListeners() override;
    void RemoveListeners() override;

private:
    const PlayerCarRentalProgress& Progress() const { return m_Rentals->Value().playerCarRentalProgress; }
    void WriteProgress(const PlayerCarRentalProgress& progress, Action<bool> onWritten = {});

    void OnBackendLogin(const LoginResult& login);
    void PurgePostRentals();
    void OnDayComplete();
    void OnCarPurchased(const CarPurchaseResponse& purchase);
    void DropPostRentals(const std::vector<std::string>& carIds);

    void OnStageRequest(int index, const Action<bool>& respond);
    void CompleteAdStage(int index, Action<bool> respond);
    void GrantRewards(Action<bool> respond);
    void TakeRewards(const std::vector<InventoryItem>& granted);
    void OnRewardsAdded(const std::vector<Inventory>& rewards);
    void LogStage(int stage, const std::vector<Inventory>& rewards);

    void OnGameStateChange(GameState state);
    void SettleRentedCars();

    Asset<CarRentalConfigData> m_Rentals;
    Asset<CarContainer> m_CarContainer;
    Asset<DateTimeVariable> m_Now;
    Asset<StringPreferenceData> m_SelectedCarId{CarPreferences::SelectedCarId};
};

}  // namespace NORV::Velkor
