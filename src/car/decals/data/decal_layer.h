#pragma once
/// A design is everything painted onto one surface of a car: a list of layers for each camera side.

#include <memory>

#include "economy/data/inventory.h"
#include "platform/base/math.h"
#include "platform/base/owner.h"

namespace NORV::Velkor {

class DecalObject;

/// The side that a layer is painted from. Each has a canvas of its own.
enum class DecalCameraMode { Left = 0, Right = 1, Top = 2, Hood = 3, Back = 4 };
BOOST_DESCRIBE_ENUM(DecalCameraMode, Left, Right, Top, Hood, Back)

enum class DecalSystemType { CarBody = 0, Window = 1 };
BOOST_DESCRIBE_ENUM(DecalSystemType, CarBody, Window)

struct DecalLayer {
    virtual ~DecalLayer() = default;
    /// Of the same kind; it shares the placed object.
    virtual std::shared_ptr<DecalLayer> GetClone() const = 0;

    void SetTransform(float x, float y, float angle, float scaleX, float scaleY);
    void SetFlip(bool isFlippedX, bool isFlippedY);
    void SetLayerAndLayerOrder(DecalCameraMode side, int order);

    std::string decalId;
    /// The centre, on its side's canvas.
    Vector2 decalPos{0};
    /// In degrees.
    float decalAngle = 0;
    Vector2 decalScale{0};
    bool flipX = false;
    bool flipY = false;
    /// Higher draws in front.
    int layerOrder = 0;
    DecalCameraMode layerCameraMode = DecalCameraMode::Left;
    DecalSystemType decalSystemType = DecalSystemType::CarBody;
    std::string decalCategoryId;
    ItemRarity decalRarity = ItemRarity::Common;
    /// Paid for.
    bool isApplied = false;
    /// "#RRGGBB".
    std::optional<std::string> decalColor;
    /// Not in JSON.
    Ref<DecalObject> decalObject;
};
DECLARE_JSON(DecalLayer);

struct SpriteDecalLayer : DecalLayer {
    std::shared_ptr<DecalLayer> GetClone() const override;
};
DECLARE_JSON(SpriteDecalLayer);

struct TextDecalLayer : DecalLayer {
    std::shared_ptr<DecalLayer> GetClone() const override;
    void SetTextProperties(std::string text, bool bold, bool italic, bool underline, float lines, float characters);

    /// Its presence in JSON is what makes a layer a text layer.
    std::optional<std::string> textContent;
    bool isBold = false;
    bool isItalic = false;
    bool isUnderline = false;
    float lineSpacing = 0;
    float characterSpacing = 0;
};
DECLARE_JSON(TextDecalLayer);

using DecalLayerPtr = std::shared_ptr<DecalLayer>;

/// Copies share their layers; `DeepCopy` does not. Write it for the back-end with `{.omitDefaults = true}`.
struct DecalDesign : OrderedMap<DecalCameraMode, std::vector<DecalLayerPtr>> {
    using OrderedMap::OrderedMap;

    DecalDesign DeepCopy() const;
    /// Paid for or not.
    bool HasAnyLayer() const;
};

/// A member that names no side is skipped. Anything but an object of lists of objects fails the whole read.
void ReadJson(const JsonReader& in, DecalDesign& design);
void WriteJson(const JsonWriter& out, const DecalDesign& design);

}  // namespace NORV::Velkor
