/*
 * Produces random input for a car or a character. The car driver picks new values on a timer and
 * writes them to the vehicle each frame. The character driver installs itself as the input
 * handler's player input and runs two routines: Drive switches the drive ability on and off, while
 * Walk picks axes and jumps that are read back through the overridden getters.
 */
#include "debug/rigs/random_drivers.h"

#include "camera_character/abilities/vehicle_drive.h"
#include "platform/base/random.h"
#include "platform/character/character_locomotion.h"
#include "platform/vehicle/vehicle_controller.h"

namespace NORV::Velkor {
namespace {

constexpr double FirstChangeSeconds = 2;
constexpr float LeastDriveSeconds = 10, MostDriveSeconds = 25;
/// A brake comes with about three picks in ten.
constexpr float BrakeOdds = 0.7f;

}  // namespace

void VEHICLE_AIRandomDriver::OnStart() {
    m_Car = GetComponent<VehicleController>();
    // Held for as long as this component lives; OnDestroy clears it again.
    if (m_Car) m_Car->isExternallyControlled = true;
    PickRandomInput();
}

void VEHICLE_AIRandomDriver::OnDestroy() {
    if (m_Car) m_Car->isExternallyControlled = false;
}

void VEHICLE_AIRandomDriver::PickRandomInput() {
    steerInput = Random::Range(-maxSteer, maxSteer);
    throttleInput = Random::Range(0.f, maxThrottle);
    brakeInput = Random::Value() > BrakeOdds ? Random::Range(0.f, maxBrake) : 0;
}

void VEHICLE_AIRandomDriver::OnFrame() {
    timer += Time::Delta();
    if (timer >= inputChangeInterval) {
        PickRandomInput();
        // The overshoot is dropped: an interval of 2 s reached at 2.03 s starts again from 0, not
        // from 0.03.
        timer = 0;
    }
    if (!m_Car) return;
    // Written every frame, not just after a pick, so a value that other code leaves here lasts no
    // longer than the next OnFrame.
    m_Car->inputs.steer = steerInput;
    m_Car->inputs.throttle = throttleInput;
    m_Car->inputs.brake = brakeInput;
    m_Car->inputs.handbrake = 0;
}

void AVATAR_AIRandomDriver::OnStart() {
    m_Locomotion = GetComponentInParent<CharacterLocomotion>();
    if (!m_Locomotion) return Log::Error("AVATAR_AIRandomDriver: {} has no character.", Object().Name());
    m_VehicleDrive = m_Locomotion->GetAbility<VehicleDrive>();
    if (const auto handler = m_Locomotion->GetComponent<LocomotionInputHandler>()) handler->SetPlayerInput(this);
    StartTask(this, Drive());
}

bool AVATAR_AIRandomDriver::IsDriving() const {
    return m_VehicleDrive && m_VehicleDrive->IsActive();
}

Routine AVATAR_AIRandomDriver::Drive() {
    co_await Seconds(FirstChangeSeconds);
    // Walk is a task of its own so that it keeps stepping every frame while this routine sleeps
    // for up to 25 s.
    StartTask(this, Walk());
    while (m_Locomotion) {
        if (m_VehicleDrive) {
            // The state is asked afresh each round, so a start that was refused is simply tried
            // again in the next one.
            if (IsDriving()) {
                m_VehicleDrive->StopAbility(true);
            } else {
                m_Locomotion->TryStartAbility(*m_VehicleDrive, true, true);
            }
        }
        co_await Seconds(Random::Range(LeastDriveSeconds, MostDriveSeconds));
        co_await NextFrame();
    }
}

Routine AVATAR_AIRandomDriver::Walk() {
    while (true) {
        RandomMove(Time::Delta());
        co_await NextFrame();
    }
}

void AVATAR_AIRandomDriver::RandomMove(float deltaTime) {
    if (IsDriving()) return;
    // The frame that uses up the timer still returns. With an interval of 2 s and frames of 0.5 s,
    // four frames count down and the fifth picks. While the character drives, the timer stands
    // still.
    if (timer > 0) {
        timer -= deltaTime;
        return;
    }
    moveInput = {Random::Range(-1.f, 1.f) * moveSpeed, Random::Range(-1.f, 1.f) * moveSpeed};
    if (Random::Value() < jumpChance) jumpInput = true;
    timer = inputChangeInterval;
}

bool AVATAR_AIRandomDriver::GetButtonDownInternal(std::string_view name) {
    if (name != CharacterButton::Jump || !jumpInput) return false;
    // Asking consumes the jump, so one pick gives one press. Until it is asked for, the jump stays
    // pending and GetButtonInternal reports it as held.
    jumpInput = false;
    return true;
}

bool AVATAR_AIRandomDriver::GetButtonInternal(std::string_view name) {
    return name == CharacterButton::Jump && jumpInput;
}

float AVATAR_AIRandomDriver::GetAxisInternal(std::string_view name) {
    if (name == CharacterAxis::Horizontal) return moveInput.x;
    if (name == CharacterAxis::Vertical) return moveInput.y;
    return 0;
}

}  // namespace NORV::Velkor
