#include "platform/tween/ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace NORV {
namespace {

constexpr float HalfTurn = std::numbers::pi_v<float>;

float BounceIn(float t) {
    // Each bounce is a parabola half as wide as the next, measured back from the end.
    constexpr float Span = 2.75f;
    const float fromEnd = (1 - t) * Span;
    const auto arc = [&](float centre, float halfWidth) {
        return (halfWidth * halfWidth) - (fromEnd - centre) * (fromEnd - centre);
    };
    if (fromEnd < 1) {
        return arc(0, 1);
    }
    if (fromEnd < 2) {
        return arc(1.5f, 0.5f);
    }
    return fromEnd < 2.5f ? arc(2.25f, 0.25f) : arc(2.625f, 0.125f);
}

/// The "In" form of each family, in the order of `Ease`. The other two forms are reflections of it.
constexpr std::array<float (*)(float), 11> InForms{
    [](float t) { return 1 - std::cos(t * HalfTurn / 2); },
    [](float t) { return t * t; },
    [](float t) { return t * t * t; },
    [](float t) { return t * t * t * t; },
    [](float t) { return t * t * t * t * t; },
    [](float t) { return std::exp2(10 * t - 10); },
    [](float t) { return 1 - std::sqrt(1 - t * t); },
    [](float t) { return std::exp2(10 * t - 10) * std::cos((1 - t) * 2 * HalfTurn / 0.3f); },
    [](float t) { return t * t * (2.7f * t - 1.7f); },
    BounceIn,
    [](float t) { return t * t; },  // a single flash is one plain swell
};
constexpr int FormsPerFamily = 3;
static_assert(static_cast<int>(Ease::InOutFlash) == InForms.size() * FormsPerFamily);

}  // namespace

float EvaluateEase(Ease ease, float progress) {
    if (!(progress > 0)) {
        return 0;
    }
    if (progress >= 1) {
        return 1;
    }
    if (ease == Ease::Linear) {
        return progress;
    }
    const int index = static_cast<int>(ease) - static_cast<int>(Ease::InSine);
    const auto in = InForms.at(index / FormsPerFamily);
    switch (index % FormsPerFamily) {
        case 0:
            return in(progress);
        case 1:
            return 1 - in(1 - progress);
        default:
            return progress < 0.5f ? in(2 * progress) / 2 : 1 - in(2 - 2 * progress) / 2;
    }
}

}  // namespace NORV
