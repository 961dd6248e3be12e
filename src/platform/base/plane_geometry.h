#pragma once

// Geometry in a plane. For the ground, a point (x, y) stands for the world's (x, z).

#include "platform/base/math.h"

namespace NORV {

inline Vector2 OnGround(Vector3 point) {
    return {point.x, point.z};
}

inline Vector3 AtHeight(Vector2 point, float height = 0) {
    return {point.x, height, point.y};
}

inline float DistanceToSegment(Vector2 point, Vector2 from, Vector2 to) {
    const Vector2 along = to - from;
    return glm::distance(
        point, from + along * Clamp01(glm::dot(point - from, along) / std::max(glm::dot(along, along), 1e-9f)));
}

/// Negative inside.
inline float DistanceToBox(Vector2 point, Rect box, float cornerRadius = 0) {
    const Vector2 half = box.Size() / 2.f;
    const float radius = std::min({cornerRadius, half.x, half.y});
    const Vector2 outside = glm::abs(point - box.Center()) - half + radius;
    return glm::length(glm::max(outside, 0.f)) + std::min(std::max(outside.x, outside.y), 0.f) - radius;
}

}  // namespace NORV
