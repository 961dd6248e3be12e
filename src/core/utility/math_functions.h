#pragma once

#include "platform/base/curve.h"
#include "platform/base/math.h"

namespace NORV::Velkor::MathFunctions {

/// Where `value` falls along the line from a (0) to b (1); not held to that range.
inline float InverseLerp(Vector3 a, Vector3 b, Vector3 value) {
    return a == b ? 0 : Dot(value - a, b - a) / SquaredLength(b - a);
}

/// Maps a number or a point from one range onto a range of numbers or vectors, holding the ends.
template <class Out>
Out Remap(float value, float minIn, float maxIn, Out minOut, Out maxOut) {
    return Lerp(minOut, maxOut, NORV::InverseLerp(minIn, maxIn, value));
}
inline Vector3 Remap(Vector3 value, Vector3 minIn, Vector3 maxIn, Vector3 minOut, Vector3 maxOut) {
    return Lerp(minOut, maxOut, InverseLerp(minIn, maxIn, value));
}

/// The same, with the way between the ends shaped by a curve.
template <class Out>
Out Remap(float value, float minIn, float maxIn, Out minOut, Out maxOut, const AnimationCurve& curve) {
    return Lerp(minOut, maxOut, curve.Evaluate(NORV::InverseLerp(minIn, maxIn, value)));
}
inline Vector3 Remap(Vector3 value, Vector3 minIn, Vector3 maxIn, Vector3 minOut, Vector3 maxOut,
                     const AnimationCurve& curve) {
    return Lerp(minOut, maxOut, curve.Evaluate(InverseLerp(minIn, maxIn, value)));
}

}  // namespace NORV::Velkor::MathFunctions
