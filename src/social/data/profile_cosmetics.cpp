/*
 * Builds the frame and background cosmetics from catalogue items and hands out their templates. On
 * load each collection starts with one default config that shows the built-in image; lookups by
 * tag or catalogue id then return the template inside the config found.
 */
#include "social/data/profile_cosmetics.h"

namespace NORV::Velkor {

void ProfileFrameConfig::SetData(const CatalogItem& item, bool isUnlock) {
    CosmeticConfig::SetData(item, isUnlock);
    // CatalogId returns this field, so the config answers to the id of the item that filled it.
    frameId = item.Id;
}

void ProfileBackgroundConfig::SetData(const CatalogItem& item, bool isUnlock) {
    CosmeticConfig::SetData(item, isUnlock);
    backgroundId = item.Id;
}

void ProfileFrameData::OnLoad() {
    Initialize({std::make_shared<DefaultProfileFrameConfig>()});
    // Has to follow Initialize, because front needs an element to exist.
    Value().front()->frameTemplate = SimpleFrameTemplate{DefaultImage};
}

const FrameTemplate& ProfileFrameData::GetProfileFrameByTag(const std::string& tagId) const {
    // The reference points into the config, so it is good only while that config lives.
    return FindByTagId(tagId)->frameTemplate;
}

const FrameTemplate& ProfileFrameData::GetProfileFrameByFrameId(const std::string& frameId) const {
    return FindByCatalogId(frameId)->frameTemplate;
}

void ProfileFrameData::SetUnlockFrameByTagId(const std::string& tagId) {
    if (!tagId.empty()) UnlockAndEquip(tagId);
}

void ProfileBackgroundData::OnLoad() {
    Initialize({std::make_shared<DefaultProfileBackgroundConfig>()});
    Value().front()->backgroundTemplate = {DefaultImage};
}

const BackgroundTemplate& ProfileBackgroundData::GetProfileBackgroundByTagId(const std::string& tagId) const {
    return FindByTagId(tagId)->backgroundTemplate;
}

const BackgroundTemplate& ProfileBackgroundData::GetProfileBackgroundByBackgroundId(
    const std::string& backgroundId) const {
    return FindByCatalogId(backgroundId)->backgroundTemplate;
}

void ProfileBackgroundData::SetUnlockBackgroundByTagId(const std::string& tagId) {
    if (!tagId.empty()) UnlockAndEquip(tagId);
}

}  // namespace NORV::Velkor
