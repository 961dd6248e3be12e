/*
 * Evaluates numbers and colours that are given by keys over time, and reads and writes those keys
 * as JSON lists. The constructors that take keys or points sort them by time, which the binary
 * search in both Evaluate methods relies on. The ways to build a curve differ only in the slopes
 * they give its keys; evaluation treats them all alike.
 */
#include "platform/base/curve.h"

#include <algorithm>
#include <cmath>

#include "platform/base/json.h"

namespace NORV {
namespace {

// Two keys at the same time make a step, which has no slope; 0 stands in for the division by zero.
float Slope(const Keyframe& from, const Keyframe& to) {
    return to.time != from.time ? (to.value - from.value) / (to.time - from.time) : 0;
}

void AimAtNeighbours(std::vector<Keyframe>& keys, size_t index) {
    if (index > 0) keys[index].inTangent = Slope(keys[index - 1], keys[index]);
    if (index + 1 < keys.size()) keys[index].outTangent = Slope(keys[index], keys[index + 1]);
}

std::vector<Keyframe> StraightKeys(const std::vector<Vector2>& points) {
    std::vector<Keyframe> keys;
    for (const Vector2& point : points) keys.push_back({point.x, point.y});
    // Sorted before the slopes are taken, as these need the true neighbours; stable, so points
    // that share a time keep their given order and step from the first to the last.
    std::ranges::stable_sort(keys, {}, &Keyframe::time);
    for (size_t index = 0; index < keys.size(); ++index) AimAtNeighbours(keys, index);
    return keys;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_Keys(std::move(keys)) {
    std::ranges::stable_sort(m_Keys, {}, &Keyframe::time);
}

AnimationCurve::AnimationCurve(std::initializer_list<Vector2> points) : m_Keys(StraightKeys(points)) {}

AnimationCurve AnimationCurve::Constant(float value) {
    return {Vector2(0, value)};
}

AnimationCurve AnimationCurve::Linear(float startTime, float startValue, float endTime, float endValue) {
    return {Vector2(startTime, startValue), Vector2(endTime, endValue)};
}

AnimationCurve AnimationCurve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    // Built from keyframes rather than points, so both slopes stay 0 and the curve starts and ends
    // flat; the points constructor would draw a straight line.
    return AnimationCurve(std::vector<Keyframe>{{startTime, startValue}, {endTime, endValue}});
}

AnimationCurve AnimationCurve::Smooth(const std::vector<Vector2>& points) {
    std::vector<Keyframe> keys = StraightKeys(points);
    for (size_t index = 1; index + 1 < keys.size(); ++index) {
        Keyframe& key = keys[index];
        // The harmonic mean of the two slopes keeps each stretch monotonic.
        const float product = key.inTangent * key.outTangent;
        // Slopes of 1 and 3 give 2 * 3 / 4 = 1.5. Where the line turns or runs flat on one side
        // the product is not positive, and the key becomes level; this also avoids 0 / 0.
        key.inTangent = key.outTangent = product > 0 ? 2 * product / (key.inTangent + key.outTangent) : 0;
    }
    return AnimationCurve(std::move(keys));
}

float AnimationCurve::Evaluate(float time) const {
    if (m_Keys.empty()) return 0;
    // The first key later than the time, so at a key's own time that key is the previous one, and
    // of several at one time the last counts. The two keys around the time thus never share a
    // time, and the length is above 0.
    const auto next = std::ranges::upper_bound(m_Keys, time, {}, &Keyframe::time);
    if (next == m_Keys.begin()) return next->value;
    const Keyframe& previous = *std::prev(next);
    if (next == m_Keys.end()) return previous.value;

    const float length = next->time - previous.time;
    const float t = (time - previous.time) / length;
    const float blend = t * t * (3 - 2 * t);
    // The part of a cubic Hermite curve that the slopes add; it is 0 at both keys. Slopes are per
    // unit of time, hence the factor of length below. From (0, 0) to (2, 4) with slopes of 2, time
    // 0.5 gives t = 0.25: 0.625 from the blend and 0.1875 * 2 from the bend make 1, on the
    // straight line.
    const float bend = t * (1 - t) * ((1 - t) * previous.outTangent - t * next->inTangent);
    return std::lerp(previous.value, next->value, blend) + bend * length;
}

Gradient::Gradient(std::vector<GradientKey> keys) : m_Keys(std::move(keys)) {
    std::ranges::stable_sort(m_Keys, {}, &GradientKey::time);
}

Color Gradient::Evaluate(float time) const {
    if (m_Keys.empty()) return {1, 1, 1, 1};
    const auto next = std::ranges::upper_bound(m_Keys, time, {}, &GradientKey::time);
    if (next == m_Keys.begin()) return next->color;
    const GradientKey& previous = *std::prev(next);
    if (next == m_Keys.end()) return previous.color;
    return Lerp(previous.color, next->color, (time - previous.time) / (next->time - previous.time));
}

void ReadJson(const JsonReader& in, AnimationCurve& curve) {
    std::vector<Keyframe> keys;
    std::vector<size_t> keysWithoutSlopes;
    in.ForEachElement([&](const JsonReader& key) {
        auto numbers = key.As<std::vector<float>>();
        if (numbers.size() != 2 && numbers.size() != 4) key.Fail("A key is [time, value] or [time, value, in, out].");
        if (numbers.size() == 2) keysWithoutSlopes.push_back(keys.size());
        numbers.resize(4);
        keys.push_back({numbers[0], numbers[1], numbers[2], numbers[3]});
    });
    // Done once all keys are read, because a key's outgoing slope needs the key after it.
    for (const size_t index : keysWithoutSlopes) AimAtNeighbours(keys, index);
    curve = AnimationCurve(std::move(keys));
}

void WriteJson(const JsonWriter& out, const AnimationCurve& curve) {
    out.BeginList();
    for (const Keyframe& key : curve.Keys()) {
        // All four numbers are written, so slopes worked out for a two-number key are read back as
        // they are.
        WriteJson(out.Element(), std::array{key.time, key.value, key.inTangent, key.outTangent});
    }
}

void ReadJson(const JsonReader& in, Gradient& gradient) {
    std::vector<GradientKey> keys;
    in.ForEachElement([&](const JsonReader& key) {
        if (!key.IsList() || key.Value().size() != 2) key.Fail("A key is [time, colour].");
        keys.push_back(
            {key.With(key.Value()[0], key.Options()).As<float>(), key.With(key.Value()[1], key.Options()).As<Color>()});
    });
    gradient = Gradient(std::move(keys));
}

void WriteJson(const JsonWriter& out, const Gradient& gradient) {
    out.BeginList();
    for (const GradientKey& key : gradient.Keys()) {
        const JsonWriter pair = out.Element();
        pair.Element().SetFloat(key.time);
        WriteJson(pair.Element(), key.color);
    }
}

}  // namespace NORV
