#pragma once

// A smooth curve through knots, with automatic tangents. It is read in world space, by the share of its length.
//
//     track->SetKnots({{0, 0, 0}, {20, 0, 30}, {60, 0, 30}}, false);
//     cart->SetPosition(track->Evaluate(0.5f).position);

#include "platform/scene/component.h"

namespace NORV {

struct SplinePoint {
    Vector3 position;
    /// A unit vector; zero on a spline without length.
    Vector3 tangent;
    Vector3 up = Axis::Up;
};

class SplineContainer : public Component {
public:
    /// In the object's space.
    void SetKnots(std::vector<Vector3> knots, bool closed);
    const std::vector<Vector3>& Knots() const { return m_Knots; }
    bool IsClosed() const { return m_IsClosed; }

    /// Takes the object's scale to be the same along all axes.
    float Length() const;
    /// The share is held to 0..1.
    SplinePoint Evaluate(float share) const;

private:
    /// `place` counts knots: 1.5 is half way between the second and the third.
    Vector3 LocalPoint(float place) const;

    std::vector<Vector3> m_Knots;
    bool m_IsClosed = false;
    /// The length up to each of many evenly spaced places.
    std::vector<float> m_Lengths;
};

}  // namespace NORV
