#pragma once

#include <map>

#include "car/garage/data/car_configuration.h"
#include "ui/framework/widgets/recycling_list_helper.h"
#include "ui/screens/garage/rarity_toggle.h"

namespace NORV {
class UITweenPreset;
}

namespace NORV::Velkor {

class CarSelectionHandler;
class CarSelectionItem;
class CarSelectionView;

/// Which cars the list shows. What is left empty lets every car through.
struct CarFilter {
    /// New cars lead, then trending ones, then those of the chosen career, then the latest of the catalogue.
    std::vector<Ref<CarConfiguration>> Apply(const CarContainer& cars) const;

    bool ownedOnly = false;
    std::vector<ItemRarity> rarities;
    /// The name of a segment's asset.
    std::string segment;
    /// Cars of no career always pass.
    CareerType career = CareerType::None;
    std::string brand;
};

/// One button of the brand bar.
class CarBrandItem final : public Component {
public:
    Ref<Image> carBrandImage;
    Ref<Text> brandText;
    Ref<SceneObject> selectedMarker;

    void InitializeItem(Ref<CarSelectionHandler> handler, const CarConfiguration& car, const std::string& brand);
    void OnBrandClick();
    void SetSelected(bool selected) { selectedMarker->SetActive(selected); }

private:
    Ref<CarSelectionHandler> m_CarSelectionHandler;
    std::string m_Brand;
};

/// The car list and its filters.
class CarSelectionHandler final : public RecyclingListHelper {
public:
    float scrollTimeInSecond = 0.5f;
    RarityToggles rarityToggles;
    /// The markers of the tabs: all and owned; all, SUV and sedan; all, police and drifter.
    std::vector<Ref<SceneObject>> selectSortIcon, selectCarTypeSortIcon, selectCarCareerTypeSortIcon;
    /// Its copies stand beside it.
    Ref<SceneObject> carBrandItemTemplate;
    Ref<SceneObject> allCarBrandSelected;
    Ref<UITweenPreset> carFilter;

    void InitData(Ref<CarSelectionView> view, const std::string& carId);
    void ProvideData(SceneObject& cell, int index) override;
    /// Those that pass the filters, in the order of the cells.
    const std::vector<Ref<CarConfiguration>>& ShownCars() const { return m_CarConfigurations; }
    void ScrollToSelectedCar(const std::string& carId);
    void OnToggleSelectedItem(const std::string& carId);
    void OnPurchaseCar(const std::string& carId);
    /// Lets go of the cells, and so of their pictures.
    void ReleaseResources();

    void CarSelectSort(int index);
    void CarTypeSelectSort(int index);
    void CarCareerTypeFilter(int index);
    void OnCarBrandSelected(const std::string& manufacturer);
    void AllCarBrand() { OnCarBrandSelected({}); }
    void CarFilterButtonOn();
    void CarFilterButtonOff();

private:
    void Init() override { InitializeRarityFilter(); }
    void InitializeRarityFilter();
    void InitializeCarBrandItems();
    void UpdateRarityFilteredCars(bool isOn);
    void ChooseBrand(const std::string& manufacturer);
    void ApplyFilter();
    Routine WaitForSlowDown(int index);

    Asset<CarContainer> m_CarContainer;
    Ref<CarSelectionView> m_CarSelectionView;
    CarFilter m_Filter;
    std::vector<Ref<CarConfiguration>> m_CarConfigurations;
    std::map<std::string, Ref<CarBrandItem>> m_InstantiatedCarBrandItems;
};

}  // namespace NORV::Velkor
