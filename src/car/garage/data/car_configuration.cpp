/*
 * Fills a car's configuration from its catalogue item, answers which visual parts it offers and
 * wears, and keeps tuning within the car's limits. SetCarConfiguration reads the item and clears
 * the chosen parts, so the player's own parts have to be set after it. Part lookups then try the
 * chosen id first and fall back to stock. The container owns the cars and finds them by position,
 * name or id, the last through a map that Initialize builds.
 */
#include "car/garage/data/car_configuration.h"

#include "economy/data/inventory.h"
#include "platform/base/text.h"
#include "platform/localization/localization.h"

namespace NORV::Velkor {
namespace {

/// Reads the display properties of one car's catalogue item. A value may stand as itself or as text that holds it.
class PropertyReader {
public:
    // Holds the properties by reference, so the reader must not outlive them.
    PropertyReader(const Json& properties, std::string carId) : m_Properties(properties), m_CarId(std::move(carId)) {}

    /// Leaves the field as it is when the key is absent or unreadable, and says whether it was read.
    template <class T>
    bool Read(const char* key, T& field) const {
        if (!m_Properties.is_object() || !m_Properties.contains(key)) return false;
        const Json& value = m_Properties.at(key);
        try {
            // Text is parsed as JSON unless the field is itself a string: for a number, both 5 and
            // "5" give 5.
            const bool isWrapped = value.is_string() && !std::is_same_v<T, std::string>;
            field = isWrapped ? FromJson<T>(value.get<std::string>()) : FromJsonTree<T>(value);
            return true;
        } catch (const JsonError& error) {
            Log::Error("Car {} has an unreadable \"{}\": {}", m_CarId, key, error.what());
            return false;
        }
    }

    // Cuts at the first hyphen: "Maker - Model X-2" gives "Maker" and "Model X-2". Without a
    // hyphen the maker is empty and the whole name is the model, because npos + 1 wraps to 0.
    void ReadName(const char* key, std::string& fullName, std::string& manufacturer, std::string& model) const {
        if (!Read(key, fullName)) return;
        const size_t hyphen = fullName.find('-');
        manufacturer = hyphen == std::string::npos ? "" : Trim(fullName.substr(0, hyphen));
        model = Trim(fullName.substr(hyphen + 1));
    }

