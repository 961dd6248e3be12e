#pragma once
/// Body paint and window tint, and the paints on offer.

#include "core/data/scriptable_data.h"
#include "platform/base/json.h"
#include "platform/base/math.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {

BOOST_DEFINE_ENUM_CLASS(PaintMaterialType, None, Gloss, ClearCoat, Metallic, Chrome, Satin, Matte)

struct PaintMaterial {
    bool operator==(const PaintMaterial&) const = default;

    float glossiness = 1;
    float metallic = 0;
};
DECLARE_JSON(PaintMaterial);

/// The main colour shows where the body faces the eye, then the middle and the end colour toward its edges.
struct CarPaintPreset {
    std::string presetName;
    AssetReference previewAssetReference;
    Color mainPaintColor = Colors::White;
    Color midPaintColor = Colors::White;
    Color endPaintColor = Colors::White;
    Color dirtPaintColor = Colors::White;
    /// The colours as they were last read. Writing takes the colours themselves.
    std::string mainPaintColorHax;
    std::string midPaintColorHax;
    std::string endPaintColorHax;
    float gap = 0.7f;
    float intensity = 2;
    PaintMaterialType materialType = PaintMaterialType::Gloss;
    PaintMaterial paintMaterial;
    /// The display name by language; never written.
    OrderedMap<std::string, std::string> localizations;
};
void ReadJson(const JsonReader& in, CarPaintPreset& paint);
void WriteJson(const JsonWriter& out, const CarPaintPreset& paint);

struct WindShieldPaintData {
    /// Its alpha is the tint's density.
    Color mainPaintColor = Colors::Clear;
};
void ReadJson(const JsonReader& in, WindShieldPaintData& tint);
void WriteJson(const JsonWriter& out, const WindShieldPaintData& tint);

struct PaintMaterialPreview {
    PaintMaterialType materialType = PaintMaterialType::None;
    /// A Sprite.
    AssetReference materialTypePreview;
    OrderedMap<std::string, std::string> localizations;
};

struct CarPaintPresetConfig {
    std::vector<CarPaintPreset> carPaintPresets;
    OrderedMap<PaintMaterialType, PaintMaterial> carPaintMaterialTypes;
    std::vector<PaintMaterialPreview> carPaintMaterialTypesPreview;
};

class CarPaintPresetData : public BaseScriptableData<CarPaintPresetConfig> {};

namespace Constant {
inline constexpr Color PoliceMainColor{0.901f, 0.901f, 0.901f, 1};
inline constexpr Color PoliceDirtColor{0.1f, 0.1f, 0.1f, 1};
inline constexpr Color PoliceWindshieldColor{0.2f, 0.2f, 0.2f, 0.69f};
/// The glass of a car that its owner has not tinted.
inline constexpr Color FactoryWindshieldColor{0.04f, 0.06f, 0.08f, 0.72f};
}  // namespace Constant

}  // namespace NORV::Velkor
