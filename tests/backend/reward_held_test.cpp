#include "backend/backend_fixture.h"
#include "backend/data/backend_player.h"
#include "backend/data/cloud_function.h"
#include "economy/data/inventory.h"
#include "gameplay/tutorial/data/tutorial_functions.h"
#include "local_services/backend/earnings_governor.h"
#include "online/data/wanted_functions.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using LocalServices::Earning;
using LocalServices::EarningsGovernor;

class RewardHeldTest : public BackendTest {
protected:
    /// Fills the hour of that way, so that whatever it pays next is held for later.
    void FillBound(Earning way, const std::string& itemId) {
        services.Backend().Arrange([&](const LocalServices::Realm& realm) {
            auto player = LocalServices::Player::Get(realm, Asset<BackendPlayerScriptableData>()->BackendId());
            EarningsGovernor::Pay(realm, player, way, {{itemId, 100'000'000}});
        });
    }

    void LearnSomething() {
        CallWrapped<UpdatePlayerXpResult>(Constant::FunctionUpdatePlayerXp, UpdatePlayerXpRequest{.updateXp = 10},
                                          {ApplicationOwner(), [this](const FunctionAnswer<UpdatePlayerXpResult>& a) {
                                               EXPECT_TRUE(a.Succeeded()) << a.Message();
                                               ++answers;
                                           }});
        Settle();
    }

    int answers = 0;
};

// Past a bound the back-end used to pay less and say nothing, so a player saw a reward shrink for no reason. An
// answer that holds something back now shows one toast, and an answer that holds nothing shows none.
TEST_F(RewardHeldTest, AnAnswerThatHoldsPartOfItsRewardShowsOneToastAndOthersNone) {
    // The tutorial's experience: up to that of its level.
    PatchTitle("LevelData", R"({"3": {"xp": 1000, "rewards": []}})");
    SignIn();
    LearnSomething();
    EXPECT_TRUE(toasts.empty());

    FillBound(Earning::Tutorial, "XP");
    LearnSomething();
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(toasts, std::vector<std::string>{"Reward Held"});
}

// A chase's reward tells of its own hold in the chase's words: the gateway adds no second toast.
TEST_F(RewardHeldTest, AHeldChaseRewardGetsNoSecondToast) {
    SignIn();
    FillBound(Earning::Chase, Constant::CoinItemId);
    Arrange([](LocalServices::Player& player) {
        player.Write(LocalServices::DataKind::Server, Constant::ServerDataBustedRewardsOwed,
                     BustedRewardsOwed{.count = 1});
    });
    bool held = false;
    CallPlain<ClaimBustedRewardsResult>(Constant::FunctionClaimDrifterBustedReward, ClaimBustedRewardsRequest{},
                                        {ApplicationOwner(), [&](const FunctionAnswer<ClaimBustedRewardsResult>& a) {
                                             held = !a.result.heldItems.empty();
                                         }});
    Settle();
    EXPECT_TRUE(held);
    EXPECT_TRUE(toasts.empty());
}

}  // namespace
}  // namespace NORV::Testing
