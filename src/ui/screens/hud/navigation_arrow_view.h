#pragma once

#include "platform/canvas/graphic.h"
#include "platform/tween/tween.h"

namespace NORV {
class Camera;
class CanvasGroup;
class Text;
class UITweenPreset;
}  // namespace NORV

namespace NORV::Velkor {

/// An arrow round the player that points to the next waypoint of a route, with the distance to its end.
class NavigationArrowView final : public Component {
public:
    struct ColorRange {
        float from = 0, to = 0;
        Color color;
    };

    Ref<RectTransform> arrowRectTransform, directionParentRectTransform, arrowImageRectTransform;
    Ref<CanvasGroup> arrowCanvasGroup;
    Ref<Graphic> directionRadarImage, directionArrowImage;
    Ref<Text> distanceText;
    Ref<UITweenPreset> arrowMainTween;
    /// By how many degrees the arrow is off straight ahead.
    std::vector<ColorRange> directionAngleColorRange;
    /// Builds the marker that floats over the route's end.
    ObjectBuilder targetArrow;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

    void OnNavigationWaypointsUpdated(Ref<SceneObject> player, const std::vector<Ref<SceneObject>>& waypoints,
                                      bool showTargetArrow);
    void OnNavigationStopped();
    void OnDriveStatusChanged(bool isEnteringVehicle);
    void AdvanceWaypoint(Vector3 position);
    void PointAtWaypoint(const Camera& camera, Vector3 position);
    void Pulse(bool isNear);

    /// The character, and whichever of it and its car is followed.
    Ref<SceneObject> m_OriginalPlayerTransform, m_PlayerTransform;
    std::vector<Ref<SceneObject>> m_TargetTransforms;
    size_t m_CurrentTargetIndex = 0;
    Ref<SceneObject> m_TargetArrowTransform;
    int m_FramesToSample = 0;
    Tween m_ArrowScaleTween;
};

}  // namespace NORV::Velkor
