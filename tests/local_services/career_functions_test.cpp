/*
 * Tests the career functions: promotion with its wait and paid cuts, experience for activities and
 * camera repairs, and the rewards of the onboarding steps. Most tests act through a police player
 * on a held clock and compare the server's answer with the statistics and balances in the account.
 * Gains follow a fixed order: Witness notes what a game server saw, then Report or Camera books it
 * for experience, once. The onboarding test builds its own services, because its steps depend on
 * no career having been chosen yet.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "economy/data/inventory.h"
#include "gameplay/career/data/career_ability.h"
#include "gameplay/career/data/career_functions.h"
#include "gameplay/career/data/career_progression.h"
#include "gameplay/career/data/role_functions.h"
#include "local_services/functions/career_functions.h"
#include "support/test_services.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using Code = NorvFunctionErrorCode;

// The game's own ladder: rank 2 needs 200 XP and a wait of 2 minutes, rank 3 needs 450 XP and 10 minutes; a cut
// removes half of what is left at 0.2 Keys a minute.
class Promotion : public testing::Test {
protected:
    // The functions below are asked about the police career, so it is selected before a test
    // begins.
    Promotion() {
        player.Wrapped(Constant::FunctionCareerPathSelection,
                       CareerPathSelectionRequest{.selectedCareer = CareerType::Police});
    }

    // Writes the statistic straight into the account, so a test can start at a chosen amount
    // without reporting activities.
    void SetXp(int xp) {
        player.Arrange([&](LocalServices::Player& account) { account.SetStatistic("PoliceXp", xp); });
    }
    int Statistic(const char* name) {
        int value = 0;
        player.Arrange([&](LocalServices::Player& account) { value = account.Statistic(name); });
        return value;
    }
    // rank is what the client claims to hold. While a wait is running the call returns its
    // existing end, so tests also use it to read that end.
    RequestToCareerRankUpResult Request(int rank = 1) {
        return player.Wrapped<RequestToCareerRankUpResult>(
            Constant::FunctionRequestToCareerRankUp,
            RequestToCareerRankUpRequest{.selectedCareer = CareerType::Police, .currentRank = rank});
    }
    // One function serves two actions, and the two flags are kept opposite here: true buys a cut
    // of the wait, false asks to complete the promotion.
    UpgradePromotionOrReduceTimeResult Upgrade(bool isTimeReduce, int rank = 1) {
        return player.Wrapped<UpgradePromotionOrReduceTimeResult>(
            Constant::FunctionUpgradePromotionOrReduceTime,
            UpgradePromotionOrReduceTimeRequest{.selectedCareer = CareerType::Police,
                                                .isTimeReduce = isTimeReduce,
                                                .isPromotion = !isTimeReduce,
                                                .currentRank = rank});
    }

    // Members are initialised in the order of their declaration, so standing before services and
    // player this holds the clock before either of them is built. The comma expression gives the
    // member a value; the call to Hold is what counts.
    bool m_IsClockHeld = (Clock::Hold(Clock::UtcNow()), true);
    TestServices services;
    TestPlayer player{services};
};

TEST_F(Promotion, TheWaitStartsOnlyWithTheExperienceAndEndsInTheNextRankWithTheSurplusKept) {
    // 199 is one short of the 200 that rank 2 needs. 230 is enough and leaves a surplus of 30 to
    // follow through the promotion.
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

    // Two minutes have now passed exactly, and the promotion can already be completed at that
    // instant.
    Clock::Advance(TimeSpan::FromMinutes(1));
    const UpgradePromotionOrReduceTimeResult done = Upgrade(false);
    ASSERT_EQ(done.errorCode, Code::Success);
    EXPECT_TRUE(done.isRankedUp);
    EXPECT_EQ(done.currentRank, 2);
    // The 200 for the rank are taken from 230 and the rest is kept. An updatedTicks of 0 says that
    // no wait is left.
    EXPECT_EQ(done.currentXp, 30);
    EXPECT_EQ(done.updatedTicks, 0);
    EXPECT_EQ(Statistic("PoliceRank"), 2);
    // The new rank is claimed correctly here, but no wait was asked for and the 30 XP left are far
    // from the next 450, so the rank stays 2.
    EXPECT_NE(Upgrade(false, 2).errorCode, Code::Success) << "a second completion promotes twice";
    EXPECT_EQ(Statistic("PoliceRank"), 2);
}

TEST_F(Promotion, ACutIsPricedByTheServerChargedOnceAndHalvesTheWait) {
    // Rank 2 with exactly 450 XP gives the wait of 10 minutes, long enough to cut once and then to
    // reach the last minute.
    player.Arrange([](LocalServices::Player& account) {
        account.SetStatistic("PoliceRank", 2);
        account.SetStatistic("PoliceXp", 450);
    });
    const int64_t end = Request(2).promotionCompleteTicks;
    ASSERT_EQ(end, Clock::UtcNow().AddMinutes(10).Ticks());

    const int keys = player.Amount(Constant::KeyItemId);
    // The cut removes 5 of the 10 minutes, and 5 at 0.2 is exactly 1 key. The client sends no
    // price.
    const UpgradePromotionOrReduceTimeResult cut = Upgrade(true, 2);
    ASSERT_EQ(cut.errorCode, Code::Success);
    EXPECT_FALSE(cut.isRankedUp);
    EXPECT_EQ(cut.updatedTicks, Clock::UtcNow().AddMinutes(5).Ticks());
    EXPECT_EQ(player.Amount(Constant::KeyItemId), keys - 1) << "ceiling of 50% of 10 minutes at 0.2";
    EXPECT_FALSE(cut.updatedCurrency.empty());

    // Of the 5 minutes left this passes four and a half, so 30 seconds remain. The refused cut
    // must not cost a key.
    Clock::Advance(TimeSpan::FromSeconds(4 * 60 + 30));
    EXPECT_NE(Upgrade(true, 2).errorCode, Code::Success) << "under a minute is not for sale";
    EXPECT_EQ(player.Amount(Constant::KeyItemId), keys - 1);
}

// A promotion asked for while the services ran on a clock a year ahead: back on the right clock its wait is the rank's
// two minutes from now, where it was a year and a cut of it cost 52,560 keys.
TEST_F(Promotion, AWaitBegunOnAClockAheadIsTheRanksWaitBackOnTheRightClock) {
    SetXp(230);
    const DateTime rightNow = Clock::UtcNow();
    Clock::Hold(rightNow.AddDays(365));
    player.SignInAgain();
    ASSERT_EQ(Request().errorCode, Code::Success);
    // The sign-in comes after the clock is set back, and the wait read next starts from that
    // moment, not from the earlier request.
    Clock::Hold(rightNow.AddMinutes(10));
    player.SignInAgain();
    EXPECT_EQ(Request().promotionCompleteTicks, Clock::UtcNow().AddMinutes(2).Ticks());
    const int keys = player.Amount(Constant::KeyItemId);
    // Half of two minutes is one, worth 0.2 keys and charged as 1. For a wait of 365 days, half
    // would be 262,800 minutes, which gives the 52,560 keys named above.
    const UpgradePromotionOrReduceTimeResult cut = Upgrade(true);
    ASSERT_EQ(cut.errorCode, Code::Success) << cut.errorMessage;
    EXPECT_EQ(cut.updatedTicks, Clock::UtcNow().AddMinutes(1).Ticks());
    EXPECT_EQ(player.Amount(Constant::KeyItemId), keys - 1);
    // After the cut one minute is enough to complete the promotion.
    Clock::Advance(TimeSpan::FromMinutes(1));
    EXPECT_TRUE(Upgrade(false).isRankedUp);
}

TEST_F(Promotion, ACutThatThePlayerCannotPayForChangesNothing) {
    SetXp(200);
    const int64_t end = Request().promotionCompleteTicks;
    // The keys are taken after the wait has begun, so the cut fails on the balance alone.
    player.Arrange(
        [](LocalServices::Player& account) { account.Take(Constant::KeyItemId, account.Amount(Constant::KeyItemId)); });
    EXPECT_NE(Upgrade(true).errorCode, Code::Success);
    // Asking again returns the running wait. Had the cut gone through, its end would be a minute
    // earlier.
    EXPECT_EQ(Request().promotionCompleteTicks, end);
}

class CareerActivity : public Promotion {
protected:
    // The common case, in which the fixture's player is the caller, whoever the report is about.
    ExecuteCareerActivityXpResult Report(const std::string& activity, TestPlayer& subject,
                                         CareerType career = CareerType::Police) {
        return Report(activity, subject, career, player);
    }
    // subject is the player whose experience changes and caller the one who sends the report; they
    // differ when a player reports on somebody else. Both ids in the request are taken from
    // subject, so they agree with each other, as the server demands.
    static ExecuteCareerActivityXpResult Report(const std::string& activity, TestPlayer& subject, CareerType career,
                                                TestPlayer& caller) {
        std::string entity;
        subject.Arrange([&](LocalServices::Player& account) { entity = account.EntityId(); });
        return caller.Wrapped<ExecuteCareerActivityXpResult>(
            Constant::FunctionExecuteCareerActivityXp,
            ExecuteCareerActivityXpRequest{
                .titleId = entity, .backendId = subject.Id(), .careerType = career, .activityType = activity});
    }
    // Camera rewards have their own function, which takes just the career. What was repaired has
    // to come from the server's own records.
    UpdateSpeedCameraXpResult Camera() {
        return player.Wrapped<UpdateSpeedCameraXpResult>(Constant::FunctionUpdateSpeedCameraXp,
                                                         UpdateSpeedCameraXpRequest{.careerType = CareerType::Police});
    }
    /// As the game server keeps what it saw.
    void Witness(const TestPlayer& subject, const std::string& activity, const std::string& witnessId = {},
                 const std::string& partnerId = {}) {
        // The sighting goes straight into the server's database, with no player call. It pays
        // nothing by itself until a report books it. witnessId names the player whose
        // investigation it concerns and partnerId the other half of a pair; most sightings here
        // need neither.
        LocalServices::Database* database = nullptr;
        services.Backend().Arrange([&](const LocalServices::Realm& realm) { database = &realm.database; });
        LocalServices::RecordCareerActivity(*database, services.Backend().Title(), subject.Id(), activity, witnessId,
                                            partnerId);
    }
};

TEST_F(CareerActivity, AGainPaysOnceForWhatAGameServerSawAndALossOfOnesOwnIsTakenAtItsWord) {
    SetXp(5);
    // Repeating a report does not help: without a sighting each of the fifty is refused and the XP
    // stays at 5.
    for (int report = 0; report < 50; ++report) EXPECT_NE(Report("GainSendToJail", player).errorCode, Code::Success);
    EXPECT_NE(Report("GainEscortIntoCar", player).errorCode, Code::Success);
    EXPECT_EQ(Statistic("PoliceXp"), 5);

    Witness(player, "GainEscortIntoCar");
    Witness(player, "GainBreakCamera");
    const ExecuteCareerActivityXpResult escorted = Report("GainEscortIntoCar", player);
    ASSERT_EQ(escorted.errorCode, Code::Success);
    ASSERT_TRUE(escorted.updatedData.has_value());
    // 5 and the 15 of the escort make 20. The sighting is used up by this, so the same report
    // fails right after.
    EXPECT_EQ(escorted.updatedData->updatedXp, 20);
    EXPECT_EQ(escorted.updatedData->updatedLevel, 0);
    EXPECT_EQ(escorted.resolvedActivity, "GainEscortIntoCar");
    EXPECT_NE(Report("GainEscortIntoCar", player).errorCode, Code::Success) << "booked twice";

    // Losses of the player's own need no sighting. This one takes 15, from 20 to 5.
    EXPECT_EQ(Report("LoseDrifterRunFromPoliceCar", player).updatedData->updatedXp, 5);
    // This loss is 20 where it is charged in full, as from 150 to 130 in a later test. With 5 left
    // it stops at 0 instead of going below.
    EXPECT_EQ(Report("LosePlayerLeftTheGame", player).updatedData->updatedXp, 0);
    // The break was witnessed above, so the refusal comes from the career and not from a missing
    // sighting.
    EXPECT_NE(Report("GainBreakCamera", player).errorCode, Code::Success) << "a drifter's activity for the police";
    Witness(player, "GainFixCamera");
    // A witnessed repair is refused here as well, because Camera is the call that pays it and
    // keeps its cooldown.
    EXPECT_NE(Report("GainFixCamera", player).errorCode, Code::Success) << "past the camera's cooldown";
    EXPECT_EQ(Statistic("PoliceXp"), 0);
}

TEST_F(CareerActivity, EachGainOfATrafficStopPaysOnceForAStopThatAGameServerSaw) {
    TestPlayer drifter{services};
    drifter.Wrapped(Constant::FunctionCareerPathSelection,
                    CareerPathSelectionRequest{.selectedCareer = CareerType::Drifter});
    // Reads from the account of the player given, with the statistic that belongs to the career,
    // as the cases below mix an officer and a drifter.
    const auto xp = [&](TestPlayer& of, CareerType career) {
        int value = 0;
        of.Arrange([&](LocalServices::Player& account) {
            value = account.Statistic(career == CareerType::Police ? "PoliceXp" : "DrifterXp");
        });
        return value;
    };
    // subject is a reference, so the cases act on the two players themselves. They share state:
    // the officer's two gains add up to 10 and then 25, which the checks after the loop build on.
    const struct {
        TestPlayer& subject;
        CareerType career;
        const char* activity;
        int pays;
    } gains[] = {{player, CareerType::Police, "GainFreezeVehicle", 10},
                 {player, CareerType::Police, "GainAskIdOnRiskDrifter", 15},
                 {drifter, CareerType::Drifter, "GainEscapeFromPoliceCar", 40}};
    for (const auto& gain : gains) {
        SCOPED_TRACE(gain.activity);
        const int before = xp(gain.subject, gain.career);
        // Five reports before the sighting must fail, and afterwards one sighting pays for exactly
        // one report.
        for (int report = 0; report < 5; ++report)
            EXPECT_NE(Report(gain.activity, gain.subject, gain.career, gain.subject).errorCode, Code::Success);
        Witness(gain.subject, gain.activity);
        const ExecuteCareerActivityXpResult paid = Report(gain.activity, gain.subject, gain.career, gain.subject);
        ASSERT_EQ(paid.errorCode, Code::Success);
        EXPECT_EQ(paid.updatedData.value().updatedXp, before + gain.pays);
        EXPECT_NE(Report(gain.activity, gain.subject, gain.career, gain.subject).errorCode, Code::Success)
            << "booked twice";
        EXPECT_EQ(xp(gain.subject, gain.career), before + gain.pays);
    }

    // A check of a drifter who was not risky charges the officer, and leaves nothing to book as a risky one.
    Witness(player, "GainAskIdOnRiskDrifter");
    // The officer has 25 from the cases above and is charged 10. The same report uses up the
    // sighting just noted, so the risky check cannot be booked after it.
    EXPECT_EQ(Report("LoseAskIdOnNonRiskDrifter", player).updatedData.value().updatedXp, 15);
    EXPECT_NE(Report("GainAskIdOnRiskDrifter", player).errorCode, Code::Success);

    // A fake licence shown in a stop pays only as the back-end sold it, once each.
    drifter.Arrange([](LocalServices::Player& account) { account.Grant(Constant::CoinItemId, 600); });
    // Each purchase costs 300 coins, so the 600 granted pay for two. The placement tells the
    // server what the coins were spent on.
    const auto buyFakeId = [&] {
        return drifter
            .Wrapped<UpdatedCurrencyResult>(
                Constant::FunctionSubtractCurrency,
                SubtractCurrentRequest{
                    .itemId = Constant::CoinItemId, .amount = 300, .placement = Constant::PlacementForceShowFakeId})
            .errorCode;
    };
    const auto showFake = [&] { return Report("GainUseFakeId", drifter, CareerType::Drifter, drifter); };
    Witness(drifter, "GainUseFakeId");
    // A sighting alone is not enough, but the refusal leaves it in place: after the purchase the
    // same sighting pays 15, from 40 to 55.
    EXPECT_NE(showFake().errorCode, Code::Success) << "a real licence called fake";
    ASSERT_EQ(buyFakeId(), Code::Success);
    EXPECT_EQ(showFake().updatedData.value().updatedXp, 55);
    ASSERT_EQ(buyFakeId(), Code::Success);
    // The second licence is bought, but the one sighting is spent. The licence stays good for the
    // next one, which takes the total from 55 to 70 without another purchase.
    EXPECT_NE(showFake().errorCode, Code::Success) << "no stop left to show it in";
    Witness(drifter, "GainUseFakeId");
    EXPECT_EQ(showFake().updatedData.value().updatedXp, 70);

    // One taken from the allowance counts as one sold; storing the allowance unspent counts none.
    const auto storeFakeIds = [&](int allowed) {
        DrifterPlayerFakeIdData data;
        data.allowedFakeId = allowed;
        data.updatedTime = Clock::UtcNow().Ticks();
        const UpdateCareerAbilityDataRequest request{
            .selectedCareer = CareerType::Drifter, .itemId = "ability-fake-id", .udpatedData = ToJson(data)};
        return drifter.Wrapped<UpdatedCurrencyResult>(Constant::FunctionUpdateCareerAbility, request).errorCode;
    };
    Witness(drifter, "GainUseFakeId");
    ASSERT_EQ(storeFakeIds(5), Code::Success);
    // Nothing has been taken from the allowance yet, so the sighting waits. Going from 5 to 4
    // counts as one licence, and the same sighting then pays 15, from 70 to 85.
    EXPECT_NE(showFake().errorCode, Code::Success);
    ASSERT_EQ(storeFakeIds(4), Code::Success);
    EXPECT_EQ(showFake().updatedData.value().updatedXp, 85);
}

// A stop of a pair noted while the services ran on a clock a year ahead: back on the right clock the pair's next stop
// pays once the interaction cooldown (2 minutes) has passed from now, where their stops paid the officer nothing for a
// year. On the right clock the cooldown keeps its length.
TEST_F(CareerActivity, AStopNotedOnAClockAheadPacesThePairForOneCooldownBackOnTheRightClock) {
    const DateTime rightNow = Clock::UtcNow();
    // Notes a new sighting for the same pair and reports it at once, so a false result comes from
    // the pair's cooldown and not from a lack of sightings.
    const auto escortPays = [&] {
        Witness(player, "GainEscortIntoCar", {}, "drifter");
        return Report("GainEscortIntoCar", player).errorCode == Code::Success;
    };
    EXPECT_TRUE(escortPays());
    Clock::Advance(TimeSpan::FromSeconds(60));
    EXPECT_FALSE(escortPays()) << "the honest control: within the cooldown";
    // 121 seconds after the paid stop the cooldown of 120 is over. The refused try at 60 seconds
    // has not started it again, or this one would fail too.
    Clock::Advance(TimeSpan::FromSeconds(61));
    EXPECT_TRUE(escortPays());

    Clock::Hold(rightNow.AddDays(365));
    player.SignInAgain();
    EXPECT_TRUE(escortPays());
    // There is no sign-in after the clock goes back, so the calls themselves have to bring the
    // stored time into line.
    Clock::Hold(rightNow.AddMinutes(10));
    EXPECT_FALSE(escortPays()) << "within the cooldown from now";
    Clock::Advance(TimeSpan::FromSeconds(60));
    EXPECT_FALSE(escortPays()) << "still: the pace is kept as it was held";
    // The cooldown runs from the first try on the right clock, 121 seconds ago. The try in between
    // has not moved it.
    Clock::Advance(TimeSpan::FromSeconds(61));
    EXPECT_TRUE(escortPays()) << "paced a year on the right clock";
}

TEST_F(CareerActivity, AnotherPlayerIsChargedOnlyForLeavingTheCallersInvestigationAsAGameServerSawIt) {
    TestPlayer other{services}, third{services};
    other.Wrapped(Constant::FunctionCareerPathSelection,
                  CareerPathSelectionRequest{.selectedCareer = CareerType::Police});
    // 150 is well above the loss of 20, so the charge shows in full and does not stop at 0.
    other.Arrange([](LocalServices::Player& account) { account.SetStatistic("PoliceXp", 150); });

    // A gain cannot be reported for somebody else, even by an officer about an officer.
    EXPECT_NE(Report("GainSendToJail", other).errorCode, Code::Success);
    for (int report = 0; report < 10; ++report)
        EXPECT_NE(Report("LosePlayerLeftTheGame", other).errorCode, Code::Success) << "nobody left";
    // The sighting belongs to the third player's investigation, so the caller cannot use it.
    Witness(other, "LosePlayerLeftTheGame", third.Id());
    EXPECT_NE(Report("LosePlayerLeftTheGame", other).errorCode, Code::Success) << "another's investigation";

    Witness(other, "LosePlayerLeftTheGame", player.Id());
    std::string entity;
    other.Arrange([&](LocalServices::Player& account) { entity = account.EntityId(); });
    // The sighting is now the caller's, but titleId does not belong to the player named by
    // backendId. The refusal must not use the sighting up, since the next report books it.
    const auto misnamed = player.Wrapped<ExecuteCareerActivityXpResult>(
        Constant::FunctionExecuteCareerActivityXp,
        ExecuteCareerActivityXpRequest{.titleId = "someone-else",
                                       .backendId = other.Id(),
                                       .careerType = CareerType::Police,
                                       .activityType = "LosePlayerLeftTheGame"});
    EXPECT_NE(misnamed.errorCode, Code::Success);
    // 150 less 20 is 130. The last line reads it from the other player's account, so the answer
    // and the stored value agree.
    EXPECT_EQ(Report("LosePlayerLeftTheGame", other).updatedData->updatedXp, 130);
    EXPECT_NE(Report("LosePlayerLeftTheGame", other).errorCode, Code::Success) << "booked twice";
    other.Arrange([](LocalServices::Player& account) { EXPECT_EQ(account.Statistic("PoliceXp"), 130); });
}

TEST_F(CareerActivity, ACameraPaysOncePerCooldownOfItsOwnCareerForARepairThatAGameServerSaw) {
    EXPECT_NE(Camera().errorCode, Code::Success) << "no camera mended";
    // A sighting exists, but of a break, and that does not count as a repair for the police.
    Witness(player, "GainBreakCamera");
    EXPECT_NE(Camera().errorCode, Code::Success) << "a drifter's blow";

    // Only the drifter has been rewarded before: the police's first repair pays.
    player.Arrange([](LocalServices::Player& account) {
        // The cooldown is stored per career. The drifter's starts at this very moment, so a
        // cooldown shared between careers would block the police here.
        account.Write(LocalServices::DataKind::ReadOnly, Constant::ReadOnlySpeedCameraCooldown,
                      SpeedCameraCooldowns{{CareerType::Drifter, Clock::UtcNow().Ticks()}});
    });
    Witness(player, "GainFixCamera");
    const UpdateSpeedCameraXpResult first = Camera();
    ASSERT_EQ(first.errorCode, Code::Success);
    EXPECT_EQ(first.updatedXp, 10);
    EXPECT_EQ(first.speedCameraCooldown.ValueOr(CareerType::Police, 0), Clock::UtcNow().Ticks());
    // The police entry is added beside the drifter's, which must survive the write.
    EXPECT_EQ(first.speedCameraCooldown.size(), 2u);

    // Repairs within the cooldown pay nothing, then or later.
    Witness(player, "GainFixCamera");
    Witness(player, "GainFixCamera");
    // Exactly five minutes after the first reward the cooldown still holds; one second later it is
    // over.
    Clock::Advance(TimeSpan::FromMinutes(5));
    EXPECT_NE(Camera().errorCode, Code::Success) << "the police's cooldown is five minutes";
    Clock::Advance(TimeSpan::FromSeconds(1));
    // Two repairs were noted, yet this pays for one, from 10 to 20. Six minutes later, well past
    // the next cooldown, the other brings nothing.
    EXPECT_EQ(Camera().updatedXp, 20);
    Clock::Advance(TimeSpan::FromMinutes(6));
    EXPECT_NE(Camera().errorCode, Code::Success);
    EXPECT_EQ(Statistic("PoliceXp"), 20);
}

// With claim false the step is opened, with true its reward is taken. The step name goes out with
// ", MainGame" after it, and the result's type carries the same full text.
UpdateCareerOnBoardingRewardResult OnBoarding(TestPlayer& player, const char* step, bool claim) {
    return player.Wrapped<UpdateCareerOnBoardingRewardResult>(
        Constant::FunctionUpdateCareerOnBoardingReward,
        UpdateCareerOnBoardingRewardRequest{.isClaimAction = claim,
                                            .progressActionType = std::string(step) + ", MainGame"});
}

// Stands apart from the Promotion fixture, whose constructor selects a career: the second step
// must still be shut here for lack of one.
TEST(CareerOnBoardingPath, EachStepOpensInTurnAndPaysOnceHoweverConcurrentlyItIsClaimed) {
    TestServices services;
    TestPlayer player{services};
    const std::string coins = Constant::CoinItemId;
    const int startingCoins = player.Amount(coins);

    EXPECT_NE(OnBoarding(player, "FirstCareerOnBoardingAction", true).errorCode, Code::Success) << "claimed unopened";
    ASSERT_EQ(OnBoarding(player, "FirstCareerOnBoardingAction", false).errorCode, Code::Success);
    // The vector has its full size before the threads start, so each writes to an element of its
    // own and nothing is moved under them.
    std::vector<UpdateCareerOnBoardingRewardResult> claims(8);
    {
        // The threads are joined when this vector goes out of scope at the closing brace, so the
        // results are complete before they are counted.
        std::vector<std::jthread> taps;
        for (auto& claim : claims)
            taps.emplace_back([&] { claim = OnBoarding(player, "FirstCareerOnBoardingAction", true); });
    }
    // One claim in eight may succeed. This has to stop the test on failure, because the next check
    // dereferences the successful claim that it finds.
    ASSERT_EQ(std::ranges::count(claims, Code::Success, &UpdateCareerOnBoardingRewardResult::errorCode), 1);
    EXPECT_EQ(std::ranges::find(claims, Code::Success, &UpdateCareerOnBoardingRewardResult::errorCode)->type,
              "FirstCareerOnBoardingAction, MainGame");
    // The reward is 1000 once; a second claim let through would show as 2000.
    EXPECT_EQ(player.Amount(coins), startingCoins + 1000);

    EXPECT_NE(OnBoarding(player, "SecondCareerOnBoardingAction", false).errorCode, Code::Success) << "no career yet";
    // Each step waits for the one before it to be claimed, and the second has not even been
    // opened.
    EXPECT_NE(OnBoarding(player, "ThirdCareerOnBoardingAction", false).errorCode, Code::Success)
        << "the car before the career has been claimed";
    // Choosing a career is what the second step was waiting for. It still has to be opened and
    // claimed before the third.
    player.Wrapped(Constant::FunctionCareerPathSelection,
                   CareerPathSelectionRequest{.selectedCareer = CareerType::Drifter});
    ASSERT_EQ(OnBoarding(player, "SecondCareerOnBoardingAction", false).errorCode, Code::Success);
    ASSERT_EQ(OnBoarding(player, "SecondCareerOnBoardingAction", true).errorCode, Code::Success);
    ASSERT_EQ(OnBoarding(player, "ThirdCareerOnBoardingAction", false).errorCode, Code::Success);
    const UpdateCareerOnBoardingRewardResult car = OnBoarding(player, "ThirdCareerOnBoardingAction", true);
    ASSERT_EQ(car.claimedRewards.size(), 1u);
    EXPECT_EQ(car.claimedRewards[0].StackId, "Car");

    // The car has been claimed, so what holds the fourth step back is the rank. Setting the
    // drifter's rank to 2 is enough to open it.
    EXPECT_NE(OnBoarding(player, "FourthCareerOnBoardingAction", false).errorCode, Code::Success) << "still rank 1";
    player.Arrange([](LocalServices::Player& account) { account.SetStatistic("DrifterRank", 2); });
    EXPECT_EQ(OnBoarding(player, "FourthCareerOnBoardingAction", false).errorCode, Code::Success);
}

}  // namespace
}  // namespace NORV::Testing
