#include "platform/render/internal/post_effects.h"

#include "platform/render/graphics.h"
#include "platform/render/internal/frame_uniforms.h"
#include "platform/render/internal/shader_program.h"
#include "platform/render/lighting.h"
#include "platform/render/render_settings.h"
#include "platform/render/texture.h"
#include "platform/render/window.h"

namespace NORV {
namespace {

constexpr int BloomLevels = 4;
/// How much of each wider level of bloom is mixed into the sharper one.
constexpr float BloomSpread = 0.6f;
constexpr int SceneBlurPasses = 3;
constexpr int TableCells = 16;

Vector2Int SizeOf(const TexturePtr& texture) {
    return {texture->Width(), texture->Height()};
}

RenderTexturePtr Filtered(const TexturePtr& source, Vector2Int size, const MaterialPtr& material) {
    RenderTexturePtr target = Graphics::Temporary(size.x, size.y);
    Graphics::Blit(source, target, material);
    return target;
}

TexturePtr Bloom(const TexturePtr& scene, float threshold) {
    const MaterialPtr bright = Material::Create("blur");
    bright->SetFloat("_Threshold", std::max(threshold, 0.01f));
    bright->SetFloat("_Knee", ToneMapKnee());
    const Vector2 size =
        Vector2(Screen::Width(), Screen::Height()) / (4 * std::max(GraphicsSettings().effectDownsampling, 1.f));
    std::vector<RenderTexturePtr> levels = {Filtered(scene, Vector2Int(size), bright)};
    while (levels.size() < BloomLevels) levels.push_back(Blurred(levels.back(), SizeOf(levels.back()) / 2));

    const MaterialPtr spread = Material::Create("blur");
    spread->blend = BlendMode::Alpha;
    spread->SetFloat("_Weight", BloomSpread);
    spread->SetFloat("_Reach", 0.6f);
    for (size_t i = levels.size() - 1; i > 0; --i) Graphics::Blit(levels[i], levels[i - 1], spread);
    return levels.front();
}

/// A little more contrast and colour, with cool shadows and warm highlights.
Vector3 StandardGrade(Vector3 color) {
    const float brightness = glm::dot(color, Vector3(0.3f, 0.59f, 0.11f));
    color = glm::mix(Vector3(brightness), color, 1.08f);
    color = glm::mix(color, glm::smoothstep(0.f, 1.f, color), 0.22f);
    return color + Vector3(0.016f, 0.002f, -0.018f) * (2 * brightness - 1) * glm::smoothstep(0.f, 0.15f, brightness);
}

const TexturePtr& StandardColorTable() {
    static const TexturePtr table = [] {
        Bitmap cells(TableCells * TableCells, TableCells);
        for (int y = 0; y < cells.height; ++y) {
            for (int x = 0; x < cells.width; ++x) {
                const Vector3 graded = StandardGrade(Vector3(x % TableCells, y, x / TableCells) / (TableCells - 1.f));
                cells.At(x, y) = ToColor32({graded.r, graded.g, graded.b});
            }
        }
        return Texture::Create(std::move(cells));
    }();
    return table;
}

}  // namespace

RenderTexturePtr Blurred(const TexturePtr& source, Vector2Int size) {
    static const MaterialPtr blur = Material::Create("blur");
    blur->SetFloat("_Reach", size.x < source->Width() ? 1 : 0.6f);
    return Filtered(source, size, blur);
}

void DrawSceneToScreen(TexturePtr scene, const LightingSettings* look, bool smoothEdges) {
    const RenderSettings& settings = GraphicsSettings();
    if (smoothEdges) scene = Filtered(scene, SizeOf(scene), Material::Create("smooth_edges"));
    for (int pass = 0; look && settings.sceneBlur && pass < SceneBlurPasses; ++pass) {
        scene = Blurred(scene, SizeOf(scene) / 2);
    }
    const MaterialPtr composite = Material::Create("composite");
    composite->SetTexture("_MainTex", scene);
    if (look && settings.bloom && look->bloomIntensity > 0) {
        composite->SetTexture("_BloomMap", Bloom(scene, look->bloomThreshold));
        composite->SetFloat("_BloomIntensity", look->bloomIntensity);
    }
    if (look && settings.colorTable)
        composite->SetTexture("_ColorTable", look->colorTable ? look->colorTable : StandardColorTable());
    if (look && settings.vignette) composite->SetFloat("_Vignette", look->vignette);
    Graphics::BindScreen();
    DrawScreenTriangle(*composite);
}

}  // namespace NORV
