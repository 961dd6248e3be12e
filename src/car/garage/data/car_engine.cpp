/*
 * Looks up segments and engines and copies engine figures. The containers answer a miss with their
 * null segment or fallback engine, while the player's own engines give null, which callers must
 * check for.
 */
#include "car/garage/data/car_engine.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

// The segment is left out, so reading JSON does not set it; `SetCarEngine` does.
DEFINE_JSON(CarEngine, (),
            (itemId, performanceIncreaseRatio, upgradeSuccessRatio, visibleUpgradeSuccessRatio, insurancePrice,
             engineLevel, price, upgradeSpeedKmh, upgradeTorqueNm, upgradeBreakingTorqueNm));

Ref<CarSegment> CarSegmentContainer::GetCarSegmentByName(std::string_view name) const {
    const auto segment = std::ranges::find(carSegments, name, [](const Ref<CarSegment>& each) { return each->Name(); });
    return segment == carSegments.end() ? nullCarSegment : *segment;
}

void CarEngine::SetCarEngine(const CarEngine& source, std::string catalogItemId, Ref<CarSegment> segment,
                             Inventory upgradePrice) {
    *this = source;
    // These follow the whole copy, which would otherwise overwrite them with the source's values.
    itemId = std::move(catalogItemId);
    carSegment = segment;
    price = std::move(upgradePrice);
}

CarEnginePtr CarEngineContainer::GetEngine(Ref<CarSegment> segment, int level) const {
    const auto* engines = carEnginesByCarSegment.Find(segment);
    // With 11 engines, levels 0 to 10 index the list, 11 repeats the last, and -1 or 12 gives the
    // fallback. An empty list must leave here, as level 0 would equal its size and reach `back()`.
    if (!engines || engines->empty() || level < 0 || level > std::ssize(*engines)) return fallbackEngine;
    return level == std::ssize(*engines) ? engines->back() : (*engines)[level];
}

CarEnginePtr CarEngineContainer::GetEngineByItemId(Ref<CarSegment> segment, const std::string& itemId) const {
    const auto* engines = carEnginesByCarSegment.Find(segment);
    if (!engines) return fallbackEngine;
    const auto engine = std::ranges::find(*engines, itemId, &CarEngine::itemId);
    return engine == engines->end() ? fallbackEngine : *engine;
}

CarEnginePtr UserCarEngineConfig::CurrentEngine(Ref<CarSegment> segment) const {
    const CarEnginePtr* engine = currentEngines.Find(segment);
    return engine ? *engine : nullptr;
}

}  // namespace NORV::Velkor
