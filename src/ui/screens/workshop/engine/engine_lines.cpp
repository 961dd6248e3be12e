/*
 * Moves dashes between two points, by looping tweens or in step with a target, and redraws wires
 * through their anchor points each frame. Both dash modes end in PlaceAt, which reads the end
 * points anew.
 */
#include "ui/screens/workshop/engine/engine_lines.h"

namespace NORV::Velkor {

void UILineAnimator::Initialize() {
    Tweens::KillAll(this);
    if (snapWithTarget) return;
    canvasGroup->SetAlpha(0);
    Tweens::Value(this, 0.0f, 1.0f, moveTime, [this](float share) { PlaceAt(share); })
        .SetEase(Ease::Linear)
        .SetLoops(EndlessLoops)
        .SetDelay(delay);
    // Half the travel time up and half down: at 0.5 seconds the dash is opaque after 0.25 and
    // clear again at the end, which hides its jump back to the start.
    Tweens::Value(this, 0.0f, 1.0f, moveTime / 2, [this](float alpha) { canvasGroup->SetAlpha(alpha); })
        .SetEase(Ease::Linear)
        .SetLoops(EndlessLoops, LoopType::Yoyo)
        .SetDelay(delay);
}

void UILineAnimator::OnLateFrame() {
    if (!snapWithTarget) return;
    const float share = InverseLerp(startPointRect->WorldPosition().x, endPointRect->WorldPosition().x,
                                    snapTargetRect->WorldPosition().x);
    canvasGroup->SetAlpha(Clamp01(snapTargetAlphaCurve.Evaluate(share)));
    PlaceAt(share);
}

void UILineAnimator::PlaceAt(float share) {
    const Vector2 start = startPointRect->WorldPosition();
    const Vector2 end = endPointRect->WorldPosition();
    RectTransform& dash = RectTransform::Of(Object());
    dash.SetWorldPosition(start + (end - start) * share);
    if (!snapWithTarget) dash.SetRotation(glm::degrees(std::atan2(start.y - end.y, start.x - end.x)));
}

void AnchorLine::OnLateFrame() {
    RectTransform& own = RectTransform::Of(Object());
    std::vector<Vector2> corners;
    for (const Ref<RectTransform>& point : points) corners.push_back(own.ScreenToLocal(point->WorldPosition()));
    GetComponent<PolyLine>()->SetPoints(corners);
}

void UILineController::OnStart() {
    for (int index = 0; index < totalConnectors; ++index) {
        // The halving drops the remainder: three connectors 10 apart lie at -10, 0 and 10, four at
        // -20, -10, 0 and 10.
        const float offset = relativeDistance * static_cast<float>(index - totalConnectors / 2);
        Object().Parent()->CreateChild(
            "Connector", [build = buildConnector, offset](SceneObject& connector) { build(connector, offset); });
    }
}

}  // namespace NORV::Velkor
