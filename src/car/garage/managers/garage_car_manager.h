#pragma once

#include "car/garage/data/car_data_assets.h"
#include "car/garage/data/car_events.h"
#include "core/base/manager.h"
#include "gameplay/career/data/career_data.h"

namespace NORV {
class FreeLookCamera;
}

namespace NORV::Velkor {

class GaragePartyCars;

/// Puts the selected car, or one that the player wants to look at, into the showroom. The car stays unseen until all
/// of its pieces have arrived, and touches are blocked meanwhile. The car's own upgrades dress it.
class GarageCarManager : public VelkorManager {
public:
    GarageCarManager();
    ~GarageCarManager() override;

    /// Of the car on show.
    Ref<CarConfiguration> CurrentCarConfiguration() const { return m_CurrentCarConfiguration; }

    /// The car-selection screen's cameras.
    Ref<FreeLookCamera> englishCarSelectionFreeLook;
    Ref<FreeLookCamera> arabicCarSelectionFreeLook;
    /// By the number of places in the party's layout.
    std::map<int, Ref<SceneObject>> partyCameraRigCameras;
    /// What stands in for a car of each segment while it loads.
    OrderedMap<Ref<CarSegment>, AssetReference> carLoaders;

protected:
    void OnManagerCreate() override;
    void OnManagerDestroy() override;
    void Initialize() override;
    void RemoveListeners() override;

private:
    Routine SpawnFirstCar();
    void SelectDefaultCarIfUnowned();
    void SpawnCar(Ref<CarConfiguration> configuration, Action<> onComplete = {});
    void PlaceCar(Ref<CarConfiguration> configuration, const TemplateHandle& load);
    Routine FitForCareer();
    void OnCarComplete();
    void EndSpawn();
    void BlockInput(bool isBlocked);

    void OnSelectCarRequest(const std::string& carId);
    void OnCharacterDataResponse();
    void OnPurchaseCarResponse(const CarPurchaseResponse& purchase);
    void OnPlayerCareerInitialized(CareerType career);
    bool SuitsCareer(const CarConfiguration& car) const;
    void CheckForCarDragInCarSelectionView();
    void OnPostFxBlurIntensity(bool isBlurred);

    Asset<CarContainer> m_CarContainer;
    Asset<CarConfigurationData> m_SelectedCar;
    Asset<CareerData> m_Career;
    std::unique_ptr<GaragePartyCars> m_PartyCars;
    OrderedMap<Ref<CarSegment>, TemplateHandle> m_CarLoaderHandles;
    TemplateHandle m_CurrentCarAddressableHandle;
    Ref<CarConfiguration> m_CurrentCarConfiguration;
    Ref<CarProperties> m_CurrentCar;
    Ref<SceneObject> m_CarLoader;
    Action<> m_OnCarSpawnComplete;
    std::string m_LastSpawnCarId;
    bool m_IsCarSpawning = false;
    bool m_IsBlockingInput = false;
};

}  // namespace NORV::Velkor
