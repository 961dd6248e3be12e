/*
 * Turns pointer, touch and wheel input into the place, size and turn of the decal cursor. The
 * gesture component passes pointer events on as shared decal events, and the controller listens to
 * them only while a brush is switched on. Drags move a pan target, and pinches and the wheel move
 * a scale target; the frame step then eases the cursor toward both, while turns reach it at once.
 * Switching on must come first, since it takes both targets from the cursor as it stands.
 */
#include "car/decals/paint_system_controller.h"

#include <cmath>

#include "car/decals/paint_canvas.h"
#include "platform/input/input.h"
#include "platform/scene/time.h"

namespace NORV::Velkor {

// The gesture

void CarDecalDragGesture::OnPointerDown(const PointerEvent& event) {
    m_Events->OnPointerDownEvent.Raise(event);
}

void CarDecalDragGesture::OnPointerUp(const PointerEvent& event) {
    m_Events->OnPointerUpEvent.Raise(event);
}

void CarDecalDragGesture::OnBeginDrag(const PointerEvent& event) {
    m_Events->OnBeginDragEvent.Raise(event);
}

void CarDecalDragGesture::OnDrag(const PointerEvent& event) {
    // Only the movement is passed on, with a z of 0, since the listener needs no position.
    m_Events->OnDragEvent.Raise(Vector3(event.delta, 0));
}

void CarDecalDragGesture::OnEndDrag(const PointerEvent& event) {
    m_Events->OnEndDragEvent.Raise(event);
}

// The rules

namespace PaintBrush {

float DirectionAngle(Vector2 from, Vector2 to) {
    const Vector2 v = to - from;
    const float length = Length(v);
    // Two points that coincide have no direction, and dividing by their distance would give NaN.
    if (length < 1e-15f) return 0;
    // Rounding can push the ratio just past 1, where acos gives NaN, hence the clamp. acos covers
    // only 0 to 180, so a downward direction is mirrored: (0, -1) gives 90, then 270.
    const float angle = std::acos(Clamp(v.x / length, -1.f, 1.f)) * RadToDeg;
    return v.y < 0 ? 360 - angle : angle;
}

float WrappedTurn(float degrees) {
    // The floor also brings negative angles into one turn: -350 becomes 10, and 350 becomes -10 on
    // the next line.
    float turn = Clamp(degrees - std::floor(degrees / 360) * 360, 0.f, 360.f);
    if (turn > 180) turn -= 360;
    return turn;
}

// Turns the drag by quarter or half turns to suit the side: a drag of (3, 1) becomes (-3, -1) on
// the left and top, (1, -3) on the hood and (-1, 3) at the back.
Vector2 PanOnSide(DecalCameraMode side, Vector2 drag) {
    switch (side) {
        case DecalCameraMode::Left:
        case DecalCameraMode::Top:
            return -drag;
        case DecalCameraMode::Hood:
            return {drag.y, -drag.x};
        case DecalCameraMode::Back:
            return {-drag.y, drag.x};
        case DecalCameraMode::Right:
            break;
    }
    return drag;
}

Vector2 ScaleStep(ScaleMode mode, Vector2 target, Vector2 current, float step, Vector2 base) {
    Vector2 next = target;
    switch (mode) {
        case ScaleMode::Uniform:
            // Keeps the proportions, as x grows by its ratio to y: a target of (4, 2) with a step
            // of 1 becomes (6, 3). A y of 0 has no ratio, so x then stays.
            next = {target.y != 0 ? target.x + target.x / target.y * step : target.x, target.y + step};
            break;
        case ScaleMode::Horizontal:
            next = {target.x + step, current.y};
            break;
        case ScaleMode::Vertical:
            next = {current.x, target.y + step};
            break;
    }
    // The floor is a tenth of the size at switch-on, so shrinking cannot reach zero or flip a
    // brush of positive size.
    return {Clamp(next.x, base.x * 0.1f, 1000.f), Clamp(next.y, base.y * 0.1f, 1000.f)};
}

}  // namespace PaintBrush

// The controller

void PaintSystemController::OnCreate() {
    m_Events->EnableBrushController.AddListener(this, &PaintSystemController::EnableBrushController);
    m_Events->EnableTextBrushController.AddListener(this, &PaintSystemController::EnableTextBrushController);
    Input::SetMultiTouch(true);
    m_Events->SetPaintSystemData.Raise(references);
    // No frame steps are needed until a brush is switched on.
    SetEnabled(false);
}

void PaintSystemController::EnableBrushController(bool isOn) {
    // Chosen before `SwitchOn`, which stays off without a target and reads its pose.
    if (references.brushCursor) target = &references.brushCursor->Object();
    SwitchOn(isOn);
}

void PaintSystemController::EnableTextBrushController(bool isOn) {
    if (references.textCursor) target = &references.textCursor->Object();
    SwitchOn(isOn);
}

void PaintSystemController::SwitchOn(bool isOn) {
    m_LastTurn = 0;
    m_PendingScale = 1;
    // Old listeners go first, so switching on twice in a row does not handle each event twice.
    if (m_IsOn) {
        m_Events->OnPointerDownEvent.RemoveListeners(this);
        m_Events->OnPointerUpEvent.RemoveListeners(this);
        m_Events->OnBeginDragEvent.RemoveListeners(this);
        m_Events->OnDragEvent.RemoveListeners(this);
    }
    m_IsOn = isOn && target;
    SetEnabled(m_IsOn);
    if (!m_IsOn) return;

    // Both targets start at the cursor's present state, so it does not jump on the first frame.
    m_PanTarget = target->Position();
    const bool isTiled = m_Data->tilable && references.brushCursor;
    // A tiled brush is resized through its sprite size, so that the pattern repeats, and other
    // brushes through their scale. `BrushSize` and `OnFrame` make the same choice and must stay in
    // step with this.
    m_ScaleTarget = isTiled ? Vector3(references.brushCursor->size, 0) : target->LocalScale();
    m_BaseScale = m_ScaleTarget;
    // A release missed while the listeners were off must not leave the touch flag set.
    m_IsTouching = false;
    m_Events->OnPointerDownEvent.AddListener(this, &PaintSystemController::OnPointerDown);
    m_Events->OnPointerUpEvent.AddListener(this, &PaintSystemController::OnPointerUp);
    m_Events->OnBeginDragEvent.AddListener(this, &PaintSystemController::OnBeginDrag);
    m_Events->OnDragEvent.AddListener(this, &PaintSystemController::OnDrag);
}

void PaintSystemController::OnFrame() {
    if (!target) return;
    // The game runs on desktops too, where the wheel is the second finger.
    WheelInput();
    if (m_IsTouching) TouchInput();

    const float dt = Time::Delta();
    // The share of the remaining gap closed this frame: at 0.02 s and a smoothing of 8 it is 0.16.
    // The clamp makes a long frame land on the target, not beyond it.
    const float t = Clamp01(dt * panSmoothing);
    target->SetPosition(glm::mix(target->Position(), m_PanTarget, t));

    const float u = Clamp01(dt * scrollScaleSmoothing);
    if (m_Data->tilable && references.brushCursor) {
        SpriteRenderer& brush = *references.brushCursor;
        brush.size = glm::mix(brush.size, Vector2(m_ScaleTarget), u);
    } else {
        // The target's y drives both axes here, so an untiled brush keeps an even scale.
        target->SetLocalScale(glm::mix(target->LocalScale(), Vector3(m_ScaleTarget.y, m_ScaleTarget.y, 1), u));
    }
}

void PaintSystemController::TouchInput() {
    std::vector<Touch> down;
    for (const Touch& touch : Input::Touches()) {
        if (touch.IsDown()) down.push_back(touch);
    }
    if (down.size() != 2) return;
    if (down[0].phase != TouchPhase::Moved && down[1].phase != TouchPhase::Moved) return;

    const Vector2 a = down[0].position, b = down[1].position;
    // Taking each finger's last movement away gives where it was, so no state is kept between
    // frames.
    const Vector2 wasA = a - down[0].delta, wasB = b - down[1].delta;
    // Fingers that go from 90 to 100 apart give 10, which is a step of 5 at a speed of 0.5.
    m_PendingScale = (Length(b - a) - Length(wasB - wasA)) * pinchScaleSpeed;
    ApplyScaleStep(m_PendingScale);

    // The wrap matters where the direction passes 360: from 359 to 1 the difference is -358, which
    // becomes a turn of 2.
    const float turn =
        PaintBrush::WrappedTurn(PaintBrush::DirectionAngle(a, b) - PaintBrush::DirectionAngle(wasA, wasB));
    m_LastTurn = std::abs(turn) > minSpinAngle ? turn * 1.5707964f : 0;
    if (m_LastTurn != 0) Turn(m_LastTurn);
}

void PaintSystemController::WheelInput() {
    const float wheel = Input::Wheel();
    if (Input::IsDown(Key::LeftControl)) {
        // Eases the spin, so one notch turns the brush over several frames. At the default speeds
        // and 0.02 s, a wheel of 1 turns it by 8 degrees, and the next frame, with the wheel at 0,
        // by 6.72.
        m_SmoothedSpin += (wheel * scrollSpinSpeed - m_SmoothedSpin) * Clamp01(Time::Delta() * scrollSpinSmoothing);
        m_LastTurn = m_SmoothedSpin;
        if (m_LastTurn != 0) Turn(m_LastTurn);
        return;
    }
    m_PendingScale = wheel * scrollScaleSpeed;
    ApplyScaleStep(m_PendingScale);
}

void PaintSystemController::Turn(float degrees) {
    if (!target) return;
    // Multiplying on the right applies the turn in the brush's own frame.
    target->SetRotation(target->Rotation() * Euler({0, 0, degrees}));
}

Vector2 PaintSystemController::BrushSize() const {
    if (m_Data->tilable && references.brushCursor) return references.brushCursor->size;
    return target ? Vector2(target->LocalScale()) : Vector2(1);
}

void PaintSystemController::ApplyScaleStep(float step) {
    // Steps from the target, not from the eased size, so quick steps add up in full. Only the axis
    // a mode keeps is read from the present size.
    const Vector2 next =
        PaintBrush::ScaleStep(m_Data->scaleMode, Vector2(m_ScaleTarget), BrushSize(), step, Vector2(m_BaseScale));
    m_ScaleTarget = {next, m_ScaleTarget.z};
}

void PaintSystemController::OnPointerDown(const PointerEvent&) {
    m_IsTouching = true;
}

void PaintSystemController::OnPointerUp(const PointerEvent&) {
    const bool anyDown = std::ranges::any_of(Input::Touches(), &Touch::IsDown);
    // Lifting one of two fingers does not end the touch; the last one does.
    if (!anyDown) m_IsTouching = false;
}

void PaintSystemController::OnBeginDrag(const PointerEvent&) {
    // Drops what is left of an earlier glide, so the drag starts from where the brush is seen.
    if (target) m_PanTarget = target->Position();
}

void PaintSystemController::OnDrag(Vector3 delta) {
    const int down = static_cast<int>(std::ranges::count_if(Input::Touches(), &Touch::IsDown));
    // A second finger makes it a pinch, which `TouchInput` handles, so the brush does not slide
    // meanwhile.
    if (down != 1) return;
    const Vector2 pan = PaintBrush::PanOnSide(m_Data->cameraMode, Vector2(delta) * panSpeed);
    m_PanTarget += Vector3(pan, 0);
}

}  // namespace NORV::Velkor
