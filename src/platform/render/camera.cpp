/*
 * Turns a camera's pose and lens settings into matrices, a culling frustum and conversions between
 * world, viewport and screen points. The conversions and the orthographic matrix share one measure
 * of the visible half-size, so they agree on what lies at the picture's edge. Enabled cameras
 * stand in one shared list, from which the main camera is picked.
 */
#include "platform/render/camera.h"

#include "platform/render/graphics.h"
#include "platform/render/internal/camera_drawing.h"
#include "platform/render/texture.h"
#include "platform/render/window.h"
#include "platform/scene/layers.h"

namespace NORV {
namespace {

std::vector<Camera*> enabledCameras;

/// Half of the width and height that the camera sees at a distance.
Vector2 HalfViewAt(const Camera& camera, float distance) {
    // The field of view is vertical: 60 degrees at distance 10 gives a half-height of about 5.77.
    // An orthographic view ignores the distance.
    const float height =
        camera.orthographic ? camera.orthographicSize : std::tan(camera.fieldOfView * DegToRad / 2) * distance;
    return {height * camera.Aspect(), height};
}

}  // namespace

Frustum::Frustum(const Matrix4& viewProjection) {
    const Matrix4 rows = glm::transpose(viewProjection);
    for (int axis = 0; axis < 3; ++axis) {
        // A visible point has each clip coordinate between -w and w, which gives two planes per
        // axis. They are not normalized, as only the sign of a distance is used.
        m_Planes[2 * axis] = rows[3] + rows[axis];
        m_Planes[2 * axis + 1] = rows[3] - rows[axis];
    }
}

bool Frustum::Intersects(const Bounds& bounds) const {
    for (const Vector4& plane : m_Planes) {
        const Vector3 normal(plane);
        // Tests the box corner farthest along the plane's normal. A box outside near a frustum
        // edge may still pass, so true means only that it may be visible.
        if (glm::dot(normal, bounds.center) + plane.w + glm::dot(glm::abs(normal), bounds.extents) < 0) return false;
    }
    return true;
}

Ref<Camera> Camera::Main() {
    // Searched from the back, so the main camera enabled last wins. Null if there is none.
    const auto found =
        std::find_if(enabledCameras.rbegin(), enabledCameras.rend(), [](Camera* camera) { return camera->isMain; });
    return found == enabledCameras.rend() ? nullptr : *found;
}

std::span<Camera* const> Camera::All() {
    // The span views the list itself; enabling or disabling a camera can invalidate it.
    return enabledCameras;
}

Multicast<const CameraPicture&>& Camera::AfterTransparents() {
    static Multicast<const CameraPicture&> event;
    return event;
}

void Camera::OnEnable() {
    enabledCameras.push_back(this);
}

void Camera::OnDisable() {
    std::erase(enabledCameras, this);
}

void Camera::Render() {
    if (targetTexture && Graphics::IsAvailable()) DrawCameraToTexture(*this);
}

Vector2 Camera::PixelSize() const {
    return targetTexture ? Vector2(targetTexture->Width(), targetTexture->Height())
                         : Vector2(Screen::Width(), Screen::Height());
}

float Camera::Aspect() const {
    return PixelSize().x / PixelSize().y;
}

Matrix4 Camera::WorldToCameraMatrix() const {
    // The translation applies first, then the inverse rotation. The object's scale has no part in
    // it.
    return glm::translate(glm::mat4_cast(Inverse(Object().Rotation())), -Object().Position());
}

Matrix4 Camera::ProjectionMatrix() const {
    const Vector2 half = HalfViewAt(*this, nearPlane);
    return orthographic ? glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearPlane, farPlane)
                        : glm::perspectiveLH_NO(fieldOfView * DegToRad, Aspect(), nearPlane, farPlane);
}

Frustum Camera::GetFrustum() const {
    return Frustum(ProjectionMatrix() * WorldToCameraMatrix());
}

bool Camera::Draws(int layer) const {
    static const int invisible = Layers::Named("Invisible");
    return layer != invisible && Layers::Contains(cullingMask, layer);
}

float Camera::CullDistance(int layer) const {
    return layerCullDistances.at(layer) > 0 ? layerCullDistances[layer] : farPlane;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 local = Object().InverseTransformDirection(world - Object().Position());
    const Vector2 half = HalfViewAt(*this, local.z);
    // A perspective view has no size at distance zero, so such a point gets 0, 0 instead of a
    // division by zero. Behind a perspective camera the half-size is negative and mirrors the
    // point, so callers must check z.
    return {half.y == 0 ? Vector2(0) : Vector2(local) / half * 0.5f + 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return WorldToViewportPoint(world) * Vector3(PixelSize(), 1);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    // Undoes WorldToViewportPoint: viewport x of 0.75 becomes 0.5, half-way from the middle to the
    // right edge.
    const Vector2 offset = (Vector2(viewport) * 2.f - 1.f) * HalfViewAt(*this, viewport.z);
    return Object().Position() + Object().TransformDirection({offset, viewport.z});
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(screen / Vector3(PixelSize(), 1));
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    // Joining the same pixel on the near and far planes suits both projections: orthographic rays
    // come out parallel, perspective ones spread.
    const Vector3 start = ScreenToWorldPoint({screen, nearPlane});
    return {start, Normalized(ScreenToWorldPoint({screen, farPlane}) - start)};
}

}  // namespace NORV
