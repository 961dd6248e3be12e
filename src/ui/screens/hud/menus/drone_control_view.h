#pragma once

#include "platform/canvas/pointer_events.h"
#include "platform/scene/data_asset.h"
#include "ui/framework/views/velkor_base_view.h"

namespace NORV {
class Slider;
}

namespace NORV::Velkor {

class DroneData;
class TouchStick;

/// Reports how far the finger that came down last has moved, and zero when it lifts.
class DroneCameraInputHandler final : public Component, public PressHandler, public DragHandler {
public:
    Multicast<Vector2> cameraInput;

    void OnPointerDown(const PointerEvent& event) override { m_PointerId = event.pointerId; }
    void OnPointerUp(const PointerEvent&) override { cameraInput({}); }
    bool DragsAtOnce() const override { return true; }
    void OnDrag(const PointerEvent& event) override;

private:
    int m_PointerId = 0;
};

/// Takes the HUD's place while the player flies the camera drone, and turns touches into the drone's inputs.
class DroneControlView final : public VelkorBaseView {
public:
    Ref<Slider> zoomSlider;
    Ref<TouchStick> joystickController;
    Ref<DroneCameraInputHandler> cameraInputHandler;

    void OnBackToGamePlay();
    /// 1 climbs, -1 sinks and 0 holds the height.
    void SetThrottle(float throttle);
    /// 0 is the narrowest view and 1 the widest.
    void OnZoomCamera(float zoom);
    void ZoomOnTap(float step);

protected:
    void OnViewShown() override;
    void OnViewCreate() override;

private:
    void OnEnable() override;
    void OnDestroy() override;
    void OnCameraInput(Vector2 delta);
    void LeaveDrone();

    Asset<DroneData> m_DroneData;
};

}  // namespace NORV::Velkor
