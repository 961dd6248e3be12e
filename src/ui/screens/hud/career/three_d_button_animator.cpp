/*
 * Projects the target to the screen late in each frame, moves the button there and sets its alpha
 * from the camera's distance; without a target, a main camera or either canvas part it leaves the
 * button as it last was.
 */
#include "ui/screens/hud/career/three_d_button_animator.h"

#include "platform/canvas/canvas.h"
#include "platform/render/camera.h"
#include "ui/screens/hud/career/ask_for_id_camera_ui_item.h"

namespace NORV::Velkor {
namespace {

/// Below this the button is taken away, so that a faded one cannot be pressed.
constexpr float VisibleAlpha = 0.01f;

}  // namespace

void ThreeDButtonAnimator::OnLateFrame() {
    const Ref<Camera> camera = Camera::Main();
    if (!m_TargetWorldTransform || !camera || !canvasGroup || !rectTransform) return;
    // Asked before any projection, so the wait wins however near the target is.
    if (waitsWhile && waitsWhile()) {
        canvasGroup->SetAlpha(0);
        if (selectedPlayButton) selectedPlayButton->SetActive(false);
        return;
    }
    const Vector3 screen = camera->WorldToScreenPoint(m_TargetWorldTransform->Position());
    if (screen.z < 0) return canvasGroup->SetAlpha(0);
    // The depth is dropped to keep the button in the plane of the canvas.
    rectTransform->SetWorldPosition(Vector3(screen.x, screen.y, 0));
    const float distance = Distance(camera->Object().Position(), m_TargetWorldTransform->Position());
    const float alpha = AskForIdMarkerAlpha(distance, fullAlphaDistance, maxDistance);
    canvasGroup->SetAlpha(alpha);
    if (selectedPlayButton) selectedPlayButton->SetActive(alpha >= VisibleAlpha);
}

}  // namespace NORV::Velkor
