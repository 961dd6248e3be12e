#pragma once

/// The speed blur: the picture streaks away from the point that the car heads for, while the car itself stays sharp.

#include "platform/render/camera.h"
#include "platform/scene/layers.h"

namespace NORV::Velkor {

struct MotionBlurSettings {
    /// Of speed_blur.glsl. Without one there is no blur.
    MaterialPtr material;
    float strength = 0.1f;
    int samples = 16;
    /// The blur grows between these distances from the car, in screen heights.
    float innerRadius = 0.05f;
    float outerRadius = 0.4f;
    /// Things this far away are no longer blurred.
    float maxDepthDistance = 250;
    /// Of the cameras' own objects.
    LayerMask applyToLayers = Layers::Everything;
};

/// The full-screen pass, which runs while this is enabled.
class MotionBlurRenderFeature : public Component {
public:
    MotionBlurSettings settings;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Execute(const CameraPicture& picture);
};

/// Stands where the car is, facing its way, and tells the blur where that is on the screen.
class MotionBlurDirector : public Component {
public:
    /// The main camera when empty.
    Ref<Camera> targetCamera;
    Ref<MotionBlurRenderFeature> renderFeature;
    MotionBlurSettings renderFeatureSettings;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Direct();
    void OnLateFrame() override;
};

}  // namespace NORV::Velkor
