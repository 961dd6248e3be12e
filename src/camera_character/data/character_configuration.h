#pragma once

/// The characters that a player can own, wear or meet.

#include <map>
#include <memory>

#include "camera_character/data/lod_level.h"
#include "economy/data/inventory.h"
#include "gameplay/career/data/career_type.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/data_asset.h"

namespace NORV {
class Texture;
}

namespace NORV::Velkor {

inline constexpr char DefaultCharacterId[] = "default-character";

class CharacterConfiguration : public DataAsset {
public:
    /// Takes id, name, rarity and titles from the catalogue. What the item lacks stays as it was.
    CharacterConfiguration& SetCharacterConfiguration(const CatalogItem& item, std::vector<Currency> prices,
                                                      bool purchased);

    std::string characterId;
    std::string characterName;
    ItemRarity rarity = ItemRarity::Common;
    std::vector<Currency> purchasePrices;
    bool isPurchased = false;
    bool isEquipped = false;
    /// A Sprite.
    AssetReference characterRender;
    OrderedMap<std::string, std::string> title;
    AssetReference garageCharacterAssetRef;
    AssetReference gameplayCharacterAssetRef;
    AssetReference gameplayNpcCharacterAssetRef;
    /// Templates with a CharacterLODData.
    std::map<LodLevel, AssetReference> characterLODAssetRefs;
};

class CharacterContainer : public DataAsset {
public:
    /// A new configuration that lives as long as the container; the caller puts it into one of the lists.
    Ref<CharacterConfiguration> CreateConfiguration(std::string characterId);

    Ref<CharacterConfiguration> GetDefaultCharacterConfiguration() const;
    /// The first equipped one, or else the default.
    Ref<CharacterConfiguration> GetEquippedCharacterConfiguration(bool checkIsPurchased) const;
    /// For the police the id is a rank. What cannot be found gives the fallback.
    Ref<CharacterConfiguration> FindCharacterByCharacterId(std::string_view characterId, CareerType careerType) const;
    Ref<CharacterConfiguration> GetPoliceCharacterConfiguration(std::string_view characterId,
                                                                CareerType careerType) const;
    /// Null for a rank without one.
    std::shared_ptr<Texture> GetPoliceBadgeTexture(int rank) const;

    Ref<CharacterConfiguration> defaultFallbackCharacter;
    std::vector<Ref<CharacterConfiguration>> characterConfigurations;
    /// By the lowest rank that wears it.
    std::map<int, Ref<CharacterConfiguration>> policeConfigurations;
    /// Textures, by rank.
    std::map<int, AssetReference> policeBadgesTextures;
    /// The shells, which are dressed by CharacterVisualController.
    AssetReference garageCharacterAssetRef;
    AssetReference gameplayCharacterAssetRef;
    AssetReference npcCharacterAssetRef;

private:
    Ref<CharacterConfiguration> FindById(std::string_view characterId) const;

    std::vector<std::unique_ptr<CharacterConfiguration>> m_Owned;
};

}  // namespace NORV::Velkor
