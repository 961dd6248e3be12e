/*
 * Plays the missions through a signed-in player and checks drift counting, claims, daily resets,
 * career switches and saving. The helpers raise the same events as play does: a drift writes its
 * points to shared data and then announces its end, and a claim names the mission and its
 * category. Results are read back from the mission asset, the badges and the balances, or with
 * scripted expectations run by Play. Work that needs an answer takes effect after Settle or a
 * scripted wait, so checks come after those, and Reopen stands for a new start of the game that
 * must find the saved state again.
 */
#include "backend/data/backend_player.h"
#include "car/data/drift_data.h"
#include "car/garage/data/car_events.h"
#include "core/data/game_state.h"
#include "core/data/scene_flow.h"
#include "economy/data/economy_events.h"
#include "gameplay/missions/data/mission_actions.h"
#include "gameplay/missions/data/mission_data.h"
#include "gameplay/missions/data/missions.h"
#include "local_services/backend/player.h"
#include "platform/base/preferences.h"
#include "support/progression_fixture.h"
#include "ui/data/ui_events.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

// These are the categories under which missions are listed, claimed and saved; the career names
// differ, so the two careers keep separate progress.
constexpr const char* Daily = "DailyMission";
constexpr const char* DrifterMissions = "DrifterCareerMission";
constexpr const char* PoliceMissions = "PoliceCareerMission";

/// Two career missions of one class, a class that does not exist, and a coin for each 100 drift points.
const Json SmallCatalogue = ParseJson(R"({"GameCareerConfig_Dev": {"switchCooldownHour": -1}, "VelkorMissionsV2": {
    "CareerMission": [
        {"type": "BuyCarMission,MainGame", "uniqueId": "three", "actions": [{"type": "BuyCarMissionAction, MainGame", "carsToBuy": 3}]},
        {"type": "TeleportMission,MainGame", "uniqueId": "unknown"},
        {"type": "BuyCarMission,MainGame", "uniqueId": "one", "xp": 40, "rewards": [{"itemId": "nitro", "count": 2}],
         "actions": [{"type": "BuyCarMissionAction, MainGame", "carsToBuy": 1}]}],
    "XpRewaredMissions": [{"type": "XpRewardMission,MainGame", "actions": [{"type": "DriftExpRewardMissionAction, MainGame",
        "actionRewards": [{"itemId": "238e01f4-93ac-4250-9f95-9012047fad7b", "count": 100}]}]}]}})");

// Adds to the progression fixture the moves that a mission test repeats. The tests reach missions
// through the shared asset, so a reference taken from Find should be looked up again after Reopen.
class MissionTest : public ProgressionTest {
protected:
    // The title data has to be given at sign-in, before the career is chosen, because choosing a
    // career fills its mission list from the catalogue. Without an argument the fixture's own
    // catalogue applies.
    void StartAs(CareerType career, const Json& titleData = Json::object()) {
        SignIn(titleData);
        ASSERT_TRUE(ChooseCareer(career).isSuccess);
    }

    static MissionList Missions(const std::string& category) {
        return Asset<MissionScriptableData>()->Missions(category);
    }

    // Looks a mission up by its class and dereferences the result at once, so the class must be
    // among the loaded missions. With two missions of one class it cannot say which is meant;
    // those are taken from Missions by index.
    template <class T>
    static T& Find() {
        return *Asset<MissionScriptableData>()->GetMission<T>();
    }

    // Reads the first action alone, so it suits missions whose first action is the one under test,
    // and the mission must have at least one.
    static float Progress(const Mission& mission) { return mission.MissionActions()[0]->CurrentValue(); }

    /// Takes as long as the drift would at the highest rate, since the server pays no more than that.
    static void Drift(float points) {
        // The clock moves before the drift ends: 150 points take 150 / 75 + 1 = 3 seconds. The
        // extra second keeps even a tiny drift from taking no time.
        Clock::Advance(TimeSpan::FromSeconds(points / 75 + 1));
        Asset<DriftDataVariable>()->Value().driftSessionPoints = points;
        Asset(Events::DriftLost)->Raise();
    }

    // The event carries a shared pointer, so the mission must already be owned by one, as those in
    // the lists are.
    static void Claim(Mission& mission, const std::string& category) {
        Asset(Events::ClaimMission)->Raise({mission.shared_from_this(), category});
    }

    // Raises the return itself and then the garage state, in the order in which play reaches them,
    // and waits for the payment to be answered.
    void ReturnToGarage() {
        Asset(Events::ReturnToGarage)->Raise();
        Asset<GameStateScriptableEvent>()->Raise(GameState::Garage);
        Settle();
    }
};

