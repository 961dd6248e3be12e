/*
 * Merges title data into the decal catalogue, looks decals up, and hands out the live textures the
 * canvas draws into. The merge descends by id from catalogue to category to decal, and restores at
 * the lowest level what JSON does not carry. Texture requests for a surface share one load handle
 * until it is released.
 */
#include "car/decals/data/car_decal_data.h"

#include <algorithm>

#include "car/garage/data/car_configuration.h"
#include "platform/base/json_record.h"
#include "platform/render/texture.h"

namespace NORV::Velkor {

DEFINE_JSON(DecalConfig, (),
            (decalId, titleLocalize, price, scaleX, scaleY, sortIndex, isFlippable, isTiled, isNewItem, isFree,
             decalRarity));
DEFINE_JSON(DecalCategoryConfig, (), (categoryId, titleLocalize, decals));
DEFINE_JSON(CarDecalConfig, (), (currencyId, decalCategories));

void DecalConfig::SetDecalData(const DecalConfig& other, const std::string& categoryId) {
    if (other.decalId != decalId) return;
    // The whole-struct copy below would overwrite the sprite with the empty one of an entry read
    // from JSON, so it is saved and put back. The category id comes from the caller for the same
    // reason.
    const AssetReference ownSprite = decalSprite;
    *this = other;
    decalSprite = ownSprite;
    decalCategoryId = categoryId;
}

void DecalCategoryConfig::SetDecalCategoryData(const DecalCategoryConfig& other) {
    if (other.categoryId != categoryId) return;
    titleLocalize = other.titleLocalize;
    // Walks the catalogue's own decals: with {a, b} here and {b, c} in the title data, b is
    // updated, a stays as it is and c is ignored.
    for (DecalConfig& decal : decals) {
        const auto listed = std::ranges::find(other.decals, decal.decalId, &DecalConfig::decalId);
        if (listed != other.decals.end()) decal.SetDecalData(*listed, categoryId);
    }
}

void CarDecalConfig::MergeTitleData(const CarDecalConfig& titleData) {
    currencyId = titleData.currencyId;
    for (DecalCategoryConfig& category : decalCategories) {
        // Done before the lookup, so decals of an unlisted category get their id too.
        for (DecalConfig& decal : category.decals) decal.decalCategoryId = category.categoryId;
        const auto listed =
            std::ranges::find(titleData.decalCategories, category.categoryId, &DecalCategoryConfig::categoryId);
        if (listed != titleData.decalCategories.end()) category.SetDecalCategoryData(*listed);
    }
}

DecalDesign& CarDecalData::GetCurrentSystemDecalLayerList() {
    return decalSystemType == DecalSystemType::CarBody ? decalLayers : windowLayers;
}

void CarDecalData::SortDecalLayers() {
    for (auto& [side, layers] : GetCurrentSystemDecalLayerList()) {
        // Orders 1, 3, 3 become 3, 3, 1, with the two threes in their former sequence.
        std::ranges::stable_sort(layers, std::greater(), &DecalLayer::layerOrder);
    }
}

std::optional<DecalConfig> CarDecalData::GetDecalByIdAndCategory(const std::string& decalId,
                                                                 const std::string& categoryId) const {
    for (const DecalCategoryConfig& category : Value().decalCategories) {
        // Both ids are needed, since a decal id may recur in another category.
        if (category.categoryId != categoryId) continue;
        const auto decal = std::ranges::find(category.decals, decalId, &DecalConfig::decalId);
        if (decal != category.decals.end()) return *decal;
    }
    return std::nullopt;
}

void CarDecalData::ResetToDefault() {
    tilable = false;
    scaleMode = ScaleMode::Uniform;
    decalSystemType = DecalSystemType::CarBody;
    cameraMode = DecalCameraMode::Right;
    // Empties the lists only; releasing sprites and destroying scene objects is done by
    // RemoveDecalFromMemoryAndDeleteObject.
    decalLayers.clear();
    windowLayers.clear();
    uploadedTextureLink.clear();
    uploadedWindowTextureLink.clear();
}

void CarDecalData::GetJsonData() const {
    Log::Error(ToJson(Value(), {.omitDefaults = true}));
}

void CarDecalData::GetCarBodyRenderTexture(RenderTextureAction callback) {
    GetRenderTexture(m_BodyLoad, carBodyRenderTexture, callback);
}

void CarDecalData::GetCarWindowRenderTexture(RenderTextureAction callback) {
    GetRenderTexture(m_WindowLoad, carWindowRenderTexture, callback);
}

void CarDecalData::GetRenderTexture(AssetHandle<Texture>& load, const AssetReference& reference,
                                    RenderTextureAction callback) {
    // Loads on the first request and again after a release, which makes the handle invalid.
    if (!load.IsValid()) load = Catalogue::LoadAsync<Texture>(this, reference);
    // A finished load calls back before this method returns, an unfinished one later, so callers
    // must not rely on either timing.
    if (load.IsDone()) return callback(load.Result());

    load.OnCompleted({this, [callback](const AssetHandle<Texture>& done) {
                          if (!done.Result()) Log::Error("RenderTexture is null. Please check the texture reference.");
                          callback(done.Result());
                      }});
}

TexturePtr CarDecalData::ToResizedTexture2D(const TexturePtr& source, int size) {
    Bitmap pixels = source->ReadPixels();
    // Proportions are not kept: 2048 by 1024 with size 1024 becomes 1024 by 1024. The source must
    // not be null.
    if (pixels.width != size || pixels.height != size) pixels = pixels.Smoothed(size, size);
    return Texture::Create(std::move(pixels));
}

bool CarDecalData::IsBodyTextureShared(const CarConfiguration* car) const {
    // Window decals do not count here; a car with only those and no stripes gives false.
    return IsAnyDecalApplied() || (car && car->carStripeTexture.IsSet());
}

}  // namespace NORV::Velkor
