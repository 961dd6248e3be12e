/*
 * Animates a model's engine and dashboard every frame from the state of the car it was plugged
 * into. The engine's shake, pulleys, belt and intake cap all follow two numbers, smoothed throttle
 * and normalized revs. For the player's own car these come from the vehicle controller, for
 * another player's from GamePlayCarController. The dials are fed only while the last camera event
 * reported an interior view, and otherwise keep what they last showed.
 */
#include "car/garage/presentation/car_lod_instruments.h"

#include "camera_character/data/camera_data.h"
#include "car/driving/game_play_car_controller.h"
#include "core/utility/transform_helpers.h"
#include "platform/base/noise.h"
#include "platform/base/random.h"
#include "platform/render/renderer.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"

namespace NORV::Velkor {
namespace {

constexpr float ThrottleResponse = 5;
constexpr float IntakeOpenAngle = 60;
/// Another player's engine is taken to run between these.
constexpr float RemoteIdleRpm = 800;
constexpr float RemoteTopRpm = 8000;
/// Litres.
constexpr float LargestTank = 100;

}  // namespace

void CarLodEngineVFXController::Initialize(CarProperties& car) {
    CarPartLodControllerBase::Initialize(car);
    // Only the finer models have an engine to shake, and how many of them are built depends on the graphics quality:
    // drawing from the game's generator would let the quality change what play decides, such as where the car starts.
    static uint64_t enginesShaken = 0;
    // Incremented before use, so the first engine is seeded with 1 and each later one gets a
    // sequence of its own.
    m_Shaking = RandomGenerator(++enginesShaken);
    // Chooses where in the noise this engine reads, so that two engines do not drift in step.
    m_Seed = m_Shaking.Range(0.f, 100.f);
    // The rest pose. Shake writes angles built from it rather than adding to the present ones, so
    // the motion cannot pile up.
    m_OriginalAngles = engineTransform->LocalEulerAngles();
}

void CarLodEngineVFXController::OnFrame() {
    if (!m_CarProperties || !m_CarProperties->carController) return;

    const VehicleController& vehicle = *m_CarProperties->carController;
    float revs = InverseLerp(vehicle.engine.minRpm, vehicle.engine.maxRpm, vehicle.engine.rpm);
    // At 50 frames a second each frame closes 5 * 0.02, a tenth, of the gap to the pedal.
    m_SmoothThrottleInput = Lerp(m_SmoothThrottleInput, vehicle.inputs.throttle, ThrottleResponse * Time::Delta());
    if (const auto remote = m_CarProperties->IsMine() ? nullptr : m_CarProperties->Part<GamePlayCarController>()) {
        // Replaces the local reading: 4400 rpm gives (4400 - 800) / 7200 = 0.5.
        revs = InverseLerp(RemoteIdleRpm, RemoteTopRpm, remote->EngineRpm());
        m_SmoothThrottleInput = Clamp01(remote->Load());
    }
    Shake(m_SmoothThrottleInput, revs);

    // Runs from 1 at idle to 5 at full revs, so a pulley speed of 1500 becomes 7500 degrees a
    // second.
    const float pace = 1 + 4 * revs;
    for (const Ref<SceneObject>& pulley : pulleysTransforms) {
        // Normalizing each frame keeps the rounding errors of endless multiplication from
        // distorting the rotation.
        pulley->SetLocalRotation(
            Normalized(pulley->LocalRotation() * AngleAxis(pace * pulleySpeed * Time::Delta(), Axis::Forward)));
    }
    // The wrap at 10 keeps the offset small however long the game runs. Being a whole number of
    // texture widths, it does not show on a repeating map.
    timingBeltMesh->Properties().SetTextureOffset("_BaseMap",
                                                  {-std::fmod(Time::Now() * pace * timingBeltSpeed, 10), 0});
    if (intakeCapTransforms) intakeCapTransforms->SetLocalEulerAngles({m_SmoothThrottleInput * IntakeOpenAngle, 0, 0});
}

void CarLodEngineVFXController::Shake(float throttle, float revs) {
    const auto now = static_cast<float>(Time::Now());
    // Stretches noise of 0 to 1 over -1 to 1, so the drift goes both ways by up to the amplitude.
    const float wobble = amplitude * (2 * PerlinNoise(m_Seed, now * frequency) - 1);
    const float strength = vibrationIntensity + throttle * m_Shaking.Range(-randomnessFactor, randomnessFactor);
    const float vibration = (0.5f + 0.75f * revs) * strength * std::sin(now * vibrationSpeed);
    // Only z moves. A throttle of 0 gives pure wobble, 1 pure vibration, and 0.25 three quarters
    // wobble.
    engineTransform->SetLocalEulerAngles(
        {m_OriginalAngles.x, m_OriginalAngles.y, Lerp(vibration, wobble, 1 - throttle)});
}

void DashboardDial::Init() {
    // Has to run before the first SetValue, which turns the needle from this pose and not from its
    // present one.
    if (needleTransform) originalRotation = needleTransform->LocalRotation();
}

void DashboardDial::SetValue(float value) const {
    if (needleTransform)
        needleTransform->SetLocalRotation(originalRotation * AngleAxis(needleMaxAngle * value, rotateAround));
}

void DigitalDashboardDial::Init() {
    if (!dialMeshRenderer) return;
    PropertyBlock& properties = dialMeshRenderer->Properties();
    properties.SetFloat("_Thickness", dialThickness);
    properties.SetColor("_Color", dialColor * Color{dialIntensity, dialIntensity, dialIntensity});
    properties.SetFloat("_Decimals", decimals);
}

void DigitalDashboardDial::SetValue(float value, float reading) const {
    if (!dialMeshRenderer) return;
    // Clamped before scaling: with a maxValue of 0.75, a value of 1.2 still fills 0.75 of the
    // circle. The reading is passed on unclamped.
    dialMeshRenderer->Properties().SetFloat("_Progress", Clamp01(value) * maxValue);
    dialMeshRenderer->Properties().SetFloat("_Reading", reading);
}

void CarLodDashboardController::OnStart() {
    for (DashboardDial* dial : {&rpmDashboardDial, &speedDashboardDial, &fuelDashboardDial}) dial->Init();
    rpmDigitalDashboardDial.Init();
    speedDigitalDashboardDial.Init();
}

void CarLodDashboardController::Initialize(CarProperties& car) {
    CarPartLodControllerBase::Initialize(car);
    steeringFollowRotation->AssignTarget(car.steeringWheelLocator);
    Asset<ChangeGameplayCameraEvent>()->AddListener(
        this, [this](const ChangeGameplayCameraEventArgs& camera) { m_IsUpdateDial = camera.IsInteriorView(); });
}

void CarLodDashboardController::OnFrame() {
    const auto driving = m_IsUpdateDial && m_CarProperties ? m_CarProperties->Part<GamePlayCarController>() : nullptr;
    if (!driving) return;

    const VehicleController& vehicle = *m_CarProperties->carController;
    rpmDashboardDial.SetValue(driving->NormalizedRpmSimulated());
    // The digits show thousands: 6500 rpm reads 6.5.
    rpmDigitalDashboardDial.SetValue(driving->NormalizedRpmSimulated(), driving->EngineRpm() / 1000);
    speedDashboardDial.SetValue(driving->NormalizedSpeed());
    speedDigitalDashboardDial.SetValue(driving->NormalizedSpeed(),
                                       Asset<VehicleSettings>()->InDisplayUnits(vehicle.Speed()));
    fuelDashboardDial.SetValue(vehicle.engine.fuelCapacity / LargestTank);
}

}  // namespace NORV::Velkor
