#pragma once

#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_data_assets.h"
#include "car/garage/data/car_functions.h"
#include "core/base/manager.h"
#include "core/data/game_state.h"

namespace NORV::Velkor {

struct CatalogLookUp;

/// Keeps one record for each known plate, tells every car which plate it carries, and buys, applies and removes them.
class LicensePlateManager : public VelkorManager {
protected:
    void AddListeners() override;

private:
    void OnBackendLogin(const LoginResult& login);
    void OnDataInitialized(DataInitializeState state);
    void SetUpOwnedPlates();
    void OnOwnedPlatesLookedUp(const CatalogLookUp& lookUp);
    void FetchLicensePlates(const Action<bool>& respond);
    void ApplyPlatesToCars();

    void PurchaseOrApplyLicensePlate(const PurchaseOrApplyLicensePlateArgs& choice);
    void TakeResult(const ApplyLicensePlateResult& result);
    void TakeStack(const InventoryItem& stack);
    void ShowAppliedPlate();

    Asset<LicensePlateContainer> m_Plates;
    Asset<CarConfigurationData> m_SelectedCar;
    LicensePlateTitleConfig m_LicensePlateTitleConfig;
    /// Empty until they have all been read.
    std::optional<std::vector<InventoryItem>> m_FetchedUserPlateItems;
    bool m_IsAllCatalogPlatesFetched = false;
    bool m_IsInventoryEconomyInitialized = false;
};

}  // namespace NORV::Velkor
