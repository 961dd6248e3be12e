#pragma once

/// Random numbers for play and for generated art; secrets come from crypto.h.

#include <cstdint>
#include <iterator>
#include <utility>

#include "platform/base/math.h"

namespace NORV {

/// A small generator (PCG32) whose draws for a seed are the same on every device.
class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed);

    uint32_t NextBits();
    /// From 0 up to, but not including, 1.
    float Value();
    /// Excludes `max`; an empty range gives `min`.
    int Range(int min, int max);
    float Range(float min, float max);
    bool Chance(float probability) { return Value() < probability; }
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();

    /// One element of a list that is not empty.
    template <class List>
    auto& Pick(List& list) {
        return *std::next(std::begin(list), Range(0, static_cast<int>(std::size(list))));
    }
    template <class List>
    void Shuffle(List& list) {
        for (int count = static_cast<int>(std::size(list)); count > 1; --count) {
            std::swap(list[count - 1], list[Range(0, count)]);
        }
    }

private:
    uint64_t m_State;
};

/// The game's shared generator, for the main thread. It is seeded by the system unless `InitState` is called.
namespace Random {

RandomGenerator& Shared();
void InitState(uint64_t seed);
inline float Value() {
    return Shared().Value();
}
inline int Range(int min, int max) {
    return Shared().Range(min, max);
}
inline float Range(float min, float max) {
    return Shared().Range(min, max);
}
inline Vector2 InsideUnitCircle() {
    return Shared().InsideUnitCircle();
}
inline Vector3 InsideUnitSphere() {
    return Shared().InsideUnitSphere();
}
inline Vector3 OnUnitSphere() {
    return Shared().OnUnitSphere();
}

}  // namespace Random
}  // namespace NORV
