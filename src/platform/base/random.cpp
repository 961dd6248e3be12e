/*
 * Every draw comes from NextBits, which steps one 64-bit state, so the number and order of draws
 * decide what a seed gives.
 */
#include "platform/base/random.h"

#include <bit>
#include <cmath>
#include <numbers>
#include <random>

namespace NORV {

namespace {
constexpr uint64_t Multiplier = 6364136223846793005u;
constexpr uint64_t Increment = 1442695040888963407u;
}  // namespace

RandomGenerator::RandomGenerator(uint64_t seed) : m_State((seed + Increment) * Multiplier + Increment) {}

uint32_t RandomGenerator::NextBits() {
    const uint64_t state = std::exchange(m_State, m_State * Multiplier + Increment);
    // The top five bits of the old state choose the rotation, 0 to 31.
    return std::rotr(static_cast<uint32_t>(((state >> 18) ^ state) >> 27), static_cast<int>(state >> 59));
}

float RandomGenerator::Value() {
    // A float holds 24 bits exactly; converting all 32 could round up to 1.
    return static_cast<float>(NextBits() >> 8) * 0x1p-24f;
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    const auto count = static_cast<uint64_t>(int64_t{max} - min);
    // For Range(0, 6), bits of 2^31 give 3; count stays below 2^32, so the product fits 64 bits.
    return static_cast<int>(min + static_cast<int64_t>((NextBits() * count) >> 32));
}

float RandomGenerator::Range(float min, float max) {
    return min + (max - min) * Value();
}

Vector2 RandomGenerator::InsideUnitCircle() {
    const float angle = Range(0.0f, 2 * std::numbers::pi_v<float>);
    // Without the square root, points would crowd the centre.
    return Vector2(std::cos(angle), std::sin(angle)) * std::sqrt(Value());
}

Vector3 RandomGenerator::InsideUnitSphere() {
    const float radius = std::cbrt(Value());
    return OnUnitSphere() * radius;
}

Vector3 RandomGenerator::OnUnitSphere() {
    // Equal bands of height cover equal areas of a sphere, so the poles are not crowded.
    const float height = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 2 * std::numbers::pi_v<float>);
    const float radius = std::sqrt(1 - height * height);
    return {radius * std::cos(angle), height, radius * std::sin(angle)};
}

RandomGenerator& Random::Shared() {
    static RandomGenerator generator(std::random_device{}());
    return generator;
}

void Random::InitState(uint64_t seed) {
    Shared() = RandomGenerator(seed);
}

}  // namespace NORV
