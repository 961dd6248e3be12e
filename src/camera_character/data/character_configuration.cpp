/*
 * Fills character records from catalogue items and looks them up by id, by equipped state or by
 * police rank. The container owns what CreateConfiguration makes, but the searches see only the
 * public lists, so a new record can't be found until its caller has put it into one. Police
 * characters sit in a map of their own, keyed by rank, which FindById doesn't search.
 */
#include "camera_character/data/character_configuration.h"

#include "platform/base/enum_names.h"
#include "platform/base/text.h"

namespace NORV::Velkor {

CharacterConfiguration& CharacterConfiguration::SetCharacterConfiguration(const CatalogItem& item,
                                                                          std::vector<Currency> prices,
                                                                          bool purchased) {
    // Only the first alternate id gives the name, and only the last tag gives the rarity. A tag
    // that ItemRarity doesn't know leaves the old rarity in place.
    if (!item.AlternateIds.empty()) characterName = item.AlternateIds.front().Value;
    characterId = item.Id;
    if (!item.Tags.empty()) rarity = ParseEnum<ItemRarity>(item.Tags.back()).value_or(rarity);
    purchasePrices = std::move(prices);
    isPurchased = purchased;
    title = item.Title;
    return *this;
}

Ref<CharacterConfiguration> CharacterContainer::CreateConfiguration(std::string characterId) {
    // Each record has its own heap allocation, so the pointer stays good when m_Owned grows.
    CharacterConfiguration* configuration = m_Owned.emplace_back(std::make_unique<CharacterConfiguration>()).get();
    // The name has to be set first, because the next line moves the id's text away.
    configuration->SetName(characterId);
    configuration->characterId = std::move(characterId);
    return configuration;
}

Ref<CharacterConfiguration> CharacterContainer::FindById(std::string_view characterId) const {
    for (const auto& configuration : characterConfigurations) {
        if (configuration->characterId == characterId) return configuration;
    }
    return {};
}

Ref<CharacterConfiguration> CharacterContainer::GetDefaultCharacterConfiguration() const {
    return FindById(DefaultCharacterId);
}

Ref<CharacterConfiguration> CharacterContainer::GetEquippedCharacterConfiguration(bool checkIsPurchased) const {
    for (const auto& configuration : characterConfigurations) {
        if (configuration->isEquipped && (!checkIsPurchased || configuration->isPurchased)) return configuration;
    }
    // Equipped state plays no part here. The result is empty when the list holds no default
    // character either.
    return GetDefaultCharacterConfiguration();
}

Ref<CharacterConfiguration> CharacterContainer::FindCharacterByCharacterId(std::string_view characterId,
                                                                           CareerType careerType) const {
    if (careerType != CareerType::Police) {
        const Ref<CharacterConfiguration> found = FindById(characterId);
        return found ? found : defaultFallbackCharacter;
    }
    const std::optional<int> rank = ParseInt(characterId);
    if (!rank || policeConfigurations.empty()) return defaultFallbackCharacter;
    // Takes the highest key that isn't above the rank. With keys 1, 5 and 10, rank 7 finds 10 and
    // steps back to 5, and rank 12 reaches the end and steps back to 10. Rank 0 finds 1, the first
    // entry, and stays there. The check for an empty map above keeps this from reading end().
    const auto above = policeConfigurations.upper_bound(*rank);
    return (above == policeConfigurations.begin() ? above : std::prev(above))->second;
}

Ref<CharacterConfiguration> CharacterContainer::GetPoliceCharacterConfiguration(std::string_view characterId,
                                                                                CareerType careerType) const {
    if (careerType != CareerType::Police) return defaultFallbackCharacter;
    for (const auto& [rank, configuration] : policeConfigurations) {
        // Compares the record's own id, not the rank that keys the map.
        if (configuration->characterId == characterId) return configuration;
    }
    return defaultFallbackCharacter;
}

std::shared_ptr<Texture> CharacterContainer::GetPoliceBadgeTexture(int rank) const {
    const auto found = policeBadgesTextures.find(rank);
    return found == policeBadgesTextures.end() ? nullptr : Catalogue::Load<Texture>(found->second);
}

}  // namespace NORV::Velkor
