#include "ui/screens/hud/markers/challenge_target_ui_item.h"

#include <cmath>

#include "platform/canvas/text.h"
#include "platform/render/camera.h"

namespace NORV::Velkor {

void SnapItemWithChallengeTargetJob::Execute() {
    const Vector3 point = targetPosition + Vector3(0, targetDimensionUp, 0);
    const Vector4 clip = cameraProjectionMatrix * cameraWorldToCameraMatrix * Vector4(point, 1);
    const float width = screenResolution.x, height = screenResolution.y;
    // Behind the camera the projection mirrors the point: put it back on its own side, near the bottom.
    const bool isBehind = clip.w < 0;
    const float nx = isBehind ? -clip.x / clip.w : clip.x / clip.w;
    float sx = (nx + 1) / 2 * width;
    float sy = isBehind ? 0.05f * height : (clip.y / clip.w + 1) / 2 * height;

    const float px = screenPadding.x, py = screenPadding.y;
    const bool isInside = sx >= px && sx <= width - px && sy >= py && sy <= height - py;
    if (!isInside) {
        const Vector2 middle(width / 2, height / 2);
        const Vector2 offset = Vector2(sx, sy) - middle;
        const Vector2 n = Length(offset) > 0 ? Normalized(offset) : Vector2(0);
        if (std::abs(n.x) > std::abs(n.y)) {
            sx = sx < px ? px : width - px;
            sy = middle.y + n.y * (width / 2 - px);
        } else {
            sy = sy < py ? py : height - py;
            sx = middle.x + n.x * (height / 2 - py);
        }
    }
    resultPosition = parentWorldToLocalMatrix.Point({sx, sy});
}

std::string ChallengeTargetDistanceText(float metres) {
    return fmt::format("{:02} m", static_cast<long>(std::lround(std::max(metres, 0.0f))));
}

void ChallengeTargetUiItem::Init(const ChallengeVfxTargetCreatedArgs& args) {
    m_TargetPoint = args.targetPoint;
    m_UiTarget = args.uiTarget ? args.uiTarget : args.targetPoint;
    m_Camera = Camera::Main();
}

void ChallengeTargetUiItem::OnLateFrame() {
    if (!m_Camera) m_Camera = Camera::Main();
    if (!m_Camera || !m_UiTarget || !targetRect) return;
    const Ref<RectTransform> parent =
        targetRect->Object().Parent() ? &RectTransform::Of(*targetRect->Object().Parent()) : Ref<RectTransform>();
    SnapItemWithChallengeTargetJob job{
        .targetPosition = m_UiTarget->Position(),
        .cameraProjectionMatrix = m_Camera->ProjectionMatrix(),
        .cameraWorldToCameraMatrix = m_Camera->WorldToCameraMatrix(),
        .screenResolution = m_Camera->PixelSize(),
        .parentWorldToLocalMatrix = parent ? parent->LocalToWorld().Inverted().value_or(Affine2{}) : Affine2{}};
    job.Execute();
    targetRect->SetLocalPosition(job.resultPosition);
    if (distanceText && m_TargetPoint)
        distanceText->SetText(
            ChallengeTargetDistanceText(Distance(m_Camera->Object().Position(), m_TargetPoint->Position())));
}

}  // namespace NORV::Velkor
