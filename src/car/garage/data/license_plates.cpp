/*
 * Fills a plate record from its catalogue item and finds blank plate templates by country,
 * category and shape. SetItemData completes the four fields read from JSON. The look-ups never add
 * an entry: a miss gives null or an empty reference.
 */
#include "car/garage/data/license_plates.h"

#include "car/garage/data/car_functions.h"
#include "platform/base/json_record.h"
#include "platform/base/text.h"

namespace NORV::Velkor {

DEFINE_JSON(CarPlateConfig, (), (countryCode, plateChars, plateCategory, isExclusive));
DEFINE_JSON(LicensePlateTitleConfig, (), (availablePlates));

void CarPlateConfig::SetItemData(const Inventory& item) {
    // The stored id doubles as the mark that the item is set, so a second call changes no field.
    if (!IsBlank(itemId)) return Log::Error("Item ID is already set for this plate config. Cannot change it.");

    itemId = item.itemId;
    // An item without prices leaves the list empty, which is what IsFreePlate tests.
    purchasePrices = CurrencyPrices(item);
    plateImages = item.images;
    catalogItemName = item.itemName;
}

AssetReference LicensePlate::GetPlateOfType(LicensePlateType type) const {
    const auto plate = licensePlateTemplates.find(type);
    return plate == licensePlateTemplates.end() ? AssetReference() : plate->second;
}

// The pointer leads into the map itself, so it must not be kept beyond the removal of that entry.
const LicensePlate* LicensePlateContainer::GetLicensePlateOfType(const std::string& countryCode,
                                                                 LicensePlateCategory category) const {
    const auto country = licensePlates.find(countryCode);
    if (country == licensePlates.end()) return nullptr;
    const auto plate = country->second.find(category);
    return plate == country->second.end() ? nullptr : &plate->second;
}

}  // namespace NORV::Velkor
