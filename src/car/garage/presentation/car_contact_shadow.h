#pragma once

#include "platform/scene/component.h"

namespace NORV::Velkor {

/// The dark patch under a car, on a child of its root. It lies on the plane of the tyres' contact points, and is gone
/// while the car is off its wheels.
class CarContactShadow : public Component {
private:
    void OnLateFrame() override;
};

}  // namespace NORV::Velkor
