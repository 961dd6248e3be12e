/*
 * Turns decal designs into JSON and back, and copies and edits their layers. Reading picks the
 * kind of each layer from its keys and builds a whole new design before replacing the caller's;
 * writing goes through the same short key names, which stored designs depend on. Layers are held
 * by shared pointer, so editing one through a plain copy of a design changes both, and `DeepCopy`
 * is needed before independent edits.
 */
#include "car/decals/data/decal_layer.h"

#include <algorithm>

#include "platform/base/json_record.h"

namespace NORV::Velkor {
namespace {

DecalLayerPtr ReadLayer(const JsonReader& in) {
    if (!in.IsObject()) in.Fail("A decal layer must be an object.");
    // The key alone decides, whatever its value, so the choice has to be made before the layer is
    // parsed.
    if (in.Value().contains("txt")) return std::make_shared<TextDecalLayer>(in.As<TextDecalLayer>());
    return std::make_shared<SpriteDecalLayer>(in.As<SpriteDecalLayer>());
}

// With defaults omitted, also drops a position or scale of zero. Both fields start at zero, so a
// layer read without these keys still holds the same values. The layer must not be null.
void WriteLayer(const JsonWriter& out, const DecalLayerPtr& layer) {
    WriteJson(out, layer);
    if (!out.Options().omitDefaults) return;
    if (layer->decalPos == Vector2(0)) out.Value().erase("dPos");
    if (layer->decalScale == Vector2(0)) out.Value().erase("dS");
}

}  // namespace

// The short keys are the stored format: renaming one would cut off the designs already saved under
// it. The subtypes are listed because layers are written through a pointer to this base.
DEFINE_JSON(DecalLayer, (),
            (decalId, decalPos, decalAngle, decalScale, flipX, flipY, layerOrder, layerCameraMode, decalSystemType,
             decalCategoryId, decalRarity, isApplied, decalColor),
            .Rename(&R::decalId, "dId")
                .Rename(&R::decalPos, "dPos")
                .Rename(&R::decalAngle, "dAng")
                .Rename(&R::decalScale, "dS")
                .Rename(&R::flipX, "fX")
                .Rename(&R::flipY, "fY")
                .Rename(&R::layerOrder, "lOr")
                .Rename(&R::layerCameraMode, "lCam")
                .Rename(&R::decalSystemType, "dSType")
                .Rename(&R::decalCategoryId, "dCatId")
                .Rename(&R::decalRarity, "iR")
                .Rename(&R::isApplied, "iApp")
                .Rename(&R::decalColor, "dCol")
                .Subtype<SpriteDecalLayer>()
                .Subtype<TextDecalLayer>());
DEFINE_JSON(SpriteDecalLayer, (DecalLayer), ());
DEFINE_JSON(TextDecalLayer, (DecalLayer), (textContent, isBold, isItalic, isUnderline, lineSpacing, characterSpacing),
            .Rename(&R::textContent, "txt")
                .Rename(&R::isBold, "isB")
                .Rename(&R::isItalic, "isI")
                .Rename(&R::isUnderline, "isU")
                .Rename(&R::lineSpacing, "ls")
                .Rename(&R::characterSpacing, "cs"));

void DecalLayer::SetTransform(float x, float y, float angle, float scaleX, float scaleY) {
    decalPos = {x, y};
    decalAngle = angle;
    decalScale = {scaleX, scaleY};
}

void DecalLayer::SetFlip(bool isFlippedX, bool isFlippedY) {
    flipX = isFlippedX;
    flipY = isFlippedY;
}

void DecalLayer::SetLayerAndLayerOrder(DecalCameraMode side, int order) {
    layerCameraMode = side;
    layerOrder = order;
}

DecalLayerPtr SpriteDecalLayer::GetClone() const {
    return std::make_shared<SpriteDecalLayer>(*this);
}

DecalLayerPtr TextDecalLayer::GetClone() const {
    return std::make_shared<TextDecalLayer>(*this);
}

// Line spacing comes before character spacing in the parameters.
void TextDecalLayer::SetTextProperties(std::string text, bool bold, bool italic, bool underline, float lines,
                                       float characters) {
    textContent = std::move(text);
    isBold = bold;
    isItalic = italic;
    isUnderline = underline;
    lineSpacing = lines;
    characterSpacing = characters;
}

DecalDesign DecalDesign::DeepCopy() const {
    // This first copy still shares every layer; the loop then swaps each pointer for a clone,
    // leaving the source's lists untouched.
    DecalDesign copy = *this;
    for (auto& [side, layers] : copy) {
        for (DecalLayerPtr& layer : layers) layer = layer->GetClone();
    }
    return copy;
}

// A side that is present with an empty list does not count.
bool DecalDesign::HasAnyLayer() const {
    return std::any_of(begin(), end(), [](const value_type& side) { return !side.second.empty(); });
}

void ReadJson(const JsonReader& in, DecalDesign& design) {
    if (!in.IsObject()) in.Fail("A decal design must be an object.");
    // Filled apart from the caller's design, which is replaced only once every member has been
    // read.
    DecalDesign result;
    in.ForEachMember([&](std::string_view name, const JsonReader& member) {
        const auto side = ParseEnum<DecalCameraMode>(name);
        // Only the exact spelling that `WriteJson` produces counts; any other that `ParseEnum` may
        // take is skipped.
        if (!side || EnumName(*side) != name) return;
        if (member.IsObject()) member.Fail("The layers of a side must be a list.");

        // The side gets an entry even if the member is null or a plain value, which leaves its
        // list empty; only an object is refused.
        std::vector<DecalLayerPtr>& layers = result[*side] = {};
        if (member.IsList())
            member.ForEachElement([&](const JsonReader& layer) { layers.push_back(ReadLayer(layer)); });
    });
    design = std::move(result);
}

// Every side in the map is written, also one with an empty list, in the order the map holds them.
void WriteJson(const JsonWriter& out, const DecalDesign& design) {
    out.BeginObject();
    for (const auto& [side, layers] : design) {
        const JsonWriter list = out.Member(EnumName(side));
        list.BeginList();
        for (const DecalLayerPtr& layer : layers) WriteLayer(list.Element(), layer);
    }
}

}  // namespace NORV::Velkor
