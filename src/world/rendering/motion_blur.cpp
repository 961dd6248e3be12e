#include "world/rendering/motion_blur.h"

#include "platform/render/graphics.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/render/texture.h"

namespace NORV::Velkor {

void MotionBlurRenderFeature::OnEnable() {
    Camera::AfterTransparents().Add(this, &MotionBlurRenderFeature::Execute);
}

void MotionBlurRenderFeature::OnDisable() {
    Camera::AfterTransparents().RemoveAll(this);
}

void MotionBlurRenderFeature::Execute(const CameraPicture& picture) {
    const MaterialPtr& blur = settings.material;
    const Camera& camera = picture.camera;
    if (!blur || !camera.isMain || !Layers::Contains(settings.applyToLayers, camera.Object().Layer())) return;
    blur->SetFloat("_BlurStrength", settings.strength);
    blur->SetInt("_Samples", settings.samples);
    blur->SetFloat("_InnerRadius", settings.innerRadius);
    blur->SetFloat("_OuterRadius", settings.outerRadius);
    blur->SetFloat("_MaxDepth", settings.maxDepthDistance);
    blur->SetTexture("_DepthTexture", picture.depth);
    const RenderTexturePtr blurred = Graphics::Temporary(picture.color->Width(), picture.color->Height());
    Graphics::Blit(picture.color, blurred, blur);
    // The blurred picture takes the scene's place, which spares drawing every pixel again to copy it back.
    if (!picture.color->SwapPictures(*blurred)) Graphics::Blit(blurred, picture.color);
}

// The camera takes its pose after every OnLateFrame, so the points are worked out just before it draws.
void MotionBlurDirector::OnEnable() {
    Graphics::CameraBeginning().Add(this, &MotionBlurDirector::Direct);
}

void MotionBlurDirector::OnDisable() {
    Graphics::CameraBeginning().RemoveAll(this);
}

void MotionBlurDirector::Direct() {
    constexpr float Horizon = 10000;
    if (!targetCamera) return;
    auto onScreen = [&](Vector3 point) { return Vector4(Vector2(targetCamera->WorldToViewportPoint(point)), 0, 0); };
    ShaderGlobals().SetVector("_SpeedBlurVanishingPoint",
                              onScreen(targetCamera->Object().Position() + Object().Forward() * Horizon));
    ShaderGlobals().SetVector("_SpeedBlurCarPos", onScreen(Object().Position()));
}

void MotionBlurDirector::OnLateFrame() {
    if (!targetCamera || !targetCamera->IsActiveAndEnabled()) targetCamera = Camera::Main();
    if (!targetCamera || !renderFeature) return;
    renderFeature->settings = renderFeatureSettings;

    // The pass costs two pictures, so it rests while it would not show, and at the lowest quality.
    constexpr float FaintestAmount = 0.02f;
    const MaterialPtr& blur = renderFeatureSettings.material;
    renderFeature->SetEnabled(blur && blur->GetFloat("_Amount") > FaintestAmount &&
                              GraphicsSettings().quality > RenderQuality::Low);
}

}  // namespace NORV::Velkor
