#include "car/data/drift_data.h"
#include "core/data/game_state.h"
#include "core/data/player_config.h"
#include "core/data/scene_flow.h"
#include "economy/data/economy_events.h"
#include "economy/data/reward_event_data.h"
#include "local_services/backend/player.h"
#include "platform/base/preferences.h"
#include "support/progression_fixture.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using RewardEventTest = ProgressionTest;

TEST_F(RewardEventTest, OnlyAnAccountOnItsFirstDayIsOfferedTheBox) {
    SignIn();
    const MysteryBox& box = Asset<MysteryBoxData>()->Value();
    EXPECT_TRUE(box.showMysteryBox);
    EXPECT_FALSE(box.playerMysteryBoxData.isRewardClaimed);

    // Without its record, the same account two days on is old: it is told so, once, and never offered the box.
    OnServer(
        [](LocalServices::Player& player) { player.RemoveData(LocalServices::DataKind::ReadOnly, "MysteryBoxData"); });
    Play("clock +49h");
    Reopen();
    const MysteryBox& later = Asset<MysteryBoxData>()->Value();
    EXPECT_FALSE(later.showMysteryBox);
    EXPECT_TRUE(later.playerMysteryBoxData.isRewardClaimed);
    OnServer([](LocalServices::Player& player) {
        EXPECT_EQ(
            player.Read<PlayerMysteryBoxData>(LocalServices::DataKind::ReadOnly, "MysteryBoxData").isRewardClaimed,
            true);
    });
}

TEST_F(RewardEventTest, TheBoxOpensOnceInsideItsWindowAndEveryOtherTryIsAnswered) {
    SignIn(ParseJson(R"({"MysteryBoxData": {"rewardList": [{"rewardID": "mystery-box-keys", "probability": "1"}]}})"));
    const Asset<MysteryBoxData> box;
    Owner listener;
    std::vector<std::string> answers;
    box->mysteryBoxRewardsGranted.Add(&listener, [&](const std::vector<Inventory>&) { answers.push_back("granted"); });
    box->mysteryBoxGrantFailed.Add(&listener, [&](bool isError) { answers.push_back(isError ? "error" : "empty"); });
    const auto open = [&] {
        box->onClaimBtnClick();
        Settle();
    };

    open();
    Play("clock +1h\nwait 0.1");
    open();
    open();
    EXPECT_EQ(answers, (std::vector<std::string>{"error", "granted", "error"}));
    Play("expect keys == 140");
    EXPECT_TRUE(box->Value().playerMysteryBoxData.isRewardClaimed);
    EXPECT_FALSE(box->Value().showMysteryBox);
    ExpectInStepWithServer();
}

class FalconTest : public ProgressionTest {
protected:
    /// A play that kept these drift points ends: the falcon's record takes them, and the back-end's report of the
    /// total drift points, which the back-end counts toward the target, goes with them unless it is left out.
    void ReturnToGarage(int points, bool isReported = true) {
        Preferences::SetInt(DriftData::DriftPointsKey, points);
        if (isReported) {
            Play("clock +1m");
            Preferences::SetString(DriftData::SuccessfulDriftPointsKey, ToJson(std::vector<double>{double(points)}));
            Asset<DriftDataVariable>()->Value().driftPoints = static_cast<float>(points);
            Asset(Events::ReturnToGarage)->Raise();
        }
        Asset<GameStateScriptableEvent>()->Raise(GameState::Garage);
        Settle();
    }
    const PlayerMysteriousFalconData& Record() const {
        return Asset<MysteriousFalconData>()->Value().playerMysteriousFalconData;
    }
};

TEST_F(FalconTest, TheTargetFreesTheFalconWhoseRewardsArePaidOnceAndTakeNoMorePoints) {
    SignIn(ParseJson(R"({"MysteriousFalconData": {"targetPoints": 1000}})"));
    Asset<PlayerConfigScriptableData>()->Value().isTutorialCompleted = false;
    ReturnToGarage(900, false);
    EXPECT_EQ(Record().currentPoints, 0);
    EXPECT_TRUE(Preferences::HasKey("DriftPoints"));

    Asset<PlayerConfigScriptableData>()->Value().isTutorialCompleted = true;
    ReturnToGarage(900);
    EXPECT_EQ(Record().currentPoints, 900);
    EXPECT_FALSE(Record().canClaimReward);
    // Reaching the target exactly frees the falcon, and its rewards come at once.
    ReturnToGarage(100);
    Play("wait probe coins == 12000\nexpect keys == 160");
    EXPECT_EQ(Record().currentPoints, 1000);
    EXPECT_TRUE(Record().isRewardClaimed);
    EXPECT_FALSE(Record().canClaimReward);

    // A claimed record takes no more points, so it cannot be claimed again; nor does the server pay twice.
    ReturnToGarage(10);
    EXPECT_EQ(Record().currentPoints, 1000);
    EXPECT_TRUE(Record().isRewardClaimed);
    Asset(Events::InventoryItemObtained)->Raise("falcon");
    Settle();
    Play("expect coins == 12000\nexpect keys == 160");
    ExpectInStepWithServer();
}

TEST_F(FalconTest, OnlyDriftPointsThatTheBackEndKeptFreeTheFalcon) {
    SignIn(ParseJson(R"({"MysteriousFalconData": {"targetPoints": 1000}})"));
    Asset<PlayerConfigScriptableData>()->Value().isTutorialCompleted = true;
    // Points that the back-end never saw reach the target in the game's own record, and pay nothing.
    ReturnToGarage(1000, false);
    EXPECT_TRUE(Record().canClaimReward);
    Play("expect coins == 2000");
    // Once the back-end has kept them from the next report, the falcon's rewards come.
    Asset<PlayerConfigScriptableData>()->Value().isTutorialCompleted = false;
    ReturnToGarage(1000);
    Play("wait probe coins == 12000");
    Reopen();
    EXPECT_TRUE(Record().isRewardClaimed);
    EXPECT_EQ(Record().currentPoints, 1000);
}

TEST_F(FalconTest, PointsLeftWhileTheEventIsNotRunningAreDropped) {
    // Two days ahead of the test's clock, with its end still to come.
    const Json dates = {{"startDate", DateTime(2030, 3, 12).Ticks()}, {"endDate", DateTime(2030, 3, 20).Ticks()}};
    SignIn(Json{{"MysteriousFalconData", dates}});
    Asset<PlayerConfigScriptableData>()->Value().isTutorialCompleted = true;
    EXPECT_FALSE(Asset<MysteriousFalconData>()->Value().isEventRunning);
    ReturnToGarage(500);
    EXPECT_FALSE(Preferences::HasKey("DriftPoints"));
    EXPECT_EQ(Record().currentPoints, 0);
}

}  // namespace
}  // namespace NORV::Testing
