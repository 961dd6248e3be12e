#pragma once

/// What the four kinds of profile cosmetics have in common. Screens share the configs, and so see later changes.

#include <memory>
#include <string>
#include <vector>

#include "core/data/scriptable_data.h"
#include "gameplay/career/data/game_levels_data.h"
#include "platform/backend_client/items.h"

namespace NORV::Velkor {

/// Stands for "nothing chosen", and so for the default item.
inline constexpr char DefaultTagId[] = "-1";

struct CosmeticConfig {
    virtual ~CosmeticConfig() = default;

    /// Links the config to its catalogue item.
    virtual void SetData(const CatalogItem& item, bool isUnlock);
    /// Empty until it is linked; the default never is.
    virtual const std::string& CatalogId() const = 0;

    /// Identifies it across the catalogue, these assets and the player's tag record.
    std::string tagId;
    bool isEquipped = false;
    bool isUnlocked = false;
    OrderedMap<std::string, std::string> title;
};

/// Nothing unless the item holds a whole number under "minEngineLevel".
std::optional<int> MinEngineLevelOf(const CatalogItem& item);
/// The first level, in the table's order, that grants the item.
std::optional<int> LevelGranting(const std::string& itemId, const GameLevels& levels);

template <class Config>
struct DefaultCosmetic : Config {
    DefaultCosmetic() {
        this->tagId = DefaultTagId;
        this->isUnlocked = true;
    }
};

/// Earned with the player's best engine.
template <class Config>
struct EngineCosmetic : Config {
    void SetData(const CatalogItem& item, bool isUnlock) override {
        Config::SetData(item, isUnlock);
        minEngineLevel = MinEngineLevelOf(item).value_or(minEngineLevel);
    }

    int minEngineLevel = 0;
};

/// Earned with the player's level.
template <class Config>
struct LevelCosmetic : Config {
    using Config::SetData;
    void SetData(const CatalogItem& item, bool isUnlock, const GameLevels& levels) {
        SetData(item, isUnlock);
        minLevel = LevelGranting(this->CatalogId(), levels).value_or(minLevel);
    }

    int minLevel = 0;
};

/// A list of cosmetics of one kind, which holds exactly one default.
template <class Config>
class CosmeticData : public BaseScriptableData<std::vector<std::shared_ptr<Config>>> {
public:
    using ConfigPtr = std::shared_ptr<Config>;

    /// The default for a tag or an id that no config has.
    ConfigPtr FindByTagId(const std::string& tagId) const {
        return FindOrDefault([&](const Config& config) { return config.tagId == tagId; });
    }
    ConfigPtr FindByCatalogId(const std::string& itemId) const {
        return FindOrDefault([&](const Config& config) { return !itemId.empty() && config.CatalogId() == itemId; });
    }

    template <class Kind>
    std::vector<std::shared_ptr<Kind>> OfKind() const {
        std::vector<std::shared_ptr<Kind>> found;
        for (const ConfigPtr& config : this->Value()) {
            if (auto match = std::dynamic_pointer_cast<Kind>(config)) found.push_back(std::move(match));
        }
        return found;
    }

protected:
    /// Unequips all the others.
    void UnlockAndEquip(const std::string& tagId) {
        for (const ConfigPtr& config : this->Value()) {
            config->isEquipped = config->tagId == tagId;
            config->isUnlocked |= config->isEquipped;
        }
    }

private:
    ConfigPtr FindOrDefault(auto matches) const {
        ConfigPtr fallback;
        for (const ConfigPtr& config : this->Value()) {
            if (matches(*config)) return config;
            if (config->tagId == DefaultTagId) fallback = config;
        }
        return fallback;
    }
};

}  // namespace NORV::Velkor
