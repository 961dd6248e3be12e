#pragma once

// Engine, gearbox and nitrous of a VehicleController. Every setting may be written while the car drives.
// Speeds are in km/h.

#include <vector>

namespace NORV {

struct Engine {
    float maxTorque = 400;  ///< N·m
    float minRpm = 800;
    float maxRpm = 7000;
    float peakTorqueRpm = 4500;
    float inertia = 0.15f;   ///< kg·m²; a light engine revs faster.
    bool useLimiter = true;  ///< Cuts the fuel at maxRpm. Without it the engine just stays there.
    bool isRunning = true;
    float fuelCapacity = 60;  ///< Litres, for the gauge.

    float rawRpm = 800;  ///< Follows the wheels at once, and jumps at a shift. Both pass maxRpm by up to 3 %.
    float rpm = 800;
    bool isFuelCut = false;

    /// The highest rpm the wheels are allowed to be driven to, as a share of maxRpm.
    static constexpr float Overrev = 1.03f;

    /// N·m at full throttle.
    float TorqueAt(float atRpm) const;
    /// `wheelRpm` is what the engine would turn at with the clutch closed; `clutch` is 1 when pressed.
    void Step(float wheelRpm, float throttle, float clutch, float stepTime);

private:
    float m_FuelCutTimeLeft = 0;
};

struct Gear {
    float ratio = 1;       ///< Multiplies the torque.
    int maxSpeed = 0;      ///< km/h, at which the engine is at its maximum rpm.
    int shiftUpSpeed = 0;  ///< km/h.
};

struct Gearbox {
    std::vector<Gear> gears;
    float finalDrive = 3.4f;
    float shiftThreshold = 0.92f;  ///< Share of a gear's maximum speed at which the default table shifts up.
    float shiftUpRpm = 6200;
    float shiftDownRpm = 4200;
    float shiftDelay = 0.25f;  ///< Seconds without drive.

    int gear = 0;       ///< From 0.
    int direction = 1;  ///< -1 in reverse.

    /// A table of `count` gears spread evenly up to `topSpeed`.
    void UseDefaultGears(int count, float topSpeed);
    int GearCount() const { return static_cast<int>(gears.size()); }
    const Gear& Current() const;
    bool IsChangingGear() const { return m_ShiftTimeLeft > 0; }
    /// The speed at maximum rpm in the current gear, in km/h like `topSpeed`. The last gear always reaches it.
    float SpeedAtMaxRpm(float topSpeed) const;

    /// Does nothing beyond the first or the last gear, or in reverse.
    void ShiftTo(int newGear);
    void SetDirection(int newDirection);
    void Step(float stepTime);
    void ShiftAutomatically(float speed, float topSpeed, const Engine& engine);

private:
    float m_ShiftTimeLeft = 0;
};

struct Nitrous {
    static constexpr float FullTank = 100;
    /// At this level or below the tank gives no boost.
    static constexpr float EmptyTank = 5;

    bool isEnabled = false;
    float acceleration = 5.5f;  ///< m/s²
    float drainPerSecond = 25;
    float refillPerSecond = 14;
    float refillDelay = 1;  ///< Seconds after the last boost.

    float tank = FullTank;
    bool isBoosting = false;

    void Step(bool wantsBoost, float stepTime);

private:
    float m_RestTime = 0;
};

}  // namespace NORV
