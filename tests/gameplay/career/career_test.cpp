#include "core/data/player_config.h"
#include "core/data/scriptable_timer.h"
#include "core/data/variables.h"
#include "gameplay/career/career_manager.h"
#include "gameplay/career/data/career_ability.h"
#include "gameplay/career/data/career_badge_data.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/career/data/career_functions.h"
#include "gameplay/career/data/career_on_boarding_data.h"
#include "gameplay/career/data/wanted_system_data.h"
#include "local_services/backend/player.h"
#include "platform/base/preferences.h"
#include "platform/phone/local_notifications.h"
#include "support/progression_fixture.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using CareerTest = ProgressionTest;

TEST_F(CareerTest, TheChoiceSurvivesARestartAndCanBeSwitchedOnlyAfterTheCooldown) {
    SignIn();
    Play("expect career == None");
    EXPECT_TRUE(ChooseCareer(CareerType::Police).isSuccess);
    EXPECT_TRUE(Asset<PlayerConfigScriptableData>()->Value().isTutorialCompleted);
    OnServer([](LocalServices::Player& player) {
        EXPECT_EQ(player.Items("police").size(), 2u);
        player.SetStatistic("PoliceRank", 3);
        player.SetStatistic("PoliceXp", 120);
    });

    Play("clock +1230m");
    Reopen();
    Play("expect career == Police\nexpect career.rank == 3\nexpect career.xp == 120");
    EXPECT_EQ(ChooseCareer(CareerType::Drifter).message, "You can switch careers in 3h 29m.");
    EXPECT_FALSE(ChooseCareer(CareerType::Police).isSuccess);

    Play("wait 6");
    OnServer([](LocalServices::Player& player) { EXPECT_EQ(player.TagData().policeRank, 3); });

    Play("clock +4h");
    Reopen();
    EXPECT_TRUE(ChooseCareer(CareerType::Drifter).isSuccess);
    Play("expect career == Drifter\nexpect career.rank == 1\nexpect career.xp == 0");
}

TEST_F(CareerTest, APromotionWaitSurvivesARestartAndEndsInTheNextRankOnce) {
    SignIn();
    ChooseCareer(CareerType::Police);
    OnServer([](LocalServices::Player& player) { player.SetStatistic("PoliceXp", 260); });
    Reopen();

    std::optional<bool> requested;
    Owner asker;
    Asset<CareerData>()->requestForPromotion(
        {&asker, [&](bool isSuccess, const std::string&) { requested = isSuccess; }});
    WaitUntil([&] { return requested.has_value(); });
    ASSERT_TRUE(*requested);
    EXPECT_TRUE(Asset<ScriptableTimerManager>()->HasTimer("CareerPromotionTimerId"));
    // The phone reminds the player when the wait ends.
    const auto isReminded = [] {
        return std::ranges::any_of(LocalNotifications::All(), [](const auto& scheduled) { return scheduled.id == 2; });
    };
    EXPECT_TRUE(isReminded());

    Reopen();
    EXPECT_TRUE(Asset<ScriptableTimerManager>()->HasTimer("CareerPromotionTimerId"));
    EXPECT_TRUE(Asset<CareerData>()->Value().playerCareerConfig.isRequestedForPromotion);

    // The wait ends while the game is closed: the rank must be known before the promotion is completed.
    Play("clock +3m");
    Reopen();
    Settle();
    Play("expect career.rank == 2\nexpect career.xp == 60");
    EXPECT_FALSE(Asset<ScriptableTimerManager>()->HasTimer("CareerPromotionTimerId"));
    OnServer([](LocalServices::Player& player) {
        EXPECT_EQ(player.Statistic("PoliceRank"), 2);
        EXPECT_EQ(player.TagData().policeRank, 2);
    });
    Reopen();
    Play("expect career.rank == 2");
}

