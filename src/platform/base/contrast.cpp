#include "platform/base/contrast.h"

#include <algorithm>
#include <cmath>

namespace NORV {
namespace {

/// The relative luminance of an sRGB colour, 0 for black and 1 for white.
float Luminance(Color c) {
    const auto linear = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

}  // namespace

float ContrastRatio(Color a, Color b) {
    const float first = Luminance(a), second = Luminance(b);
    return (std::max(first, second) + 0.05f) / (std::min(first, second) + 0.05f);
}

Color Over(Color top, Color below) {
    return {Lerp(below, top, top.a).WithAlpha(below.a)};
}

}  // namespace NORV
