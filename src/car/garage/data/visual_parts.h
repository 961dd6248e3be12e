#pragma once
/// The exchangeable parts of a car, and its rims.

#include <map>

#include "economy/data/inventory.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/data_asset.h"

namespace NORV::Velkor {

BOOST_DEFINE_ENUM_CLASS(CarVisualPartType, Hood, FrontBumper, RearBumper, BackPart, Engine, Grill, Spoiler, Rim,
                        RoofPart, MainBody)
/// Finest first.
BOOST_DEFINE_ENUM_CLASS(CarLodLevel, Main, Level1, Level2, Level3)
BOOST_DEFINE_ENUM_CLASS(CarLightType, Main, Brake, Reverse, LeftIndicator, RightIndicator, HighBeam, External)

/// The template of one part for each level of detail.
using LodAssetSet = std::map<CarLodLevel, AssetReference>;
/// The item id fitted in each place; a place without an entry has its stock part.
using FittedParts = OrderedMap<CarVisualPartType, std::string>;

/// The item id of a part that has been taken off.
inline constexpr char RemovedPartId[] = "-1";
inline constexpr char RimCollectionId[] = "rims";

struct VisualPartUpgradeConfig {
    virtual ~VisualPartUpgradeConfig() = default;

    void InitializePartCurrency(std::vector<Currency> prices) { purchasePrices = std::move(prices); }
    void SetImagesClass(std::vector<CatalogImage> images) { visualPartImages = std::move(images); }
    /// Any id but its own marks the part as not owned.
    void SetPurchaseItem(const std::string& itemId);

    std::string partItemId;
    /// The whole part as one object.
    AssetReference partAssetReference;
    LodAssetSet partLodAssetReference;
    /// The places that stay empty while this part is fitted.
    std::vector<CarVisualPartType> unsupportedVisualParts;
    bool isPartPurchased = false;
    std::vector<Currency> purchasePrices;
    std::vector<CatalogImage> visualPartImages;
};

using VisualPartPtr = std::shared_ptr<VisualPartUpgradeConfig>;

struct VisualPartEngineConfig : VisualPartUpgradeConfig {
    bool isHoodUnsupported = false;
};
struct VisualPartHoodConfig : VisualPartUpgradeConfig {};
struct VisualPartFrontBumperConfig : VisualPartUpgradeConfig {};
struct VisualPartGrillConfig : VisualPartUpgradeConfig {};
struct VisualPartRearBumperConfig : VisualPartUpgradeConfig {};
struct VisualPartBackConfig : VisualPartUpgradeConfig {};
struct VisualPartSpoilerConfig : VisualPartUpgradeConfig {};
struct VisualPartRimConfig : VisualPartUpgradeConfig {};
struct VisualPartRoofConfig : VisualPartUpgradeConfig {};

/// The two choices that need no purchase: the stock part, and no part.
struct ApplicableVisualPartConfig : VisualPartUpgradeConfig {
    ApplicableVisualPartConfig(LodAssetSet assets, const std::string& itemId);
    explicit ApplicableVisualPartConfig(const std::string& itemId);

    bool isDefaultPart = false;
    bool isRemoveVisualPart = false;
};

struct CarRim {
    std::string name;
    VisualPartPtr rimConfig;
    float rimWidthOffset = 0;
    ItemRarity rarity = ItemRarity::Common;
};

using CarRimPtr = std::shared_ptr<CarRim>;

/// The rims, which are bought once and fit every car.
class CarRimContainer : public DataAsset {
public:
    VisualPartPtr GetRimByItemId(const std::string& itemId) const;
    CarRimPtr GetCarRimByItemId(const std::string& itemId) const;
    /// Names with an "S" (stock rims) come first; then the number in the name decides.
    void SortRims();

    std::vector<CarRimPtr> carRimCollection;
    bool isInventoryLoaded = false;
};

}  // namespace NORV::Velkor
