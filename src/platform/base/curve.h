#pragma once

#include <initializer_list>
#include <vector>

#include "platform/base/math.h"

namespace NORV {

class JsonReader;
class JsonWriter;

struct Keyframe {
    float time = 0;
    float value = 0;
    /// Slopes on either side, in value per unit of time.
    float inTangent = 0;
    float outTangent = 0;
};

/// A value over time: cubic between its keys, holding its end values outside them, 0 without keys.
///
/// In JSON a list of keys: `[time, value]` is joined to its neighbours by straight lines,
/// `[time, value, inTangent, outTangent]` has its own slopes.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    /// Straight lines through (time, value) points.
    AnimationCurve(std::initializer_list<Vector2> points);
    static AnimationCurve Constant(float value);
    static AnimationCurve Linear(float startTime, float startValue, float endTime, float endValue);
    static AnimationCurve EaseInOut(float startTime, float startValue, float endTime, float endValue);
    /// A rounded line through the points that never overshoots them.
    static AnimationCurve Smooth(const std::vector<Vector2>& points);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return m_Keys; }
    bool IsEmpty() const { return m_Keys.empty(); }

private:
    std::vector<Keyframe> m_Keys;
};

struct GradientKey {
    float time = 0;
    Color color;
};

/// Colours blended linearly over time, holding the end colours; white without keys. In JSON: `[[time, colour], …]`.
class Gradient {
public:
    Gradient() = default;
    explicit Gradient(std::vector<GradientKey> keys);
    Gradient(std::initializer_list<GradientKey> keys) : Gradient(std::vector(keys)) {}

    Color Evaluate(float time) const;
    const std::vector<GradientKey>& Keys() const { return m_Keys; }

private:
    std::vector<GradientKey> m_Keys;
};

void ReadJson(const JsonReader& in, AnimationCurve& curve);
void WriteJson(const JsonWriter& out, const AnimationCurve& curve);
void ReadJson(const JsonReader& in, Gradient& gradient);
void WriteJson(const JsonWriter& out, const Gradient& gradient);

}  // namespace NORV
