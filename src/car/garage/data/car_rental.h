#pragma once
/// Rentals: a daily ladder of stages that ends in the day's car, and a discount on it for some days afterwards.

#include "core/data/scriptable_data.h"
#include "economy/data/inventory.h"
#include "platform/base/delegate.h"

namespace NORV::Velkor {

struct CarRentStage {
    bool requiresAd = false;
    std::vector<Inventory> rewards;
    /// The stage gives the day's car.
    bool unlock = false;
};

struct RentalProgression {
    std::vector<CarRentStage> stages;
};

struct PostRental {
    int validDays = 0;
    int discountPercent = 0;
};

struct RentalRenderUrls {
    std::string mainScreenUrl;
    std::string offerCarouselUrl;
    std::string offerEnglishUrl;
    std::string offerArabicUrl;
};

struct CarRotation {
    using Pool = OrderedMap<std::string, RentalRenderUrls>;

    /// Null when the pool is too short.
    const Pool::value_type* EntryFor(DateTime localTime) const;

    /// Seven cars, Sunday's first.
    Pool pool;
};

struct CarRentingSystem {
    int rentalDurationHours = 0;
    GameEnvironment gameEnvironment = GameEnvironment::sandbox;
    RentalProgression rentalProgression;
    PostRental postRental;
    CarRotation carRotation;
};
DECLARE_JSON(CarRentingSystem);

/// The offer that follows a rental.
struct PlayerCarRentalData {
    int64_t expiryTicks = 0;
    std::string offerCarouselUrl;
    std::string offerEnglishUrl;
    std::string offerArabicUrl;
};

/// Kept by the server, which alone writes it.
struct PlayerCarRentalProgress {
    /// The stages completed in the present round.
    int currentStage = 0;
    /// When the present round ends and the stages start again, in ticks; 0 before the first stage.
    int64_t roundEndTicks = 0;
    /// By car id.
    OrderedMap<std::string, PlayerCarRentalData> postRentalExpiryTicks;
};
DECLARE_JSON(PlayerCarRentalProgress);

struct CarRentalWrapper {
    CarRentingSystem carRentingSystem;
    PlayerCarRentalProgress playerCarRentalProgress;
    /// The cars whose purchase was started at the post-rental discount.
    std::vector<std::string> carsTriedToPurchaseInRental;
};

class CarRentalConfigData : public BaseScriptableData<CarRentalWrapper> {
public:
    const CarRentStage* GetCarRentStage(int index) const;
    /// Today's car and its picture; empty without a rotation.
    std::string GetCurrentRentCar() const;
    std::string GetCurrentRentRender() const;
    /// Without an id, today's car. One that is still on its way counts as bought; a rented one does not.
    bool CheckIfCarIsAlreadyPurchased(std::string carId = {}) const;
    /// The post-rental offers of cars that the player has not bought.
    OrderedMap<std::string, PlayerCarRentalData> GetAvailableRentalCars() const;
    /// Picture addresses by car id.
    OrderedMap<std::string, std::string> GetAvailableRentalCarousels() const;

    /// The stage to complete, and whether it was; a stage that was not tells why, as a text key.
    Multicast<int, const Action<bool, const std::string&>&> requestToUpdateStage;
};

}  // namespace NORV::Velkor
