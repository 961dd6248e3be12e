/*
 * Registers what characters need under string keys, and fills the container that refers to it by
 * those keys. The key functions are shared by registration and container, so that the two can't
 * drift apart. Portraits, models and badges are registered as functions that make them, while the
 * configurations hold just the keys. An outfit thus gets a portrait, a model per level of detail
 * and one configuration.
 */
#include "content/camera_character/character_content.h"

#include "camera_character/data/character_configuration.h"
#include "content/camera_character/character_model.h"
#include "content/camera_character/character_portrait.h"
#include "content/camera_character/character_shells.h"
#include "content/camera_character/character_sounds.h"
#include "content/camera_character/emote_clips.h"
#include "platform/render/texture.h"

namespace NORV::Velkor {
namespace {

// Ranks start at 1. The same bound serves the registered badges and the container's list, so each
// badge key that is listed has a picture.
constexpr int HighestPoliceRank = 10;

std::string ModelKey(const Outfit& outfit, LodLevel level) {
    return fmt::format("Characters/Models/{}/{}", outfit.id, EnumName(level));
}

std::string PortraitKey(const Outfit& outfit) {
    return "Characters/Portraits/" + outfit.id;
}

std::string BadgeKey(int rank) {
    return fmt::format("Characters/Badges/{}", rank);
}

void RegisterOutfit(const Outfit& outfit) {
    // Holds a reference to the outfit and may run on a worker after this function has returned, so
    // the list from AllOutfits must stay alive and in place. The model's function below depends on
    // the same.
    const auto paint = [&outfit](const std::string&) {
        return Sprite::Create(Texture::Create(PaintPortrait(outfit), TextureSettings::Mipmapped()));
    };
    Catalogue::RegisterAsset<Sprite>(PortraitKey(outfit), paint, Catalogue::Thread::Worker);
    for (const LodLevel level : EnumValues<LodLevel>()) {
        Catalogue::RegisterPreparedTemplate(
            ModelKey(outfit, level), [&outfit, level](const std::string&) -> ObjectBuilder {
                // The model is made while the template is prepared; the builder that it returns
                // then just attaches this model to an object.
                return [model = MakeCharacterModel(outfit, level)](SceneObject& object) {
                    AddCharacterModel(object, model);
                };
            });
    }
}

void FillContainer(CharacterContainer& container) {
    container.garageCharacterAssetRef = CharacterTemplates::Garage;
    container.gameplayCharacterAssetRef = CharacterTemplates::Gameplay;
    container.npcCharacterAssetRef = CharacterTemplates::Npc;
    for (const Outfit& outfit : AllOutfits()) {
        const Ref<CharacterConfiguration> character = container.CreateConfiguration(outfit.id);
        character->characterRender = PortraitKey(outfit);
        character->garageCharacterAssetRef = container.garageCharacterAssetRef;
        character->gameplayCharacterAssetRef = container.gameplayCharacterAssetRef;
        character->gameplayNpcCharacterAssetRef = container.npcCharacterAssetRef;
        for (const LodLevel level : EnumValues<LodLevel>())
            character->characterLODAssetRefs[level] = ModelKey(outfit, level);
        // A rank of 0 marks an ordinary outfit. Police outfits are filed by rank, so a second one
        // of the same rank would replace the first.
        if (outfit.policeRank > 0) {
            container.policeConfigurations[outfit.policeRank] = character;
        } else {
            container.characterConfigurations.push_back(character);
        }
    }
    // Comes after the loop, when the configurations to choose from are there.
    container.defaultFallbackCharacter = container.GetDefaultCharacterConfiguration();
    for (int rank = 1; rank <= HighestPoliceRank; ++rank) container.policeBadgesTextures[rank] = BadgeKey(rank);
}

}  // namespace

void RegisterCharacterContent() {
    RegisterCharacterShells();
    RegisterCharacterSounds();
    RegisterEmotes();
    std::ranges::for_each(AllOutfits(), RegisterOutfit);
    for (int rank = 1; rank <= HighestPoliceRank; ++rank) {
        Catalogue::RegisterAsset<Texture>(BadgeKey(rank), [rank](const std::string&) { return PaintChestBadge(rank); });
    }
    DataAssets::Define<CharacterContainer>(FillContainer);
}

}  // namespace NORV::Velkor
