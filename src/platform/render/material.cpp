/*
 * Keeps named values for shaders and makes the stock materials and pictures. A property name
 * becomes an index in one table shared by the whole program, and a PropertyBlock is a short list
 * searched by that index. Materials are such blocks with drawing state added; Create and Copy
 * enter them in a registry that holds them weakly, so being listed does not keep one alive. The
 * name table and the registry have a mutex each, while the blocks themselves have none.
 */
#include "platform/render/material.h"

#include <mutex>

#include "platform/render/texture_painter.h"

namespace NORV {
namespace {

// The two containers mirror each other: names[indices[x]] is x. Entries are never removed, so an
// index stays valid for the whole run. The transparent std::less<> lets a string_view be looked up
// without building a string.
struct PropertyNames {
    std::mutex mutex;
    std::map<std::string, int, std::less<>> indices;
    std::vector<std::string> names;
};

PropertyNames& Names() {
    // Made on first use, so a PropertyId constant in another source file can be initialised before
    // main whatever the order.
    static PropertyNames names;
    return names;
}

PropertyId TransformOf(PropertyId texture) {
    // "_BaseMap" gives "_BaseMap_ST". Each call builds a string and takes the name lock twice,
    // once to read the name and once to resolve the new one.
    return texture.Name() + "_ST";
}

TexturePtr PaintAlpha(int size, const std::function<float(Vector2 uv)>& alpha) {
    return TexturePainter(size, size)
        .Shade([&](Vector2 uv, Color) { return Colors::White.WithAlpha(alpha(uv)); })
        .ToTexture();
}

}  // namespace

PropertyId::PropertyId(std::string_view name) {
    PropertyNames& known = Names();
    const std::lock_guard lock(known.mutex);
    auto found = known.indices.find(name);
    if (found == known.indices.end()) {
        // The index is the number of names so far, 0 for the first, so it must be taken before the
        // name is appended.
        found = known.indices.emplace(name, static_cast<int>(known.names.size())).first;
        known.names.emplace_back(name);
    }
    m_Index = found->second;
}

std::string PropertyId::Name() const {
    const std::lock_guard lock(Names().mutex);
    // Returns a copy made under the lock, as another thread adding a name may move the strings.
    return Names().names[m_Index];
}

bool PropertyBlock::Value::IsZero() const {
    // An array counts as set by its presence alone, even if all its numbers are 0.
    return !texture && array.empty() && vector == Vector4(0);
}

const PropertyBlock::Value* PropertyBlock::Find(PropertyId id) const {
    for (const Value& value : m_Values) {
        // The pointer goes straight into m_Values and is good only until a value is added or the
        // block is cleared.
        if (value.id == id) return &value;
    }
    return nullptr;
}

PropertyBlock::Value& PropertyBlock::Slot(PropertyId id) {
    const auto found = std::ranges::find(m_Values, id, &Value::id);
    // A new entry starts with a zero vector, no texture and no array. Setters change one of these
    // and leave the others, so one id can hold both a texture and a vector.
    return found != m_Values.end() ? *found : m_Values.emplace_back(Value{id});
}

Vector4 PropertyBlock::TextureTransform(PropertyId id) const {
    const Value* value = Find(TransformOf(id));
    // The fallback is scale 1, offset 0. The zero that GetVector gives for an unset value would
    // shrink the picture's uv to a single point.
    return value ? value->vector : Vector4(1, 1, 0, 0);
}

void PropertyBlock::SetFloat(PropertyId id, float value) {
    SetVector(id, {value, 0, 0, 0});
}
void PropertyBlock::SetInt(PropertyId id, int value) {
    SetFloat(id, static_cast<float>(value));
}
void PropertyBlock::SetVector(PropertyId id, Vector4 value) {
    Slot(id).vector = value;
}
void PropertyBlock::SetColor(PropertyId id, Color value) {
    SetVector(id, value.ToVector());
}
void PropertyBlock::SetTexture(PropertyId id, TexturePtr value) {
    Slot(id).texture = std::move(value);
}
void PropertyBlock::SetMatrix(PropertyId id, const Matrix4& value) {
    // Stored column by column, as glm lays a matrix out. It sits in the array, so GetVector does
    // not see it.
    SetFloatArray(id, {glm::value_ptr(value), 16});
}

void PropertyBlock::SetFloatArray(PropertyId id, std::span<const float> values) {
    Slot(id).array.assign(values.begin(), values.end());
}

void PropertyBlock::SetTextureScale(PropertyId id, Vector2 scale) {
    // Scale and offset share one vector, so the half that is not being set is read back first.
    // Scale (2, 2) on an untouched texture gives (2, 2, 0, 0).
    SetVector(TransformOf(id), {scale, GetTextureOffset(id)});
}
void PropertyBlock::SetTextureOffset(PropertyId id, Vector2 offset) {
    SetVector(TransformOf(id), {GetTextureScale(id), offset});
}

float PropertyBlock::GetFloat(PropertyId id) const {
    return GetVector(id).x;
}
int PropertyBlock::GetInt(PropertyId id) const {
    return RoundToInt(GetFloat(id));
}

Vector4 PropertyBlock::GetVector(PropertyId id) const {
    const Value* value = Find(id);
    return value ? value->vector : Vector4(0);
}

Color PropertyBlock::GetColor(PropertyId id) const {
    const Vector4 color = GetVector(id);
    return {color.r, color.g, color.b, color.a};
}

TexturePtr PropertyBlock::GetTexture(PropertyId id) const {
    const Value* value = Find(id);
    return value ? value->texture : nullptr;
}

Vector2 PropertyBlock::GetTextureScale(PropertyId id) const {
    return TextureTransform(id);
}

Vector2 PropertyBlock::GetTextureOffset(PropertyId id) const {
    const Vector4 transform = TextureTransform(id);
    return {transform.z, transform.w};
}

PropertyBlock& ShaderGlobals() {
    static PropertyBlock globals;
    return globals;
}

namespace {

/// Every material made, so that a loading screen can compile what they need before play asks for it.
class MaterialRegistry {
public:
    MaterialPtr Add(MaterialPtr material) {
        const std::scoped_lock lock(m_Mutex);
        // Dropping the dead ones once the list has doubled keeps adding cheap and the list no longer than needed.
        if (m_Materials.size() >= 2 * m_LiveAfterCleaning) {
            std::erase_if(m_Materials, [](const std::weak_ptr<Material>& kept) { return kept.expired(); });
            m_LiveAfterCleaning = std::max<size_t>(m_Materials.size(), 64);
        }
        m_Materials.push_back(material);
        return material;
    }

