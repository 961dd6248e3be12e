/*
 * Splits a car's sound into modules that share two life cycles. One base plays a loop from
 * Initialize on and pauses it when the hub is disabled; the other holds a bank between Initialize
 * and Dispose. Derived modules add the updates that steer their sounds, and one that overrides a
 * base hook must call it or do its work.
 */
#pragma once

#include "car/audio/car_audio_controller.h"

namespace NORV::Velkor {

/// A module around one loop, which plays while the car has a driver.
class CarLoopAudio : public CarAudio {
public:
    void Initialize() override { OnHubEnabled(); }
    void OnHubEnabled() override { m_Loop.Play(CarObject()); }
    void OnHubDisabled() override { m_Loop.Pause(); }

protected:
    explicit CarLoopAudio(const char* loop) : m_Loop(loop) {}

    SoundEvent m_Loop;
};

/// Keeps a bank loaded, with its samples made, from the module's start to its end.
class CarBankAudio : public CarAudio {
public:
    void Initialize() override { m_Bank.Load(); }
    void Dispose() override { m_Bank.Unload(); }

protected:
    explicit CarBankAudio(const char* bank) : m_Bank(bank, true) {}

private:
    SoundBank m_Bank;
};

/// Rolling noise, and the skid of the surface. It also sums the wheels' slip into the hub.
class CarTireAudio : public CarLoopAudio {
public:
    CarTireAudio() : CarLoopAudio(CarSounds::TireNoise) {}

    /// Over the speed in km/h.
    AnimationCurve tireNoiseSpeedVolumeCurve{{0, 0}, {40, 0.6f}, {160, 1}};

    void Initialize() override;
    void OnHubEnabled() override;
    void OnHubDisabled() override;
    void FrameUpdate() override;

private:
    SoundEvent* Skid();
    void SetSurfaceType(SurfaceType surface);
    void ProcessTireNoise();
    void ProcessSkid();

    // Filled in Initialize; a surface whose event is missing has no entry, and Skid() then returns
    // null.
    std::map<SurfaceType, SoundEvent> m_SkidEvents;
    // One of Asphalt, Gravel and Sand, the results of HeardSurface, and the key into the map.
    SurfaceType m_SurfaceType = SurfaceType::Asphalt;
    float m_TireNoiseVolume = 0;
};

// Sent to the sound events as numbers, Metal as 0, so reordering changes what they receive.
enum class CollisionMaterial { Metal, Concrete, Fence };
// Ordered by strength and also sent as numbers, from Light 0 to High 3.
enum class CollisionImpact { Light, Low, Mid, High };

/// Crashes, scraping, and blows through the suspension.
class CarCollisionAudio : public CarBankAudio {
public:
    CarCollisionAudio() : CarBankAudio(CarSoundBanks::Collision) {}

    void OnHubDisabled() override { m_Grind.Stop(true); }
    void FrameUpdate() override;
    void PhysicsUpdate() override;
    void OnContactEnter(const Contact& contact) override;
    void OnContactStay(const Contact& contact) override;
    void OnContactExit(const Contact&) override { m_GrindTargetVolume = 0; }

private:
    void PlayImpact(const SoundEvent& sound, CollisionMaterial material, CollisionImpact impact) const;

    SoundEvent m_Collision{CarSounds::Collision};
    SoundEvent m_Grind{CarSounds::Grind};
    SoundEvent m_TireBump{CarSounds::TireBump};
    SoundEvent m_ChassisImpact{CarSounds::ChassisImpact};
    // The load in N on each wheel at the previous physics step, by wheel index.
    std::vector<float> m_OldBumpForces;
    // 1 while something scrapes, 0 after a contact ends; m_GrindVolume eases towards it.
    float m_GrindTargetVolume = 0;
    float m_GrindVolume = 0;
};

class CarBackFireAudio : public CarAudio {
public:
    bool RunsOnOtherCars() const override { return true; }
    void Initialize() override;
};

/// The indicators' tick.
class CarCommonAudio : public CarBankAudio {
public:
    CarCommonAudio() : CarBankAudio(CarSoundBanks::Common) {}

    void Initialize() override;

private:
    void OnIndicatorTikTok(bool isLit);
};

class CarDriveWindAudio : public CarLoopAudio {
public:
    CarDriveWindAudio() : CarLoopAudio(CarSounds::Wind) {}

    // In km/h. At this speed the wind's target is 0 and at the vehicle's top speed 1, so it must
    // lie below that speed.
    float driveWindMinSpeedRange = 40;

    void FrameUpdate() override;

private:
    float m_Scale = 0;
};

class CarNitrousAudio : public CarBankAudio {
public:
    CarNitrousAudio() : CarBankAudio(CarSoundBanks::Nitrous) {}

    void OnHubDisabled() override { m_Nitrous.Stop(true); }
    void FrameUpdate() override;

private:
    SoundEvent m_Nitrous{CarSounds::Nitrous};
};

class CarTransmissionAudio : public CarLoopAudio {
public:
    CarTransmissionAudio() : CarLoopAudio(CarSounds::Transmission) {}

    void FrameUpdate() override;
};

// One loop each, in place of the layered engine with its turbo and supercharger.

class CarEngineAudio : public CarLoopAudio {
public:
    CarEngineAudio() : CarLoopAudio(CarSounds::PlainEngine) {}

    // The RPM parameter at full normalised rpm, not a limit of the engine.
    int maxAudioRpm = 10000;

    void FrameUpdate() override;
};

// Also the base of the supercharger, which passes in its own loop and reuses FrameUpdate.
class CarTurboAudio : public CarLoopAudio {
public:
    explicit CarTurboAudio(const char* loop = CarSounds::PlainTurbo) : CarLoopAudio(loop) {}

    void FrameUpdate() override;
};

class CarSuperchargerAudio : public CarTurboAudio {
public:
    CarSuperchargerAudio() : CarTurboAudio(CarSounds::PlainSupercharger) {}

    void FrameUpdate() override;

private:
    SoundEvent m_Start{CarSounds::SuperchargerStart};
    // Whether the throttle was above 0.1 at the last update, so that the start sound plays on the
    // rise alone.
    bool m_HasStarted = false;
};

}  // namespace NORV::Velkor
