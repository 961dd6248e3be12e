#pragma once

// The wires that run into the engine's picture, and the pulses that travel along them.

#include "platform/base/curve.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/graphic.h"
#include "platform/tween/tween.h"

namespace NORV::Velkor {

/// A dash that runs from one rectangle to another for ever, or keeps pace with a target.
class UILineAnimator final : public Component {
public:
    Ref<RectTransform> startPointRect, endPointRect;
    Ref<CanvasGroup> canvasGroup;
    float moveTime = 0.5f;
    float delay = 0;
    /// Stands as far along its line as the target is across it, as opaque as the curve says there.
    bool snapWithTarget = false;
    Ref<RectTransform> snapTargetRect;
    AnimationCurve snapTargetAlphaCurve;

    /// Starts the run afresh. The points are read every frame, so it follows the layout.
    void Initialize();

private:
    void OnEnable() override { Initialize(); }
    void OnDisable() override { Tweens::KillAll(this); }
    void OnLateFrame() override;
    /// `share` is 0 at the start point and 1 at the end point.
    void PlaceAt(float share);
};

/// Keeps the PolyLine of its object running through some rectangles.
class AnchorLine final : public Component {
public:
    std::vector<Ref<RectTransform>> points;

private:
    void OnLateFrame() override;
};

/// Lays several connectors side by side, beside its own object.
class UILineController final : public Component {
public:
    /// Builds a connector, told how far from the middle of the bundle it runs.
    std::function<void(SceneObject& connector, float offset)> buildConnector;
    int totalConnectors = 1;
    /// Between neighbours.
    float relativeDistance = 0;

private:
    void OnStart() override;
};

}  // namespace NORV::Velkor
