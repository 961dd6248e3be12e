/*
 * Draws the route on a map and runs the full map's zoom, its target buttons and what happens when
 * it opens and closes. The current zoom is read from the scale of miniMap, and the buttons and the
 * slider change it through SetScale. A tap on the picture asks for a marker, SetMarker starts
 * tracking it and CancelMarker stops.
 */
#include "ui/screens/hud/minimap/mini_map_view.h"

#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "ui/screens/hud/game_play_view.h"
#include "ui/screens/hud/minimap/mini_map_ui_handler.h"

namespace NORV::Velkor {

// Draws at once, since the path may have changed while this was disabled and not listening.
void MinimapUiPath::OnEnable() {
    m_PathData->OnPathUpdated.Add(this, &MinimapUiPath::Draw);
    Draw();
}

// The points stay in metres and the line's scale brings them to map units. The thickness is
// multiplied first to cancel that: 5 units at 4 metres each are set as 20 and shown as 5.
void MinimapUiPath::Draw() {
    const float metresPerUnit = miniMapUiHandler->MinimapScale();
    RectTransform& line = lineRenderer->Rectangle();
    line.Pin(line.Parent()->Pivot());
    lineRenderer->SetPoints(m_PathData->Value().uiPath);
    lineRenderer->SetThickness(thickness * metresPerUnit);
    line.SetScale(1 / metresPerUnit);
}

// The reverse of MapPoint: at 4 metres to the unit, the point (50, -20) becomes the world position
// (200, 0, -80).
void MinimapMarkerSetter::OnPointerClick(const PointerEvent& event) {
    const Vector2 point = miniMapViewUiHandler->miniMapImage->Rectangle().ScreenToLocal(event.position);
    const Asset<NavPathData> path;
    path->ShowNavigationRectButtons();
    path->RequestPlaceTargetMarker(Vector3(point.x, 0, point.y) * miniMapViewUiHandler->MinimapScale());
}

void MiniMapView::OnViewShown() {
    HideGameplayBanner();
    const MinimapConfig& config = miniMapViewUiHandler->Config();
    const float zoom = miniMap->Scale().x;
    // The range has to come before SetScale, which takes its result from the slider: the initial
    // range ends at 1 and would cut off a zoom of 2.5.
    zoomSlider->SetRange(config.minZoomScale, config.maxZoomScale);
    SetScale(zoom + zoomStep);
    Asset<MiniMapEventCollection>()->expandMiniMap.Raise(true);

    const bool hasPath = !m_PathData->Value().uiPath.empty();
    // ShowTargetPanel always turns the panel on, so it is hidden afterwards if there is no path.
    ShowTargetPanel(hasPath);
    locationMarkerRect->SetActive(hasPath);
}

void MiniMapView::OnEnable() {
    m_PathData->OnShowNavigationRectButtons.Add(this, [this] { ShowTargetPanel(false); });
}

void MiniMapView::OnDisable() {
    // Here rather than at the back button, since a challenge closes the map too.
    Asset<MiniMapEventCollection>()->expandMiniMap.Raise(false);
    m_PathData->RemoveRedundantPathPoints();
    m_PathData->OnShowNavigationRectButtons.RemoveAll(this);
}

void MiniMapView::ShowTargetPanel(bool isTracking) {
    locationMarkerRect->SetActive(true);
    setMarkerButton->SetActive(!isTracking);
    cancelButton->SetActive(isTracking);
}

void MiniMapView::ZoomIn() {
    SetScale(miniMap->Scale().x + zoomStep);
}

void MiniMapView::ZoomOut() {
    SetScale(miniMap->Scale().x - zoomStep);
}

// The slider limits the zoom, so its value is used and not the argument. The position is scaled
// before the new scale is set, as it divides by the old one: from 2 to 2.5, an offset of -100
// becomes -125.
void MiniMapView::SetScale(float zoom) {
    zoomSlider->SetValueWithoutNotify(zoom);
    // The place in the middle of the screen stays there.
    miniMap->SetLocalPosition(miniMap->LocalPosition() * zoomSlider->Value() / miniMap->Scale());
    miniMap->SetScale(zoomSlider->Value());
}

void MiniMapView::SetMarker() {
    ShowTargetPanel(true);
    m_PathData->StartTrackingMarker();
}

void MiniMapView::CancelMarker() {
    locationMarkerRect->SetActive(false);
    m_PathData->StopTracking();
}

void MiniMapView::OnBackButton() {
    ShowGameplayBanner();
    Hide(false, false);
}

}  // namespace NORV::Velkor
