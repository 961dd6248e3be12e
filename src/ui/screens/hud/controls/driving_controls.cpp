/*
 * Turns the on-screen driving controls into the player vehicle's input. Changed settings pass
 * through InitializeControlSettings into m_Settings, and EnableMobileControls then shows the
 * controls that suit the chosen kind. Each frame the controller adds up the values of all of them,
 * shown or hidden, into mobileInputs. A hidden control must therefore rest at zero, or it would go
 * on steering or braking.
 */
#include "ui/screens/hud/controls/driving_controls.h"

#include "car/data/nitro_data.h"
#include "core/data/game_settings.h"
#include "platform/canvas/image.h"
#include "platform/input/input.h"
#include "platform/vehicle/vehicle_controller.h"
#include "ui/screens/hud/controls/touch_stick.h"

namespace NORV::Velkor {
namespace {

/// These two are the share of the way covered in a second.
constexpr float WheelReturnRate = 20;
constexpr float TiltRate = 5;
constexpr float HighestGyroSensitivity = 3;
/// Below this speed, in km/h, the brake only holds the car; a full one would select reverse.
constexpr float CreepSpeed = 5;
constexpr float HoldingBrake = 0.1f;
constexpr float UnusableNitroAlpha = 0.25f;

// Any other type falls back to the touch buttons. Joystick is not chosen here, though
// EnableMobileControls can show it.
MobileControllerKind KindFor(GameControlType type) {
    if (type == GameControlType::Steering) return MobileControllerKind::SteeringWheel;
    return type == GameControlType::TiltToSteer ? MobileControllerKind::Gyro : MobileControllerKind::TouchScreen;
}

}  // namespace

void DrivingButton::OnFrame() {
    const bool isHeld = IsPressed() && IsInteractable();
    // The held state serves as the target, 1 or 0. With a sensitivity of 5 a press reaches full in
    // 0.2 s; gravity sets the way back. A button that stops being interactable falls back as if
    // released.
    m_Value = MoveTowards(m_Value, isHeld, (isHeld ? sensitivity : gravity) * Time::Delta());
    if (highlight) highlight->SetActive(isHeld);
}

void DrivingButton::OnDisable() {
    Button::OnDisable();
    // Hiding the button ends its frames, so a value left here would stay in the controller's sums.
    m_Value = 0;
}

void SwipeSteerControl::OnFrame() {
    const float step = Time::Delta() * WheelReturnRate;
    if (m_Touch) {
        // Steering counts from the wheel's centre or from where the finger landed. With a swipe
        // distance of 200, a finger 50 to the right gives 0.25, and from 200 on it gives 1.
        const float centre = enableCenterTouch ? steeringImage->WorldPosition().x : m_Touch->pressPosition.x;
        m_Value = Clamp((m_Touch->position.x - centre) / swipeDistance, -1, 1);
    } else {
        m_Value = smoothInput ? Lerp(m_Value, 0, step) : 0;
    }
    SceneObject& picture = steeringImage->Object();
    // The picture trails the value, covering about a third of what is left per frame at 60 frames
    // a second.
    picture.SetLocalRotation(Lerp(picture.LocalRotation(), AngleAxis(-steeringAngle * m_Value, Axis::Forward), step));
}

void SwipeSteerControl::OnDisable() {
    // Forgets the finger, so that the wheel does not come back still following an old touch.
    m_Touch.reset();
    m_Value = 0;
    if (steeringImage) steeringImage->SetRotation(0);
}

void MobileUIInputController::OnCreate() {
    m_Settings->useMobileControls = true;
    // Must be read before the settings are applied below, since gyro steering moves the brake.
    m_OrgBrakeButtonPos = brakeButton->Rectangle().AnchoredPosition();
    m_Vehicles->playerVehicleChanged.Add(this, &MobileUIInputController::EnableMobileControls);
    Asset(Events::GamePlayChanges)->AddListener(this, &MobileUIInputController::InitializeControlSettings);
    Asset(Events::GameControlChanges)->AddListener(this, &MobileUIInputController::InitializeControlSettings);
    InitializeControlSettings();
}

void MobileUIInputController::OnDisable() {
    // The settings outlive this control's frames, and the last throttle would otherwise stay in
    // them.
    m_Settings->mobileInputs = {};
}

void MobileUIInputController::InitializeControlSettings() {
    const GameSettingConfig& settings = Asset<GameSettingScriptableData>()->Value();
    const ControlConfig& controls = settings.controlConfig;
    m_EnableGradualGas = controls.paddleType == PaddleType::Progressive;
    m_Settings->units = settings.gamePlayConfig.speedUnit == SpeedUnit::KMPH ? SpeedUnits::Kmh : SpeedUnits::Mph;
    // A percentage scaled to the highest sensitivity: 50 gives 1.5, and anything above 100 gives
    // 3.
    m_Settings->gyroSensitivity = Clamp01(controls.sensitivity / 100.0f) * HighestGyroSensitivity;
    m_Settings->automaticGearbox = controls.isAutoTransmission;
    m_Settings->mobileController = KindFor(controls.gameControlType);
    // Last, because it reads the gearbox, pedal and controller choices made above.
    EnableMobileControls();
}

void MobileUIInputController::EnableMobileControls() {
    using enum MobileControllerKind;
    // Also notes the kind as applied, so that OnFrame calls this again only after another change.
    const MobileControllerKind kind = m_LastSelectedMobileController = m_Settings->mobileController;
    UseGyro(kind == Gyro);
    gearButton->SetActive(!m_Settings->automaticGearbox);
    gasButton->Object().SetActive(!m_EnableGradualGas);
    gradualGasButton->Object().SetActive(m_EnableGradualGas);
    steeringWheel->Object().SetActive(kind == SteeringWheel);
    joystick->Object().SetActive(kind == Joystick);
    leftButton->Object().SetActive(kind == TouchScreen);
    rightButton->Object().SetActive(kind == TouchScreen);
    const Ref<VehicleController> vehicle = m_Vehicles->PlayerVehicle();
    nosButton->Object().SetActive(vehicle && vehicle->nitrous.isEnabled);

    // Tilting frees the left thumb for the brake.
    RectTransform& brake = brakeButton->Rectangle();
    if (kind == Gyro) return brake.Pin({0, 0}, leftButton->Rectangle().AnchoredPosition());
    brake.Pin({1, 0}, m_OrgBrakeButtonPos);
    // ReadSteering adds this for every kind, so the last tilt would keep pulling the car to one
    // side.
    m_GyroInput = 0;
}

void MobileUIInputController::UseGyro(bool isUsed) {
    // Goes on only when the state changes, so repeated calls do not switch the accelerometer
    // again.
    if (std::exchange(m_Settings->isGyroInUse, isUsed) == isUsed) return;
    Log::Info(isUsed ? "Gyro Enable" : "Gyro Disable");
    Input::SetAccelerometerEnabled(isUsed);
}

void MobileUIInputController::OnFrame() {
    if (Input::WasPressed(Key::A)) m_Settings->mobileController = MobileControllerKind::TouchScreen;
    const Ref<VehicleController> vehicle = m_Vehicles->PlayerVehicle();
    if (!m_Settings->useMobileControls || !vehicle) return;
    // Catches a kind that was set without the settings events, as the A key does above.
    if (m_Settings->mobileController != m_LastSelectedMobileController) EnableMobileControls();
    ShowNitroState(*vehicle);
    SetMobileInputs(*vehicle);
}

void MobileUIInputController::ShowNitroState(const VehicleController& vehicle) {
    const NitroState& nitro = Asset<NitroData>()->Value();
    const bool isUsable =
        vehicle.nitrous.isEnabled && nitro.canUseNitro && !nitro.isOutOfNitro && !nitro.isNitroCooldown;
    nosButton->SetInteractable(isUsable);
    nosCooldownProgress->SetAlpha(isUsable ? 1 : UnusableNitroAlpha);
    // An empty tank shows no fill, whatever the cooldown says; otherwise the fill follows the
    // cooldown.
    nosCooldownProgress->SetFillAmount(nitro.isOutOfNitro ? 0 : nitro.nitroCooldownProgress);
}

// Positive is right, and holding both buttons cancels out. The tilt is eased in to keep a shaky
// hand from jerking the car, and without a reading the last tilt stands.
float MobileUIInputController::ReadSteering() {
    if (const std::optional<Vector3> tilt = Input::Acceleration(); tilt && m_Settings->isGyroInUse) {
        m_GyroInput = Lerp(m_GyroInput, tilt->x * m_Settings->gyroSensitivity, Time::Delta() * TiltRate);
    }
    return rightButton->Value() - leftButton->Value() + steeringWheel->Value() + m_GyroInput + joystick->Value().x;
}

void MobileUIInputController::SetMobileInputs(const VehicleController& vehicle) {
    const bool isBraking = brakeButton->Value() > 0;
    // A full press gives 0.1 at 3 km/h and 1 at 30.
    const float brake = isBraking && vehicle.Speed() < CreepSpeed ? HoldingBrake : brakeButton->Value();
    // Only one of the two gas buttons is shown at a time, so their sum is normally the value of
    // one. With the gearbox in reverse, the brake button also pulls the handbrake fully.
    m_Settings->mobileInputs = {
        .throttle = gasButton->Value() + gradualGasButton->Value(),
        .brake = brake + reverseButton->Value(),
        .steer = ReadSteering(),
        .handbrake = isBraking && vehicle.gearbox.direction < 0 ? 1 : handbrakeButton->Value(),
        .boost = nosButton->Value(),
    };
}

// Without a player vehicle the tap does nothing, and the same goes for ShiftDown.
void MobileUIInputController::ShiftUp() {
    if (const Ref<VehicleController> vehicle = m_Vehicles->PlayerVehicle()) vehicle->ShiftUp();
}

void MobileUIInputController::ShiftDown() {
    if (const Ref<VehicleController> vehicle = m_Vehicles->PlayerVehicle()) vehicle->ShiftDown();
}

}  // namespace NORV::Velkor
