/*
 * Turns the accelerometer's reading into a smoothed tilt and shifts each layer from its rest
 * position by its own factor. OnStart places the layers at once. OnFrame then eases twice: first
 * the tilt towards the new reading, then each layer towards the target for that tilt.
 */
#include "ui/framework/widgets/parallax_background.h"

#include "platform/canvas/rect_transform.h"
#include "platform/input/input.h"

namespace NORV::Velkor {

void ParallaxLayer::Move(Vector2 acceleration, float movementThreshold, std::optional<float> speed) {
    RectTransform& rect = RectTransform::Of(Object());
    // Taken before the first shift, so that later targets start from rest and do not add up.
    if (!m_Init) m_Init = rect.AnchoredPosition();
    const Vector2 target = *m_Init + acceleration * parallaxFactor * movementThreshold;
    // A speed of 0 still counts as given, and holds the layer where it is.
    rect.SetAnchoredPosition(speed ? Lerp(rect.AnchoredPosition(), target, Time::Delta() * *speed) : target);
}

void ParallaxBackground::OnStart() {
    m_CommonInputActions.Movement.Enable();
    Input::SetAccelerometerEnabled(true);
    m_FinalAcceleration = CuratedAcceleration();
    for (const Ref<ParallaxLayer>& layer : parallaxLayers) layer->Move(m_FinalAcceleration, movementThreshold);
}

void ParallaxBackground::OnFrame() {
    m_FinalAcceleration = Lerp(m_FinalAcceleration, CuratedAcceleration(), Time::Delta() * smoothingFactor);
    for (const Ref<ParallaxLayer>& layer : parallaxLayers) {
        layer->Move(m_FinalAcceleration, movementThreshold, parallaxSpeed);
    }
}

void ParallaxBackground::OnDestroy() {
    // The accelerometer stays on: this goes with the loading screen, just when tilt steering has started to use it.
    m_CommonInputActions.Movement.Disable();
}

Vector3 ParallaxBackground::CuratedAcceleration() const {
    Vector3 reading = Input::Acceleration().value_or(Vector3(0));
    for (int axis = 0; axis < 3; ++axis) {
        // The curve is asked for the strength alone and the sign is put back, so one curve serves
        // both directions.
        reading[axis] = Sign(reading[axis]) * accelerationCurve.Evaluate(std::abs(reading[axis]));
    }
    return reading;
}

}  // namespace NORV::Velkor
