#pragma once

// How a surface looks: a shader, named values for it, and the way it meets what is already drawn.
//
//     MaterialPtr chrome = Materials::Lit({.color = silver, .smoothness = 0.9f, .metallic = 1});
//     MaterialPtr paint = Materials::CarPaint(red)->Copy();
//     paint->SetColor("_FresnelColor", orange);
//
// A shader is the file assets/shaders/<name>.glsl, whose uniforms are its properties. Where it tests HAS_Name, that is
// defined while the property _Name holds a texture or is not zero. A comment `// = 1 1 1 1` gives a uniform's default.
// A value is looked for in the renderer's PropertyBlock, the material, ShaderGlobals() and the defaults, in that order.
// Colours are given as they look on screen; a glow may go beyond 1. Any thread may make a material.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/render/render_types.h"

namespace NORV {

/// The name of a property, resolved to a number. Keep one in a constant where a value is set every frame.
class PropertyId {
public:
    PropertyId(std::string_view name);
    PropertyId(const char* name) : PropertyId(std::string_view(name)) {}
    PropertyId(const std::string& name) : PropertyId(std::string_view(name)) {}

    std::string Name() const;
    bool operator==(const PropertyId&) const = default;

private:
    int m_Index;
};

/// Named values. Reading one that was never set gives zero or null.
class PropertyBlock {
public:
    struct Value {
        bool IsZero() const;

        PropertyId id;
        Vector4 vector{0};
        TexturePtr texture;
        std::vector<float> array;  ///< a float array or a matrix
    };

    void SetFloat(PropertyId id, float value);
    void SetInt(PropertyId id, int value);
    void SetVector(PropertyId id, Vector4 value);
    void SetColor(PropertyId id, Color value);
    void SetTexture(PropertyId id, TexturePtr value);
    void SetMatrix(PropertyId id, const Matrix4& value);
    void SetFloatArray(PropertyId id, std::span<const float> values);
    /// These two write the vector <id>_ST, which is (scale, offset).
    void SetTextureScale(PropertyId id, Vector2 scale);
    void SetTextureOffset(PropertyId id, Vector2 offset);

    float GetFloat(PropertyId id) const;
    int GetInt(PropertyId id) const;
    Vector4 GetVector(PropertyId id) const;
    Color GetColor(PropertyId id) const;
    TexturePtr GetTexture(PropertyId id) const;
    Vector2 GetTextureScale(PropertyId id) const;
    Vector2 GetTextureOffset(PropertyId id) const;

    const Value* Find(PropertyId id) const;
    bool Has(PropertyId id) const { return Find(id) != nullptr; }
    bool IsEmpty() const { return m_Values.empty(); }
    std::span<const Value> Values() const { return m_Values; }
    void Clear() { m_Values.clear(); }

private:
    Value& Slot(PropertyId id);
    Vector4 TextureTransform(PropertyId id) const;

    std::vector<Value> m_Values;
};

/// Values that every shader sees.
PropertyBlock& ShaderGlobals();

enum class BlendMode { Opaque, Alpha, Additive, Multiply };

class Material : public PropertyBlock {
public:
    static MaterialPtr Create(std::string shaderName, std::string name = {});

    MaterialPtr Copy() const;
    /// Every material that some handle still holds, from any thread.
    static std::vector<MaterialPtr> Alive();

    /// The property "_BaseColor".
    Color MainColor() const;
    void SetMainColor(Color color);
    /// The property "_BaseMap".
    TexturePtr MainTexture() const;
    void SetMainTexture(TexturePtr texture);

    std::string name;
    std::string shaderName;
    /// Blended surfaces are drawn after the opaque ones, far to near, and neither write depth nor cast shadows.
    BlendMode blend = BlendMode::Opaque;
    bool twoSided = false;
    bool depthTest = true;
    /// Pulls the surface towards the camera by this many steps, for paint and marks that lie on another surface.
    float depthBias = 0;
    /// Lower is drawn first, among the opaque or among the blended.
    int queue = 0;
};

struct LitSettings {
    Color color{1, 1, 1, 1};  ///< an alpha below 1 makes it see-through
    TexturePtr texture;
    float smoothness = 0;  ///< 0 is matt, and much the cheapest to draw
    float metallic = 0;
    Color emission{0, 0, 0, 0};  ///< tinted by the vertex colour
    float cutoff = 0;            ///< pixels of lower alpha are left out
    bool twoSided = false;
};

/// Each call makes a new material. All of them multiply their colour by the mesh's vertex colours.
namespace Materials {

/// "_BaseColor", "_BaseMap", "_Smoothness", "_Metallic", "_EmissionColor", "_EmissionMap", "_Cutoff", and "_Fade"
/// (0 solid .. 1 gone).
MaterialPtr Lit(const LitSettings& settings = {});
/// "_BaseColor", "_BaseMap", "_Cutoff", and "_Haze" (1 to fade into the distance like lit things).
MaterialPtr Unlit(Color color = {1, 1, 1, 1}, TexturePtr texture = {}, BlendMode blend = BlendMode::Opaque);
/// Unlit, blended and two-sided, as sprites and lines are.
MaterialPtr Flat(TexturePtr texture = {}, BlendMode blend = BlendMode::Alpha);
/// See car_paint.glsl. Decals ("_DecalMap", on uv2) show while "_DecalMapEnable" is 1; "_DirtMap" is on uv3.
MaterialPtr CarPaint(Color color, float smoothness = 0.85f, float metallic = 0.3f);
/// "_BaseColor", "_MainTex", "_Smoothness", "_Metallic".
MaterialPtr CarPaintLow(Color color);
/// "_BaseColor" (its alpha is the tint's density), "_MainTex" with "_ENABLE_COP_TEXTURE", "_DecalTexture" (on uv2),
/// "_WindShieldDamage".
MaterialPtr CarGlass(Color tint = {0.05f, 0.07f, 0.09f, 0.7f});
/// For Graphics::Blit: "_Coordinate", "_BrushSize", "_Intensity", "_RepairFlag".
MaterialPtr CarDent();
/// For a renderer with a PlanarReflector: "_BaseColor", "_BaseMap", "_Reflectivity".
MaterialPtr MirrorFloor(Color color, float reflectivity = 0.25f);

}  // namespace Materials

/// Small shared pictures, white with the shape in their alpha.
namespace Textures {

/// A round spot that fades to its edge: glows, sparks, blob shadows.
const TexturePtr& SoftSpot();
/// A rounded rectangle that fades to its edge: the contact shadow of a car.
const TexturePtr& SoftBox();
/// A ragged puff: smoke and dust.
const TexturePtr& Puff();
/// Four unrelated tiling noises, one in each channel. Shaders get it as `uNoise`.
const TexturePtr& Noise();

}  // namespace Textures

}  // namespace NORV