TEST_F(CareerTest, ActivitiesAndCamerasPayWhatTheServerSaysAndAnswerTheLatestCaller) {
    SignIn();
    ChooseCareer(CareerType::Drifter);
    // A police repair earlier must not hold back the drifter's first broken camera. What is paid is what a game server
    // saw: a broken camera, an escape and an opened door.
    OnServer([](LocalServices::Player& player) {
        player.Write(LocalServices::DataKind::ReadOnly, Constant::ReadOnlySpeedCameraCooldown,
                     SpeedCameraCooldowns{{CareerType::Police, Clock::UtcNow().Ticks()}});
        WitnessedCareerActivities witnessed;
        for (const char* activity : {"GainBreakCamera", "GainEscapeFromPoliceCar", "GainOpenJailDoor"})
            witnessed.activities.push_back({.careerType = CareerType::Drifter, .activityType = activity});
        player.Write(LocalServices::DataKind::Server, Constant::ServerDataWitnessedCareerActivities, witnessed);
    });
    Reopen();
    CareerManager& manager = *GetManager<CareerManager>();
    EXPECT_TRUE(manager.CanUpdateCareerXp());
    Asset<CareerData>()->handleSpeedCamActivity();
    Settle();
    Play("expect career.xp == 10");
    EXPECT_FALSE(manager.CanUpdateCareerXp()) << "the drifter's own cooldown now runs";
    Asset<CareerData>()->handleSpeedCamActivity();
    Settle();
    Play("expect career.xp == 10");

    Owner caller;
    std::vector<std::string> heard;
    manager.ExecuteCareerActivity("GainEscapeFromPoliceCar", {&caller, [&](bool isSuccess) {
                                                                  heard.push_back(fmt::format("first {}", isSuccess));
                                                              }});
    manager.ExecuteCareerActivity("GainOpenJailDoor");
    manager.ExecuteCareerActivity(
        "NoSuchActivity", {&caller, [&](bool isSuccess) { heard.push_back(fmt::format("third {}", isSuccess)); }});
    Settle();
    // One callback is kept: the latest caller hears the first answer to arrive, whichever of the three that is, and
    // nobody hears twice.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].starts_with("third ")) << heard[0];
    // The server pays each once, in whichever order it takes the calls. The phone shows the answer that came last,
    // which need not be the last the server made, so the total is read where it is kept.
    int xp = 0;
    OnServer([&](LocalServices::Player& player) {
        xp = player.Statistic(CareerUtil::KeysOf(CareerType::Drifter)->xpStatistic);
    });
    EXPECT_EQ(xp, 75);
}

TEST_F(CareerTest, ACareerRememberedByThePhoneDoesNotLendItsRankToAnother) {
    SignIn();
    ChooseCareer(CareerType::Drifter);
    OnServer([](LocalServices::Player& player) {
        player.SetStatistic("PoliceRank", 7);
        player.SetStatistic("PoliceXp", 900);
    });
    Preferences::SetInt(Constant::SelectedCareerProtectedPrefs, static_cast<int>(CareerType::Police));

    Reopen();
    Play("expect career == Drifter\nexpect career.rank == 1\nexpect career.xp == 0");
}

TEST_F(CareerTest, AFailedChoiceIsAnsweredAndBadTitleDataCostsOnlyItself) {
    SignIn(ParseJson(R"({"GameCareerConfig_Dev": {"switchCooldownHour": "soon"},
                         "WantedSystem": {"drifterConfig": {"wantedAlertStar": []}}})"));
    EXPECT_EQ(Asset<CareerData>()->Value().gameCareerConfig.policeCareer.ranks.back().rankLevel, 10);
    EXPECT_EQ(Asset<WantedSystemData>()->Value().drifterConfig.drifterImpact, 5);

    Play("server down");
    EXPECT_FALSE(ChooseCareer(CareerType::Police).isSuccess);
    Play("server up\nexpect career == None");
    EXPECT_TRUE(ChooseCareer(CareerType::Police).isSuccess);
}

/// The steps of the career path, from the welcome to the ranks, as the game reports and claims them.
class CareerPathTest : public ProgressionTest {
protected:
    static constexpr std::string_view CareerStep = "SecondCareerOnBoardingAction, MainGame";
    static constexpr std::string_view FirstCarStep = "ThirdCareerOnBoardingAction, MainGame";

    static CareerOnBoardingStep StepOf(std::string_view type) {
        for (const CareerOnBoardingStep& step :
             Asset<CareerOnBoardingRewardScriptableData>()->Value().gameOnBoardingConfig.onBoardingActions) {
            if (step->type == type) return step;
        }
        ADD_FAILURE() << "the path has no " << type;
        return CareerOnBoardingStep();
    }

    /// Whether the report that the player has reached the step succeeded.
    bool Report(const CareerOnBoardingStep& step) {
        std::optional<bool> answer;
        Owner reporter;
        Asset<CareerOnBoardingEventCollection>()->onCareerOnBoardingActionCompleted.Raise(
            {.onBoardingAction = step, .responseAction = {&reporter, [&answer](bool isDone) { answer = isDone; }}});
        WaitUntil([&answer] { return answer.has_value(); });
        return answer.value_or(true);
    }
};

