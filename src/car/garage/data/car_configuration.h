#pragma once
/// One car of the game, and the list of them all.

#include "camera_character/data/seat_rigs.h"
#include "car/decals/data/decal_layer.h"
#include "car/garage/data/car_audio_data.h"
#include "car/garage/data/car_engine.h"
#include "car/garage/data/car_paint.h"
#include "car/garage/data/car_tuning.h"
#include "car/garage/data/license_plates.h"
#include "car/garage/data/visual_parts.h"
#include "gameplay/career/data/career_type.h"

namespace NORV::Velkor {

class CarBehaviourType;
struct ICarBehaviourSettings;

/// Blend factors by speed.
using SpeedBlendFactors = OrderedMap<int, int>;

/// Everything known about a car: what was authored, what its catalogue item says, and what the player has made of it.
class CarConfiguration : public DataAsset {
public:
    /// Fills the catalogue's share. A value that cannot be read is logged and skipped. The fitted parts are forgotten,
    /// so the saved data must be applied afterwards.
    void SetCarConfiguration(const CatalogItem& item, std::string ownedCharacterId, int64_t unlockTicks);
    /// Any id but its own marks the car as not owned.
    void SetPurchase(const std::string& itemId) { isCarPurchased = itemId == carId; }
    void SetPrices(std::vector<Currency> prices) { purchasePrices = std::move(prices); }
    /// The model and the maker as the catalogue's title writes them in the player's language ("Sahara Nasma",
    /// "صحارى نسمة": the maker is its first word), so that every screen names the car alike. Without a title, the
    /// names that the catalogue's figures give.
    std::string ShownCarName() const;
    std::string ShownManufacturer() const;
    void SetLicensePlateInfo(CarPlatePtr plate) { licensePlateInfo = std::move(plate); }
    void ToggleSecretPoliceState(bool enable) { secretPoliceEnable = enable; }
    void SetDriftTuningSettings(const DriftTuningSettings& settings) { customizedDriftTuningSettings = settings; }

    /// Null when the car has none for that behaviour.
    std::shared_ptr<ICarBehaviourSettings> GetBehaviourSettings(Ref<CarBehaviourType> type) const;

    void UpdateSelectedVisualPart(CarVisualPartType type, std::string itemId);
    void InitializeSelectedVisualUpgrades(FittedParts parts);
    bool HasVisualPart(CarVisualPartType type) const;
    /// What a parts screen lists: the stock part, no part, then the parts on offer.
    std::vector<VisualPartPtr> GetCarParts(CarVisualPartType type) const;
    VisualPartPtr GetVisualPartByItemId(const std::string& itemId) const;
    VisualPartPtr GetSelectedVisualPart(CarVisualPartType type) const;
    std::string GetSelectedPartId(CarVisualPartType type) const;

    /// The designs as JSON.
    std::string SelectedDecalsCopy() const;
    std::string SelectedWindowDecalsCopy() const;

    /// Values that come from elsewhere, such as another player, held to what this car can be tuned to.
    CarTireSettings WithinRange(CarTireSettings tires) const;
    CarTuneSettings WithinRange(CarTuneSettings tune) const;

    // Authored

    Asset<CarSharedConfiguration> carSharedConfiguration;
    /// Its catalogue item's id.
    std::string carId;
    Ref<CarSegment> carSegment;
    CharacterCarRigData characterCarRigData;
    Asset<LicensePlateContainer> licensePlateContainer;
    AssetReference garageCarAssetReferenceRef;
    AssetReference gameCarAssetReferenceRef;
    /// Sprites.
    AssetReference carPreviewAsset;
    AssetReference carManufacturerPreviewSprite;
    /// Textures.
    std::vector<AssetReference> carCommonTexturesAsset;
    AssetReference carStripeTexture;
    AssetReference policeLiveryTextureAssetRef;
    AssetReference policeLightTemplateAssetRef;
    AssetReference policeSecretLightTemplateAssetRef;
    OrderedMap<Ref<CarBehaviourType>, std::shared_ptr<ICarBehaviourSettings>> carBehaviourSettings;
    OrderedMap<CarVisualPartType, std::vector<VisualPartPtr>> visualUpgradeParts;
    LodAssetSet emptyLodAssetReference;
    /// The stock parts.
    OrderedMap<CarVisualPartType, LodAssetSet> fallbackVisualParts;
    std::vector<CarVisualPartType> removablePartTypes;
    Asset<CarRimContainer> carRimContainer;
    CarRimPtr stockRim;
    CarTireSettings defaultTireSettings;
    /// Least and greatest, in inches.
    Vector2 wheelDiameterRange;
    Vector2 tireWidthRange;
    CarTuneSettings defaultTuneSettings;
    CarTuneSettings minimumTuneSettings;
    CarTuneSettings maximumTuneSettings;

