/*
 * Derives event ids from paths and evaluates the curves that turn parameter values into factors.
 */
#include "platform/audio/sound_definition.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace NORV {
namespace {

std::uint64_t HashText(std::string_view text, std::uint64_t hash) {
    constexpr std::uint64_t Prime = 0x100000001b3;
    // Without the cast, a negative char would sign-extend and change the upper bits too.
    for (const char letter : text) hash = (hash ^ static_cast<std::uint8_t>(letter)) * Prime;
    return hash;
}

}  // namespace

EventReference::EventReference(std::string_view path) : path(path) {
    if (path.empty()) return;
    const std::uint64_t first = HashText(path, 0xcbf29ce484222325);
    const std::array halves{first, HashText(path, first)};
    std::memcpy(id.data(), halves.data(), id.size());
}

float SoundControl::FactorAt(float value) const {
    if (points.empty()) return value;
    const auto after = std::ranges::upper_bound(points, value, {}, &Point::parameter);
    if (after == points.begin()) return after->factor;
    const auto before = after - 1;
    if (after == points.end()) return before->factor;
    // The points must ascend by parameter. upper_bound puts after strictly above value, so the
    // divisor is never zero. Between {0, 0.2} and {1, 1}, 0.5 gives 0.6.
    const float share = (value - before->parameter) / (after->parameter - before->parameter);
    return std::lerp(before->factor, after->factor, share);
}

}  // namespace NORV