    std::vector<MaterialPtr> Alive() {
        const std::scoped_lock lock(m_Mutex);
        std::vector<MaterialPtr> alive;
        for (const std::weak_ptr<Material>& kept : m_Materials) {
            // lock() yields an owning handle or null in one step, so a material cannot die between
            // the test and its use. Those returned live at least as long as the caller's list.
            if (MaterialPtr material = kept.lock()) alive.push_back(std::move(material));
        }
        return alive;
    }

private:
    std::mutex m_Mutex;
    std::vector<std::weak_ptr<Material>> m_Materials;
    // The first cleaning comes at 128 entries. If 100 survive, the next comes at 200; if 10
    // survive, they count as 64 and it is 128 again.
    size_t m_LiveAfterCleaning = 64;
};

MaterialRegistry& Registry() {
    static MaterialRegistry registry;
    return registry;
}

}  // namespace

MaterialPtr Material::Create(std::string shaderName, std::string name) {
    auto material = std::make_shared<Material>();
    // Has to precede the next line, which empties shaderName.
    material->name = name.empty() ? shaderName : std::move(name);
    material->shaderName = std::move(shaderName);
    return Registry().Add(std::move(material));
}

MaterialPtr Material::Copy() const {
    // The copy has its own values and drawing state but shares the textures, and it is registered
    // like a new material.
    return Registry().Add(std::make_shared<Material>(*this));
}

std::vector<MaterialPtr> Material::Alive() {
    return Registry().Alive();
}
Color Material::MainColor() const {
    // An unset colour would read as transparent black, hence the test.
    return Has("_BaseColor") ? GetColor("_BaseColor") : Colors::White;
}
void Material::SetMainColor(Color color) {
    SetColor("_BaseColor", color);
}
TexturePtr Material::MainTexture() const {
    return GetTexture("_BaseMap");
}
void Material::SetMainTexture(TexturePtr texture) {
    SetTexture("_BaseMap", std::move(texture));
}

namespace Materials {
namespace {

MaterialPtr Colored(std::string shaderName, Color color) {
    MaterialPtr material = Material::Create(std::move(shaderName));
    material->SetMainColor(color);
    return material;
}

}  // namespace

MaterialPtr Lit(const LitSettings& settings) {
    MaterialPtr material = Colored("lit", settings.color);
    // Even a null texture makes an entry, so Has("_BaseMap") is true from here on.
    material->SetMainTexture(settings.texture);
    material->SetFloat("_Smoothness", settings.smoothness);
    material->SetFloat("_Metallic", settings.metallic);
    material->SetColor("_EmissionColor", settings.emission);
    material->SetFloat("_Cutoff", settings.cutoff);
    material->twoSided = settings.twoSided;
    // Decided once, from the colour given here. A later SetMainColor with a lower alpha leaves the
    // material opaque unless blend is set too.
    material->blend = settings.color.a < 1 ? BlendMode::Alpha : BlendMode::Opaque;
    return material;
}

MaterialPtr Unlit(Color color, TexturePtr texture, BlendMode blend) {
    MaterialPtr material = Colored("unlit", color);
    material->SetMainTexture(std::move(texture));
    material->blend = blend;
    return material;
}

MaterialPtr Flat(TexturePtr texture, BlendMode blend) {
    MaterialPtr material = Unlit(Colors::White, std::move(texture), blend);
    material->twoSided = true;
    return material;
}

MaterialPtr CarPaint(Color color, float smoothness, float metallic) {
    MaterialPtr material = Colored("car_paint", color);
    material->SetFloat("_Smoothness", smoothness);
    material->SetFloat("_Metallic", metallic);
    return material;
}

MaterialPtr CarPaintLow(Color color) {
    return Colored("car_paint_low", color);
}

MaterialPtr CarGlass(Color tint) {
    MaterialPtr material = Colored("car_glass", tint);
    material->blend = BlendMode::Alpha;
    return material;
}

MaterialPtr CarDent() {
    return Material::Create("car_dent");
}

MaterialPtr MirrorFloor(Color color, float reflectivity) {
    MaterialPtr material = Colored("mirror_floor", color);
    material->SetFloat("_Reflectivity", reflectivity);
    return material;
}

}  // namespace Materials

namespace Textures {

const TexturePtr& SoftSpot() {
    static const TexturePtr spot = PaintAlpha(64, [](Vector2 uv) {
        // Reaches 0 at a radius of 0.488, just inside the picture's edge at 0.5, so no hard rim
        // shows. Halfway out, at 0.25, the alpha is about 0.36.
        const float inside = Clamp01(1 - 2.05f * Length(uv - 0.5f));
        return inside * inside * (2 - inside);
    });
    return spot;
}

const TexturePtr& SoftBox() {
    static const TexturePtr box = PaintAlpha(64, [](Vector2 uv) {
        // Solid within 0.26 of the middle on both axes, then fading over 0.23, which ends at 0.49,
        // inside the edge. At uv (0.9, 0.5) the distance is 0.14 and the alpha about 0.34.
        return 1 - glm::smoothstep(0.f, 0.23f, Length(glm::max(glm::abs(uv - 0.5f) - 0.26f, 0.f)));
    });
    return box;
}

const TexturePtr& Puff() {
    static const TexturePtr puff =
        TexturePainter(64, 64)
            .Shade([](Vector2 uv, Color) {
                const float billow = TilingNoise(uv, 4, 3, 7);
                const float shade = 0.8f + 0.3f * billow;
                const float inside = 1 - 2.05f * Length(uv - 0.5f);
                // The noise scales the falloff, which makes the outline ragged. At radius 0.25 a
                // billow of 0.5 gives an alpha of about 0.67, and one of 0.2 about 0.30.
                return Color{shade, shade, shade, glm::smoothstep(0.f, 0.75f, inside * (0.3f + 1.3f * billow))};
            })
            .ToTexture();
    return puff;
}

const TexturePtr& Noise() {
    static const TexturePtr noise = TexturePainter(256, 256)
                                        .Shade([](Vector2 uv, Color) {
                                            return Color{TilingNoise(uv, 8, 3, 1), TilingNoise(uv, 8, 3, 2),
                                                         TilingNoise(uv, 16, 4, 3), TilingNoise(uv, 5, 6, 4)};
                                        })
                                        .ToTexture(TextureSettings::Tiling());
    return noise;
}

}  // namespace Textures

}  // namespace NORV
