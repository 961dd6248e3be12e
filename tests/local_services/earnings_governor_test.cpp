#include <gtest/gtest.h>

#include "online/data/wanted_functions.h"
#include "support/test_services.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

/// The title data's busted reward and sentence (750 coins, 4 minutes): an officer's chases pay at most 30 times in an
/// hour and 360 times in a day.
constexpr int Reward = 750, ChasesAnHour = 30, ChasesADay = 360;

class EarningsGovernorTest : public testing::Test {
protected:
    /// As the game server books each chase that the officer ended.
    static void Owe(TestPlayer& officer, int chases) {
        officer.Arrange([&](LocalServices::Player& account) {
            account.Write(LocalServices::DataKind::Server, Constant::ServerDataBustedRewardsOwed,
                          BustedRewardsOwed{chases});
        });
    }

    /// Claims that many chases' rewards, a few seconds apart. Returns the coins that came, and what the last left owed.
    std::pair<int, int> Claim(TestPlayer& officer, int chases) {
        const int before = officer.Amount(Constant::CoinItemId);
        int held = 0;
        for (int count = 0; count < chases; ++count) {
            Clock::Advance(TimeSpan::FromSeconds(5));
            const auto result = officer.Plain<ClaimBustedRewardsResult>(Constant::FunctionClaimDrifterBustedReward,
                                                                        ClaimBustedRewardsRequest{});
            EXPECT_EQ(result.errorCode, NorvFunctionErrorCode::Success) << result.errorMessage;
            held = result.heldItems.empty() ? 0 : *result.heldItems.front().Amount;
        }
        return {officer.Amount(Constant::CoinItemId) - before, held};
    }

    bool m_IsClockHeld = (Clock::Hold(Clock::UtcNow()), true);
    TestServices services;
    TestPlayer officer{services};
};

TEST_F(EarningsGovernorTest, AnAccountsChasesPayNoFasterThanTheBusiestHonestOfficersAndTheRestWaitsForRoom) {
    Owe(officer, 1000);
    // An hour's worth pays in full, however fast it comes; the two chases beyond it are owed, not lost.
    EXPECT_EQ(Claim(officer, ChasesAnHour), std::pair(ChasesAnHour * Reward, 0));
    EXPECT_EQ(Claim(officer, 2), std::pair(0, 2 * Reward));

    // Another officer's chase is his own: it pays in full.
    TestPlayer honest{services};
    Owe(honest, 1);
    EXPECT_EQ(Claim(honest, 1), std::pair(Reward, 0));

    // Once the hour is over, the next sign-in pays what was owed, and the next chase pays.
    Clock::Advance(TimeSpan::FromHours(1));
    const int before = officer.Amount(Constant::CoinItemId);
    officer.SignInAgain();
    EXPECT_EQ(officer.Amount(Constant::CoinItemId) - before, 2 * Reward);
    EXPECT_EQ(Claim(officer, 1), std::pair(Reward, 0));

    // A day holds twelve such hours: past them, a fresh hour pays nothing until the day is over.
    EXPECT_EQ(Claim(officer, ChasesAnHour - 3), std::pair((ChasesAnHour - 3) * Reward, 0));
    for (int hour = 2; hour < ChasesADay / ChasesAnHour; ++hour) {
        Clock::Advance(TimeSpan::FromHours(1));
        EXPECT_EQ(Claim(officer, ChasesAnHour), std::pair(ChasesAnHour * Reward, 0)) << hour;
    }
    Clock::Advance(TimeSpan::FromHours(1));
    EXPECT_EQ(Claim(officer, 1), std::pair(0, Reward));
    Clock::Advance(TimeSpan::FromHours(12));
    EXPECT_EQ(Claim(officer, 1), std::pair(2 * Reward, 0));
}

}  // namespace
}  // namespace NORV::Testing
