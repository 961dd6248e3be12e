/*
 * Checks what NpcCarController leaves working on a car that is driven from outside. The test
 * builds a played car with an extra outer collider, adds the controller, runs a few frames and
 * then inspects the parts. Driving logic must be gone or switched off, while engine sound,
 * backfires, the outer collider and the wheels stay in use.
 */
#include <gtest/gtest.h>

#include "car/data/car_layers.h"
#include "car/driving/car_behaviour_controller.h"
#include "car/driving/car_drift_calculation_controller.h"
#include "car/driving/game_play_car_controller.h"
#include "car/garage/data/car_configuration.h"
#include "online/car/npc_car_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_controller.h"
#include "support/frames.h"
#include "support/plain_played_car.h"
#include "support/proving_ground.h"

namespace NORV::Velkor {
namespace {

TEST(NpcCarControllerTest, APuppetKeepsItsEngineAndBackfiresAndOnlyItsOuterColliderAndWheels) {
    Testing::AddFlatGround();
    CarConfiguration configuration;
    const Ref<CarProperties> car = Testing::AddPlainPlayedCar(configuration, CareerType::Drifter, CarControl::Other);
    const Ref<SceneObject> outer = car->Object().CreateChild(NpcCarController::OuterColliderName);
    // The outer collider is named and assigned as the main one before the controller is added, so
    // that it can be told apart from the collider on the car itself, which ends up disabled.
    car->mainCollider = outer->AddComponent<BoxCollider>(Vector3(1.9f, 1.2f, 4.7f));
    const Ref<Collider> inner = car->Object().GetComponent<Collider>();
    const Ref<GamePlayCarController> controller = car->Part<GamePlayCarController>();

    // Capturing starts before the controller is added, so messages from its setup are counted too.
    Testing::LogCapture log;
    car->Object().AddComponent<NpcCarController>();
    Testing::RunFrames(5);

    EXPECT_FALSE(car->Object().GetComponent<CarBehaviourController>());
    EXPECT_FALSE(car->Object().GetComponent<CarDriftCalculationController>());
    ASSERT_TRUE(controller);
    ASSERT_TRUE(controller->carRpmSimulator);
    int backfires = 0;
    const Owner listener;
    controller->onBackFireBurbleAction.Add(&listener, [&] { ++backfires; });
    controller->InvokeBackFireBurbleAction();
    EXPECT_EQ(backfires, 1);
    // The stream still moves the engine sound through the simulator.
    controller->carRpmSimulator->engineRpm = 4200;
    Testing::RunFrames(2);
    EXPECT_EQ(controller->carRpmSimulator->engineRpm, 4200);

    // The vehicle controller stays on the car but is disabled and marked as externally controlled.
    // The body is still expected to be non-kinematic, so it remains part of the dynamic
    // simulation.
    EXPECT_FALSE(car->carController->IsEnabled());
    EXPECT_TRUE(car->carController->isExternallyControlled);
    EXPECT_FALSE(car->carController->useOwnDamage);
    EXPECT_TRUE(car->mainCollider->IsEnabled());
    EXPECT_FALSE(inner->IsEnabled());
    for (const Ref<WheelCollider>& wheel : car->wheelColliders) {
        EXPECT_TRUE(wheel->IsEnabled());
        EXPECT_EQ(wheel->Object().Tag(), CarTags::NpcCar);
    }
    EXPECT_EQ(outer->Tag(), CarTags::NpcCar);
    EXPECT_FALSE(car->Body()->IsKinematic());
    // This car has neither door colliders nor a chassis collider. Each gap is reported once, not
    // once a frame, and the rest of the setup still completes.
    EXPECT_EQ(log.Count("Door colliders are not assigned in CarProperties."), 1);
    EXPECT_EQ(log.Count("Chassis collider is not assigned in CarProperties."), 1);
}

}  // namespace
}  // namespace NORV::Velkor
