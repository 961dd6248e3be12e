#pragma once

/// A HUD button pinned to a world object: it stands where the object is seen, fades out between `fullAlphaDistance`
/// and `maxDistance` metres from the camera, and its button goes while it cannot be seen. Placed after every other
/// component's work of the frame.

#include "platform/base/delegate.h"
#include "platform/scene/component.h"

namespace NORV {
class CanvasGroup;
class RectTransform;
}  // namespace NORV

namespace NORV::Velkor {

class ThreeDButtonAnimator final : public Component {
public:
    Ref<SceneObject> selectedPlayButton;
    Ref<CanvasGroup> canvasGroup;
    Ref<RectTransform> rectTransform;
    /// Metres.
    float fullAlphaDistance = 4;
    float maxDistance = 10;
    /// While this holds, as while a popup stands over the HUD, the button keeps out of sight and out of reach, so
    /// that it never shows through the popup in part.
    Func<bool> waitsWhile;

    void SetTransform(Ref<SceneObject> target) { m_TargetWorldTransform = std::move(target); }
    Ref<SceneObject> Target() const { return m_TargetWorldTransform; }

private:
    void OnLateFrame() override;

    Ref<SceneObject> m_TargetWorldTransform;
};

}  // namespace NORV::Velkor
