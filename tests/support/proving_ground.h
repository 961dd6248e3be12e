#pragma once

// A flat test track, a plain sedan and a driver with nothing but a keyboard.

#include <deque>

#include "platform/input/keys.h"
#include "platform/physics/collider.h"
#include "platform/vehicle/vehicle_controller.h"

namespace NORV::Testing {

/// A fixed box on the layer "Ground".
Ref<BoxCollider> AddBlock(Vector3 center, Vector3 size, Quaternion rotation = {});
/// Asphalt at height 0, and the game's table of ground materials.
Ref<BoxCollider> AddFlatGround();
/// 1,500 kg, rear-wheel drive, with its origin on the ground.
Ref<VehicleController> AddSedan(Vector3 position = {}, Quaternion rotation = {});
/// The same, still inactive and not yet the player's.
Ref<VehicleController> BuildSedan(Vector3 position = {}, Quaternion rotation = {});
void SelectPreset(std::string_view name);

/// Degrees by which the nose points to the right of the direction of travel.
float NoseAngle(const VehicleController& car);
void Press(Key key, bool isDown = true);

/// Holds a slide with the arrow keys, fully down or up, on what it saw 0.15 s ago.
class KeyDriver {
public:
    struct Slide {
        float least = Infinity;
        float most = 0;
    };

    explicit KeyDriver(Ref<VehicleController> car) : m_Car(car) {}

    /// False if the car does not get there within half a minute.
    [[nodiscard]] bool AccelerateTo(float speed);
    void TapHandbrake(int side);
    /// `side` is 1 for a slide to the right, -1 for one to the left. Returns the angles held to that side.
    Slide Hold(int side, float seconds);
    void LetGo();

private:
    Ref<VehicleController> m_Car;
    std::deque<float> m_Seen;
};

}  // namespace NORV::Testing
