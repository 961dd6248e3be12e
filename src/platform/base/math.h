#pragma once

// Geometry. Space is left-handed: x right, y up, z forward, in metres. Angles are in degrees; Euler angles apply
// z, then x, then y, and a positive yaw turns clockwise seen from above. Vectors start as zero, rotations as identity.
// Beware that Quaternion's constructor takes (w, x, y, z).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace NORV {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

inline constexpr float Pi = 3.14159265358979f;
inline constexpr float DegToRad = Pi / 180;
inline constexpr float RadToDeg = 180 / Pi;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

namespace Axis {
inline constexpr Vector3 Right{1, 0, 0};
inline constexpr Vector3 Left{-1, 0, 0};
inline constexpr Vector3 Up{0, 1, 0};
inline constexpr Vector3 Down{0, -1, 0};
inline constexpr Vector3 Forward{0, 0, 1};
inline constexpr Vector3 Back{0, 0, -1};
}  // namespace Axis

// Numbers

/// Unlike std::clamp it accepts low > high, where the lower bound is tested first.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> low, std::type_identity_t<T> high) {
    return value < low ? low : value > high ? high : value;
}
/// Not-a-number gives 0.
constexpr float Clamp01(float value) {
    return value > 0 ? (value < 1 ? value : 1) : 0;
}
/// 1 for zero.
constexpr float Sign(float value) {
    return value >= 0 ? 1 : -1;
}
constexpr float LerpUnclamped(float from, float to, float t) {
    return from + (to - from) * t;
}
/// t is held to 0..1, as in every Lerp here.
constexpr float Lerp(float from, float to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}
/// 0..1; 0 when the ends are equal.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}
/// Blends from `from` to `to`, easing at both ends.
float SmoothStep(float from, float to, float t);
float MoveTowards(float current, float target, float maxStep);
/// Wraps into 0..length.
float Repeat(float value, float length);
/// Wraps into 0..length-1, as cells of a repeating grid do; a length below 1 leaves the value as it is.
constexpr int Wrap(int value, int length) {
    return length > 0 ? (value % length + length) % length : value;
}
float PingPong(float value, float length);
/// The shortest turn from one angle to another, -180..180.
float DeltaAngle(float from, float to);
float LerpAngle(float from, float to, float t);
bool Approximately(float a, float b);
/// Halves go to the even neighbour; values beyond an int stop at its ends.
int RoundToInt(double value);
int FloorToInt(double value);
int CeilToInt(double value);
/// Critically damped approach that never overshoots; `velocity` carries its state between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);

// Vectors

inline float Length(Vector2 v) {
    return glm::length(v);
}
inline float Length(Vector3 v) {
    return glm::length(v);
}
float SquaredLength(Vector2 v);
float SquaredLength(Vector3 v);
float Distance(Vector2 a, Vector2 b);
float Distance(Vector3 a, Vector3 b);
float Dot(Vector2 a, Vector2 b);
float Dot(Vector3 a, Vector3 b);
Vector3 Cross(Vector3 a, Vector3 b);
/// Zero for a vector too short to have a direction.
Vector2 Normalized(Vector2 v);
Vector3 Normalized(Vector3 v);
Vector2 ClampLength(Vector2 v, float maxLength);
Vector3 ClampLength(Vector3 v, float maxLength);
Vector2 Lerp(Vector2 from, Vector2 to, float t);
Vector3 Lerp(Vector3 from, Vector3 to, float t);
Vector2 MoveTowards(Vector2 current, Vector2 target, float maxStep);
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxStep);
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime);
Vector3 Project(Vector3 v, Vector3 onto);
Vector3 ProjectOnPlane(Vector3 v, Vector3 normal);
/// 0..180
float Angle(Vector2 from, Vector2 to);
float Angle(Vector3 from, Vector3 to);
/// Positive counter-clockwise.
float SignedAngle(Vector2 from, Vector2 to);
/// Positive when AngleAxis(angle, axis) turns `from` towards `to`.
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
bool IsFinite(Vector3 v);

// Rotations. `rotation * vector` turns a vector; `a * b` applies b first.

Quaternion Euler(float x, float y, float z);
Quaternion Euler(Vector3 angles);
/// Each angle in 0..360.
Vector3 ToEuler(Quaternion rotation);
Quaternion AngleAxis(float angle, Vector3 axis);
/// Turns z towards `forward`; identity for a zero vector.
Quaternion LookRotation(Vector3 forward, Vector3 up = Axis::Up);
Quaternion FromToRotation(Vector3 from, Vector3 to);
Quaternion Inverse(Quaternion rotation);
Quaternion Normalized(Quaternion rotation);
/// Normalised linear blend, the short way round.
Quaternion Lerp(Quaternion from, Quaternion to, float t);
Quaternion Slerp(Quaternion from, Quaternion to, float t);
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
float Angle(Quaternion a, Quaternion b);
Matrix4 ComposeMatrix(Vector3 position, Quaternion rotation, Vector3 scale);

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

struct Ray {
    Vector3 origin;
    Vector3 direction = Axis::Forward;

    Vector3 PointAt(float distance) const { return origin + direction * distance; }
};

/// x and y are the corner with the smallest coordinates.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static Rect FromCorners(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vector2 point) const;
    bool Overlaps(const Rect& other) const;
    bool operator==(const Rect&) const = default;
};

/// An axis-aligned box.
struct Bounds {
    Vector3 center;
    /// Half of the size.
    Vector3 extents;

    static Bounds FromCorners(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    static Bounds FromSize(Vector3 center, Vector3 size) { return {center, size * 0.5f}; }

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
    Vector3 ClosestPoint(Vector3 point) const;
    /// The box around this one after the matrix has moved it.
    Bounds Transformed(const Matrix4& matrix) const;
};

/// sRGB channels of 0..1, as authored; alpha is not multiplied in.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    /// Color::Hex(0xFFB020)
    static constexpr Color Hex(uint32_t rgb, float alpha = 1) {
        return {(rgb >> 16 & 255) / 255.0f, (rgb >> 8 & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
    }
    /// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a plain name such as "yellow".
    static std::optional<Color> Parse(std::string_view text);
    /// All three in 0..1.
    static Color FromHsv(float hue, float saturation, float value);

    Vector3 ToHsv() const;
    /// "RRGGBB" or "RRGGBBAA", without "#".
    std::string ToHex(bool withAlpha = false) const;
    Vector4 ToLinear() const;
    Vector4 ToVector() const { return {r, g, b, a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(Color other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
    bool operator==(const Color&) const = default;
};

Color Lerp(Color from, Color to, float t);

namespace Colors {
inline constexpr Color White{1, 1, 1, 1};
inline constexpr Color Black{0, 0, 0, 1};
inline constexpr Color Clear{0, 0, 0, 0};
inline constexpr Color Grey{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Red{1, 0, 0, 1};
inline constexpr Color Green{0, 1, 0, 1};
inline constexpr Color Blue{0, 0, 1, 1};
inline constexpr Color Yellow{1, 0.92f, 0.016f, 1};
}  // namespace Colors

}  // namespace NORV
