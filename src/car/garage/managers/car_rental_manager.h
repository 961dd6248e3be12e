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
/// The back-end keeps the progress: the stage moves on only by its answers. Here the progress is only tidied for the
/// screens, when a round or an offer runs out, as the back-end does by itself.
class CarRentalManager : public VelkorManager {
protected:
    void AddListeners() override;

private:
    using StageAnswer = Action<bool, const std::string&>;

    const PlayerCarRentalProgress& Progress() const { return m_Rentals->Value().playerCarRentalProgress; }
    /// Starts the stages again once the round is over, and drops the offers that have run out.
    void Tidy();

    void OnBackendLogin(const LoginResult& login);
    void OnDayComplete();
    void OnCarPurchased(const CarPurchaseResponse& purchase);
    void DropPostRentals(const std::vector<std::string>& carIds);

    void OnStageRequest(int index, const StageAnswer& respond);
    void CompleteAdStage(int index, StageAnswer respond);
    void GrantRewards(StageAnswer respond);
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
