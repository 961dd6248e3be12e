#include <gtest/gtest.h>

#include "economy/data/inventory.h"
#include "gameplay/career/data/career_functions.h"
#include "gameplay/career/data/career_progression.h"
#include "support/test_services.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using Code = NorvFunctionErrorCode;

// The game's own ladder: rank 2 needs 200 XP and a wait of 2 minutes, rank 3 needs 450 XP and 10 minutes; a cut
// removes half of what is left at 0.2 Keys a minute.
class Promotion : public testing::Test {
protected:
    Promotion() {
        player.Wrapped(Constant::FunctionCareerPathSelection,
                       CareerPathSelectionRequest{.selectedCareer = CareerType::Police});
    }

    void SetXp(int xp) {
        player.Arrange([&](LocalServices::Player& account) { account.SetStatistic("PoliceXp", xp); });
    }
    int Statistic(const char* name) {
        int value = 0;
        player.Arrange([&](LocalServices::Player& account) { value = account.Statistic(name); });
        return value;
    }
    RequestToCareerRankUpResult Request(int rank = 1) {
        return player.Wrapped<RequestToCareerRankUpResult>(
            Constant::FunctionRequestToCareerRankUp,
            RequestToCareerRankUpRequest{.selectedCareer = CareerType::Police, .currentRank = rank});
    }
    UpgradePromotionOrReduceTimeResult Upgrade(bool isTimeReduce, int rank = 1) {
        return player.Wrapped<UpgradePromotionOrReduceTimeResult>(
            Constant::FunctionUpgradePromotionOrReduceTime,
            UpgradePromotionOrReduceTimeRequest{.selectedCareer = CareerType::Police,
                                                .isTimeReduce = isTimeReduce,
                                                .isPromotion = !isTimeReduce,
                                                .currentRank = rank});
    }

    bool m_IsClockHeld = (Clock::Hold(Clock::UtcNow()), true);
    TestServices services;
    TestPlayer player{services};
};

TEST_F(Promotion, TheWaitStartsOnlyWithTheExperienceAndEndsInTheNextRankWithTheSurplusKept) {
    SetXp(199);
    EXPECT_NE(Request().errorCode, Code::Success);
    SetXp(230);
    EXPECT_NE(Request(2).errorCode, Code::Success) << "a rank that the server does not hold";

    const RequestToCareerRankUpResult requested = Request();
    ASSERT_EQ(requested.errorCode, Code::Success);
    EXPECT_EQ(requested.promotionCompleteTicks, Clock::UtcNow().AddMinutes(2).Ticks());
    Clock::Advance(TimeSpan::FromMinutes(1));
    EXPECT_EQ(Request().promotionCompleteTicks, requested.promotionCompleteTicks) << "asking again restarts nothing";
    EXPECT_NE(Upgrade(false).errorCode, Code::Success) << "completed before the wait is over";

    Clock::Advance(TimeSpan::FromMinutes(1));
    const UpgradePromotionOrReduceTimeResult done = Upgrade(false);
    ASSERT_EQ(done.errorCode, Code::Success);
    EXPECT_TRUE(done.isRankedUp);
    EXPECT_EQ(done.currentRank, 2);
    EXPECT_EQ(done.currentXp, 30);
    EXPECT_EQ(done.updatedTicks, 0);
    EXPECT_EQ(Statistic("PoliceRank"), 2);
    EXPECT_NE(Upgrade(false, 2).errorCode, Code::Success) << "a second completion promotes twice";
    EXPECT_EQ(Statistic("PoliceRank"), 2);
}

TEST_F(Promotion, ACutIsPricedByTheServerChargedOnceAndHalvesTheWait) {
    player.Arrange([](LocalServices::Player& account) {
        account.SetStatistic("PoliceRank", 2);
        account.SetStatistic("PoliceXp", 450);
    });
    const int64_t end = Request(2).promotionCompleteTicks;
    ASSERT_EQ(end, Clock::UtcNow().AddMinutes(10).Ticks());

    const int keys = player.Amount(Constant::KeyItemId);
    const UpgradePromotionOrReduceTimeResult cut = Upgrade(true, 2);
    ASSERT_EQ(cut.errorCode, Code::Success);
    EXPECT_FALSE(cut.isRankedUp);
    EXPECT_EQ(cut.updatedTicks, Clock::UtcNow().AddMinutes(5).Ticks());
    EXPECT_EQ(player.Amount(Constant::KeyItemId), keys - 1) << "ceiling of 50% of 10 minutes at 0.2";
    EXPECT_FALSE(cut.updatedCurrency.empty());

    Clock::Advance(TimeSpan::FromSeconds(4 * 60 + 30));
    EXPECT_NE(Upgrade(true, 2).errorCode, Code::Success) << "under a minute is not for sale";
    EXPECT_EQ(player.Amount(Constant::KeyItemId), keys - 1);
}

TEST_F(Promotion, ACutThatThePlayerCannotPayForChangesNothing) {
    SetXp(200);
    const int64_t end = Request().promotionCompleteTicks;
    player.Arrange(
        [](LocalServices::Player& account) { account.Take(Constant::KeyItemId, account.Amount(Constant::KeyItemId)); });
    EXPECT_NE(Upgrade(true).errorCode, Code::Success);
    EXPECT_EQ(Request().promotionCompleteTicks, end);
}

}  // namespace
}  // namespace NORV::Testing
