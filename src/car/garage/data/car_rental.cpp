/*
 * Lists the JSON fields of the rental configuration and of the player's progress, and picks the
 * rotation's entry for a given day.
 */
#include "car/garage/data/car_rental.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(CarRentStage, (), (requiresAd, rewards, unlock));
DEFINE_JSON(RentalProgression, (), (stages));
DEFINE_JSON(PostRental, (), (validDays, discountPercent));
DEFINE_JSON(RentalRenderUrls, (), (mainScreenUrl, offerCarouselUrl, offerEnglishUrl, offerArabicUrl));
DEFINE_JSON(CarRotation, (), (pool));
DEFINE_JSON(CarRentingSystem, (), (rentalDurationHours, gameEnvironment, rentalProgression, postRental, carRotation));
DEFINE_JSON(PlayerCarRentalData, (), (expiryTicks, offerCarouselUrl, offerEnglishUrl, offerArabicUrl));
DEFINE_JSON(PlayerCarRentalProgress, (), (currentStage, roundEndTicks, postRentalExpiryTicks));

const CarRotation::Pool::value_type* CarRotation::EntryFor(DateTime localTime) const {
    // The weekday serves as a position in the pool, so the pool's order is part of the
    // configuration: Sunday is 0 and Wednesday is 3, the fourth car. With only three cars
    // Wednesday gives null. The pointer leads into the pool itself and lasts only while the pool
    // is unchanged.
    const auto day = static_cast<size_t>(localTime.GetDayOfWeek());
    return day < pool.size() ? &*std::next(pool.begin(), day) : nullptr;
}

}  // namespace NORV::Velkor
