#pragma once

#include "platform/canvas/pointer_events.h"
#include "ui/framework/views/velkor_base_view.h"
#include "world/data/nav_path_data.h"

namespace NORV {
class PolyLine;
class RectTransform;
class Slider;
}  // namespace NORV

namespace NORV::Velkor {

class MiniMapUiHandler;
class MiniMapViewUiHandler;

/// Draws the route over a map's picture.
class MinimapUiPath final : public Component {
public:
    Ref<PolyLine> lineRenderer;
    Ref<MiniMapUiHandler> miniMapUiHandler;
    /// In map units.
    float thickness = 6;

private:
    void OnEnable() override;
    void OnDisable() override { m_PathData->OnPathUpdated.RemoveAll(this); }
    void Draw();

    Asset<NavPathData> m_PathData;
};

/// Offers the place that is tapped on the full map as the target of navigation.
class MinimapMarkerSetter final : public Component, public PressHandler {
public:
    Ref<MiniMapViewUiHandler> miniMapViewUiHandler;

    void OnPointerClick(const PointerEvent& event) override;
};

/// The whole map, to scroll, to zoom and to choose a target on.
class MiniMapView final : public VelkorBaseView {
public:
    float zoomStep = 0.5f;
    /// Its scale is the zoom.
    Ref<RectTransform> miniMap;
    Ref<Slider> zoomSlider;
    /// The panel with the two buttons.
    Ref<SceneObject> locationMarkerRect;
    Ref<SceneObject> setMarkerButton, cancelButton;
    Ref<MiniMapViewUiHandler> miniMapViewUiHandler;

    void ZoomIn();
    void ZoomOut();
    void SetScale(float zoom);
    void SetMarker();
    void CancelMarker();
    void OnBackButton();

protected:
    void OnViewShown() override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void ShowTargetPanel(bool isTracking);

    Asset<NavPathData> m_PathData;
};

}  // namespace NORV::Velkor
