/*
 * Turns a car's driving state into sound: frame updates read speed, rpm, load and smoothed
 * throttle and write them as parameters into running loops. Contacts and physics steps pick
 * one-shots by strength instead, while backfires and indicator ticks arrive through actions
 * subscribed to in Initialize. Scraping uses both clocks: contact callbacks set a target volume,
 * and the frame update eases towards it and ends the loop.
 */
#include "car/audio/car_audio_modules.h"

#include "car/driving/game_play_car_controller.h"
#include "car/garage/data/car_configuration.h"
#include "car/garage/presentation/car_light_controller.h"
#include "platform/physics/collider.h"
#include "platform/vehicle/vehicle_controller.h"

namespace NORV::Velkor {
namespace {

/// km/h at which rolling and scraping sound at their fullest.
constexpr float FullNoiseSpeed = 40;
constexpr float TireNoiseRate = 7.5f;
constexpr float WindRate = 8;
constexpr float GrindRate = 2.5f;
constexpr float SilentGrind = 0.1f;
constexpr float AirborneImpactFactor = 2.5f;
/// N that a wheel's load gains in one step, from the faintest bump to the hardest.
constexpr Vector2 BumpForceRange{5000, 8000};

// Skids are kept for three surfaces, so whatever is neither asphalt nor one of the two sands is
// heard as gravel.
SurfaceType HeardSurface(SurfaceType surface) {
    if (surface == SurfaceType::Asphalt) return surface;
    return surface == SurfaceType::Sand || surface == SurfaceType::SandHard ? SurfaceType::Sand : SurfaceType::Gravel;
}

CollisionMaterial GetCollisionMaterialType(const Collider& collider) {
    if (collider.Tag() == "Concrete") return CollisionMaterial::Concrete;
    return collider.Tag() == "Fence" ? CollisionMaterial::Fence : CollisionMaterial::Metal;
}

CollisionImpact GetCollisionImpact(float impact) {
    if (impact >= 0.82f) return CollisionImpact::High;
    if (impact >= 0.48f) return CollisionImpact::Mid;
    return impact >= 0.1f ? CollisionImpact::Low : CollisionImpact::Light;
}

// A wheel in the air carries 0, so a landing counts as a gain of its whole new load.
float LoadOn(const VehicleWheel& wheel) {
    const auto& hit = wheel.collider->GroundHit();
    return hit ? hit->force : 0;
}

}  // namespace

void CarTireAudio::Initialize() {
    const Asset<CarAudioData> data;
    const auto& chosen = Hub().carConfiguration->carAudioCommonSettings.carSkidAudioSettings;
    for (const SurfaceType surface : {SurfaceType::Asphalt, SurfaceType::Gravel, SurfaceType::Sand}) {
        // A surface that the configuration does not list takes variant 0. A listed variant without
        // an event falls back to 0 too, and if that is missing the surface stays without a skid.
        Ref<SoundEvent> skid = data->GetTireSkidAudio(surface, chosen.contains(surface) ? chosen.at(surface) : 0);
        if (!skid) skid = data->GetTireSkidAudio(surface, 0);
        if (skid) m_SkidEvents[surface].eventReference = skid->eventReference;
    }
    // Comes last, since it looks up the skid event among those filled in above.
    OnHubEnabled();
}

SoundEvent* CarTireAudio::Skid() {
    const auto found = m_SkidEvents.find(m_SurfaceType);
    return found == m_SkidEvents.end() ? nullptr : &found->second;
}

void CarTireAudio::OnHubEnabled() {
    CarLoopAudio::OnHubEnabled();
    if (SoundEvent* skid = Skid()) skid->Play(CarObject());
}

void CarTireAudio::OnHubDisabled() {
    Hub().state.totalSlip = 0;
    m_Loop.SetParameter("Volume", 0);
    CarLoopAudio::OnHubDisabled();
    if (SoundEvent* skid = Skid()) {
        skid->SetParameter("Skid", 0, true);
        skid->Pause();
    }
}

void CarTireAudio::FrameUpdate() {
    SetSurfaceType(HeardSurface(Hub().state.currentSurfaceType));
    ProcessTireNoise();
    ProcessSkid();
}

void CarTireAudio::SetSurfaceType(SurfaceType surface) {
    if (surface == m_SurfaceType) return;
    // The old skid has to be paused before the member changes, because Skid() looks up by it.
    if (SoundEvent* skid = Skid()) skid->Pause();
    m_SurfaceType = surface;
    if (SoundEvent* skid = Skid()) skid->Play(CarObject());
    m_Loop.SetParameter("Surface Type", static_cast<float>(surface));
}

void CarTireAudio::ProcessTireNoise() {
    const float speed = Vehicle().Speed();
    // Load -1 gives 1, load 0 gives 0.5 and load 1 gives 0, so the tires are loudest at negative
    // load. At 40 km/h and load 0 the target is 0.5 * 0.6 = 0.3.
    const float coasting = 1 - Clamp01((GamePlay().Load() + 1) / 2);
    m_TireNoiseVolume =
        Lerp(m_TireNoiseVolume, coasting * tireNoiseSpeedVolumeCurve.Evaluate(speed), Time::Delta() * TireNoiseRate);
    m_Loop.SetParameter("Scale", Clamp01(speed / FullNoiseSpeed));
    m_Loop.SetParameter("Volume", m_TireNoiseVolume);
}

void CarTireAudio::ProcessSkid() {
    SoundEvent* skid = Skid();
    if (!skid) return;
    float slip = 0;
    float forwardSlip = 0;
    for (const Ref<VehicleWheel>& wheel : Vehicle().wheels) {
        slip += wheel->TotalSlip();
        forwardSlip += wheel->ForwardSlip();
    }
    Hub().state.totalSlip = slip;
    // Forward slips are added with their signs, so wheels slipping 0.3 and -0.3 cancel to 0.
    Hub().state.totalForwardSlip = std::abs(forwardSlip);
    // The hub gets the sum, the sound the mean per wheel; the division needs at least one wheel.
    skid->SetParameter("Skid", slip / Vehicle().wheels.size());
    skid->SetParameter("Speed", GamePlay().NormalizedSpeed());
}

void CarCollisionAudio::PlayImpact(const SoundEvent& sound, CollisionMaterial material, CollisionImpact impact) const {
    sound.PlayOneShotWithParameter(CarObject()->Position(), {{"Collision Material", static_cast<float>(material)},
                                                             {"Collision Impact", static_cast<float>(impact)},
                                                             {"Volume", 1}});
}

void CarCollisionAudio::OnContactEnter(const Contact& contact) {
    const VehicleController& vehicle = Vehicle();
    if (!Layers::Contains(vehicle.damageFilter, contact.collider->Layer())) return;
    // Impulse over step and mass is the mean acceleration, here in thousands of m/s². With 1500
    // kg, a step of 0.02 s and 15000 Ns it is 0.5, a Mid impact; with at most one wheel on the
    // ground, 0.5 * 2.5 = 1.25 makes it High.
    float impact = Length(contact.impulse) / (Time::PhysicsStepLength * vehicle.Body().Mass()) / 1000;
    if (impact <= 0) return;
    const auto isGrounded = [](const Ref<VehicleWheel>& wheel) { return wheel->IsGrounded(); };
    if (std::ranges::count_if(vehicle.wheels, isGrounded) <= 1) impact *= AirborneImpactFactor;
    PlayImpact(m_Collision, GetCollisionMaterialType(*contact.collider), GetCollisionImpact(impact));
}

void CarCollisionAudio::OnContactStay(const Contact& contact) {
    // Raised again while contact lasts, so when one of two contacts ends, the other brings the
    // volume back.
    m_GrindTargetVolume = 1;
    if (m_Grind.IsPlaying()) return;
    // The material is fixed when the loop starts: sliding on from metal to concrete keeps the
    // metal sound until the loop has stopped.
    m_Grind.Play(CarObject(),
                 {{"Collision Material", static_cast<float>(GetCollisionMaterialType(*contact.collider))}});
}

void CarCollisionAudio::FrameUpdate() {
    if (!m_Grind.IsActive()) return;
    m_GrindVolume = Lerp(m_GrindVolume, m_GrindTargetVolume, Time::Delta() * GrindRate);
    const float scale = Clamp01(Vehicle().Speed() / FullNoiseSpeed);
    m_Grind.SetParameter("Scale", scale);
    m_Grind.SetParameter("Volume", scale * m_GrindVolume);
    // The Lerp nears 0 without a definite arrival, hence the cutoff at 0.1. The target is checked
    // too, because a scrape that has just begun is also this quiet.
    if (m_GrindTargetVolume == 0 && m_GrindVolume <= SilentGrind) m_Grind.Stop(true);
}

void CarCollisionAudio::PhysicsUpdate() {
    const auto& wheels = Vehicle().wheels;
    // A car that is put down on its wheels has not been bumped.
    m_OldBumpForces.resize(wheels.size(), BumpForceRange.x);
    float sum = 0;
    int count = 0;
    for (size_t index = 0; index < wheels.size(); ++index) {
        const float load = LoadOn(*wheels[index]);
        // The load is stored before the test, so the next step compares with this one even when
        // there was no bump. From 3000 to 9500 N the gain is 6500, which gives volume 0.5.
        const float gain = load - std::exchange(m_OldBumpForces[index], load);
        if (gain < BumpForceRange.x) continue;
        const float volume = InverseLerp(BumpForceRange.x, BumpForceRange.y, gain);
        m_TireBump.PlayOneShotWithParameter(CarObject()->Position(), {{"Volume", volume}});
        sum += gain;
        ++count;
    }
    if (count == 0) return;
    // The mean covers the bumped wheels alone. Gains of 6500 and 8000 N average 7250, hardness
    // 0.75, so one Mid blow sounds for the whole step.
    const float hardness = InverseLerp(BumpForceRange.x, BumpForceRange.y, sum / count);
    const auto impact = hardness > 0.8f   ? CollisionImpact::High
                        : hardness > 0.4f ? CollisionImpact::Mid
                                          : CollisionImpact::Low;
    PlayImpact(m_ChassisImpact, CollisionMaterial::Metal, impact);
}

void CarBackFireAudio::Initialize() {
    const auto fire = [this](const char* sound) {
        return [this, event = EventReference(sound)] { Audio::PlayOneShot(event, CarObject()->Position()); };
    };
    GamePlay().onLimiterBackFireAction.Add(this, fire(CarSounds::LimiterBang));
    GamePlay().onBackFireBurbleAction.Add(this, fire(CarSounds::Burble));
    GamePlay().onBackFireXBangAction.Add(this, fire(CarSounds::Bang));
}

void CarCommonAudio::Initialize() {
    // Without the base call, the bank that Dispose unloads would not have been loaded.
    CarBankAudio::Initialize();
    const Ref<CarLightController> lights = Hub().Part<CarLightController>();
    if (lights) lights->onIndicatorTickAction.Add(this, &CarCommonAudio::OnIndicatorTikTok);
}

void CarCommonAudio::OnIndicatorTikTok(bool isLit) {
    Audio::PlayOneShot(isLit ? CarSounds::IndicatorTik : CarSounds::IndicatorTok);
}

void CarDriveWindAudio::FrameUpdate() {
    // With a minimum of 40 and a top speed of 240, 140 km/h gives 0.5.
    const float target = InverseLerp(driveWindMinSpeedRange, Vehicle().maxSpeed, Vehicle().Speed());
    m_Scale = Lerp(m_Scale, target, Time::Delta() * WindRate);
    m_Loop.SetParameter("Speed", m_Scale);
    m_Loop.SetParameter("Volume", 1);
}

void CarNitrousAudio::FrameUpdate() {
    if (Vehicle().nitrous.isBoosting) {
        m_Nitrous.Play(CarObject());
    } else if (m_Nitrous.IsActive()) {
        m_Nitrous.Stop(true);
    }
}

void CarTransmissionAudio::FrameUpdate() {
    m_Loop.SetParameter("Speed", GamePlay().NormalizedSpeed());
    // Full throttle leaves 0.2 of the volume, half throttle 0.6.
    m_Loop.SetParameter("Volume", 1 - 0.8f * Clamp01(Controller().SmoothThrottleInput()));
}

void CarEngineAudio::FrameUpdate() {
    m_Loop.SetParameter("Volume", GamePlay().carRpmSimulator->revLimiterScale);
    // Normalised rpm is stretched over the sound's own range: a minimum of 1000 and a value of 0.5
    // give 5500.
    m_Loop.SetParameter("RPM", Lerp(Vehicle().engine.minRpm, maxAudioRpm, GamePlay().NormalizedRpmSimulated()));
    m_Loop.SetParameter("Load", GamePlay().Load());
}

void CarTurboAudio::FrameUpdate() {
    m_Loop.SetParameter("Scale", GamePlay().NormalizedRpm());
    m_Loop.SetParameter("Volume", Controller().SmoothThrottle());
}

void CarSuperchargerAudio::FrameUpdate() {
    const bool isPulling = Controller().SmoothThrottle() > 0.1f;
    // The exchange stores the new state and returns the old, so the start sounds once per press:
    // throttle 0.05, 0.3, 0.4 plays it at 0.3, and 0.1 or less arms it again.
    if (!std::exchange(m_HasStarted, isPulling) && isPulling) m_Start.Play(CarObject());
    CarTurboAudio::FrameUpdate();
}

}  // namespace NORV::Velkor
