#pragma once
/// Engines. The player owns one for each segment, and it serves every car of that segment.

#include <map>

#include "core/data/scriptable_data.h"
#include "economy/data/inventory.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {

inline constexpr char CarEngineContentType[] = "CarEngine";
inline constexpr int MaxEngineLevel = 10;

/// A class of cars. Segments are compared by identity.
class CarSegment : public DataAsset {
public:
    int id = 0;
    std::string segmentName;
};

namespace CarSegments {
inline constexpr AssetKey<CarSegment> Suv{"SUV"};
inline constexpr AssetKey<CarSegment> Sedan{"Sedan"};
inline constexpr AssetKey<CarSegment> None{"NullCarSegment"};
inline constexpr int SuvId = 1;
inline constexpr int SedanId = 2;
}  // namespace CarSegments

class CarSegmentContainer : public DataAsset {
public:
    /// By the asset's own name, not its `segmentName`; `nullCarSegment` when there is none.
    Ref<CarSegment> GetCarSegmentByName(std::string_view name) const;

    std::vector<Ref<CarSegment>> carSegments;
    Ref<CarSegment> nullCarSegment;
};

/// One level of one segment. The chances and the price are those of the upgrade that leads to it.
struct CarEngine {
    /// Takes everything from `source` but the three values given.
    void SetCarEngine(const CarEngine& source, std::string catalogItemId, Ref<CarSegment> segment,
                      Inventory upgradePrice);

    std::string itemId;
    float performanceIncreaseRatio = 0.1f;  ///< per cent
    float upgradeSuccessRatio = 0.1f;       ///< per cent
    float visibleUpgradeSuccessRatio = 0;   ///< per cent, as shown to the player
    int insurancePrice = 0;
    /// Not in JSON.
    Ref<CarSegment> carSegment;
    int engineLevel = 0;
    Inventory price;
    float upgradeSpeedKmh = 0.1f;
    float upgradeTorqueNm = 0.1f;
    float upgradeBreakingTorqueNm = 0.1f;
};
DECLARE_JSON(CarEngine);

using CarEnginePtr = std::shared_ptr<CarEngine>;

class CarEngineContainer : public DataAsset {
public:
    /// The level after the top one gives the top engine again; anything else out of range gives the fallback.
    CarEnginePtr GetEngine(Ref<CarSegment> segment, int level) const;
    CarEnginePtr GetEngineByItemId(Ref<CarSegment> segment, const std::string& itemId) const;

    /// Each list is indexed by level.
    OrderedMap<Ref<CarSegment>, std::vector<CarEnginePtr>> carEnginesByCarSegment;
    CarEnginePtr fallbackEngine = std::make_shared<CarEngine>();
};

struct UserCarEngineConfig {
    /// Null when the player has none in that segment.
    CarEnginePtr CurrentEngine(Ref<CarSegment> segment) const;

    /// The highest level ever reached, by segment name.
    OrderedMap<std::string, int> maxEngineCounters;
    OrderedMap<Ref<CarSegment>, CarEnginePtr> currentEngines;
    bool hideVxEngine = false;
};

class UserCarEnginesData : public BaseScriptableData<UserCarEngineConfig> {};

struct EngineUpgradeInfo {
    AssetReference currentLevelTemplate;
    /// The items that reaching the level unlocks.
    std::vector<std::string> rewardsIDs;
};

struct EngineUpgradeConfig {
    int currentMaxLevel = 0;
    std::map<int, EngineUpgradeInfo> engineUpgradeInfos;
};

class EngineUpgradeRewardsData : public BaseScriptableData<EngineUpgradeConfig> {};

/// Named ratios by engine level. "visibleFailedStackRatio" is the chance, in per cent, shown for each fail stack.
using FailedStackRatios = std::map<int, std::map<std::string, float>>;

class FailedStackTitleData : public BaseScriptableData<FailedStackRatios> {};

}  // namespace NORV::Velkor