TEST_F(MissionTest, EachDayStartsTheDailyMissionsOverAndDrawsCareerMissionsByRarity) {
    StartAs(CareerType::Drifter);
    for (int day = 0; day < 2; ++day) {
        std::map<ItemRarity, int> drawn;
        for (const MissionPtr& mission : Missions(DrifterMissions))
            ++drawn[dynamic_cast<VelkorCareerMission&>(*mission).MissionRarity()];
        // Six missions are drawn, and comparing the whole map also fails on a rarity that should
        // not be there.
        EXPECT_EQ(drawn,
                  (std::map<ItemRarity, int>{{ItemRarity::Common, 3}, {ItemRarity::Rare, 2}, {ItemRarity::Mythic, 1}}));
        EXPECT_TRUE(Find<DailyLoginMission>().IsClaimable());
        EXPECT_EQ(Progress(Find<CarDriftMission>()), 0);

        // Together with the zero checked above, exactly 100 here shows that a reopened game has
        // not left a second listener counting the same drift.
        Drift(100);
        EXPECT_EQ(Progress(Find<CarDriftMission>()), 100) << "counted twice on day " << day;
        Drift(5000);
        // The balance is read after the long drift, so the difference of 300 belongs to the login
        // claim alone. The 5000 points also leave progress behind that the next day has to clear.
        const int coins = Balance(CurrencyType::Coin);
        Claim(Find<DailyLoginMission>(), Daily);
        Settle();
        EXPECT_EQ(Balance(CurrencyType::Coin), coins + 300);

        Play("clock +24h");
        Reopen();
    }
}

TEST_F(MissionTest, ProgressIsSavedWithinFortySecondsAndSurvivesAFailedSave) {
    StartAs(CareerType::Police, SmallCatalogue);
    Drift(1234.5f);
    // Nothing asks for a save here; the wait just outlasts the forty seconds within which the
    // changed progress must have been sent.
    Play("wait 40.5");
    Reopen();
    // A drift counts its whole points, as the HUD shows them.
    EXPECT_EQ(Progress(Find<CarDriftMission>()), 1234);
    EXPECT_TRUE(HasBadge("MIS_REWARDDAILYMISSION_DailyLoginMission"));

    Play("server down");
    Drift(100);
    // The first wait lets a save fall due while the server is down, and the second gives the next
    // attempt its time. 1234 + 100 = 1334 then shows that the failed save was not dropped.
    Play("wait 41\nserver up\nwait 41");
    Reopen();
    EXPECT_EQ(Progress(Find<CarDriftMission>()), 1334);
}

TEST_F(MissionTest, AKeptDriftCountsItsWholePointsEverywhereAndACancelledOneNowhere) {
    StartAs(CareerType::Drifter);
    const auto* reward = Asset<MissionScriptableData>()->GetMissionAction<DriftExpRewardMissionAction>();
    ASSERT_NE(reward, nullptr);
    Drift(120.9f);
    // Had the cancelled drift counted, both totals would be 120 + 75 = 195. The fraction of 120.9
    // is dropped in the mission and in the reward action alike.
    Asset<DriftDataVariable>()->Value().driftSessionPoints = 75;
    Asset(Events::DriftCanceled)->Raise();
    EXPECT_EQ(Progress(Find<CarDriftMission>()), 120);
    EXPECT_EQ(reward->Total(), 120);
}

TEST_F(MissionTest, TheLastDailyMissionCompletesAfterAllTheOthersAndPaysALevel) {
    StartAs(CareerType::Drifter);
    Drift(5000);
    for (int miss = 0; miss < 3; ++miss) ReportMissionActions<NearMissMissionAction>();
    // Reporting 9 stops just short of the goal, which holds the last mission open; the 61 seconds
    // in the gameplay state below supply the rest.
    ReportMissionActions<SpendTimeInGameMissionAction>(9);
    EXPECT_FALSE(Find<LastDailyMission>().IsMissionComplete());
    Asset<GameStateScriptableEvent>()->Raise(GameState::Gameplay);
    Play("wait 61");
    ASSERT_TRUE(Find<LastDailyMission>().IsMissionComplete());

    // The listeners start here, after the progress was made, so that they hear nothing but the
    // claims.
    const Heard spinner(*Asset(Events::Processing));
    const Heard rewards(*Asset<RewardClaimedScriptableEvent>());
    const Heard levels(*Asset<LevelUpdateScriptableEvent>());
    Claim(Find<LastDailyMission>(), Daily);
    // The second claim is sent before the first is answered, as a double tap would. Both show and
    // hide the spinner, hence four entries, but one reward and one level-up may follow.
    Claim(Find<LastDailyMission>(), Daily);
    Settle();

    EXPECT_EQ(spinner, (std::vector{true, true, false, false}));
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].rewards[0].count, 10);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].nextLevel, "2");
    EXPECT_FALSE(HasBadge("MIS_REWARDDAILYMISSION_LastDailyMission"));
    Play("expect player.xp == 120\nexpect player.level == 2\nexpect keys == 74");
    ExpectInStepWithServer();

    Reopen();
    // A claim that was kept on the device alone would be open again here, and could pay a second
    // time.
    EXPECT_TRUE(Find<LastDailyMission>().IsClaimed());
    Play("expect player.xp == 120\nexpect player.level == 2");
}