TEST_F(CareerPathTest, EveryOnboardingReportIsAnsweredAndOnlyACompletedStepSucceeds) {
    SignIn();
    EXPECT_FALSE(Report(nullptr));
    // A rank step before its rank, refused on the device; the first car before the career's reward, by the server.
    EXPECT_FALSE(Report(StepOf("FourthCareerOnBoardingAction, MainGame")));
    EXPECT_FALSE(Report(StepOf(FirstCarStep)));
    EXPECT_FALSE(StepOf(FirstCarStep)->isCompleted);

    ChooseCareer(CareerType::Drifter);
    Settle();
    EXPECT_TRUE(Report(StepOf(CareerStep)));
    EXPECT_TRUE(StepOf(CareerStep)->isCompleted);
}

TEST_F(CareerPathTest, TheCareersStepClaimedAsTheCareerArrivesIsClaimedOnceTheBackEndHasCompletedIt) {
    SignIn();
    // The tutorial claims the career's step as soon as it hears of the career, however long the back-end then takes
    // over the step's completion: on a slow link it used to find the step not yet completed, leave it unclaimed, and
    // so the first car, which opens only after it, could never be reached.
    std::optional<bool> claimed;
    Owner tutorial;
    Asset<CareerData>()->onPlayerCareerInitialized.Add(&tutorial, [&](CareerType) {
        Asset<CareerOnBoardingEventCollection>()->onCareerOnBoardingActionClaimed.Raise(
            {.claimWithoutRandomReward = true,
             .actionReward = StepOf(CareerStep),
             .responseAction = {&tutorial, [&](bool isDone, const std::string&) { claimed = isDone; }}});
    });
    ChooseCareer(CareerType::Police);
    WaitUntil([&] { return claimed.has_value(); });
    EXPECT_TRUE(claimed.value_or(false));
    EXPECT_TRUE(StepOf(CareerStep)->isClaimed);
    EXPECT_TRUE(Report(StepOf(FirstCarStep)));
}

TEST_F(CareerTest, EveryRankHasABadgeAndNoOtherNumberDoes) {
    SignIn();
    const Asset<CareerBadgeData> badges;
    EXPECT_TRUE(badges->GetBadgeImage(CareerType::Police, 10));
    for (const int rank : {-1, 0, 11}) EXPECT_FALSE(badges->GetBadgeImage(CareerType::Police, rank));

    std::string title;
    EXPECT_TRUE(badges->GetBadgeImage({.careerType = 2, .drifterRank = 0}, title));
    EXPECT_EQ(title, "Rookie");
    EXPECT_FALSE(badges->GetBadgeImage({.careerType = 77}, title));
    EXPECT_EQ(title, "");
}

TEST(CareerData, HitCountersGrowAndExpire) {
    const Asset<CareerData> career;
    DrifterCareer& tuning = career->Value().gameCareerConfig.drifterCareer;
    tuning.hitThresholdToStopMapping = {{10, 6}, {1, 3}, {5, 4}};
    tuning.damageResetDuration = 3;
    for (const auto [level, hits] : {std::pair{0, 3}, {1, 3}, {4, 4}, {10, 6}, {12, 6}})
        EXPECT_EQ(career->GetHitCounter(level), hits);

    career->AddPlayerInHitData(4, "Officer", 5);
    career->AddPlayerInHitData(4, "Officer", 9);
    EXPECT_EQ(career->Progression().hitData.at(4).hitCounter, 2);
    EXPECT_EQ(career->Progression().hitData.at(4).hitsRequiredToStopDrifter, 5);

    bool isDone = false;
    StartTask(career.Get(), career->ResetDamageCounterRoutine({career.Get(), [&] { isDone = true; }}));
    RunSeconds(2.5);
    EXPECT_FALSE(isDone);
    Asset<DateTimeVariable>()->SetValue(Asset<DateTimeVariable>()->Value().AddSeconds(3));
    RunSeconds(2);
    EXPECT_TRUE(isDone);
}

TEST(CareerAbilities, RecordsAreReadAsTheClassThatTheyName) {
    for (const char* type : {"GameStopAbilityData", "GameStopAbilityData, MainGame"}) {
        const auto limits = ReadGameAbilityData({{"type", type}, {"maxSubStackOfStop", 4}});
        const Json charged = ToJsonTree(limits->FullyCharged(DateTime(77)));
        const auto held = ReadPlayerAbilityData("PlayerStopAbilityData", charged);
        EXPECT_EQ(dynamic_cast<PlayerStopAbilityData&>(*held).allowedStops, 4);
        EXPECT_EQ(held->updatedTime, 77);
    }
    EXPECT_THROW(ReadGameAbilityData({{"type", "Teleport"}}), JsonError);
    EXPECT_EQ(ReadPlayerAbilityData("DrifterPlayerFakeIdData", Json())->updatedTime, 0);
    EXPECT_FALSE(ReadPlayerAbilityData("Teleport", Json()));
}

}  // namespace
}  // namespace NORV::Testing
