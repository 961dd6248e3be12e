#pragma once

// The player's character, a plain car and the cameras of play, on the proving ground and outside the game.

#include <gtest/gtest.h>

#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/camera/camera_controller.h"
#include "camera_character/character/character_visual_controller.h"
#include "car/car_properties.h"
#include "car/garage/data/car_configuration.h"
#include "platform/animation/animator.h"
#include "support/frames.h"
#include "support/proving_ground.h"

namespace NORV::Velkor {

class PlayerTest : public testing::Test, public Owner {
protected:
    PlayerTest();

    /// All are of one model, with four seats.
    Ref<CarProperties> AddCar(Vector3 position, CarControl control);
    /// Dressed. One that is not the player's takes no input.
    Ref<CharacterLocomotionController> AddCharacter(Vector3 position, bool isPlayer);
    /// As play starts: the character at the wheel of its car at the origin.
    void StartPlay();
    void StartOnFoot();
    void Tap(Key key);

    static Ref<IVehicleSource> SourceOf(Ref<CarProperties> car) { return car->GetComponent<IVehicleSource>(); }
    Vector3 PlaceOf(HumanBone bone) const;
    SceneObject& View() const;

    CarConfiguration model;
    Ref<CameraController> cameras;
    Ref<CarProperties> car;
    Ref<CharacterLocomotionController> player;
    Ref<VehicleDrive> drive;
};

}  // namespace NORV::Velkor
