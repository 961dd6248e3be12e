/*
 * Puts a played car on flat ground and takes it through a drift or a crash; Spawn has to run
 * first, as the other two use the car and driver that it sets.
 */
#include "car/driving/played_car_fixture.h"

#include "platform/base/speed.h"
#include "platform/render/renderer.h"
#include "support/plain_played_car.h"

namespace NORV::Velkor {

using namespace Testing;

void PlayedCarTest::Spawn(CareerType career, CarControl control) {
    ground = AddFlatGround();
    hub = AddPlainPlayedCar(configuration, career, control);
    car = hub->carController;
    shell = car->Object().Find("Shell")->GetComponent<MeshRenderer>();
    driver.emplace(car);
    RunFrames(5);
}

void PlayedCarTest::StartDrift(float holdSeconds) {
    ASSERT_TRUE(driver->AccelerateTo(80));
    driver->TapHandbrake(1);
    driver->Hold(1, holdSeconds);
}

void PlayedCarTest::Crash(float speed) {
    const Ref<BoxCollider> wall = AddBlock({0, 2, 5}, {30, 4, 1}, Euler(0, 6, 0));
    car->Body().SetPose({}, {});
    car->Body().SetVelocity(Axis::Forward * KmhToMetresPerSecond(speed));
    RunSeconds(1.5);
    // The wall goes at once, so whatever a test drives next finds open ground.
    wall->Object().DestroyNow();
}

}  // namespace NORV::Velkor
