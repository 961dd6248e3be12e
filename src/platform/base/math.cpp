/*
 * Implements the scalar, vector, rotation, box and colour arithmetic on top of GLM. Angles are
 * passed and returned in degrees and turned into radians only around the trigonometric calls.
 * Degenerate input is mostly settled in a few shared helpers: a vector too short to have a
 * direction normalizes to exactly zero, and the rotation builders test for that zero before going
 * on. The rotation functions expect unit quaternions, and those that blend normalize their result.
 */
#include "platform/base/math.h"

#include <fmt/format.h>

#include <charconv>

namespace NORV {
namespace {

// Vectors this short or shorter have no dependable direction and count as zero.
constexpr float ShortestLength = 1e-5f;

template <class Vector>
Vector NormalizedOrZero(Vector v) {
    const float length = glm::length(v);
    return length > ShortestLength ? v / length : Vector(0);
}

template <class Vector>
Vector LimitLength(Vector v, float maxLength) {
    const float length = glm::length(v);
    // The second test matters for a negative maxLength, where a zero vector would otherwise be
    // divided by its own length.
    return length > maxLength && length > 0 ? v * (maxLength / length) : v;
}

template <class Vector>
Vector StepTowards(Vector current, Vector target, float maxStep) {
    const float distance = glm::distance(current, target);
    // Landing exactly on the target avoids overshoot, and the zero test avoids a division by zero
    // when maxStep is negative.
    return distance <= maxStep || distance == 0 ? target : current + (target - current) * (maxStep / distance);
}

// Converting a double outside the range of int is undefined behaviour, so it is clamped first: 3e9
// becomes 2147483647. NaN passes through comparisons unpredictably and is therefore settled
// beforehand as 0.
int Saturated(double whole) {
    if (std::isnan(whole)) return 0;
    return static_cast<int>(Clamp(whole, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

Vector3 AnyPerpendicular(Vector3 v) {
    // Expects a unit vector. The cross product vanishes for parallel vectors, so a v that is close
    // to vertical is crossed with Forward instead of Up.
    return Normalized(Cross(std::abs(v.y) < 0.9f ? Axis::Up : Axis::Forward, v));
}

// The sRGB decoding curve: a straight piece near black and a power above it, so 0.5 becomes about
// 0.214.
float ChannelToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The weight has zero slope at both ends, so motion starts and stops gently; t = 0.25 gives a
    // weight of 0.0625 * 2.5 = 0.156.
    return LerpUnclamped(from, to, t * t * (3 - 2 * t));
}

float MoveTowards(float current, float target, float maxStep) {
    return std::abs(target - current) <= maxStep ? target : current + Sign(target - current) * maxStep;
}

float Repeat(float value, float length) {
    // Floor, unlike a remainder, wraps negative values upwards: -30 with length 360 gives 330. The
    // clamp catches rounding that lands just outside the range, so the result can equal length.
    return length == 0 ? 0 : Clamp(value - std::floor(value / length) * length, 0, length);
}

float PingPong(float value, float length) {
    // Folds a wave of twice the length: for value 5 and length 3, Repeat gives 5, which lies 2
    // from the peak, so the result is 1.
    return length - std::abs(Repeat(value, length * 2) - length);
}

float DeltaAngle(float from, float to) {
    // The shorter way round, from above -180 up to 180: 350 to 10 gives 20, and 10 to 350 gives
    // 340 - 360 = -20.
    const float turn = Repeat(to - from, 360);
    return turn > 180 ? turn - 360 : turn;
}

float LerpAngle(float from, float to, float t) {
    // The result is not wrapped: halfway from 350 to 10 is 360, not 0.
    return from + DeltaAngle(from, to) * Clamp01(t);
}

bool Approximately(float a, float b) {
    // The tolerance is purely relative, so it shrinks to nothing near zero: 1e-9 is not
    // approximately 0.
    return std::abs(a - b) <= 1e-6f * std::max(std::abs(a), std::abs(b));
}

int RoundToInt(double value) {
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return Saturated(std::nearbyint(value));
}

int FloorToInt(double value) {
    return Saturated(std::floor(value));
}

int CeilToInt(double value) {
    return Saturated(std::ceil(value));
}

// A critically damped spring, stepped once per call. The caller keeps velocity between calls and
// passes the same variable back; resetting it makes the motion jerk.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float rate = 2 / smoothTime;
    const float x = rate * deltaTime;
    // Approximates exp(-x) and stays between 0 and 1 for any x from zero up, so a long frame does
    // not make the spring blow up.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    // Limiting the distance the spring feels is what limits the speed.
    const float offset = Clamp(current - target, -maxSpeed * smoothTime, maxSpeed * smoothTime);
    const float push = (velocity + rate * offset) * deltaTime;
    velocity = (velocity - rate * push) * decay;
    const float next = (current - offset) + (offset + push) * decay;
    // The two sides are equal when the step has reached or passed the target, whether moving up or
    // down. It then stops there with no velocity left, so it does not swing back.
    if ((target - current > 0) != (next > target)) return next;
    velocity = 0;
    return target;
}

float SquaredLength(Vector2 v) {
    return glm::dot(v, v);
}

float SquaredLength(Vector3 v) {
    return glm::dot(v, v);
}

float Distance(Vector2 a, Vector2 b) {
    return glm::distance(a, b);
}

float Distance(Vector3 a, Vector3 b) {
    return glm::distance(a, b);
}

float Dot(Vector2 a, Vector2 b) {
    return glm::dot(a, b);
}

float Dot(Vector3 a, Vector3 b) {
    return glm::dot(a, b);
}

Vector3 Cross(Vector3 a, Vector3 b) {
    return glm::cross(a, b);
}

Vector2 Normalized(Vector2 v) {
    return NormalizedOrZero(v);
}

Vector3 Normalized(Vector3 v) {
    return NormalizedOrZero(v);
}

Vector2 ClampLength(Vector2 v, float maxLength) {
    return LimitLength(v, maxLength);
}

Vector3 ClampLength(Vector3 v, float maxLength) {
    return LimitLength(v, maxLength);
}

Vector2 Lerp(Vector2 from, Vector2 to, float t) {
    return from + (to - from) * Clamp01(t);
}

Vector3 Lerp(Vector3 from, Vector3 to, float t) {
    return from + (to - from) * Clamp01(t);
}

Vector2 MoveTowards(Vector2 current, Vector2 target, float maxStep) {
    return StepTowards(current, target, maxStep);
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxStep) {
    return StepTowards(current, target, maxStep);
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime) {
    for (int i = 0; i < 3; ++i) current[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, deltaTime);
    return current;
}

Vector3 Project(Vector3 v, Vector3 onto) {
    // A zero onto gives a zero projection, so ProjectOnPlane with a zero normal returns v
    // unchanged.
    const Vector3 direction = Normalized(onto);
    return direction * Dot(v, direction);
}

Vector3 ProjectOnPlane(Vector3 v, Vector3 normal) {
    return v - Project(v, normal);
}

float Angle(Vector2 from, Vector2 to) {
    return std::abs(SignedAngle(from, to));
}

float Angle(Vector3 from, Vector3 to) {
    // Needs no unit vectors, and stays accurate for nearly parallel ones, where an arc cosine
    // loses precision. Adding 0.0f turns a negative zero into a positive one; without it a zero
    // vector could give 180 instead of 0.
    return std::atan2(Length(Cross(from, to)), Dot(from, to) + 0.0f) * RadToDeg;
}

float SignedAngle(Vector2 from, Vector2 to) {
    // Positive from the x axis towards the y axis: (1, 0) to (0, 1) gives 90.
    return std::atan2(from.x * to.y - from.y * to.x, Dot(from, to) + 0.0f) * RadToDeg;
}

float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // The axis chooses only the sign; the size is the full angle between the vectors, not the turn
    // measured around the axis.
    return Angle(from, to) * Sign(Dot(axis, Cross(from, to)));
}

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Quaternion Euler(float x, float y, float z) {
    // Products apply from right to left: roll about Forward first, then pitch about Right, then
    // yaw about Up. ToEuler relies on this order.
    return AngleAxis(y, Axis::Up) * AngleAxis(x, Axis::Right) * AngleAxis(z, Axis::Forward);
}

Quaternion Euler(Vector3 angles) {
    return Euler(angles.x, angles.y, angles.z);
}

Vector3 ToEuler(Quaternion rotation) {
    const glm::mat3 basis = glm::mat3_cast(Normalized(rotation));
    const Vector3 &right = basis[0], &up = basis[1], &forward = basis[2];
    // The cosine of the pitch. Near zero, forward has no horizontal part from which to read the
    // yaw.
    const float level = std::hypot(forward.x, forward.z);
    Vector3 angles(std::atan2(-forward.y, level), 0, 0);
    if (level > 1e-4f) {
        angles.y = std::atan2(forward.x, forward.z);
        angles.z = std::atan2(right.y, up.y);
    } else {
        // Straight up or down, yaw and roll are one turn: it is reported as yaw.
        angles.y = std::atan2(-right.z, right.x);
    }
    angles *= RadToDeg;
    // Brings angles into 0 to 360, so -30 reads as 330. Tiny negatives are rounding noise and lose
    // their sign instead, or they would read as almost 360.
    for (int i = 0; i < 3; ++i) angles[i] = angles[i] < -1e-4f ? angles[i] + 360 : std::abs(angles[i]);
    return angles;
}

Quaternion AngleAxis(float angle, Vector3 axis) {
    axis = Normalized(axis);
    return axis == Vector3(0) ? Quaternion() : glm::angleAxis(angle * DegToRad, axis);
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    forward = Normalized(forward);
    if (forward == Vector3(0)) return {};
    const Vector3 right = Normalized(Cross(up, forward));
    // With up parallel to forward no right-hand side is defined, so the shortest turn from Forward
    // is used.
    if (right == Vector3(0)) return FromToRotation(Axis::Forward, forward);
    // The up column is computed anew, because the given up need not be perpendicular to forward.
    return glm::quat_cast(glm::mat3(right, Cross(forward, right), forward));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    from = Normalized(from);
    to = Normalized(to);
    const float cosine = Dot(from, to);
    // For opposite vectors the sum below vanishes and has no axis, so half a turn about any
    // perpendicular is taken.
    if (cosine < -0.999999f) return AngleAxis(180, AnyPerpendicular(from));
    // Adding 1 to the cosine and normalizing halves the angle, as a quaternion needs: for a right
    // angle, w goes from 1 to 0.707, the cosine of 45 degrees.
    return Normalized(Quaternion(1 + cosine, Cross(from, to)));
}

Quaternion Inverse(Quaternion rotation) {
    // The conjugate is the inverse only for a unit quaternion.
    return glm::conjugate(rotation);
}

Quaternion Normalized(Quaternion rotation) {
    return glm::normalize(rotation);
}

Quaternion Lerp(Quaternion from, Quaternion to, float t) {
    t = Clamp01(t);
    // A quaternion and its negative are the same rotation; flipping the sign on a negative dot
    // product takes the shorter way.
    return Normalized(from * (1 - t) + to * (glm::dot(from, to) < 0 ? -t : t));
}

Quaternion Slerp(Quaternion from, Quaternion to, float t) {
    return Normalized(glm::slerp(from, to, Clamp01(t)));
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Equal rotations return here when maxDegrees is zero or more, before the division by their
    // zero angle.
    return angle <= maxDegrees ? to : Slerp(from, to, maxDegrees / angle);
}

float Angle(Quaternion a, Quaternion b) {
    const Quaternion turn = Inverse(a) * b;
    // The absolute value of w treats a quaternion and its negative alike, which keeps the angle
    // between 0 and 180.
    return 2 * std::atan2(Length(Vector3(turn.x, turn.y, turn.z)), std::abs(turn.w)) * RadToDeg;
}

Matrix4 ComposeMatrix(Vector3 position, Quaternion rotation, Vector3 scale) {
    // Scaling the columns of the basis applies scale first, then rotation, then position.
    const glm::mat3 basis = glm::mat3_cast(rotation);
    return {Vector4(basis[0] * scale.x, 0), Vector4(basis[1] * scale.y, 0), Vector4(basis[2] * scale.z, 0),
            Vector4(position, 1)};
}

bool Rect::Contains(Vector2 point) const {
    // The near edges are inside and the far ones outside, so a point on the border of two
    // adjoining rectangles belongs to one of them.
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
}

bool Rect::Overlaps(const Rect& other) const {
    // Rectangles that only touch do not overlap, whereas Bounds::Intersects counts touching boxes.
    return other.x < x + width && x < other.x + other.width && other.y < y + height && y < other.y + other.height;
}

void Bounds::Encapsulate(Vector3 point) {
    *this = FromCorners(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromCorners(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

bool Bounds::Contains(Vector3 point) const {
    return glm::all(glm::lessThanEqual(glm::abs(point - center), extents));
}

bool Bounds::Intersects(const Bounds& other) const {
    return glm::all(glm::lessThanEqual(glm::abs(other.center - center), extents + other.extents));
}

Vector3 Bounds::ClosestPoint(Vector3 point) const {
    return glm::clamp(point, Min(), Max());
}

Bounds Bounds::Transformed(const Matrix4& matrix) const {
    Vector3 reach;
    // Absolute values add up the furthest reach of the turned box along each axis. The result
    // encloses it but may be larger: a cube with extents of 1 turned 45 degrees about y reaches
    // 1.414 along x and z.
    for (int i = 0; i < 3; ++i) reach += glm::abs(Vector3(matrix[i])) * extents[i];
    return {Vector3(matrix * Vector4(center, 1)), reach};
}

std::optional<Color> Color::Parse(std::string_view text) {
    static constexpr std::pair<std::string_view, Color> Named[] = {
        {"white", Colors::White},  {"black", Colors::Black},  {"grey", Colors::Grey},     {"red", Colors::Red},
        {"green", Colors::Green},  {"blue", Colors::Blue},    {"yellow", Colors::Yellow}, {"cyan", Hex(0x00FFFF)},
        {"orange", Hex(0xFFA500)}, {"purple", Hex(0x800080)}, {"magenta", Hex(0xFF00FF)}};
    for (const auto& [name, color] : Named) {
        if (text == name) return color;
    }
    if (!text.starts_with('#')) return std::nullopt;
    text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8) return std::nullopt;

    // Short forms use one digit for each channel, and alpha stays 1 unless given: "#F80" gives
    // 15/15, 8/15 and 0.
    const size_t digits = text.size() <= 4 ? 1 : 2;
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < text.size() / digits; ++i) {
        const char* first = text.data() + i * digits;
        unsigned value = 0;
        // from_chars stops at the first character that is not a hexadecimal digit, so a shortfall
        // refuses the text.
        if (std::from_chars(first, first + digits, value, 16).ptr != first + digits) return std::nullopt;
        channels[i] = value / (digits == 1 ? 15.0f : 255.0f);
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

Color Color::FromHsv(float hue, float saturation, float value) {
    const auto channel = [&](float offset) {
        // Hue runs from 0 to 1 and wraps. At hue 0 the red offset of 5 gives min(5, -1), clamped
        // to 0, so red keeps the full value while the other two lose the saturation.
        const float sector = Repeat(offset + hue * 6, 6);
        return value * (1 - saturation * Clamp01(std::min(sector, 4 - sector)));
    };
    return {channel(5), channel(3), channel(1), 1};
}

Vector3 Color::ToHsv() const {
    const float value = std::max({r, g, b});
    const float range = value - std::min({r, g, b});
    // Greys have no hue, and returning here avoids dividing by a zero range.
    if (range <= 0) return {0, 0, value};
    const float sector = value == r ? (g - b) / range : value == g ? 2 + (b - r) / range : 4 + (r - g) / range;
    // Repeat is needed because the red sector can be negative: magenta gives -1, which becomes a
    // hue of 0.833.
    return {Repeat(sector / 6, 1), range / value, value};
}

std::string Color::ToHex(bool withAlpha) const {
    const auto byte = [](float channel) { return RoundToInt(Clamp01(channel) * 255); };
    const std::string text = fmt::format("{:02X}{:02X}{:02X}{:02X}", byte(r), byte(g), byte(b), byte(a));
    return text.substr(0, withAlpha ? 8 : 6);
}

Vector4 Color::ToLinear() const {
    // Alpha is a proportion and not a colour intensity, so the curve does not apply to it.
    return {ChannelToLinear(r), ChannelToLinear(g), ChannelToLinear(b), a};
}

Color Lerp(Color from, Color to, float t) {
    return {Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)};
}

}  // namespace NORV
