/*
 * Computes each value from its arguments alone: Hash scrambles grid coordinates into bits, from
 * which PerlinNoise picks slopes and CellNoise a plain number. FractalNoise sums scaled calls of
 * PerlinNoise. No state is kept, so the order of calls does not matter.
 */
#include "platform/base/noise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/base/math.h"

namespace NORV {
namespace {

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t hash = x * 0x8DA6B343u + y * 0xD8163841u + seed * 0xCB1AB31Fu;
    hash = (hash ^ (hash >> 16)) * 0x7FEB352Du;
    hash = (hash ^ (hash >> 15)) * 0x846CA68Bu;
    return hash ^ (hash >> 16);
}

// Slope and curvature are 0 at t = 0 and t = 1, so neighbouring cells join without a crease.
float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

}  // namespace

float PerlinNoise(float x, float y, int period) {
    constexpr float Root2 = std::numbers::sqrt2_v<float>;
    // Each is √2 long, so the blend peaks at 1 in a cell's middle, √½ from each corner.
    constexpr float Gradients[8][2] = {{1, 1},     {-1, 1},     {1, -1},    {-1, -1},
                                       {Root2, 0}, {-Root2, 0}, {0, Root2}, {0, -Root2}};
    const int cellX = static_cast<int>(std::floor(x));
    const int cellY = static_cast<int>(std::floor(y));
    const float u = x - static_cast<float>(cellX);
    const float v = y - static_cast<float>(cellY);
    const auto corner = [&](int right, int up) {
        // Only the hashed cell wraps: with period 4, the right corners of cell 3 use cell 0's
        // gradients, which closes the seam.
        const float* gradient = Gradients[Hash(Wrap(cellX + right, period), Wrap(cellY + up, period), 0) % 8];
        return gradient[0] * (u - static_cast<float>(right)) + gradient[1] * (v - static_cast<float>(up));
    };
    const float below = std::lerp(corner(0, 0), corner(1, 0), Fade(u));
    const float above = std::lerp(corner(0, 1), corner(1, 1), Fade(u));
    return std::clamp(0.5f + 0.5f * std::lerp(below, above, Fade(v)), 0.0f, 1.0f);
}

float FractalNoise(float x, float y, int octaves, float gain, int period) {
    float sum = 0;
    float totalWeight = 0;
    float weight = 1;
    for (int octave = 0; octave < std::max(octaves, 1); ++octave) {
        sum += weight * PerlinNoise(x, y, period);
        totalWeight += weight;
        weight *= gain;
        // Shifted, or every layer would be flat at the same points.
        x = x * 2 + 17.3f;
        y = y * 2 + 5.7f;
        // Coordinates have doubled, so a period of 4 must span 8 units in the next layer.
        period *= 2;
    }
    return sum / totalWeight;
}

float CellNoise(int x, int y, int seed) {
    // A float holds 24 bits exactly, so the largest result is 1 - 2^-24, never 1.
    return static_cast<float>(Hash(x, y, seed) >> 8) * 0x1p-24f;
}

}  // namespace NORV
