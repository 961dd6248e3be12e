#include "platform/base/rate_limit.h"

#include <gtest/gtest.h>

namespace NORV {
namespace {

int Taken(RateLimits& limits, const std::string& key, int tries, double nowSeconds, double lateSeconds = 0) {
    int taken = 0;
    for (int i = 0; i < tries; ++i) taken += limits.Take(key, nowSeconds, lateSeconds) ? 1 : 0;
    return taken;
}

TEST(RateLimits, ABurstGoesAtOnceAndTheRestAtTheSteadyRateUnderEachKeyAlone) {
    RateLimits limits({.burst = 10, .perSecond = 2});
    EXPECT_EQ(Taken(limits, "eve\nGlobal", 2000, 0), 10);
    EXPECT_EQ(Taken(limits, "bob\nGlobal", 3, 0), 3);
    EXPECT_EQ(Taken(limits, "eve\nParty", 3, 0), 3);
    EXPECT_EQ(Taken(limits, "eve\nGlobal", 5, 1.5), 3);
    // What a wait brings back stops at the burst.
    EXPECT_EQ(Taken(limits, "eve\nGlobal", 50, 3600), 10);
    // A clock that steps back gives nothing back.
    EXPECT_EQ(Taken(limits, "eve\nGlobal", 5, 3000), 0);
}

TEST(RateLimits, WhatAWaitOnTheCountersOwnSideBunchedUpMayGoButNoMore) {
    RateLimits limits({.burst = 10, .perSecond = 1}, 30);
    // A line, then those typed while the counter could not read for 5 s, read together: the wait brought more back.
    EXPECT_EQ(Taken(limits, "eve\nGlobal", 1, 0), 1);
    EXPECT_EQ(Taken(limits, "eve\nGlobal", 20, 5, 5), 14);
    EXPECT_EQ(Taken(limits, "eve\nGlobal", 20, 5.5, 0.02), 0);
    // A sender at rest has the burst and the wait's share, no more; and only the burst once reads come on time.
    EXPECT_EQ(Taken(limits, "eve\nGlobal", 50, 100, 5), 15);
    EXPECT_EQ(Taken(limits, "bob\nGlobal", 50, 100, 5), 15);
    EXPECT_EQ(Taken(limits, "eve\nGlobal", 50, 200, 0.02), 10);
}

TEST(RateLimits, ALateOneUnderAKeyForgottenMeanwhileDrawsOnNoMoreThanItsBucketHeld) {
    RateLimits limits({.burst = 3, .perSecond = 2}, 30);
    EXPECT_EQ(Taken(limits, "eve", 3, 0.5), 3);
    // Others' lines look the buckets over at 2 s and 4 s, when Eve's has filled up again.
    EXPECT_EQ(Taken(limits, "bob", 1, 2), 1);
    EXPECT_EQ(Taken(limits, "bob", 1, 4), 1);
    // Eve's lines since 0.5 s, read together at 4 s: what 3.5 s brought back, and not the burst besides.
    EXPECT_EQ(Taken(limits, "eve", 20, 4, 3.5), 7);
    // Once full for as long as a wait may be, a bucket is forgotten.
    EXPECT_EQ(Taken(limits, "bob", 1, 40), 1);
    EXPECT_EQ(limits.Size(), 1);
    // What a wait brings counts only up to its longest.
    EXPECT_EQ(Taken(limits, "ann", 200, 50, 100), 3 + 30 * 2);
}

TEST(RateLimits, ACostCountsAsThatManyAndTheWaitSaysWhenItCouldGo) {
    RateLimits bytes({.burst = 1000, .perSecond = 100});
    EXPECT_TRUE(bytes.TakeCost("eve", 0, 900));
    EXPECT_FALSE(bytes.TakeCost("eve", 0, 200));
    EXPECT_DOUBLE_EQ(bytes.WaitSeconds("eve", 0, 200), 1);
    EXPECT_TRUE(bytes.TakeCost("eve", 0, 100));
    EXPECT_TRUE(bytes.TakeCost("eve", 1, 100));
    EXPECT_EQ(bytes.WaitSeconds("bob", 0, 1000), 0);
    EXPECT_FALSE(bytes.TakeCost("bob", 0, 1001));
}

TEST(RateLimits, ABucketThatHasFilledUpAgainIsForgotten) {
    RateLimits limits({.burst = 4, .perSecond = 1});
    for (int sender = 0; sender < 100; ++sender) limits.Take(std::to_string(sender), 0);
    EXPECT_EQ(limits.Size(), 100);
    EXPECT_EQ(Taken(limits, "late", 10, 2), 4);
    EXPECT_EQ(limits.Size(), 101);
    EXPECT_EQ(Taken(limits, "later", 4, 4), 4);
    EXPECT_EQ(limits.Size(), 2);
    EXPECT_EQ(Taken(limits, "late", 10, 4.5), 2);
}

}  // namespace
}  // namespace NORV