TEST_F(MissionTest, BuyingACarCompletesItsMissionAndTheClaimFindsTheRightOneOfTwo) {
    StartAs(CareerType::Drifter, SmallCatalogue);
    Play("server grant Key 100");
    Reopen();
    Asset<RequestPurchaseCarScriptableEvent>()->Raise({CurrencyType::Key, "car-turath"});
    Settle();
    Play("expect keys == 10");
    const MissionList missions = Missions(DrifterMissions);
    // The catalogue lists three entries; the one whose class does not exist is left out and the
    // others keep their order, so index 0 needs three cars and index 1 needs one.
    ASSERT_EQ(missions.size(), 2u);
    EXPECT_TRUE(missions[1]->IsClaimable());
    EXPECT_TRUE(HasBadge("CAREERMISSION_BuyCarMission"));

    // One car is bought, so this claim is premature and must be refused. Both missions share a
    // class, so a lookup by class would confuse them.
    Claim(*missions[0], DrifterMissions);
    Claim(*missions[1], DrifterMissions);
    Settle();
    EXPECT_FALSE(missions[0]->IsClaimed());
    EXPECT_TRUE(missions[1]->IsClaimed());
    EXPECT_FALSE(HasBadge("CAREERMISSION_BuyCarMission"));
    // The 40 XP of a career mission go to the career and leave the player's own XP alone.
    Play("expect career.xp == 40\nexpect player.xp == 0");
    ExpectInStepWithServer();
}

TEST_F(MissionTest, SwitchingCareersAndBackRestoresTheProgress) {
    StartAs(CareerType::Police, SmallCatalogue);
    // Two reports bring the three-car mission to 2 of 3 and complete the one-car mission, which
    // lights the badge.
    ReportMissionActions<BuyCarMissionAction>();
    ReportMissionActions<BuyCarMissionAction>();

    ChooseCareer(CareerType::Drifter);
    EXPECT_TRUE(Missions(PoliceMissions).empty());
    EXPECT_FALSE(HasBadge("CAREERMISSION_BuyCarMission"));
    EXPECT_EQ(Progress(*Missions(DrifterMissions).at(0)), 0);
    // This purchase belongs to the drifter. If the careers shared progress, the police mission
    // would stand at 3 instead of 2 below.
    ReportMissionActions<BuyCarMissionAction>();

    Reopen();
    ChooseCareer(CareerType::Police);
    EXPECT_EQ(Progress(*Missions(PoliceMissions).at(0)), 2);
    EXPECT_TRUE(HasBadge("CAREERMISSION_BuyCarMission"));
    ReportMissionActions<BuyCarMissionAction>();
    EXPECT_TRUE(Missions(PoliceMissions)[0]->IsMissionComplete());
}

TEST_F(MissionTest, TheReturnToTheGaragePaysForTheDriftsOnce) {
    // Level 2 is put at 9999 XP, far above the 251 that the test gathers, so no level-up mixes its
    // own rewards into the balances.
    SignIn(Json{{"VelkorMissionsV2", SmallCatalogue["VelkorMissionsV2"]}, {"LevelData", {{"2", {{"xp", 9999}}}}}});
    Drift(1253);
    // The career is chosen between two drifts, so the unpaid points of the first must outlive the
    // change.
    ChooseCareer(CareerType::Drifter);
    Drift(757);

    Play("server down");
    ReturnToGarage();
    Play("server up\nexpect coins == 2000");
    ReturnToGarage();
    // The drifts are summed before the division: 1253 + 757 = 2010 points make 201 XP at one for
    // ten, where rounding each down would give 125 + 75 = 200. The third return then has nothing
    // left to pay.
    Play("expect player.xp == 201\nexpect coins == 2040");
    ReturnToGarage();
    ExpectInStepWithServer();

    Drift(500);
    Reopen();
    // The 500 points were not yet paid when the game was reopened, with no wait for a save in
    // between; they still add 50 XP to the 201.
    ReturnToGarage();
    Play("expect player.xp == 251\nexpect coins == 2050");
}

