/*
 * Declares a manager whose state sits behind shared asset handles, so the car list, the selection
 * and the rental data are the same ones CarRentalManager works on. Requests and their outcomes
 * have separate handlers, and the car a purchase was for is passed along beside the answer.
 */
#pragma once

#include "backend/data/cloud_function.h"
#include "car/garage/data/car_data_assets.h"
#include "car/garage/data/car_events.h"
#include "car/garage/data/car_functions.h"
#include "core/base/manager.h"
#include "economy/data/economy_events.h"
#include "economy/data/runtime_offer_data.h"

namespace NORV::Velkor {

/// Keeps the selected car and the cars' title data, and makes every purchase of a car, a part or a rim.
class CarManager : public VelkorManager {
protected:
    void OnManagerCreate() override;
    void AddListeners() override;
    void RemoveListeners() override;
    void Initialize() override;

private:
    void SetUpSelectedCar();
    void SelectDefaultCar();
    void OnBackendLogin(const LoginResult& login);

    void OnPurchaseCarRequest(const PurchaseCarEventArg& purchase);
    void OnCarPurchaseAnswer(Ref<CarConfiguration> car, const FunctionAnswer<PurchaseCarFunctionResult>& answer);
    void RequestCarCharacter(const InventoryItem& carStack);
    // Has the same shape as the handler in CharacterManager, which leaves respond uncalled for
    // every type but the character offer.
    void OnPurchaseRuntimeOffer(const RuntimeOfferConfig& requested, RuntimeOfferType type,
                                const Action<bool>& respond);
    void TakeOfferedCar(Ref<CarConfiguration> car, const std::vector<InventoryItem>& stacks);
    void OnUnlockCars(const std::vector<std::string>& carIds);
    void OnLevelUpdate(const LevelUpdateArg& levelUp);

    void OnPurchaseVisualPart(const PurchaseCarVisualPartArgs& purchase);
    void TakeVisualPart(Ref<CarConfiguration> car, const PurchaseCarVisualPartArgs& purchase,
                        const PurchaseInventoryRequest& request);
    void OnGetVisualPartData(const GetCarVisualPartDataArg& request);
    void DescribePart(CarConfiguration& car, const Inventory& item, const std::string& collectionId);

    Asset<CarContainer> m_CarContainer;
    Asset<CarRimContainer> m_CarRimContainer;
    Asset<CarConfigurationData> m_SelectedCar;
    // CarRentalManager reads the same preference and selects its default car when a rental runs
    // out, so the selection can change from outside this class.
    Asset<StringPreferenceData> m_SelectedCarId{CarPreferences::SelectedCarId};
    Asset<IntPreferenceData> m_SelectedCarIndex{CarPreferences::SelectedCarIndex};
    Asset<CarRentalConfigData> m_Rentals;
    Asset<ExecuteGameInventoryOperationEvent> m_InventoryOperation;
    // CarRentalManager listens to this event and reads the car's id straight from
    // carConfiguration, so a response needs that field set.
    Asset<PurchaseCarResponseScriptableEvent> m_CarPurchaseResponse;
};

}  // namespace NORV::Velkor
