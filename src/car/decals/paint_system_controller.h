#pragma once
/// Moves, scales and turns the decal being placed. One finger drags it, two pinch and twist it, and the wheel scales it
/// (turns it with the left Control key held). Everything eases toward its target every frame.

#include "car/decals/data/car_decal_events.h"
#include "car/decals/data/paint_system_data.h"
#include "platform/canvas/pointer_events.h"

namespace NORV::Velkor {

/// The area over the car that takes the touches of placing a decal.
class CarDecalDragGesture : public Component, public PressHandler, public DragHandler {
public:
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

private:
    Asset<CarDecalEventCollection> m_Events;
};

/// The pure rules of the controller, for tests.
namespace PaintBrush {

/// The direction from one point to the other, 0 to 360 degrees.
float DirectionAngle(Vector2 from, Vector2 to);
/// A change of angle brought into (-180, 180].
float WrappedTurn(float degrees);
/// How far the canvas target moves for a drag on a side.
Vector2 PanOnSide(DecalCameraMode side, Vector2 drag);
/// `current` is the brush's present size, for the axis that a mode keeps.
Vector2 ScaleStep(ScaleMode mode, Vector2 target, Vector2 current, float step, Vector2 base);

}  // namespace PaintBrush

class PaintSystemController : public Component {
public:
    PaintSystemData references;
    /// The brush that is moved; set when a brush is switched on.
    Ref<SceneObject> target;

    float pinchScaleSpeed = 0.5f;
    float scrollScaleSpeed = 1;
    float scrollScaleSmoothing = 10;
    /// Degrees per frame under which a twist is ignored.
    float minSpinAngle = 0;
    float scrollSpinSpeed = 50;
    float scrollSpinSmoothing = 8;
    float panSpeed = 1;
    float panSmoothing = 8;

    void EnableBrushController(bool isOn);
    void EnableTextBrushController(bool isOn);
    bool IsOn() const { return m_IsOn; }
    Vector3 PanTarget() const { return m_PanTarget; }
    Vector3 ScaleTarget() const { return m_ScaleTarget; }

    /// The paint input's own handlers, also called by tests.
    void OnPointerDown(const PointerEvent&);
    void OnPointerUp(const PointerEvent&);
    void OnBeginDrag(const PointerEvent&);
    void OnDrag(Vector3 delta);
    /// Turns by that many degrees about the brush's own z axis.
    void Turn(float degrees);
    void ApplyScaleStep(float step);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void SwitchOn(bool isOn);
    void TouchInput();
    void WheelInput();
    Vector2 BrushSize() const;

    Asset<CarDecalEventCollection> m_Events;
    Asset<CarDecalData> m_Data;
    bool m_IsOn = false;
    bool m_IsTouching = false;
    float m_SmoothedSpin = 0;
    float m_LastTurn = 0;
    float m_PendingScale = 1;
    Vector3 m_PanTarget{0};
    Vector3 m_ScaleTarget{1};
    Vector3 m_BaseScale{1};
};

}  // namespace NORV::Velkor
