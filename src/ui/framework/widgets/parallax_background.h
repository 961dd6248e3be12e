#pragma once

#include "platform/base/curve.h"
#include "platform/input/input_action.h"
#include "platform/scene/component.h"

namespace NORV::Velkor {

/// The keyboard's shared actions.
class CommonInputActions {
public:
    InputAction Movement{"Movement",
                         {InputBinding::Keys("w", "s", "a", "d"),
                          InputBinding::Keys("upArrow", "downArrow", "leftArrow", "rightArrow")}};
};

class ParallaxLayer final : public Component {
public:
    /// Its share of the shift.
    float parallaxFactor = 0;

    /// Without a speed it is placed at once.
    void Move(Vector2 acceleration, float movementThreshold, std::optional<float> speed = {});

private:
    /// Its anchored position at rest.
    std::optional<Vector2> m_Init;
};

/// Shifts layers against each other as the phone is tilted.
class ParallaxBackground final : public Component {
public:
    std::vector<Ref<ParallaxLayer>> parallaxLayers;
    float smoothingFactor = 0.5f;
    /// The shift at full tilt, in canvas units.
    float movementThreshold = 100;
    float parallaxSpeed = 0;
    /// From the strength of the tilt to the input.
    AnimationCurve accelerationCurve = AnimationCurve::Linear(0, 0, 1, 1);

private:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;
    Vector3 CuratedAcceleration() const;

    CommonInputActions m_CommonInputActions;
    Vector3 m_FinalAcceleration;
};

}  // namespace NORV::Velkor
