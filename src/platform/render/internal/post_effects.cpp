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

/// The look's bloom, colours and vignette, as far as the settings have them on.
void SetLook(Material& material, const LightingSettings* look, const TexturePtr& scene) {
    if (!look) return;
    const RenderSettings& settings = GraphicsSettings();
    if (settings.bloom && look->bloomIntensity > 0) {
        material.SetTexture("_BloomMap", Bloom(scene, look->bloomThreshold));
        material.SetFloat("_BloomIntensity", look->bloomIntensity);
    }
    if (settings.colorTable && look->colorTable) {
        material.SetTexture("_ColorTable", look->colorTable);
    } else if (settings.colorTable) {
        material.SetFloat("_StandardGrade", 1);
    }
    if (settings.vignette) material.SetFloat("_Vignette", look->vignette);
}

}  // namespace

RenderTexturePtr Blurred(const TexturePtr& source, Vector2Int size) {
    static const MaterialPtr blur = Material::Create("blur");
    blur->SetFloat("_Reach", size.x < source->Width() ? 1 : 0.6f);
    return Filtered(source, size, blur);
}

void DrawSceneToScreen(TexturePtr scene, const LightingSettings* look, bool smoothEdges) {
    const MaterialPtr composite = Material::Create("composite");
    // The smoothing pass gives the scene its look at the scene's own size, so that the composite only scales it up to
    // the larger screen. Bloom, wide and soft, is taken from the scene as drawn.
    if (smoothEdges) {
        const MaterialPtr smoothing = Material::Create("smooth_edges");
        SetLook(*smoothing, look, scene);
        scene = Filtered(scene, SizeOf(scene), smoothing);
    } else {
        SetLook(*composite, look, scene);
    }
    for (int pass = 0; look && GraphicsSettings().sceneBlur && pass < SceneBlurPasses; ++pass) {
        scene = Blurred(scene, SizeOf(scene) / 2);
    }
    composite->SetTexture("_MainTex", scene);
    Graphics::BindScreen();
    DrawScreenTriangle(*composite);
}

}  // namespace NORV
