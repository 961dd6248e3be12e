/*
 * Keeps the garage's car list in step with its filters. Tabs, rarity toggles and brand buttons
 * each change one part of the shared CarFilter and then call ApplyFilter, which picks and sorts
 * the cars and refills the list. The list asks ProvideData for its cells by index into that
 * result. InitData has to run before cells are filled, because it stores the view they are given.
 * Scrolling also works with indices into the filtered result, so it comes after the filter.
 */
#include "ui/screens/garage/car_selection_handler.h"

#include <ranges>

#include "gameplay/career/data/career_data.h"
#include "platform/base/json_record.h"
#include "platform/base/text.h"
#include "platform/render/texture.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/screens/garage/car_selection_item.h"

namespace NORV::Velkor {
namespace {

constexpr int OwnedTab = 1;
// Indexed by the tab, so the order must match the markers in selectCarTypeSortIcon.
constexpr const char* SegmentTabs[] = {"", "SUV", "Sedan"};
/// One of the last so many cells is reached in two moves, the first of them quick.
constexpr int LastCells = 7;
constexpr float SlowDownScrollTime = 0.4f;
// The second move starts this long before the first would end, 0.3 seconds in.
constexpr float SlowDownOverlap = 0.1f;

// Used both for the brand buttons' keys and for the filter's comparison, which have to agree.
// Trimming keeps stray spaces from splitting a brand in two.
std::string BrandOf(const CarConfiguration& car) {
    return std::string(Trim(car.realCarManufacturer));
}

/// False when that tab was the chosen one already.
bool ChooseTab(const std::vector<Ref<SceneObject>>& markers, int index) {
    // The active marker is the only record of the chosen tab. An index without a marker throws
    // here, before anything has changed.
    if (markers.at(index)->IsActiveSelf()) return false;
    for (const Ref<SceneObject>& marker : markers) marker->SetActive(marker == markers[index]);
    return true;
}

}  // namespace

std::vector<Ref<CarConfiguration>> CarFilter::Apply(const CarContainer& cars) const {
    const auto passes = [this](const CarConfiguration& car) {
        // A car must pass every test. With the police career chosen, police cars and cars of no
        // career pass, and drifter cars don't.
        return (!ownedOnly || car.isCarPurchased) && (rarities.empty() || std::ranges::count(rarities, car.rarity)) &&
               (segment.empty() || car.carSegment->Name() == segment) && (brand.empty() || BrandOf(car) == brand) &&
               (career == CareerType::None || car.carCareerType == CareerType::None || car.carCareerType == career);
    };
    std::vector<Ref<CarConfiguration>> shown;
    // Walking backwards puts the latest entries of the catalogue first, and the stable sort keeps
    // that order among equals.
    for (const Ref<CarConfiguration>& car : cars.CarConfigurations() | std::views::reverse) {
        if (passes(*car)) shown.push_back(car);
    }
    // Tuples compare from the left and the greater one leads: a new car that isn't trending (1, 0,
    // 0) comes before a trending one of the chosen career (0, 1, 1).
    std::ranges::stable_sort(shown, std::greater(), [this](const Ref<CarConfiguration>& car) {
        return std::tuple(IsNewCar(*car), IsTrendingCar(*car),
                          career != CareerType::None && car->carCareerType == career);
    });
    return shown;
}

void CarBrandItem::InitializeItem(Ref<CarSelectionHandler> handler, const CarConfiguration& car,
                                  const std::string& brand) {
    m_CarSelectionHandler = handler;
    m_Brand = brand;
    Object().SetName("Filter " + brand);
    Object().SetActive(true);
    brandText->SetText(car.ShownManufacturer());
    // A brand without an icon keeps the picture it was copied with.
    if (const CarManufacturerIcon* icon = Asset<CarContainer>()->GetManufacturerIcon(brand))
        carBrandImage->SetSprite(Catalogue::Load<Sprite>(icon->manufacturerFlatIcon));
}

void CarBrandItem::OnBrandClick() {
    m_CarSelectionHandler->OnCarBrandSelected(m_Brand);
}

// Resets the brand and the career but leaves the owned, segment and rarity filters as they were.
// The brand buttons must exist before ChooseBrand can mark them.
void CarSelectionHandler::InitData(Ref<CarSelectionView> view, const std::string& carId) {
    m_CarSelectionView = view;
    InitializeCarBrandItems();
    ChooseBrand({});
    const bool isPolice = Asset<CareerData>()->GetActiveCareerType() == CareerType::Police;
    // Any active career other than police, including none, opens the list on drifter.
    m_Filter.career = isPolice ? CareerType::Police : CareerType::Drifter;
    // The enum's value serves as the tab's index, so the markers must follow the enum's order. The
    // result is ignored because the filter is applied in any case.
    ChooseTab(selectCarCareerTypeSortIcon, static_cast<int>(m_Filter.career));
    ApplyFilter();
    ScrollToSelectedCar(carId);
}

void CarSelectionHandler::InitializeRarityFilter() {
    for (const auto& [rarity, entry] : rarityToggles) {
        entry.toggle->onValueChanged.Add(this, &CarSelectionHandler::UpdateRarityFilteredCars);
    }
}

void CarSelectionHandler::InitializeCarBrandItems() {
    std::map<std::string, Ref<CarConfiguration>> carsByBrand;
    for (const Ref<CarConfiguration>& car : m_CarContainer->CarConfigurations()) {
        // Keeps the first car of each brand, from which its button takes the shown name.
        carsByBrand.try_emplace(BrandOf(*car), car);
    }
    for (const auto& [brand, car] : carsByBrand) {
        // Buttons outlive a visit to the screen, so a later InitData adds only brands that have
        // none yet.
        if (m_InstantiatedCarBrandItems.contains(brand)) continue;
        const auto button = Copy(*carBrandItemTemplate, carBrandItemTemplate->Parent())->GetComponent<CarBrandItem>();
        button->InitializeItem(this, *car, brand);
        m_InstantiatedCarBrandItems[brand] = button;
    }
}

void CarSelectionHandler::ProvideData(SceneObject& cell, int index) {
    if (const auto item = cell.GetComponent<CarSelectionItem>())
        item->SetItem(m_CarConfigurations.at(index), m_CarSelectionView);
}

void CarSelectionHandler::ApplyFilter() {
    // A pending second scroll move holds an index into the old list and must not run on the new
    // one.
    StopAllRoutines();
    List().ClearCells();
    m_CarConfigurations = m_Filter.Apply(*m_CarContainer);
    Log::Info("Car filter: owned only {}, brand '{}', rarities {}, segment '{}': {} cars", m_Filter.ownedOnly,
              m_Filter.brand, ToJson(m_Filter.rarities), m_Filter.segment, m_CarConfigurations.size());
    // The list needs the new count before it fills its cells through ProvideData.
    List().SetTotalCount(std::ssize(m_CarConfigurations));
    List().RefillCells();
}

void CarSelectionHandler::ScrollToSelectedCar(const std::string& carId) {
    const auto car = std::ranges::find(m_CarConfigurations, m_CarContainer->GetCar(carId));
    // The car may be unknown or filtered out; the list then stays where it is.
    if (car == m_CarConfigurations.end()) return;
    const int index = static_cast<int>(car - m_CarConfigurations.begin());
    // With 20 cars, indices 0 to 12 take one move and 13 to 19 take two. The signed size lets a
    // list shorter than 7 go below zero, so there each index takes two.
    if (index < std::ssize(m_CarConfigurations) - LastCells) return List().ScrollToCell(index, scrollTimeInSecond);
    List().ScrollToCell(index, SlowDownScrollTime);
    StartRoutine(WaitForSlowDown(index));
}

Routine CarSelectionHandler::WaitForSlowDown(int index) {
    co_await Seconds(SlowDownScrollTime - SlowDownOverlap);
    List().ScrollToCell(index, scrollTimeInSecond);
}

void CarSelectionHandler::OnToggleSelectedItem(const std::string& carId) {
    // Reaches only the items that are in the list's cells at the moment, not one per car.
    for (const auto& item : GetComponentsInChildren<CarSelectionItem>()) item->ToggleItemSelection(carId);
}

void CarSelectionHandler::OnPurchaseCar(const std::string& carId) {
    for (const auto& item : GetComponentsInChildren<CarSelectionItem>()) item->OnPurchaseCar(carId);
}

void CarSelectionHandler::ReleaseResources() {
    // The filter settings stay; only the cells go, and the filter panel is closed without its
    // animation.
    List().ClearCells();
    carFilter->SetStateOut();
    carFilter->Object().SetActive(false);
}

void CarSelectionHandler::CarSelectSort(int index) {
    // Tapping the chosen tab again would otherwise refill the list for nothing.
    if (!ChooseTab(selectSortIcon, index)) return;
    m_Filter.ownedOnly = index == OwnedTab;
    ApplyFilter();
}

void CarSelectionHandler::CarTypeSelectSort(int index) {
    if (!ChooseTab(selectCarTypeSortIcon, index)) return;
    m_Filter.segment = SegmentTabs[index];
    ApplyFilter();
}

void CarSelectionHandler::CarCareerTypeFilter(int index) {
    if (!ChooseTab(selectCarCareerTypeSortIcon, index)) return;
    m_Filter.career = static_cast<CareerType>(index);
    ApplyFilter();
}

void CarSelectionHandler::UpdateRarityFilteredCars(bool) {
    // Reads all the toggles anew, so it doesn't matter which one changed or to what.
    m_Filter.rarities = ChosenRarities(rarityToggles);
    ApplyFilter();
}

void CarSelectionHandler::OnCarBrandSelected(const std::string& manufacturer) {
    ChooseBrand(manufacturer);
    ApplyFilter();
}

// Only stores and marks the choice. The caller applies the filter, which lets InitData set the
// career first and fill the list once.
void CarSelectionHandler::ChooseBrand(const std::string& manufacturer) {
    m_Filter.brand = manufacturer;
    allCarBrandSelected->SetActive(manufacturer.empty());
    for (const auto& [brand, button] : m_InstantiatedCarBrandItems) button->SetSelected(brand == manufacturer);
}

void CarSelectionHandler::CarFilterButtonOn() {
    const CareerType career = Asset<CareerData>()->GetActiveCareerType();
    // Brings the career tab back to the active career at each opening. If it is chosen already,
    // the list isn't refilled.
    if (career != CareerType::None) CarCareerTypeFilter(static_cast<int>(career));
    carFilter->Object().SetActive(true);
    carFilter->PlayTweenIn();
}

void CarSelectionHandler::CarFilterButtonOff() {
    carFilter->PlayTweenOut();
}

}  // namespace NORV::Velkor
