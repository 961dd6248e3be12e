#pragma once
/// The decal catalogue, and what the decal editor shares while a player paints.

#include "car/decals/data/decal_layer.h"
#include "core/data/scriptable_data.h"
#include "platform/render/render_types.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {

class CarConfiguration;

enum class ScaleMode { Uniform = 0, Horizontal = 1, Vertical = 2 };

struct DecalConfig {
    /// Takes everything but the picture from the title data's entry of the same id.
    void SetDecalData(const DecalConfig& other, const std::string& categoryId);

    /// Unique within its category.
    std::string decalId;
    OrderedMap<std::string, std::string> titleLocalize;
    int price = 0;
    float scaleX = 1;
    float scaleY = 1;
    /// Higher comes first in the picker.
    int sortIndex = 0;
    bool isFlippable = false;
    bool isTiled = false;
    bool isNewItem = false;
    bool isFree = false;
    ItemRarity decalRarity = ItemRarity::Common;

    // Not in JSON.
    AssetReference decalSprite;
    std::string decalCategoryId;
};
DECLARE_JSON(DecalConfig);

struct DecalCategoryConfig {
    void SetDecalCategoryData(const DecalCategoryConfig& other);

    std::string categoryId;
    OrderedMap<std::string, std::string> titleLocalize;
    std::vector<DecalConfig> decals;
    /// Not in JSON.
    AssetReference categotyIcon;
};
DECLARE_JSON(DecalCategoryConfig);

struct CarDecalConfig {
    /// The game's data fixes which decals exist; the title data gives their prices and texts. Afterwards every decal
    /// knows its category, whether the title data lists it or not.
    void MergeTitleData(const CarDecalConfig& titleData);

    std::string currencyId;
    std::vector<DecalCategoryConfig> decalCategories;
};
DECLARE_JSON(CarDecalConfig);

class CarDecalData : public BaseScriptableData<CarDecalConfig> {
public:
    /// Null when the load gave nothing.
    using RenderTextureAction = Action<TexturePtr>;

    /// The design of the surface being edited.
    DecalDesign& GetCurrentSystemDecalLayerList();
    /// Highest order first; equals keep their places.
    void SortDecalLayers();
    std::optional<DecalConfig> GetDecalByIdAndCategory(const std::string& decalId, const std::string& categoryId) const;
    bool IsAnyDecalApplied() const { return decalLayers.HasAnyLayer(); }
    bool IsAnyWindowDecalApplied() const { return windowLayers.HasAnyLayer(); }
    /// Whether other players are sent the body's picture in play: it carries a design, or the factory stripes of the
    /// car (none when the car is null).
    bool IsBodyTextureShared(const CarConfiguration* car) const;
    /// Keeps the two decal textures.
    void ResetToDefault();
    /// Logs the catalogue, for authoring the title data.
    void GetJsonData() const;

    /// The live textures that the paint canvas draws into. These load on first use.
    void GetCarBodyRenderTexture(RenderTextureAction callback);
    void GetCarWindowRenderTexture(RenderTextureAction callback);
    void ReleaseCarBodyRenderTexture() { m_BodyLoad.Release(); }
    void ReleaseCarWindowRenderTexture() { m_WindowLoad.Release(); }
    /// A square copy whose pixels stay in memory.
    static TexturePtr ToResizedTexture2D(const TexturePtr& source, int size);

    AssetReference carBodyRenderTexture;
    AssetReference carWindowRenderTexture;
    std::string uploadedTextureLink;
    std::string uploadedWindowTextureLink;
    TexturePtr decalTexture;
    TexturePtr windowDecalTexture;
    /// The brush in use is a tiled decal.
    bool tilable = false;
    ScaleMode scaleMode = ScaleMode::Uniform;
    DecalSystemType decalSystemType = DecalSystemType::CarBody;
    DecalCameraMode cameraMode = DecalCameraMode::Right;
    DecalDesign decalLayers;
    DecalDesign windowLayers;

private:
    void GetRenderTexture(AssetHandle<Texture>& load, const AssetReference& reference, RenderTextureAction callback);

    AssetHandle<Texture> m_BodyLoad;
    AssetHandle<Texture> m_WindowLoad;
};

}  // namespace NORV::Velkor
