#include "economy/data/reward_event_data.h"
#include "local_services/backend/player.h"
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

}  // namespace
}  // namespace NORV::Testing
