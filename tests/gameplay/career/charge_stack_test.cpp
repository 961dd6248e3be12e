/*
 * Checks the rules for charges that refill after a wait, and the licence that a stopped drifter
 * shows and an officer sees. The rules are static functions fed with plain values and made-up
 * times, so no scene or signed-in player is needed. A licence passes two steps: the drifter's side
 * makes it real or fake, then the officer's side replaces what it claims with what the server
 * keeps.
 */
#include <gtest/gtest.h>

#include "gameplay/career/data/charge_stack.h"
#include "gameplay/career/drifter_ability_controller.h"
#include "gameplay/career/police_ability_controller.h"

namespace NORV::Velkor {
namespace {

// The stop allowance's defaults.
constexpr ChargeRule Stops{.maxCharges = 20, .chargesPerRefill = 5, .waitHours = 1};

TEST(ChargeStack, ARefillAddsItsAmountWithinZeroAndTheCap) {
    // Five are added, then the sum is held between 0 and 20: 18 + 5 = 23 becomes 20, and -9 + 5 =
    // -4 becomes 0.
    const std::pair<int, int> cases[] = {{0, 5}, {15, 20}, {18, 20}, {20, 20}, {-9, 0}};
    for (const auto& [held, after] : cases) EXPECT_EQ(ChargeStack::Refilled(held, Stops), after) << held;
}

TEST(ChargeStack, TheWaitRunsAnHourFromThePeriodsStartAndNoneBeforeTheFirstPeriod) {
    const DateTime start = DateTime::FromUnixSeconds(1'800'000'000);
    // A start of 0 means that no period has begun, so nothing is left to wait for.
    EXPECT_EQ(ChargeStack::WaitLeft(0, Stops, start), TimeSpan::Zero()) << "a new player is granted at once";
    // 3600 seconds less the 600 that have passed leave 3000; long after the hour the wait is zero,
    // not negative.
    EXPECT_EQ(ChargeStack::WaitLeft(start.Ticks(), Stops, start.AddSeconds(600)), TimeSpan::FromSeconds(3000));
    EXPECT_EQ(ChargeStack::WaitLeft(start.Ticks(), Stops, start.AddSeconds(7200)), TimeSpan::Zero());
}

TEST(ChargeStack, SpendingFromAFullStackStartsAPeriodAndSpendingDuringAWaitKeepsIt) {
    const DateTime start = DateTime::FromUnixSeconds(1'800'000'000);
    const DateTime later = start.AddSeconds(900);
    EXPECT_EQ(ChargeStack::StartAfterSpend(start.Ticks(), false, later), later.Ticks());
    // The flag tells whether a wait is running. If it is, the old start stays, so spending again
    // cannot push the refill back; a start of 0 has no period to keep and takes the present time
    // even then.
    EXPECT_EQ(ChargeStack::StartAfterSpend(start.Ticks(), true, later), start.Ticks());
    EXPECT_EQ(ChargeStack::StartAfterSpend(0, true, later), later.Ticks());
}

TEST(DrifterLicence, AFakeShowsNoDriftPointsAndTheGivenStopsButKeepsTheRealRisk) {
    const LicenseIdData real{.playerName = "Saqr",
                             .numberOfTimesStopped = 4,
                             .driftPoints = 1500,
                             .isPlayerRisky = true,
                             .isRealIdShown = true};
    // The 13 stands in for the real 4 stops only on a fake; the real licence below ignores it.
    const LicenseIdData fake = DrifterAbilityController::MakeLicense(real, false, 13);
    EXPECT_EQ(fake.driftPoints, 0);
    EXPECT_EQ(fake.numberOfTimesStopped, 13);
    EXPECT_FALSE(fake.isRealIdShown);
    EXPECT_TRUE(fake.isPlayerRisky);
    EXPECT_EQ(fake.playerName, "Saqr");

    const LicenseIdData shown = DrifterAbilityController::MakeLicense(real, true, 13);
    EXPECT_EQ(shown.driftPoints, 1500);
    EXPECT_EQ(shown.numberOfTimesStopped, 4);
}

TEST(PoliceLicence, TheOfficerSeesTheLicenceAndTheRiskThatTheServerKeepsNotTheDriftersMessage) {
    using Kept = RealtimeMultiplayer::LicenseRecordRpc;
    DrifterCareer drifters;
    // The threshold itself counts as risky: 1000 points are, 400 are not.
    drifters.riskPointThreshold = 1000;
    // What a lying drifter's game shows: its real licence, and risky, so that the arrest would look free.
    const LicenseIdData claimed{
        .playerName = "Saqr", .driftPoints = 90'000, .isPlayerRisky = true, .isRealIdShown = true};
    // In the first row the drifter showed a fake, so its points read 0, yet the 1500 kept still
    // make it risky. Without a kept record the claim counts for nothing: not real, not risky, no
    // points.
    const struct {
        std::optional<Kept> kept;
        bool isReal, isRisky;
        int driftPoints;
    } cases[] = {
        {Kept{2, false, 1500}, false, true, 0},
        {Kept{2, true, 400}, true, false, 400},
        {Kept{2, true, 1000}, true, true, 1000},
        {std::nullopt, false, false, 0},
    };
    for (const auto& each : cases) {
        const LicenseIdData seen = PoliceAbilityController::AsTheServerKeepsIt(claimed, each.kept, drifters);
        EXPECT_EQ(seen.isRealIdShown, each.isReal);
        EXPECT_EQ(seen.isPlayerRisky, each.isRisky);
        EXPECT_EQ(seen.driftPoints, each.driftPoints);
        // Of the fields checked here, only the name comes from the drifter's message.
        EXPECT_EQ(seen.playerName, "Saqr");
    }
}

}  // namespace
}  // namespace NORV::Velkor
