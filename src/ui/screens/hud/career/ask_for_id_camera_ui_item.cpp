/*
 * Once a frame, projects a point beside the target's head onto the screen, holds it inside the
 * margins one axis at a time, and sets the opacity from the distance between camera and target.
 */
#include "ui/screens/hud/career/ask_for_id_camera_ui_item.h"

#include "platform/canvas/canvas.h"
#include "platform/render/camera.h"
#include "platform/render/window.h"

namespace NORV::Velkor {

float AskForIdMarkerAxis(float position, float screenLength, float margin) {
    // The two bounds cross on a side shorter than both margins; the middle is the one place that keeps to both.
    if (screenLength < 2 * margin) return screenLength / 2;
    return Clamp(position, margin, screenLength - margin);
}

float AskForIdMarkerAlpha(float distance, float fullAlphaDistance, float maxDistance) {
    if (distance <= fullAlphaDistance) return 1;
    // With the defaults of 4 and 10, a distance of 7 gives (10 - 7) / (10 - 4) = 0.5.
    return InverseLerp(maxDistance, fullAlphaDistance, distance);
}

void AskForIdCameraUiItem::OnLateFrame() {
    const Ref<Camera> camera = Camera::Main();
    if (!m_SpeedGamePlayCameraItem || !camera || !canvasGroup || !rectTransform) return;
    const SceneObject& target = *m_SpeedGamePlayCameraItem;
    const Vector3 head = target.Position() - 0.75f * target.Right() + Vector3(0, 1.5f, 0);
    const Vector3 screen = camera->WorldToScreenPoint(head);
    // A negative depth puts the point behind the camera, where its projection could still land on
    // the screen. Alpha alone hides the marker, which keeps its last place.
    if (screen.z < 0) return canvasGroup->SetAlpha(0);
    rectTransform->SetWorldPosition(Vector3(AskForIdMarkerAxis(screen.x, float(Screen::Width())),
                                            AskForIdMarkerAxis(screen.y, float(Screen::Height())), 0));
    const float distance = Distance(camera->Object().Position(), target.Position());
    canvasGroup->SetAlpha(AskForIdMarkerAlpha(distance, fullAlphaDistance, maxDistance));
}

}  // namespace NORV::Velkor
