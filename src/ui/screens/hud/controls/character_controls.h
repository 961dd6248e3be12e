#pragma once

// The touch controls of a character on foot. They write to CharacterMobileInput, or stand in for a device.

#include "camera_character/data/character_mobile_input.h"
#include "platform/canvas/controls.h"

namespace NORV::Velkor {

/// Holds one of the character's named buttons down.
class OnScreenCustomButton final : public Component, public PressHandler {
public:
    std::string actionName;
    Multicast<> buttonClicked;

    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;

private:
    Asset<CharacterMobileInput> m_Input;
};

/// Holds a device's button down.
class NorvOnScreenButton final : public OnScreenControl, public PressHandler {
public:
    Multicast<> buttonClicked;

    void OnPointerDown(const PointerEvent&) override { SendValueToControl({1, 0}); }
    void OnPointerUp(const PointerEvent&) override;
};

/// Turns the view by as much as the finger moves.
class UIDragInput final : public Component, public DragHandler {
public:
    void SetSmoothFactor(float factor) { m_Smooth = factor; }

    bool DragsAtOnce() const override { return true; }
    void OnDrag(const PointerEvent& event) override { m_Moved += event.delta; }

private:
    void OnFrame() override;
    void OnDisable() override;
    /// Ahead of the character's input.
    int ExecutionOrder() const override { return -30; }

    Asset<CharacterMobileInput> m_Input;
    float m_Smooth = 0.2f;
    Vector2 m_Moved;
};

/// Turns the view as a stick would: the finger's last movement goes on counting until it lifts.
class CharacterCameraHandler final : public OnScreenControl, public PressHandler, public DragHandler {
public:
    float smoothSpeed = 10;
    Vector2 factor{0.2f, 0.08f};

    void StopCameraMovements(bool isStop) { m_IsStopped = isStop; }

    void OnPointerDown(const PointerEvent&) override { m_IsDragging = true; }
    void OnPointerUp(const PointerEvent&) override;
    void OnDrag(const PointerEvent& event) override { m_DragInput = event.delta; }

private:
    void OnFrame() override;

    Vector2 m_DragInput, m_SmoothedInput;
    bool m_IsDragging = false;
    bool m_IsStopped = false;
};

/// The walking stick. Letting go over the run target, which a forward drag reveals, locks it into a run.
class CharacterOnScreenStick final : public OnScreenControl, public PressHandler, public DragHandler {
public:
    /// With a dynamic origin the stick comes to the thumb, anywhere in a square about its place.
    enum class Behaviour {
        RelativePositionWithStaticOrigin,
        ExactPositionWithStaticOrigin,
        ExactPositionWithDynamicOrigin
    };

    /// Medium tilts count as half.
    static float Step(float tilt);

    Ref<RectTransform> joystickHandleRect;
    Ref<SceneObject> joyStickLock;
    Ref<RectTransform> runConstantlyRect;
    /// In canvas units.
    float movementRange = 50;
    Behaviour behaviour = Behaviour::RelativePositionWithStaticOrigin;

    /// Half the side of the square in which a press brings the stick, in canvas units.
    float DynamicOriginRange() const { return m_DynamicOriginRange; }
    void SetDynamicOriginRange(float range);

    void OnRunConstantly();
    void StopRunConstantly();
    bool IsRunningConstantly() const { return m_IsRunConstantly; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    bool DragsAtOnce() const override { return true; }
    void OnDrag(const PointerEvent& event) override;

private:
    void OnCreate() override;
    void OnDisable() override;
    void OnFrame() override;
    void ReturnToStart();
    int ExecutionOrder() const override { return -30; }
    void Send();

    Asset<CharacterMobileInput> m_Input;
    float m_DynamicOriginRange = 100;
    /// Where the stick rests, as its anchored position.
    Vector2 m_StartPos;
    Ref<RectTransform> m_DynamicOriginArea;
    Vector2 m_PointerDownPos;
    /// The handle's offset as a share of the range; zero at rest.
    Vector2 m_HandleNewPosition;
    bool m_IsRunConstantly = false;
};

}  // namespace NORV::Velkor