    // From the catalogue

    std::string fakeCarName;
    std::string fakeCarManufacturer;
    std::string fakeFullName;
    /// The catalogue's title by language key ("en-US", "ar-SA", "NEUTRAL").
    OrderedMap<std::string, std::string> titles;
    /// The names that title data and icons go by; they are not shown.
    std::string realCarName;
    std::string realCarManufacturer;
    std::string realFullName;
    std::string partCollectionId;
    std::string friendlyId;
    std::vector<Currency> purchasePrices;
    /// In keys, before any discount.
    int basePrice = 0;
    /// The player and engine level that unlock it.
    int level = 0;
    int engineLevel = 0;
    CareerType carCareerType = CareerType::None;
    ItemRarity rarity = ItemRarity::Common;
    /// Seconds that a car bought with coins takes to arrive.
    int carUnlockTime = 0;
    float defaultEngineTorque = 400;  ///< N·m
    float defaultEngineInertia = 0.15f;
    float defaultSpeed = 180;         ///< km/h
    float defaultBrakeTorque = 2000;  ///< N·m
    int defaultGearCount = 6;
    std::vector<float> gearRatios;
    float finalDriveRatio = 3.23f;
    float performanceRanking = 0;
    /// The paint it leaves the factory in, which it wears until a paint of the player's own is kept.
    CarPaintPreset factoryPaint;
    EngineRpmLimiterSetting engineRpmLimiterSetting;
    CarAudioCommonSettings carAudioCommonSettings;
    SpeedBlendFactors reducingSpeedBlendFactors;
    SpeedBlendFactors increasingSpeedBlendFactors;
    SpeedBlendFactors reducingSpeedBlendFactorsPolice;
    SpeedBlendFactors increasingSpeedBlendFactorsPolice;

    // The player's

    /// The back-end character that holds its saved data: empty when not owned, `CarWithoutCharacter` until granted.
    std::string characterId;
    bool isCarPurchased = false;
    /// When a car bought with coins arrives; 0 without a wait.
    int64_t unlockTimeTicks = 0;
    bool secretPoliceEnable = false;
    CarPaintPreset bodyPaint;
    WindShieldPaintData windShieldPaint{Constant::FactoryWindshieldColor};
    FittedParts selectedVisualPartItems;
    DecalDesign selectedDecals;
    DecalDesign selectedWindowDecals;
    CarTireSettings customizedTireSettings;
    CarTuneSettings customizedTuneSettings;
    DriftTuningSettings customizedDriftTuningSettings = DriftTuningSettings::GetDefaultDriftTuningSettings();
    CarPlatePtr licensePlateInfo;
    bool isVisualPartDataLoaded = false;
    /// The level of the engine that its segment has now.
    int currentEngineLevel = 0;

private:
    void ReadFigures(const Json& properties);
};

/// Sprites.
struct CarManufacturerIcon {
    AssetReference manufacturerIcon;
    AssetReference manufacturerFlatIcon;
};

/// Every car, in the order of the car lists and of the stored selection.
class CarContainer : public DataAsset {
public:
    /// Appends a configuration that lives as long as the container.
    CarConfiguration& AddCar(std::string carId);
    /// Indexes the cars by id, for `GetCar`.
    void Initialize();

    const std::vector<Ref<CarConfiguration>>& CarConfigurations() const { return m_Cars; }
    int CarCount() const { return static_cast<int>(m_Cars.size()); }
    Ref<CarConfiguration> GetCar(const std::string& carId) const;
    Ref<CarConfiguration> GetCarByIndex(int index) const;
    /// These two fall back on the first car.
    std::string GetCarIdByIndex(int index) const;
    int GetIndexByCarId(const std::string& carId) const;
    /// By its displayed model name.
    Ref<CarConfiguration> GetCarConfiguration(const std::string& displayedName) const;
    const CarManufacturerIcon* GetManufacturerIcon(std::string_view manufacturer) const;

    OrderedMap<std::string, CarManufacturerIcon> manufacturerIcons;

private:
    std::vector<std::unique_ptr<CarConfiguration>> m_Owned;
    std::vector<Ref<CarConfiguration>> m_Cars;
    OrderedMap<std::string, Ref<CarConfiguration>> m_CarConfigurationsMap;
};

}  // namespace NORV::Velkor
