/*
 * Passes the stick, the look area, the climb buttons and the zoom slider on to the drone's input
 * callbacks, which live in a data asset outside this view. Showing the view announces that the
 * drone is in use and LeaveDrone announces the end, so the ways out here go through it.
 */
#include "ui/screens/hud/menus/drone_control_view.h"

#include "camera_character/data/camera_data.h"
#include "core/utility/allow_multi_touch.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/missions/data/challenge_events.h"
#include "platform/canvas/controls.h"
#include "platform/localization/localization.h"
#include "ui/screens/hud/controls/touch_stick.h"
#include "ui/screens/hud/hud_views.h"
#include "ui/shell/global_ui_manager.h"
#include "ui/shell/shell_views.h"
#include "world/data/drone_data.h"

namespace NORV::Velkor {
namespace {

constexpr float RangeWarningSeconds = 4;

void WarnOfRange() {
    GlobalUI()->ShowView<ToastMessageView>(ToastMessageViewData{.message = Localized("Drone In Range Message"),
                                                                .messageType = MessageType::Warning,
                                                                .waitTime = RangeWarningSeconds});
}

}  // namespace

void DroneCameraInputHandler::OnDrag(const PointerEvent& event) {
    // Each new touch takes over the look, and drags of an earlier finger are ignored, so two
    // fingers cannot pull the camera in turns.
    if (event.pointerId == m_PointerId) cameraInput(event.delta);
}

void DroneControlView::OnViewCreate() {
    joystickController->userInputAction.Add(
        this, [this](Vector2 move) { m_DroneData->Value().droneInputWrapper.moveInput(move); });
    cameraInputHandler->cameraInput.Add(this, &DroneControlView::OnCameraInput);
    m_DroneData->droneNearToBoundRange.Add(this, WarnOfRange);
    Asset<GamePlayChallengeStartEvent>()->AddListener(this, &DroneControlView::LeaveDrone);
    // The progression may be absent, and then only the view's other ways out remain.
    if (auto* drifter = Asset<CareerData>()->GetPlayerProgression<DrifterCareerProgression>()) {
        drifter->onDisableDrifterControls.Add(this, &DroneControlView::OnBackToGamePlay);
    }
}

void DroneControlView::OnEnable() {
    AllowMultiTouch::EnableMultiTouch(true);
}

// The inputs outlast the view, so a stick or climb button held at this moment would go on
// steering; the zoom returns to its widest.
void DroneControlView::OnDestroy() {
    OnZoomCamera(1);
    m_DroneData->Value().droneInputWrapper.moveInput({});
    SetThrottle(0);
}

void DroneControlView::OnViewShown() {
    Asset(Events::DroneStatusChanged)->Raise(true);
    Object().SetSiblingIndex(Object().SiblingIndex() - 1);
}

void DroneControlView::OnBackToGamePlay() {
    if (!IsOpen()) return;
    // Leaves first, because LeaveDrone does nothing once the view is closed. A challenge's start
    // calls LeaveDrone alone, without asking for the gameplay view.
    LeaveDrone();
    ContextUIManager()->ShowView<GamePlayView>();
}

void DroneControlView::LeaveDrone() {
    // A challenge can start while this view is closed, and must not then announce the end of a
    // flight.
    if (!IsOpen()) return;
    Asset(Events::DroneStatusChanged)->Raise(false);
    Hide(false, false);
}

void DroneControlView::OnCameraInput(Vector2 delta) {
    m_DroneData->Value().droneInputWrapper.yawInput(delta.x);
    m_DroneData->Value().droneInputWrapper.rollInput(delta.y);
}

void DroneControlView::SetThrottle(float throttle) {
    m_DroneData->Value().droneInputWrapper.throttleInput(throttle);
}

void DroneControlView::OnZoomCamera(float zoom) {
    m_DroneData->Value().droneInputWrapper.cameraZoom(zoom);
}

void DroneControlView::ZoomOnTap(float step) {
    // Goes through the slider so that its handle follows the buttons; the slider's own callback
    // then hands the value to OnZoomCamera.
    zoomSlider->SetValue(zoomSlider->Value() + step);
}

}  // namespace NORV::Velkor
