#pragma once

// The touch controls of a car. Keys and pad are read by the car itself, and add to these.

#include "platform/canvas/controls.h"
#include "platform/vehicle/vehicle_scene.h"
#include "platform/vehicle/vehicle_settings.h"

namespace NORV {
class Image;
}

namespace NORV::Velkor {

class TouchStick;

/// A pedal or steering button, whose value rises while it is held and falls back when it is let go.
class DrivingButton final : public Button {
public:
    /// Each in full travels a second.
    float sensitivity = 8;
    float gravity = 10;
    /// Active while it is held.
    Ref<SceneObject> highlight;

    /// 0..1; 0 while it is hidden.
    float Value() const { return m_Value; }

private:
    void OnDisable() override;
    void OnFrame() override;
    int ExecutionOrder() const override { return -1200; }

    float m_Value = 0;
};

/// The steering wheel: a swipe to the side turns it.
class SwipeSteerControl final : public Component, public PressHandler, public DragHandler {
public:
    Ref<RectTransform> steeringImage;
    /// The pixels of a swipe to full lock.
    float swipeDistance = 200;
    float steeringAngle = 340;
    bool smoothInput = true;
    /// Measures from the middle of the wheel rather than from where the finger came down.
    bool enableCenterTouch = false;

    /// -1..1
    float Value() const { return m_Value; }

    void OnPointerDown(const PointerEvent& event) override { m_Touch = event; }
    void OnPointerUp(const PointerEvent&) override { m_Touch.reset(); }
    bool DragsAtOnce() const override { return true; }
    void OnDrag(const PointerEvent& event) override { m_Touch = event; }

private:
    void OnDisable() override;
    void OnFrame() override;
    int ExecutionOrder() const override { return -1200; }

    std::optional<PointerEvent> m_Touch;
    float m_Value = 0;
};

/// Shows the steering layout of the settings, and hands the controls' values to the player's car in every frame.
class MobileUIInputController final : public Component {
public:
    Ref<DrivingButton> gasButton, gradualGasButton, reverseButton, brakeButton, handbrakeButton;
    Ref<DrivingButton> leftButton, rightButton, nosButton;
    Ref<Image> nosCooldownProgress;
    Ref<SceneObject> gearButton;
    Ref<SwipeSteerControl> steeringWheel;
    Ref<TouchStick> joystick;

    void ShiftUp();
    void ShiftDown();

private:
    void OnCreate() override;
    void OnEnable() override { EnableMobileControls(); }
    void OnDisable() override;
    void OnDestroy() override { UseGyro(false); }
    void OnFrame() override;
    /// Ahead of the car, which reads what this writes.
    int ExecutionOrder() const override { return -1100; }

    void InitializeControlSettings();
    void EnableMobileControls();
    void UseGyro(bool isUsed);
    void ShowNitroState(const VehicleController& vehicle);
    float ReadSteering();
    void SetMobileInputs(const VehicleController& vehicle);

    Asset<VehicleSettings> m_Settings;
    Asset<VehicleScene> m_Vehicles;
    MobileControllerKind m_LastSelectedMobileController = MobileControllerKind::TouchScreen;
    Vector2 m_OrgBrakeButtonPos;
    float m_GyroInput = 0;
    bool m_EnableGradualGas = false;
};

}  // namespace NORV::Velkor
