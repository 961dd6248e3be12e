#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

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

class CareerActivity : public Promotion {
protected:
    ExecuteCareerActivityXpResult Report(const std::string& activity, TestPlayer& subject) {
        std::string entity;
        subject.Arrange([&](LocalServices::Player& account) { entity = account.EntityId(); });
        return player.Wrapped<ExecuteCareerActivityXpResult>(
            Constant::FunctionExecuteCareerActivityXp, ExecuteCareerActivityXpRequest{.titleId = entity,
                                                                                      .backendId = subject.Id(),
                                                                                      .careerType = CareerType::Police,
                                                                                      .activityType = activity});
    }
    UpdateSpeedCameraXpResult Camera() {
        return player.Wrapped<UpdateSpeedCameraXpResult>(Constant::FunctionUpdateSpeedCameraXp,
                                                         UpdateSpeedCameraXpRequest{.careerType = CareerType::Police});
    }
};

TEST_F(CareerActivity, TheServerTableDecidesTheExperienceWhichNeverFallsBelowNothing) {
    SetXp(5);
    const ExecuteCareerActivityXpResult jailed = Report("GainSendToJail", player);
    ASSERT_EQ(jailed.errorCode, Code::Success);
    ASSERT_TRUE(jailed.updatedData.has_value());
    EXPECT_EQ(jailed.updatedData->updatedXp, 55);
    EXPECT_EQ(jailed.updatedData->updatedLevel, 0);
    EXPECT_EQ(jailed.resolvedActivity, "GainSendToJail");

    EXPECT_EQ(Report("LosePlayerLeftTheGame", player).updatedData->updatedXp, 35);
    EXPECT_EQ(Report("LoseDrifterRunFromPoliceCar", player).updatedData->updatedXp, 20);
    EXPECT_EQ(Report("LoseDrifterRunFromPoliceCar", player).updatedData->updatedXp, 5);
    EXPECT_EQ(Report("LoseDrifterRunFromPoliceCar", player).updatedData->updatedXp, 0);
    EXPECT_NE(Report("GainBreakCamera", player).errorCode, Code::Success) << "a drifter's activity for the police";
    EXPECT_EQ(Statistic("PoliceXp"), 0);
}

TEST_F(CareerActivity, AnotherPlayerIsChargedOnlyForLeavingAndOnlyWhenNamedRightly) {
    TestPlayer other{services};
    other.Wrapped(Constant::FunctionCareerPathSelection,
                  CareerPathSelectionRequest{.selectedCareer = CareerType::Police});
    other.Arrange([](LocalServices::Player& account) { account.SetStatistic("PoliceXp", 100); });

    EXPECT_NE(Report("GainSendToJail", other).errorCode, Code::Success);
    EXPECT_EQ(Report("LosePlayerLeftTheGame", other).updatedData->updatedXp, 80);
    std::string entity;
    other.Arrange([&](LocalServices::Player& account) { entity = account.EntityId(); });
    const auto misnamed = player.Wrapped<ExecuteCareerActivityXpResult>(
        Constant::FunctionExecuteCareerActivityXp,
        ExecuteCareerActivityXpRequest{.titleId = "someone-else",
                                       .backendId = other.Id(),
                                       .careerType = CareerType::Police,
                                       .activityType = "LosePlayerLeftTheGame"});
    EXPECT_NE(misnamed.errorCode, Code::Success);
    other.Arrange([](LocalServices::Player& account) { EXPECT_EQ(account.Statistic("PoliceXp"), 80); });
}

