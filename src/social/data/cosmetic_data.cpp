/*
 * Provides the basic link between a cosmetic and its catalogue item, and finds the engine level or
 * player level at which an item is earned.
 */
#include "social/data/cosmetic_data.h"

namespace NORV::Velkor {

void CosmeticConfig::SetData(const CatalogItem& item, bool isUnlock) {
    title = item.Title;
    isUnlocked = isUnlock;
}

std::optional<int> MinEngineLevelOf(const CatalogItem& item) {
    const JsonReadOptions options;
    const JsonReader properties(item.DisplayProperties, options);
    const auto level = properties.Find("minEngineLevel");
    return level ? TryFromJson<int>(JsonText(level->Value())) : std::nullopt;
}

std::optional<int> LevelGranting(const std::string& itemId, const GameLevels& levels) {
    for (const auto& [level, data] : levels) {
        // Returns at the first hit: if the table lists level 5 before 9 and both grant the item,
        // the answer is 5.
        if (std::ranges::find(data.rewards, itemId, &Inventory::itemId) != data.rewards.end()) return level;
    }
    return std::nullopt;
}

}  // namespace NORV::Velkor
