#pragma once
/// Licence plates: bought once, and carried by one car at a time.

#include <map>

#include "core/data/scriptable_data.h"
#include "economy/data/inventory.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {

BOOST_DEFINE_ENUM_CLASS(LicensePlateCategory, Common, Rare)
BOOST_DEFINE_ENUM_CLASS(LicensePlateType, LargePlate, SmallPlate)

inline constexpr char LicensePlateCollectionId[] = "licenseplate";
/// The property of an owned plate's stack that names the car it is on.
inline constexpr char PlateCarProperty[] = "carFriendlyId";

struct CarPlateConfig {
    bool IsFreePlate() const { return purchasePrices.empty(); }
    /// Only once: a record never changes its item.
    void SetItemData(const Inventory& item);
    void SetPurchased(const std::string& plateItemId) { isPurchased = plateItemId == itemId; }
    void SetAppliedCarFriendlyId(std::string friendlyId) { appliedCarFriendlyId = std::move(friendlyId); }

    std::string countryCode;
    /// One character each, from left to right.
    std::vector<std::string> plateChars;
    LicensePlateCategory plateCategory = LicensePlateCategory::Common;
    bool isExclusive = false;

    // Not in JSON.
    std::string catalogItemName;
    bool isPurchased = false;
    std::string appliedCarFriendlyId;
    std::string itemId;
    std::vector<Currency> purchasePrices;
    std::vector<CatalogImage> plateImages;
};
DECLARE_JSON(CarPlateConfig);

using CarPlatePtr = std::shared_ptr<CarPlateConfig>;

/// The blank plates of one country and category.
struct LicensePlate {
    /// Empty when there is none of that shape.
    AssetReference GetPlateOfType(LicensePlateType type) const;

    std::map<LicensePlateType, AssetReference> licensePlateTemplates;
};

struct PurchaseOrApplyLicensePlateArgs {
    std::string plateId;
    CurrencyType currencyType = CurrencyType::Key;
    bool removePlate = false;
    Action<bool> responseAction;
};

struct LicensePlateTitleConfig {
    std::vector<std::string> availablePlates;
};
DECLARE_JSON(LicensePlateTitleConfig);

/// Its value holds the known plates by item id.
class LicensePlateContainer : public BaseScriptableData<OrderedMap<std::string, CarPlatePtr>> {
public:
    const LicensePlate* GetLicensePlateOfType(const std::string& countryCode, LicensePlateCategory category) const;

    std::map<std::string, std::map<LicensePlateCategory, LicensePlate>> licensePlates;

    Multicast<const Action<bool>&> fetchLicensePlates;
    Multicast<const PurchaseOrApplyLicensePlateArgs&> purchaseOrApplyLicensePlate;
    /// Puts the selected car's own plate back after a preview.
    Multicast<> generateAppliedLicensePlateToCar;
    /// Shows a plate, or with null none, on the player's shown cars.
    Multicast<const CarPlatePtr&> generateLicensePlate;
};

}  // namespace NORV::Velkor
