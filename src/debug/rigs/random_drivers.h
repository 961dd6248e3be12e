#pragma once

// Random input for a car or an on-foot character, so that test scenes move without a player.

#include "platform/base/math.h"
#include "platform/character/character_input.h"
#include "platform/scene/component.h"

namespace NORV {
class Ability;
class CharacterLocomotion;
class VehicleController;
}  // namespace NORV

namespace NORV::Velkor {

/// Steers, accelerates and brakes the car on its object at random, with new inputs every `inputChangeInterval`.
class VEHICLE_AIRandomDriver : public Component {
public:
    float inputChangeInterval = 2;  ///< s
    float maxSteer = 1;
    float maxThrottle = 1;
    float maxBrake = 0.5f;
    float steerInput = 0, throttleInput = 0, brakeInput = 0;
    float timer = 0;  ///< s since the last change

    void PickRandomInput();

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    Ref<VehicleController> m_Car;
};

/// Stands in for the character's player input: walks and jumps at random, and gets into the car it is given and out
/// of it again every 10 to 25 s.
class AVATAR_AIRandomDriver : public CharacterInput {
public:
    float inputChangeInterval = 2;  ///< s
    float moveSpeed = 1;
    float jumpChance = 0.2f;
    Vector2 moveInput;
    bool jumpInput = false;
    float timer = 0;  ///< s left until the next change

    /// One walking step of the routine: new axes once the timer has run out, unless the character drives.
    void RandomMove(float deltaTime);

protected:
    void OnStart() override;
    bool GetButtonDownInternal(std::string_view name) override;
    bool GetButtonUpInternal(std::string_view name) override { return false; }
    bool GetButtonInternal(std::string_view name) override;
    float GetAxisInternal(std::string_view name) override;

private:
    Routine Drive();
    Routine Walk();
    bool IsDriving() const;

    Ref<CharacterLocomotion> m_Locomotion;
    Ref<Ability> m_VehicleDrive;
};

}  // namespace NORV::Velkor