TEST_F(CareerActivity, ACameraPaysOncePerCooldownOfItsOwnCareer) {
    // Only the drifter has been rewarded before: the police's first repair pays.
    player.Arrange([](LocalServices::Player& account) {
        account.Write(LocalServices::DataKind::ReadOnly, Constant::ReadOnlySpeedCameraCooldown,
                      SpeedCameraCooldowns{{CareerType::Drifter, Clock::UtcNow().Ticks()}});
    });
    const UpdateSpeedCameraXpResult first = Camera();
    ASSERT_EQ(first.errorCode, Code::Success);
    EXPECT_EQ(first.updatedXp, 10);
    EXPECT_EQ(first.speedCameraCooldown.ValueOr(CareerType::Police, 0), Clock::UtcNow().Ticks());
    EXPECT_EQ(first.speedCameraCooldown.size(), 2u);

    Clock::Advance(TimeSpan::FromMinutes(5));
    EXPECT_NE(Camera().errorCode, Code::Success) << "the police's cooldown is five minutes";
    Clock::Advance(TimeSpan::FromSeconds(1));
    EXPECT_EQ(Camera().updatedXp, 20);
}

UpdateCareerOnBoardingRewardResult OnBoarding(TestPlayer& player, const char* step, bool claim) {
    return player.Wrapped<UpdateCareerOnBoardingRewardResult>(
        Constant::FunctionUpdateCareerOnBoardingReward,
        UpdateCareerOnBoardingRewardRequest{.isClaimAction = claim,
                                            .progressActionType = std::string(step) + ", MainGame"});
}

TEST(CareerOnBoardingPath, EachStepOpensInTurnAndPaysOnceHoweverConcurrentlyItIsClaimed) {
    TestServices services;
    TestPlayer player{services};
    const std::string coins = Constant::CoinItemId;
    const int startingCoins = player.Amount(coins);

    EXPECT_NE(OnBoarding(player, "FirstCareerOnBoardingAction", true).errorCode, Code::Success) << "claimed unopened";
    ASSERT_EQ(OnBoarding(player, "FirstCareerOnBoardingAction", false).errorCode, Code::Success);
    std::vector<UpdateCareerOnBoardingRewardResult> claims(8);
    {
        std::vector<std::jthread> taps;
        for (auto& claim : claims)
            taps.emplace_back([&] { claim = OnBoarding(player, "FirstCareerOnBoardingAction", true); });
    }
    ASSERT_EQ(std::ranges::count(claims, Code::Success, &UpdateCareerOnBoardingRewardResult::errorCode), 1);
    EXPECT_EQ(std::ranges::find(claims, Code::Success, &UpdateCareerOnBoardingRewardResult::errorCode)->type,
              "FirstCareerOnBoardingAction, MainGame");
    EXPECT_EQ(player.Amount(coins), startingCoins + 1000);

    EXPECT_NE(OnBoarding(player, "SecondCareerOnBoardingAction", false).errorCode, Code::Success) << "no career yet";
    EXPECT_NE(OnBoarding(player, "ThirdCareerOnBoardingAction", false).errorCode, Code::Success)
        << "the car before the career has been claimed";
    player.Wrapped(Constant::FunctionCareerPathSelection,
                   CareerPathSelectionRequest{.selectedCareer = CareerType::Drifter});
    ASSERT_EQ(OnBoarding(player, "SecondCareerOnBoardingAction", false).errorCode, Code::Success);
    ASSERT_EQ(OnBoarding(player, "SecondCareerOnBoardingAction", true).errorCode, Code::Success);
    ASSERT_EQ(OnBoarding(player, "ThirdCareerOnBoardingAction", false).errorCode, Code::Success);
    const UpdateCareerOnBoardingRewardResult car = OnBoarding(player, "ThirdCareerOnBoardingAction", true);
    ASSERT_EQ(car.claimedRewards.size(), 1u);
    EXPECT_EQ(car.claimedRewards[0].StackId, "Car");

    EXPECT_NE(OnBoarding(player, "FourthCareerOnBoardingAction", false).errorCode, Code::Success) << "still rank 1";
    player.Arrange([](LocalServices::Player& account) { account.SetStatistic("DrifterRank", 2); });
    EXPECT_EQ(OnBoarding(player, "FourthCareerOnBoardingAction", false).errorCode, Code::Success);
}

}  // namespace
}  // namespace NORV::Testing
