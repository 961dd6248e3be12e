#include "content/ui/tutorial_content.h"

#include "content/camera_character/character_portrait.h"
#include "platform/render/texture.h"
#include "platform/scene/catalogue.h"
#include "ui/screens/tutorial/tutorial_views.h"

namespace NORV::Velkor {
namespace {

/// The drifter who shows the new player round, and the officer of the police lessons.
void RegisterPortrait(const char* key, const char* outfitId) {
    Catalogue::RegisterAsset<Sprite>(key, [outfitId](const std::string&) -> SpritePtr {
        return Sprite::Create(Texture::Create(PaintPortrait(FindOutfit(outfitId))));
    });
}

}  // namespace

void RegisterTutorialContent() {
    RegisterPortrait("Tutorial/Portrait/Drifter", "character-racer");
    RegisterPortrait("Tutorial/Portrait/Police", "police-patrol");
    RegisterTutorialViews();
}

}  // namespace NORV::Velkor