// A steady drifter scores some 700 points a minute, so a quarter of an hour with the starting coins buys the second
// car, and ten minutes do not.
TEST_F(MissionTest, AQuarterOfAnHourOfDriftingBuysTheSecondCar) {
    StartAs(CareerType::Drifter);
    const auto driftAndReturn = [this](int drifts) {
        for (int drift = 0; drift < drifts; ++drift) Drift(150);
        ReturnToGarage();
    };
    // At 150 points each, 47 drifts make 7050 points, about ten minutes' worth, and the 23 that
    // follow bring the sum to 10500, a quarter of an hour's.
    driftAndReturn(47);
    Play("expect coins < 10000");
    driftAndReturn(23);
    Play("expect coins >= 10000");

    Asset<RequestPurchaseCarScriptableEvent>()->Raise({CurrencyType::Coin, "car-turath"});
    Settle();
    Play("expect garage.owned contains car-turath");
}

TEST_F(MissionTest, ARefusedClaimKeepsTheDriftsAndAPlayerWithoutACareerIsPaidToo) {
    SignIn(SmallCatalogue);
    Drift(500);
    // The server loses the reward mission while the running game still has it, so the game asks
    // for a payment that the server refuses. The balance must not move on either side, and the
    // points must wait for the next return.
    Play(R"(server title VelkorMissionsV2 {"XpRewaredMissions": []})");
    ReturnToGarage();
    Play("expect coins == 2000");
    ExpectInStepWithServer();

    Play("server title VelkorMissionsV2 " + JsonText(SmallCatalogue["VelkorMissionsV2"]));
    ReturnToGarage();
    Play("expect coins == 2010");
}

TEST_F(MissionTest, ProgressThatThePhoneHeldCountsAtTheStartOnlyWhereItGoesFurtherThanTheServers) {
    StartAs(CareerType::Police, SmallCatalogue);
    // The key joins the account's id and the category, so progress held for one account is not
    // taken for another's.
    const std::string held = "MissionProgressHeld." + Asset<BackendPlayerScriptableData>()->BackendId() + "." + Daily;
    Drift(300);
    // The saved form is captured at both stages, so that each can be placed on the phone or on the
    // server later.
    const std::string at300 = Asset<MissionScriptableData>()->SavedForm(Daily);
    Drift(700);
    const std::string at1000 = Asset<MissionScriptableData>()->SavedForm(Daily);
    // Lets the server keep the 1000 points before the older copy is planted on the phone.
    Play("wait 40.5");

    // The phone held the 300 points that the server refused it, and the same account has since played on to 1000 on
    // another phone, which the server kept.
    ASSERT_TRUE(Preferences::Apply({{held, at300}}));
    Reopen();
    EXPECT_EQ(Progress(Find<CarDriftMission>()), 1000);
    EXPECT_FALSE(Preferences::HasKey(held));

    // The control: the server keeps the 300 points, and the phone held the 1000 that it refused; they count, and are
    // sent until the server keeps them.
    OnServer([&](LocalServices::Player& player) { player.SetData(LocalServices::DataKind::User, Daily, at300); });
    ASSERT_TRUE(Preferences::Apply({{held, at1000}}));
    Reopen();
    EXPECT_EQ(Progress(Find<CarDriftMission>()), 1000);
    // The key goes once the server has kept the progress, so waiting for it makes the read below
    // meaningful.
    WaitUntil([&] { return !Preferences::HasKey(held); });
    std::string kept;
    OnServer(
        [&](LocalServices::Player& player) { kept = player.Data(LocalServices::DataKind::User, Daily).value_or(""); });
    EXPECT_EQ(kept, at1000);
}

TEST_F(MissionTest, AnUnreadableCatalogueLeavesTheSavedProgressAlone) {
    StartAs(CareerType::Police, SmallCatalogue);
    Drift(5000);
    ReportMissionActions<BuyCarMissionAction>();
    Settle();
    // A number stands where a list is expected, so the career missions cannot be read. Saving an
    // empty list in their place would lose the completed purchase that the last check looks for.
    Play(R"(server title VelkorMissionsV2 {"CareerMission": 5})");
    Reopen();
    EXPECT_TRUE(Find<CarDriftMission>().IsClaimable());

    Play("server title VelkorMissionsV2 " + JsonText(SmallCatalogue["VelkorMissionsV2"]));
    Reopen();
    EXPECT_TRUE(Find<CarDriftMission>().IsClaimable());
    EXPECT_TRUE(Missions(PoliceMissions).at(1)->IsClaimable());
}

}  // namespace
}  // namespace NORV::Testing
