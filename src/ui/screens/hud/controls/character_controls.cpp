/*
 * Turns touches into a walking character's input. Pointer events of the drag, camera and stick
 * controls mostly just store state, which OnFrame sends on, while the two buttons act within the
 * event itself. Values go to the shared CharacterMobileInput, to a device control through
 * SendValueToControl, or, for the stick, to both. What is written there stays until it is
 * overwritten, so a control must send zero when it is let go or disabled.
 */
#include "ui/screens/hud/controls/character_controls.h"

#include "platform/canvas/image.h"
#include "platform/character/character_input.h"

namespace NORV::Velkor {
namespace {

constexpr float SmallTilt = 0.1f;
constexpr float HalfTilt = 0.5f;
/// The view turns less up and down than sideways.
constexpr float VerticalLookShare = 0.5f;
constexpr char DynamicOriginClickable[] = "DynamicOriginClickable";

}  // namespace

void OnScreenCustomButton::OnPointerDown(const PointerEvent&) {
    if (CustomButton* button = m_Input->buttonControls.Find(actionName)) button->Press();
}

// An action name without a button is ignored, and then buttonClicked does not fire either.
void OnScreenCustomButton::OnPointerUp(const PointerEvent&) {
    CustomButton* button = m_Input->buttonControls.Find(actionName);
    if (!button) return;
    button->Release();
    buttonClicked();
}

void NorvOnScreenButton::OnPointerUp(const PointerEvent&) {
    SendValueToControl({});
    buttonClicked();
}

void UIDragInput::OnFrame() {
    // Takes all the movement gathered since the last frame and clears it, so a finger at rest
    // turns nothing. At a smoothing of 0.2, a move of (10, 10) gives a turn of (2, 1).
    const Vector2 turn = std::exchange(m_Moved, {}) * m_Smooth;
    m_Input->SetLookAxis(turn.x, turn.y * VerticalLookShare);
}

void UIDragInput::OnDisable() {
    m_Moved = {};
    m_Input->SetLookAxis(0, 0);
}

void CharacterCameraHandler::OnPointerUp(const PointerEvent&) {
    m_IsDragging = false;
    m_DragInput = m_SmoothedInput = {};
    SendValueToControl({});
}

void CharacterCameraHandler::OnFrame() {
    if (!m_IsDragging || m_IsStopped) return;
    // Closes part of the gap to the last movement: at 60 frames a second and a speed of 10, a
    // sixth of it per frame.
    m_SmoothedInput = Lerp(m_SmoothedInput, m_DragInput, Time::Delta() * smoothSpeed);
    SendValueToControl(m_SmoothedInput * factor);
}

// 0.3 becomes 0.5 and -0.2 becomes -0.5, while 0.05 and 0.7 pass unchanged.
float CharacterOnScreenStick::Step(float tilt) {
    return std::abs(tilt) > SmallTilt && std::abs(tilt) <= HalfTilt ? std::copysign(HalfTilt, tilt) : tilt;
}

void CharacterOnScreenStick::OnCreate() {
    OnScreenControl::OnCreate();
    m_StartPos = Rectangle().AnchoredPosition();
    if (behaviour != Behaviour::ExactPositionWithDynamicOrigin) return;
    // A clear square under the stick that takes the presses around it.
    const Ref<SceneObject> area = Object().CreateChild(DynamicOriginClickable);
    area->SetSiblingIndex(0);
    m_DynamicOriginArea = area->AddComponent<RectTransform>();
    area->AddComponent<Image>()->SetColor(Colors::Clear);
    area->GetComponent<Image>()->SetRaycastTarget(true);
    // Applies a range that was set before the area existed.
    SetDynamicOriginRange(m_DynamicOriginRange);
}

void CharacterOnScreenStick::SetDynamicOriginRange(float range) {
    m_DynamicOriginRange = range;
    if (m_DynamicOriginArea) m_DynamicOriginArea->SetSize(Vector2(2 * range));
}

void CharacterOnScreenStick::OnPointerDown(const PointerEvent& event) {
    StopRunConstantly();
    if (behaviour == Behaviour::ExactPositionWithDynamicOrigin) {
        RectTransform& stick = Rectangle();
        const Vector2 centre = stick.LocalToWorld().Point(stick.LocalRect().Center());
        // Brings the stick's centre under the finger. This must come before the lines below, which
        // measure in the stick's own space.
        stick.SetWorldPosition(stick.WorldPosition() + event.position - centre);
    }
    const bool isExact = behaviour != Behaviour::RelativePositionWithStaticOrigin;
    // An exact stick measures from its centre, so the handle jumps to the finger. A relative one
    // measures from the press, so the handle starts at rest.
    m_PointerDownPos = isExact ? Rectangle().LocalRect().Center() : Rectangle().ScreenToLocal(event.position);
    OnDrag(event);
}

void CharacterOnScreenStick::ReturnToStart() {
    if (behaviour == Behaviour::ExactPositionWithDynamicOrigin) Rectangle().SetAnchoredPosition(m_StartPos);
}

void CharacterOnScreenStick::OnDrag(const PointerEvent& event) {
    // With a range of 50, a drag of 80 straight up stops at 50 and counts as 1; the run target
    // appears from 25.
    const Vector2 offset = ClampLength(Rectangle().ScreenToLocal(event.position) - m_PointerDownPos, movementRange);
    joystickHandleRect->SetAnchoredPosition(offset);
    m_HandleNewPosition = offset / movementRange;
    runConstantlyRect->Object().SetActive(m_HandleNewPosition.y >= HalfTilt);
}

void CharacterOnScreenStick::OnPointerUp(const PointerEvent& event) {
    // Tested first, because the steps below may move the stick and hide the target.
    const bool isOnTarget =
        runConstantlyRect->Object().IsActive() && runConstantlyRect->ContainsScreenPoint(event.position);
    ReturnToStart();
    if (isOnTarget) return OnRunConstantly();
    StopRunConstantly();
}

void CharacterOnScreenStick::OnRunConstantly() {
    m_IsRunConstantly = true;
    // Keeps the forward tilt of the release but drops the sideways part, so the run goes straight
    // ahead.
    m_HandleNewPosition.x = 0;
    joystickHandleRect->SetAnchoredPosition(m_HandleNewPosition * movementRange);
    runConstantlyRect->Object().SetActive(false);
    joyStickLock->SetActive(true);
}

void CharacterOnScreenStick::StopRunConstantly() {
    m_IsRunConstantly = false;
    m_HandleNewPosition = {};
    if (!joystickHandleRect) return;
    joystickHandleRect->SetAnchoredPosition({});
    runConstantlyRect->Object().SetActive(false);
    joyStickLock->SetActive(false);
}

void CharacterOnScreenStick::OnDisable() {
    ReturnToStart();
    StopRunConstantly();
    // No frame follows to send the cleared state, and the character would walk on.
    Send();
}

void CharacterOnScreenStick::OnFrame() {
    Send();
}

void CharacterOnScreenStick::Send() {
    CustomButton& sprint = m_Input->buttonControls[CharacterButton::ChangeSpeeds];
    // Acts only on a difference, so a locked run presses once. It also releases a press of this
    // button that came from elsewhere.
    if (sprint.isPressed != m_IsRunConstantly) m_IsRunConstantly ? sprint.Press() : sprint.Release();
    const Vector2 value{Step(m_HandleNewPosition.x), Step(m_HandleNewPosition.y)};
    SendValueToControl(value);
    m_Input->SetMovementAxis(value.x, value.y);
}

}  // namespace NORV::Velkor
