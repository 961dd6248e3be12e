#pragma once

#include <gtest/gtest.h>

#include "car/car_properties.h"
#include "car/garage/data/car_configuration.h"
#include "support/frames.h"
#include "support/proving_ground.h"

namespace NORV {
class MeshRenderer;
}

namespace NORV::Velkor {

/// A played car with a plain model, on the proving ground and outside the game.
class PlayedCarTest : public testing::Test {
protected:
    void Spawn(CareerType career = CareerType::Drifter, CarControl control = CarControl::Mine);
    /// Up to speed and into a slide to the right, which is then held.
    void StartDrift(float holdSeconds);
    /// Into a wall, with the front right corner first.
    void Crash(float speed);

    CarConfiguration configuration;
    Ref<BoxCollider> ground;
    Ref<CarProperties> hub;
    Ref<VehicleController> car;
    Ref<MeshRenderer> shell;
    std::optional<Testing::KeyDriver> driver;
};

}  // namespace NORV::Velkor
