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
    /// Lifts the arrow over the HUD's controls below the followed point that its ring, arrow or distance would cover.
    void KeepClearOfControls();
    void Pulse(bool isNear);

    /// The character, and whichever of it and its car is followed.
    Ref<SceneObject> m_OriginalPlayerTransform, m_PlayerTransform;
    std::vector<Ref<SceneObject>> m_TargetTransforms;
    size_t m_CurrentTargetIndex = 0;
    Ref<SceneObject> m_TargetArrowTransform;
    int m_FramesToSample = 0;
    /// Where the followed car or character was on the screen when the arrow last followed it, and how far the arrow
    /// stands above that, in screen units.
    Vector2 m_FollowedPoint{};
    float m_Lift = 0;
    /// The HUD's controls on the screen, looked for again every few frames.
    std::vector<Rect> m_Controls;
    int m_FramesToControls = 0;
    Tween m_ArrowScaleTween;
};

}  // namespace NORV::Velkor
