/*
 * Turns the vehicle's engine speed into a simulator's engineRpm, load and revLimiterScale, and
 * tells the controller when a backfire is due. Initialize must come first, since the physics steps
 * reach through the vehicle it stores. A physics step acts on the limiter flag left by the step
 * before, then updates the flag from the engine's own rpm, then tests for backfires. With the
 * curve-based limiter engaged, the frame step adds the pulse in volume or the bounce in rpm.
 */
#include "car/driving/rpm_simulators.h"

#include "car/driving/game_play_car_controller.h"
#include "platform/base/random.h"
#include "platform/vehicle/vehicle_controller.h"

namespace NORV::Velkor {
namespace {

constexpr float SmoothingRate = 25;
constexpr float StandardShiftSmoothingRate = 10;
constexpr float RealisticShiftSmoothingRate = 1000;
constexpr float OffThrottle = 0.25f;
/// Half of the band around the peak torque in which the exhaust burbles.
constexpr float BurbleBand = 50;
constexpr float SwingDuration = 0.3f;
constexpr Vector2 SwingRange{-700, 400};
constexpr float StandardLimiterFloor = 0.9f;
// A share of the maximum rpm that puts the limiter's release below the cutoff and the bounce's
// lower turn above it: at 0.965 and 0.985 for a cutoff of 0.975.
constexpr float BounceMargin = 0.01f;
constexpr int LastQuietEngineLevel = 9;

}  // namespace

void CarGearChangeCurveData::OnLoad() {
    LoadTuning("tuning/gear_change_curves.json", curves);
}

void LocalCarRpmSimulator::Initialize(GamePlayCarController& controller, VehicleController& vehicle) {
    m_Controller = &controller;
    m_Vehicle = &vehicle;
    engineRpm = vehicle.engine.minRpm;
}

void LocalCarRpmSimulator::Smooth(float targetRpm, float rate) {
    const VehicleController& vehicle = *m_Vehicle;
    // A pressed clutch slows the approach, to a quarter at the least. At rate 25 and a step of
    // 0.02 s, half the gap closes with the clutch released and an eighth with it fully pressed.
    engineRpm = Lerp(engineRpm, targetRpm, rate * Time::Delta() * Clamp(1 - vehicle.Clutch(), 0.25f, 1));
    revLimiterScale = 1;
    const bool isPulling = !vehicle.gearbox.IsChangingGear() && vehicle.inputs.throttle > 0;
    // Reverse counts as on throttle whatever the pedal does; a shift in a forward gear counts as
    // off it.
    load = isPulling || vehicle.gearbox.direction < 0 ? 1 : -1;
}

// Lifting off near the maximum rpm fires one X-bang, and the flag holds back the next until the
// revs drop. With a maximum of 8000 and peak torque at 5000, a lift at 7200 fires and the flag
// clears below 5550. The burble has its own test, around the peak torque and off the throttle.
void LocalCarRpmSimulator::Backfire(float throttle) {
    const Engine& engine = m_Vehicle->engine;
    if (engine.rpm >= engine.maxRpm - 1000 && !m_IsXBangPending) {
        m_IsXBangPending = throttle <= OffThrottle;
        if (m_IsXBangPending) m_Controller->InvokeBackFireXBangAction();
    } else if (engine.rpm < engine.peakTorqueRpm + BurbleBand + 500) {
        m_IsXBangPending = false;
    }

    if (std::abs(engine.rpm - engine.peakTorqueRpm) > BurbleBand || m_Vehicle->EngineThrottle() > OffThrottle) return;
    if (Time::Now() - m_LastBurbleTime <= nextBurbleThreshold) return;
    m_LastBurbleTime = Time::Now();
    m_Controller->InvokeBackFireBurbleAction();
}

void StandardCarRpmSimulator::Initialize(GamePlayCarController& controller, VehicleController& vehicle) {
    LocalCarRpmSimulator::Initialize(controller, vehicle);
    // Keeps the first physics step from taking the current gear for a shift up from 0.
    m_LastGear = vehicle.gearbox.gear;
}

void StandardCarRpmSimulator::PhysicsStep() {
    const VehicleController& vehicle = *m_Vehicle;
    const Engine& engine = vehicle.engine;
    ObserveGearChange();
    if (revLimiterEngaged) {
        SimulateLimiter();
    } else {
        // The swing routine owns the offset while it runs; what it leaves behind fades here.
        if (!m_IsGearingUp) m_SwingOffset = Lerp(m_SwingOffset, 0, 10 * Time::Delta());
        Smooth(engine.rawRpm + m_SwingOffset,
               vehicle.gearbox.IsChangingGear() ? StandardShiftSmoothingRate : SmoothingRate);
    }
    if (vehicle.gearbox.direction > 0) {
        const bool holds = engine.rpm >= StandardLimiterFloor * engine.maxRpm && vehicle.inputs.throttle >= 0.5f;
        // Engages at the maximum rpm but lets go lower, so that it does not flicker: with a
        // maximum of 8000 it holds down to 7200 while the throttle input is at least half.
        revLimiterEngaged = revLimiterEngaged ? holds : engine.rpm >= engine.maxRpm;
    }
    Backfire(vehicle.applied.throttle);
}

void StandardCarRpmSimulator::ObserveGearChange() {
    const int gear = m_Vehicle->gearbox.gear;
    if (std::exchange(m_LastGear, gear) < gear) StartTask(this, OscillateRpmOnGearChange());
}

Routine StandardCarRpmSimulator::OscillateRpmOnGearChange() {
    const AnimationCurve curve = Random::Shared().Pick(Asset<CarGearChangeCurveData>()->curves);
    m_IsGearingUp = true;
    for (float progress = 0; progress < 1;) {
        // Progress moves before the curve is read, so the last reading can lie a little past 1:
        // frames of 0.016 s end at 1.013 after 19 of them.
        progress += Time::Delta() / SwingDuration;
        m_SwingOffset = Lerp(SwingRange.x, SwingRange.y, curve.Evaluate(progress));
        co_await NextFrame();
    }
    m_IsGearingUp = false;
}

// Acts out a sawtooth: above the maximum the rpm drops at once, then climbs back towards the raw
// rpm, faster with the clutch pressed. At a maximum of 8000 the rpm-based type drops to 7200. The
// curve-based type drops to 7400, which is position 0.25 between 7200 and 8000 for FrameStep to
// turn into volume.
void StandardCarRpmSimulator::SimulateLimiter() {
    const Engine& engine = m_Vehicle->engine;
    const float clutch = m_Vehicle->Clutch();
    const bool isOver = engineRpm > engine.maxRpm;
    if (rpmLimiterType == RpmLimiterType::RpmBased) {
        load = isOver ? -0.25f : 1;
        revLimiterScale = isOver ? rpmLimiterScaleRange.x : rpmLimiterScaleRange.y;
        engineRpm = isOver ? StandardLimiterFloor * engine.maxRpm
                           : Lerp(engineRpm, engine.rawRpm, Time::Delta() * (0.5f + 0.5f * clutch) * 15);
        return;
    }
    engineRpm =
        isOver ? 0.925f * engine.maxRpm : Lerp(engineRpm, engine.rawRpm, Time::Delta() * (1 + 0.5f * clutch) * 5);
    if (isOver && m_Vehicle->inputs.throttle > 0.5f) m_Controller->InvokeLimiterBackFireAction();
    m_LimiterPosition = InverseLerp(StandardLimiterFloor * engine.maxRpm, engine.maxRpm, engineRpm);
}

void StandardCarRpmSimulator::FrameStep() {
    if (!revLimiterEngaged || rpmLimiterType != RpmLimiterType::CurveBase) return;
    const AnimationCurve& curve =
        rpmLimiterCurveType == RpmLimiterCurveType::Square ? limiterSquareCurve : limiterSineCurve;
    revLimiterScale = Lerp(rpmLimiterScaleRange.x, rpmLimiterScaleRange.y, curve.Evaluate(m_LimiterPosition));
}

// While the curve-based limiter is engaged, this leaves the rpm alone, because FrameStep moves it
// then.
void RealisticCarRpmSimulator::PhysicsStep() {
    const VehicleController& vehicle = *m_Vehicle;
    const Engine& engine = vehicle.engine;
    if (!revLimiterEngaged) {
        Smooth(engine.rawRpm, vehicle.gearbox.IsChangingGear() ? RealisticShiftSmoothingRate : SmoothingRate);
        engineRpm = Clamp(engineRpm, 0, engine.maxRpm);
    } else if (rpmLimiterType == RpmLimiterType::RpmBased) {
        TrackFuelCut();
    }
    if (vehicle.gearbox.direction > 0) {
        if (revLimiterEngaged) {
            // Tests the engine's own rpm, so the bounce in engineRpm cannot release the limiter.
            revLimiterEngaged = engine.rpm >= engine.maxRpm * (limiterCutoffMultiplier - BounceMargin);
        } else if (engine.rpm >= engine.maxRpm) {
            revLimiterEngaged = m_IsHeadingDown = true;
        }
    }
    Backfire(vehicle.inputs.throttle);
    BlastAtLimiter();
}

void RealisticCarRpmSimulator::TrackFuelCut() {
    const Engine& engine = m_Vehicle->engine;
    const bool hasCutEnded = std::exchange(m_IsFuelCut, engine.isFuelCut) && !engine.isFuelCut;
    if (hasCutEnded && m_IsBlastEnabled) m_Controller->InvokeLimiterBackFireAction();
    engineRpm = engine.rpm;
}

void RealisticCarRpmSimulator::BlastAtLimiter() {
    if (rpmLimiterType != RpmLimiterType::CurveBase || !m_IsBlastEnabled || !revLimiterEngaged) return;
    if (m_Vehicle->applied.throttle <= OffThrottle || Time::Now() - m_LastBlastTime <= m_BlastThreshold) return;
    StartTask(this, BangSequence());
    m_LastBlastTime = Time::Now();
    m_BlastThreshold = Random::Range(0.3f, 0.75f);
}

Routine RealisticCarRpmSimulator::BangSequence() {
    // The controller is tested again after each wait, as it may be gone by then. A draw of 0 gives
    // no bang.
    for (int left = Random::Range(0, 3); left > 0 && m_Controller; --left) {
        m_Controller->InvokeLimiterBackFireAction();
        co_await Seconds(0.15);
    }
}

void RealisticCarRpmSimulator::FrameStep() {
    if (!revLimiterEngaged || rpmLimiterType != RpmLimiterType::CurveBase) return;
    const float maxRpm = m_Vehicle->engine.maxRpm;
    const float low = maxRpm * (limiterCutoffMultiplier + BounceMargin);
    const float high = maxRpm - 100;
    // Each turn comes before its target, because the Lerp slows as it gets near and might not
    // arrive. At a maximum of 8000 and a cutoff of 0.975, the rpm falls towards 7800 until it is
    // below 7880, then rises towards 8000 until it reaches 7900.
    m_IsHeadingDown = engineRpm >= (m_IsHeadingDown ? low : high);
    const float target = m_IsHeadingDown ? maxRpm * limiterCutoffMultiplier : maxRpm;
    const float speed = Lerp(limiterSpeedAtActive, limiterSpeedAtIdle, m_Vehicle->Clutch());
    engineRpm = Clamp(Lerp(engineRpm, target, Time::Delta() * speed), 0, maxRpm);
    load = Clamp01(loadCurve.Evaluate(InverseLerp(low, high, engineRpm)));
}

void RealisticCarRpmSimulator::SetLimiterSettings(const EngineRpmLimiterSetting& setting, int engineLevel) {
    // Engines from level 10 on have the blast whatever the setting says.
    SetLimiterType(setting.limiterType, setting.limiterDeviation, {setting.limiterAtActive, setting.limiterAtRest},
                   loadCurve, engineLevel > LastQuietEngineLevel || setting.enableLimiterBlast);
}

void RealisticCarRpmSimulator::SetLimiterType(RpmLimiterType type, float cutoff, Vector2 speedRange,
                                              AnimationCurve newLoadCurve, bool blast) {
    rpmLimiterType = type;
    m_IsBlastEnabled = blast;
    if (type != RpmLimiterType::CurveBase) return;
    limiterCutoffMultiplier = cutoff;
    limiterSpeedAtActive = speedRange.x;
    limiterSpeedAtIdle = speedRange.y;
    loadCurve = std::move(newLoadCurve);
}

}  // namespace NORV::Velkor
