/*
 * Answers the garage's questions about rentals by joining the rental configuration and progress
 * with the car container and the player's inventory. Today's car comes from the rotation, and the
 * ownership check decides which post-rental offers remain.
 */
#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_functions.h"
#include "car/garage/data/car_rental.h"
#include "core/data/variables.h"
#include "economy/data/game_inventory_data.h"
#include "platform/base/text.h"

namespace NORV::Velkor {
namespace {

// Uses the player's local date, so the car changes at local midnight.
const CarRotation::Pool::value_type* TodaysEntry(const CarRentalWrapper& rentals) {
    return rentals.carRentingSystem.carRotation.EntryFor(Asset<DateTimeVariable>()->Value().ToLocalTime());
}

}  // namespace

const CarRentStage* CarRentalConfigData::GetCarRentStage(int index) const {
    const std::vector<CarRentStage>& stages = Value().carRentingSystem.rentalProgression.stages;
    if (stages.empty()) Log::Error("No stages found in rental progression.");
    // An index outside the ladder, such as one past the last stage, gives null, so callers must
    // test the result.
    return index >= 0 && index < std::ssize(stages) ? &stages[index] : nullptr;
}

std::string CarRentalConfigData::GetCurrentRentCar() const {
    const auto* entry = TodaysEntry(Value());
    return entry ? entry->first : "";
}

std::string CarRentalConfigData::GetCurrentRentRender() const {
    const auto* entry = TodaysEntry(Value());
    return entry ? entry->second.mainScreenUrl : "";
}

bool CarRentalConfigData::CheckIfCarIsAlreadyPurchased(std::string carId) const {
    if (carId.empty()) carId = GetCurrentRentCar();
    const Ref<CarConfiguration> car = Asset<CarContainer>()->GetCar(carId);
    if (!car) return false;

    const InventoryItem* stack = Asset<BackendPlayerInventoryData>()->GetInventoryItem(carId);
    // A car not marked as purchased counts only if its stack carries an unlock time, which means
    // it was bought and is on its way.
    if (!car->isCarPurchased) return stack && UnlockTimeOf(*stack);
    // A car marked as purchased counts unless its stack has a rental end. Only the presence of
    // that property matters, not whether the time has passed.
    return !stack || !RentalEndOf(*stack);
}

OrderedMap<std::string, PlayerCarRentalData> CarRentalConfigData::GetAvailableRentalCars() const {
    OrderedMap<std::string, PlayerCarRentalData> offers;
    for (const auto& [carId, offer] : Value().playerCarRentalProgress.postRentalExpiryTicks) {
        if (!CheckIfCarIsAlreadyPurchased(carId)) offers[carId] = offer;
    }
    return offers;
}

OrderedMap<std::string, std::string> CarRentalConfigData::GetAvailableRentalCarousels() const {
    OrderedMap<std::string, std::string> pictures;
    // Bought cars are not filtered out here and entries with a blank address are, so the keys can
    // differ from those of GetAvailableRentalCars.
    for (const auto& [carId, offer] : Value().playerCarRentalProgress.postRentalExpiryTicks) {
        if (!IsBlank(offer.offerCarouselUrl)) pictures[carId] = offer.offerCarouselUrl;
    }
    return pictures;
}

}  // namespace NORV::Velkor
