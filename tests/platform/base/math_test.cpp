/*
 * Pins down the conventions and limits of the maths helpers: the order and sense of rotations,
 * rounding, smoothing, seeded random draws, colours and noise. Rotations are mostly checked by
 * turning unit axes and comparing the result axis by axis within a tolerance, while random draws
 * and noise are sampled in loops and held to their ranges.
 */
#include "platform/base/math.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "platform/base/noise.h"
#include "platform/base/random.h"

namespace NORV {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "axis " << i;
}

TEST(Math, EulerAnglesTurnZThenXThenYWithYawClockwise) {
    ExpectNear(Euler(0, 90, 0) * Axis::Forward, Axis::Right);
    ExpectNear(Euler(90, 0, 0) * Axis::Forward, -Axis::Up);
    ExpectNear(Euler(0, 0, 90) * Axis::Right, Axis::Up);
    // Only the order z, x, y gives these two.
    ExpectNear(Euler(90, 90, 0) * Axis::Forward, -Axis::Up);
    // Right turns about z to up, then about x to forward. With x first, right would stay put and z
    // would leave it at up.
    ExpectNear(Euler(90, 0, 90) * Axis::Right, Axis::Forward);
}

TEST(Math, EulerAnglesReadBackFrom0To360) {
    // A pitch of 200 reads back as 340 with the other two turned by 180, which is the same
    // rotation. At a pitch of 90 or 270, y and z turn about one line, so their joint turn is read
    // as y and z becomes 0.
    const std::pair<Vector3, Vector3> cases[] = {
        {{-30, 0, 0}, {330, 0, 0}},     {{10, 200, -45}, {10, 200, 315}}, {{0, -0.00001f, 0}, {0, 0, 0}},
        {{0, 720 + 15, 0}, {0, 15, 0}}, {{200, 0, 0}, {340, 180, 180}},   {{90, 30, 0}, {90, 30, 0}},
        {{-90, 0, 40}, {270, 40, 0}},
    };
    for (const auto& [written, read] : cases) {
        const Vector3 angles = ToEuler(Euler(written));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(angles[i], 0);
            // Adding 360 to -0.00001 as a float rounds to 360 itself, which must read as 0.
            EXPECT_LT(angles[i], 360);
        }
        ExpectNear(angles, read, 0.01f);
        // The numbers may differ from those written, so the rotations themselves are compared too.
        EXPECT_LT(Angle(Euler(angles), Euler(written)), 0.01f);
    }
}

TEST(Math, RotationsAndAngles) {
    EXPECT_NEAR(SignedAngle(Axis::Forward, Axis::Right, Axis::Up), 90, 1e-3f);
    EXPECT_NEAR(SignedAngle(Axis::Forward, -Axis::Right, Axis::Up), -90, 1e-3f);
    EXPECT_NEAR(DeltaAngle(350, 10), 20, 1e-4f);
    ExpectNear(LookRotation(Axis::Right) * Axis::Forward, Axis::Right);
    ExpectNear(FromToRotation(Axis::Up, Axis::Forward) * Axis::Up, Axis::Forward);
    ExpectNear(Inverse(Euler(10, 20, 30)) * (Euler(10, 20, 30) * Axis::Right), Axis::Right);
    EXPECT_NEAR(Angle(Slerp(Quaternion(), Euler(0, 90, 0), 0.5f), Quaternion()), 45, 1e-2f);
    // The blend takes the short way: 350 is 10 degrees back, and half of that is 5, not 175.
    EXPECT_NEAR(Angle(Lerp(Quaternion(), Euler(0, 350, 0), 0.5f), Quaternion()), 5, 1e-2f);
}

TEST(Math, RoundingSendsHalvesToTheEvenNeighbourAndStopsAtTheEnds) {
    const std::pair<double, int> cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {2.51, 3}, {-0.49, 0}, {1e12, INT_MAX}, {-1e12, INT_MIN}, {NAN, 0},
    };
    // Casting NAN or 1e12 straight to int is undefined in C++, so these results have to be chosen
    // explicitly.
    for (const auto& [value, rounded] : cases) EXPECT_EQ(RoundToInt(value), rounded) << value;
}

TEST(Math, SmoothDampArrivesWithoutOvershooting) {
    for (const float target : {10.0f, -10.0f}) {
        float value = 0, velocity = 0, furthest = 0;
        for (int frame = 0; frame < 300; ++frame) {
            // The velocity is passed by reference and carries over from frame to frame; 300 frames
            // make 5 seconds.
            value = SmoothDamp(value, target, velocity, 0.3f, 1 / 60.0f);
            furthest = std::max(furthest, std::abs(value));
        }
        EXPECT_NEAR(value, target, 1e-3f);
        EXPECT_LE(furthest, std::abs(target));
    }
    float velocity = 0;
    // The last argument bounds the speed, so a start from rest covers only about 0.09 in 0.1 s,
    // however far the target.
    EXPECT_NEAR(SmoothDamp(0, 100, velocity, 1, 0.1f, 5), 0.09f, 0.05f);
}

TEST(Random, RangesLeaveOutTheUpperEndAndRepeatForASeed) {
    RandomGenerator generator(7), again(7);
    std::set<int> drawn;
    for (int i = 0; i < 2000; ++i) {
        const int value = generator.Range(-2, 3);
        drawn.insert(value);
        EXPECT_EQ(again.Range(-2, 3), value);
        const float fraction = generator.Value();
        EXPECT_TRUE(fraction >= 0 && fraction < 1);
        EXPECT_LE(Length(generator.InsideUnitSphere()), 1.0f);
        EXPECT_NEAR(Length(generator.OnUnitSphere()), 1.0f, 1e-4f);
        // The second generator must make the same draws in the same order, or the next comparison
        // would be out of step.
        again.Value(), again.InsideUnitSphere(), again.OnUnitSphere();
    }
    EXPECT_EQ(drawn, (std::set<int>{-2, -1, 0, 1, 2}));
    Random::InitState(12'135);
    const int first = Random::Range(0, 1000);
    Random::InitState(12'135);
    EXPECT_EQ(Random::Range(0, 1000), first);
    EXPECT_EQ(first, 339) << "every client must draw the same for a seed";
    // An empty range gives its lower end.
    EXPECT_EQ(generator.Range(5, 5), 5);
    EXPECT_EQ(generator.Range(INT_MIN, INT_MIN + 1), INT_MIN);
}

TEST(Math, ColoursAndNoiseStayInTheirRanges) {
    EXPECT_EQ(Color::FromHsv(1.0f / 3, 1, 1).ToHex(), "00FF00");
    const Vector3 accent = Color::Hex(0xFFB020).ToHsv();
    EXPECT_EQ(Color::FromHsv(accent.x, accent.y, accent.z).ToHex(), "FFB020");
    EXPECT_EQ(Color::Hex(0xFFB020).ToHex(true), "FFB020FF");
    float low = 1, high = 0;
    for (int i = 0; i < 4000; ++i) {
        // The steps avoid whole coordinates, where the noise sits at 0.5, and y runs from below
        // zero to above it.
        const float value = PerlinNoise(i * 0.137f, i * 0.071f - 50);
        low = std::min(low, value), high = std::max(high, value);
    }
    EXPECT_GE(low, 0);
    EXPECT_LE(high, 1);
    EXPECT_LT(low, 0.25f);
    EXPECT_GT(high, 0.75f);
    EXPECT_FLOAT_EQ(PerlinNoise(3, 4), 0.5f);
}

}  // namespace
}  // namespace NORV
