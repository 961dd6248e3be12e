#pragma once

// A view of the scene, along its object's forward axis. Enabled cameras draw in the order of `depth`, each followed
// by its stack of overlay cameras. Screen points are pixels from the bottom left, viewport points run from 0 to 1,
// and the z of either is the distance in front of the camera, negative behind it.

#include <array>
#include <span>
#include <vector>

#include "platform/base/delegate.h"
#include "platform/base/math.h"
#include "platform/render/render_types.h"
#include "platform/scene/component.h"

namespace NORV {

class Camera;
class SceneLighting;

/// The six planes around a view, facing inwards.
class Frustum {
public:
    explicit Frustum(const Matrix4& viewProjection);

    bool Intersects(const Bounds& bounds) const;

private:
    std::array<Vector4, 6> m_Planes;
};

/// What a full-screen pass gets to work on.
struct CameraPicture {
    Camera& camera;
    RenderTexturePtr color;
    TexturePtr depth;
};

enum class CameraClear { Sky, SolidColor, DepthOnly };

class Camera : public Component {
public:
    /// The camera with `isMain` that was enabled last, or nothing.
    static Ref<Camera> Main();
    static std::span<Camera* const> All();
    /// Raised for each camera after its blended surfaces. Blit from the picture into a temporary, and back.
    static Multicast<const CameraPicture&>& AfterTransparents();

    /// Draws into `targetTexture` now, also while disabled.
    void Render();

    /// Of the target texture, or else of the screen.
    Vector2 PixelSize() const;
    float Aspect() const;
    Matrix4 WorldToCameraMatrix() const;
    Matrix4 ProjectionMatrix() const;
    Frustum GetFrustum() const;
    bool Draws(int layer) const;
    /// How far this camera draws the things of a layer.
    float CullDistance(int layer) const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// Starts on the near plane.
    Ray ScreenPointToRay(Vector2 screen) const;

    bool isMain = false;
    float fieldOfView = 60;  ///< vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5;  ///< half the height seen
    float nearPlane = 0.3f;
    float farPlane = 3000;
    /// One bit for each layer. The layer "Invisible" is never drawn.
    uint32_t cullingMask = ~0u;
    std::array<float, 32> layerCullDistances{};  ///< 0 is the far plane

    CameraClear clear = CameraClear::Sky;
    Color backgroundColor{0, 0, 0, 1};
    int depth = 0;
    /// An overlay camera draws only as part of another's stack, over that one's picture.
    bool isOverlay = false;
    std::vector<Ref<Camera>> stack;
    /// Bloom, colour table and vignette, as far as the settings allow. Only on the screen.
    bool postProcessing = true;
    RenderTexturePtr targetTexture;
    /// A light of its own, for thumbnails and previews. Otherwise the active one.
    Ref<SceneLighting> lighting;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace NORV
