#pragma once

// The engine speed that is heard and shown. A simulator smooths the vehicle's own, acts out the rev limiter and picks
// the moments of backfires.

#include "car/garage/data/car_audio_data.h"
#include "platform/base/curve.h"
#include "platform/scene/component.h"

namespace NORV {
class VehicleController;
}

namespace NORV::Velkor {

class GamePlayCarController;

class ICarRpmSimulator : public Owner {
public:
    virtual ~ICarRpmSimulator() = default;

    virtual void Initialize(GamePlayCarController& controller, VehicleController& vehicle) {}
    virtual void FrameStep() {}
    virtual void PhysicsStep() {}

    RpmLimiterType rpmLimiterType = RpmLimiterType::RpmBased;
    float engineRpm = 0;
    /// 1 on throttle, -1 off it, and in between at the limiter.
    float load = 0;
    float loadVolume = 0;
    /// Scales the engine's volume at the limiter.
    float revLimiterScale = 1;
    bool revLimiterEngaged = false;
};

/// Another player's car: the network writes the values.
class NetworkCarRpmSimulator : public ICarRpmSimulator {};

/// What the two simulators of the player's own car share.
class LocalCarRpmSimulator : public ICarRpmSimulator {
public:
    void Initialize(GamePlayCarController& controller, VehicleController& vehicle) override;

    /// The least time between two burbles, in seconds.
    float nextBurbleThreshold = 0.1f;

protected:
    /// `rate` is per second, with the clutch released.
    void Smooth(float targetRpm, float rate);
    void Backfire(float throttle);

    Ref<GamePlayCarController> m_Controller;
    Ref<VehicleController> m_Vehicle;

private:
    bool m_IsXBangPending = false;
    double m_LastBurbleTime = 0;
};

BOOST_DEFINE_ENUM_CLASS(RpmLimiterCurveType, Sine, Square)

/// Swings the rpm after each shift up, and pulses the volume at the limiter.
class StandardCarRpmSimulator : public LocalCarRpmSimulator {
public:
    void Initialize(GamePlayCarController& controller, VehicleController& vehicle) override;
    void FrameStep() override;
    void PhysicsStep() override;

    AnimationCurve limiterSquareCurve{{0, 0}, {0.45f, 0}, {0.55f, 1}, {1, 1}};
    AnimationCurve limiterSineCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    RpmLimiterCurveType rpmLimiterCurveType = RpmLimiterCurveType::Sine;
    /// The volume at the cut, and when free.
    Vector2 rpmLimiterScaleRange{0.5f, 1};

private:
    void ObserveGearChange();
    Routine OscillateRpmOnGearChange();
    void SimulateLimiter();

    float m_SwingOffset = 0;
    float m_LimiterPosition = 0;
    bool m_IsGearingUp = false;
    int m_LastGear = 0;
};

/// For the layered engine sound.
class RealisticCarRpmSimulator : public LocalCarRpmSimulator {
public:
    void FrameStep() override;
    void PhysicsStep() override;

    void SetLimiterSettings(const EngineRpmLimiterSetting& setting, int engineLevel);
    /// For trying settings out. `speedRange` is the bounce's speed with the clutch released, then pressed.
    void SetLimiterType(RpmLimiterType type, float cutoff, Vector2 speedRange, AnimationCurve newLoadCurve, bool blast);

    float limiterSpeedAtIdle = 10;
    float limiterSpeedAtActive = 15;
    /// The lower end of the bounce, as a share of the maximum rpm.
    float limiterCutoffMultiplier = 0.975f;
    AnimationCurve loadCurve = AnimationCurve::EaseInOut(0, 0.2f, 1, 1);

private:
    void TrackFuelCut();
    void BlastAtLimiter();
    Routine BangSequence();

    bool m_IsFuelCut = false;
    bool m_IsHeadingDown = false;
    bool m_IsBlastEnabled = true;
    double m_LastBlastTime = 0;
    float m_BlastThreshold = 0.25f;
};

/// The shapes of the swing after a shift up, over 0..1; 0 is 700 rpm below the engine and 1 is 400 above.
class CarGearChangeCurveData : public DataAsset {
public:
    std::vector<AnimationCurve> curves;

private:
    void OnLoad() override;
};

}  // namespace NORV::Velkor
