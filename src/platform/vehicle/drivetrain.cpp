/*
 * Models the drive in three parts that are stepped separately: an engine that follows the wheels
 * or revs freely, a gearbox that picks gears by road speed, and a nitrous tank. Engine and gearbox
 * meet in ShiftAutomatically, which reads the engine's maxRpm. A shift sets a countdown that
 * Gearbox::Step has to run down, since no automatic shift happens until it ends.
 */
#include "platform/vehicle/drivetrain.h"

#include <algorithm>
#include <cmath>

namespace NORV {
namespace {

constexpr float TorqueAtIdle = 0.6f;
constexpr float TorqueAtMaxRpm = 0.82f;
constexpr float FuelCutTime = 0.06f;
/// Under full throttle the clutch slips until the wheels have caught up with this share of the rpm range.
constexpr float ClutchBiteShare = 0.35f;
constexpr float FreeRevUpRate = 1500;   // rpm/s for an inertia of 1 kg·m²
constexpr float FreeRevDownRate = 700;  // likewise
constexpr float RpmLagPerInertia = 0.4f;

constexpr float DefaultFirstRatio = 3.5f;
constexpr float DefaultLastRatio = 0.8f;
constexpr float ReverseTopSpeed = 55;
/// A shift down must land this far below the speed at which the box would shift up again.
constexpr float ShiftDownMargin = 0.82f;

}  // namespace

float Engine::TorqueAt(float atRpm) const {
    const bool isBelowPeak = atRpm < peakTorqueRpm;
    const float span = std::max(isBelowPeak ? peakTorqueRpm - minRpm : maxRpm - peakTorqueRpm, 1.0f);
    const float offPeak = std::min(std::abs(atRpm - peakTorqueRpm) / span, 1.0f);
    // The torque falls with the square of the distance: by default 2650 rpm is halfway from peak
    // to idle, so a quarter of the drop applies and 400 N·m becomes 360.
    return maxTorque * std::lerp(1.0f, isBelowPeak ? TorqueAtIdle : TorqueAtMaxRpm, offPeak * offPeak);
}

void Engine::Step(float wheelRpm, float throttle, float clutch, float stepTime) {
    m_FuelCutTimeLeft -= stepTime;
    // Tests the flag of the last step, so that a running cut is not prolonged.
    if (useLimiter && !isFuelCut && rpm >= maxRpm) m_FuelCutTimeLeft = FuelCutTime;
    isFuelCut = m_FuelCutTimeLeft > 0;

    const float ceiling = maxRpm * Overrev;
    const float flywheel = std::max(inertia, 0.02f);
    const float wanted = std::lerp(minRpm, ceiling, isFuelCut ? 0 : throttle);
    const float freeRpm = rawRpm + std::clamp(wanted - rawRpm, -FreeRevDownRate / flywheel * stepTime,
                                              FreeRevUpRate / flywheel * stepTime);
    // At full throttle the default engine is driven at no less than 800 + 0.35 * 6200 = 2970 rpm,
    // even with the wheels at rest.
    const float drivenRpm = std::max(wheelRpm, std::lerp(minRpm, maxRpm, throttle * ClutchBiteShare));
    rawRpm = isRunning ? std::min(std::lerp(drivenRpm, freeRpm, clutch), ceiling) : 0;
    // The driveline winds back a little while the fuel is off, which is what makes a limiter bounce.
    if (isFuelCut) rawRpm = std::min(rawRpm, maxRpm * (2 - Overrev));
    rpm = std::lerp(rpm, rawRpm, std::min(stepTime / (flywheel * RpmLagPerInertia), 1.0f));
}

void Gearbox::UseDefaultGears(int count, float topSpeed) {
    gears.resize(std::max(count, 1));
    for (int index = 0; index < GearCount(); ++index) {
        const float position = GearCount() > 1 ? static_cast<float>(index) / (GearCount() - 1) : 1;
        const float maxSpeed = topSpeed * (index + 1) / GearCount();
        // Spaces the inverse ratios evenly. Of 5 gears to 200 km/h, the third gets 1 / 0.768 =
        // 1.3, 120 km/h and a shift up at 110.
        gears[index] = {.ratio = 1 / std::lerp(1 / DefaultFirstRatio, 1 / DefaultLastRatio, position),
                        .maxSpeed = static_cast<int>(maxSpeed),
                        .shiftUpSpeed = static_cast<int>(maxSpeed * shiftThreshold)};
    }
}

const Gear& Gearbox::Current() const {
    // The table may have shrunk below the gear in use; an empty one makes at() throw.
    return gears.at(std::min(gear, GearCount() - 1));
}

float Gearbox::SpeedAtMaxRpm(float topSpeed) const {
    if (direction < 0) return ReverseTopSpeed;
    const float speed = gear >= GearCount() - 1 ? topSpeed : std::min<float>(Current().maxSpeed, topSpeed);
    return std::max(speed, 1.0f);
}

void Gearbox::ShiftTo(int newGear) {
    if (direction < 0 || newGear == gear || newGear < 0 || newGear >= GearCount()) return;
    gear = newGear;
    m_ShiftTimeLeft = shiftDelay;
}

void Gearbox::SetDirection(int newDirection) {
    direction = newDirection;
    gear = 0;
    m_ShiftTimeLeft = 0;
}

void Gearbox::Step(float stepTime) {
    m_ShiftTimeLeft = std::max(m_ShiftTimeLeft - stepTime, 0.0f);
}

void Gearbox::ShiftAutomatically(float speed, float topSpeed, const Engine& engine) {
    if (IsChangingGear()) return;
    // Road speed decides, not wheel speed: spinning tyres must not run up through the box.
    const float roadRpm = engine.maxRpm * speed / SpeedAtMaxRpm(topSpeed);
    const float latestRpm = engine.maxRpm * 0.97f;
    if (roadRpm >= latestRpm || (roadRpm >= shiftUpRpm && speed >= Current().shiftUpSpeed)) return ShiftTo(gear + 1);

    if (roadRpm >= shiftDownRpm) return;
    // With 5 default gears to 200 km/h, braking from fifth to 50 km/h passes the bounds 120 and 90
    // and 60 and stops at 30, so the box drops straight to second.
    int lower = std::min(gear, GearCount() - 1);
    while (lower > 0 && speed < gears[lower - 1].shiftUpSpeed * ShiftDownMargin) --lower;
    ShiftTo(lower);
}

void Nitrous::Step(bool wantsBoost, float stepTime) {
    isBoosting = isEnabled && wantsBoost && tank > EmptyTank;
    // Rest counts from the last step that really boosted, even if boost is still asked for.
    m_RestTime = isBoosting ? 0 : m_RestTime + stepTime;
    if (isBoosting) tank = std::max(tank - drainPerSecond * stepTime, 0.0f);
    if (m_RestTime > refillDelay) tank = std::min(tank + refillPerSecond * stepTime, FullTank);
}

}  // namespace NORV
