#pragma once

/// The marker that floats over the player whom the police may ask for the ID. It follows its target a little to the
/// left of the head, keeps inside the middle of the screen, and fades out between `fullAlphaDistance` and
/// `maxDistance` metres from the camera. Placed after every other component's work of the frame.

#include "platform/scene/component.h"

namespace NORV {
class CanvasGroup;
class RectTransform;
}  // namespace NORV

namespace NORV::Velkor {

/// How far from each side of the screen the marker keeps, in pixels.
inline constexpr float AskForIdMarkerMargin = 500;

/// One axis of the marker: within the margin of both sides, or the middle of a side too short for both.
float AskForIdMarkerAxis(float position, float screenLength, float margin = AskForIdMarkerMargin);
/// 1 up to `fullAlphaDistance`, fading to 0 at `maxDistance` and beyond.
float AskForIdMarkerAlpha(float distance, float fullAlphaDistance, float maxDistance);

class AskForIdCameraUiItem final : public Component {
public:
    Ref<CanvasGroup> canvasGroup;
    Ref<RectTransform> rectTransform;
    /// Metres.
    float fullAlphaDistance = 4;
    float maxDistance = 10;

    Ref<SceneObject> SpeedGamePlayCameraItem() const { return m_SpeedGamePlayCameraItem; }
    void SeCameraItem(Ref<SceneObject> target) { m_SpeedGamePlayCameraItem = std::move(target); }

private:
    void OnLateFrame() override;

    Ref<SceneObject> m_SpeedGamePlayCameraItem;
};

}  // namespace NORV::Velkor