    void ReadBlend(const std::string& key, SpeedBlendFactors& factors, SpeedBlendFactors& policeFactors) const {
        // The police factors follow the common ones unless they have a key of their own. Without
        // the common key, neither is touched.
        if (Read(key.c_str(), factors) && !Read((key + "Police").c_str(), policeFactors)) policeFactors = factors;
    }

private:
    const Json& m_Properties;
    std::string m_CarId;
};

/// The first tag that is the exact name of a member.
template <class E>
std::optional<E> FindTag(const std::vector<std::string>& tags) {
    for (const std::string& tag : tags) {
        const std::optional<E> value = ParseEnum<E>(tag);
        // Comparing the name refuses tags that parse without being a member's exact name, and
        // ParseInt refuses plain numbers.
        if (value && EnumName(*value) == tag && !ParseInt(tag)) return value;
    }
    return std::nullopt;
}

float Bounded(float value, float fallback, float least, float greatest) {
    // Clamping cannot put a NaN in order, so values that are not finite take the fallback.
    return std::isfinite(value) ? Clamp(value, least, greatest) : fallback;
}

}  // namespace

void CarConfiguration::SetCarConfiguration(const CatalogItem& item, std::string ownedCharacterId, int64_t unlockTicks) {
    characterId = std::move(ownedCharacterId);
    titles = item.Title;
    ReadFigures(item.DisplayProperties);
    carCareerType = FindTag<CareerType>(item.Tags).value_or(CareerType::None);
    // Without a matching tag the rarity keeps its value, whereas the career type goes back to
    // None.
    rarity = FindTag<ItemRarity>(item.Tags).value_or(rarity);

    const auto alternateId = std::ranges::find(item.AlternateIds, "FriendlyId", &AlternateId::Type);
    if (alternateId != item.AlternateIds.end()) friendlyId = alternateId->Value;

    isVisualPartDataLoaded = false;
    unlockTimeTicks = unlockTicks;
    selectedVisualPartItems.clear();
}

namespace {

/// The title in the player's language, cut after its maker; empty when the catalogue gave none of one word and more.
std::pair<std::string, std::string> SplitTitle(const OrderedMap<std::string, std::string>& titles) {
    const std::string title = CatalogTitle(titles, Localization::LanguageCode());
    const size_t space = title.find(' ');
    // Both halves are given or neither, so the shown maker and name fall back together. "Maker
    // Model X" gives "Maker" and "Model X".
    if (space == std::string::npos || space == 0 || space + 1 >= title.size()) return {};
    return {title.substr(0, space), title.substr(space + 1)};
}

}  // namespace

std::string CarConfiguration::ShownCarName() const {
    std::string name = SplitTitle(titles).second;
    return name.empty() ? fakeCarName : name;
}

std::string CarConfiguration::ShownManufacturer() const {
    std::string maker = SplitTitle(titles).first;
    return maker.empty() ? fakeCarManufacturer : maker;
}

void CarConfiguration::ReadFigures(const Json& properties) {
    // The id only names the car in error messages, but it must be set before this runs for them to
    // be of use.
    const PropertyReader reader(properties, carId);
    reader.ReadName("fakeFullName", fakeFullName, fakeCarManufacturer, fakeCarName);
    reader.ReadName("realFullName", realFullName, realCarManufacturer, realCarName);
    reader.Read("partCollectionId", partCollectionId);
    reader.Read("unlockTime", carUnlockTime);
    reader.Read("level", level);
    // A level, price or ranking that cannot be read becomes 0, while the other figures keep what
    // they had, including values from an earlier item.
    if (!reader.Read("engineLevel", engineLevel)) engineLevel = 0;
    if (!reader.Read("basePrice", basePrice)) basePrice = 0;
    reader.Read("defaultEngineTorque", defaultEngineTorque);
    reader.Read("defaultEngineInertia", defaultEngineInertia);
    reader.Read("defaultSpeed", defaultSpeed);
    reader.Read("defaultBrakeTorque", defaultBrakeTorque);
    reader.Read("defaultGearCount", defaultGearCount);
    reader.Read("gearRatios", gearRatios);
    reader.Read("finalDriveRatio", finalDriveRatio);
    // Reading a factory paint also replaces the current body paint.
    if (reader.Read("defaultPaint", factoryPaint)) bodyPaint = factoryPaint;
    reader.Read("engineRpmLimiterSetting", engineRpmLimiterSetting);
    reader.Read("carAudioCommonSettings", carAudioCommonSettings);
    reader.ReadBlend("increasingSpeedBlendFactors", increasingSpeedBlendFactors, increasingSpeedBlendFactorsPolice);
    reader.ReadBlend("reducingSpeedBlendFactors", reducingSpeedBlendFactors, reducingSpeedBlendFactorsPolice);
    if (!reader.Read("performanceRanking", performanceRanking)) performanceRanking = 0;
}

std::shared_ptr<ICarBehaviourSettings> CarConfiguration::GetBehaviourSettings(Ref<CarBehaviourType> type) const {
    const auto* settings = carBehaviourSettings.Find(type);
    return settings ? *settings : nullptr;
}

void CarConfiguration::UpdateSelectedVisualPart(CarVisualPartType type, std::string itemId) {
    selectedVisualPartItems[type] = std::move(itemId);
}

void CarConfiguration::InitializeSelectedVisualUpgrades(FittedParts parts) {
    Log::Info("Selected number of upgraded visual parts -> {0}.", parts.size());
    selectedVisualPartItems = std::move(parts);
}

bool CarConfiguration::HasVisualPart(CarVisualPartType type) const {
    const auto* offered = visualUpgradeParts.Find(type);
    return offered && !offered->empty();
}

// Lists the choices in order: stock with an empty id, then the removed state if the type allows
// it, then the offered parts. A removable type with stock and three offers gives five entries. A
// type missing from the offers gives none, not even stock. Rims come from their own container.
std::vector<VisualPartPtr> CarConfiguration::GetCarParts(CarVisualPartType type) const {
    std::vector<VisualPartPtr> parts;
    if (type == CarVisualPartType::Rim) {
        for (const CarRimPtr& rim : carRimContainer->carRimCollection) parts.push_back(rim->rimConfig);
        return parts;
    }

    const auto* offered = visualUpgradeParts.Find(type);
    if (!offered) return parts;
    if (const LodAssetSet* stock = fallbackVisualParts.Find(type)) {
        parts.push_back(std::make_shared<ApplicableVisualPartConfig>(*stock, ""));
    }
    if (std::ranges::count(removablePartTypes, type) > 0) {
        parts.push_back(std::make_shared<ApplicableVisualPartConfig>(RemovedPartId));
    }
    parts.insert(parts.end(), offered->begin(), offered->end());
    return parts;
}

VisualPartPtr CarConfiguration::GetVisualPartByItemId(const std::string& itemId) const {
    if (itemId == RemovedPartId) return std::make_shared<ApplicableVisualPartConfig>(emptyLodAssetReference, itemId);
    // Searches all types, so an id shared by two of them gives the first match. Rims are the last
    // resort.
    for (const auto& [type, offered] : visualUpgradeParts) {
        const auto part = std::ranges::find(offered, itemId, &VisualPartUpgradeConfig::partItemId);
        if (part != offered.end()) return *part;
    }
    return carRimContainer->GetRimByItemId(itemId);
}

VisualPartPtr CarConfiguration::GetSelectedVisualPart(CarVisualPartType type) const {
    // The type must be a key among the upgrade parts, rims included, or even a chosen part is not
    // returned. After that the chosen id wins, then the stock rim or the stock part.
    if (!visualUpgradeParts.contains(type)) {
        Log::Error("Didn't get visual upgrade part.");
        return nullptr;
    }
    if (const std::string* itemId = selectedVisualPartItems.Find(type)) return GetVisualPartByItemId(*itemId);
    if (type == CarVisualPartType::Rim)
        return stockRim ? carRimContainer->GetRimByItemId(stockRim->rimConfig->partItemId) : nullptr;
    const LodAssetSet* stock = fallbackVisualParts.Find(type);
    return stock ? std::make_shared<ApplicableVisualPartConfig>(*stock, "") : nullptr;
}

std::string CarConfiguration::GetSelectedPartId(CarVisualPartType type) const {
    if (const std::string* itemId = selectedVisualPartItems.Find(type)) return *itemId;
    // Unlike GetSelectedVisualPart, this does not fall back to stock.
    Log::Error("Didn't get selected id for part type {0}", type);
    return {};
}

std::string CarConfiguration::SelectedDecalsCopy() const {
    return ToJson(selectedDecals);
}

std::string CarConfiguration::SelectedWindowDecalsCopy() const {
    return ToJson(selectedWindowDecals);
}

CarTireSettings CarConfiguration::WithinRange(CarTireSettings tires) const {
    const CarTireSettings& stock = defaultTireSettings;
    CarTireSettings bounded = stock;
    bounded.tireOuterDiameter =
        Bounded(tires.tireOuterDiameter, stock.tireOuterDiameter, wheelDiameterRange.x, wheelDiameterRange.y);
    // The outer diameter is bounded first because it is the upper limit here, which keeps a finite
    // rim request from outgrowing its tire. With a range up to 0.9, a request of 1.2 outside and
    // 1.0 for the rim gives 0.9 for both.
    bounded.rimDiameter =
        Bounded(tires.rimDiameter, stock.rimDiameter, wheelDiameterRange.x, bounded.tireOuterDiameter);
    bounded.tireWidth = Bounded(tires.tireWidth, stock.tireWidth, tireWidthRange.x, tireWidthRange.y);
    return bounded;
}

CarTuneSettings CarConfiguration::WithinRange(CarTuneSettings tune) const {
    using Tune = CarTuneSettings;
    // Only these fields are bounded; the rest of the tune passes through as it came.
    for (float Tune::* field : {&Tune::carWeight, &Tune::brakeTorque, &Tune::springStiffness, &Tune::trackWidth,
                                &Tune::camber, &Tune::frontSuspensionDistance, &Tune::rearSuspensionDistance}) {
        tune.*field =
            Bounded(tune.*field, defaultTuneSettings.*field, minimumTuneSettings.*field, maximumTuneSettings.*field);
    }
    return tune;
}

// Each car has its own allocation, so the pointers in m_Cars stay valid as the lists grow. GetCar
// does not find a new car until Initialize has rebuilt the map.
CarConfiguration& CarContainer::AddCar(std::string carId) {
    CarConfiguration& car = *m_Owned.emplace_back(std::make_unique<CarConfiguration>());
    car.SetName(carId);
    car.carId = std::move(carId);
    m_Cars.push_back(&car);
    return car;
}

void CarContainer::Initialize() {
    m_CarConfigurationsMap.clear();
    // With duplicate ids the last car wins here, while GetIndexByCarId finds the first.
    for (const Ref<CarConfiguration>& car : m_Cars) m_CarConfigurationsMap[car->carId] = car;
}

Ref<CarConfiguration> CarContainer::GetCar(const std::string& carId) const {
    const auto* car = m_CarConfigurationsMap.Find(carId);
    return car ? *car : nullptr;
}

Ref<CarConfiguration> CarContainer::GetCarByIndex(int index) const {
    return index >= 0 && index < CarCount() ? m_Cars[index] : nullptr;
}

std::string CarContainer::GetCarIdByIndex(int index) const {
    const Ref<CarConfiguration> car = GetCarByIndex(index);
    // An index out of range gives the first car's id; with no cars at all, at() throws.
    return (car ? car : m_Cars.at(0))->carId;
}

int CarContainer::GetIndexByCarId(const std::string& carId) const {
    const auto car = std::ranges::find(m_Cars, carId, &CarConfiguration::carId);
    // An unknown id gives 0, which callers cannot tell from the first car.
    return car == m_Cars.end() ? 0 : static_cast<int>(car - m_Cars.begin());
}

Ref<CarConfiguration> CarContainer::GetCarConfiguration(const std::string& displayedName) const {
    // Matches the name from the item's properties, not the localized title that ShownCarName
    // prefers.
    const auto car = std::ranges::find(m_Cars, displayedName, &CarConfiguration::fakeCarName);
    return car == m_Cars.end() ? nullptr : *car;
}

const CarManufacturerIcon* CarContainer::GetManufacturerIcon(std::string_view manufacturer) const {
    return manufacturerIcons.Find(Trim(manufacturer));
}

}  // namespace NORV::Velkor
