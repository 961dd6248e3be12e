/*
 * Grants tutorial XP to a test player through the update function and checks the running total,
 * the level changes and the refusals. The fixture is built anew for each test, so XP adds up
 * across the calls of one test and never between tests. The player is made from the services,
 * which must therefore be declared first.
 */
#include <gtest/gtest.h>

#include "gameplay/tutorial/data/tutorial.h"
#include "gameplay/tutorial/data/tutorial_functions.h"
#include "support/test_services.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using Code = NorvFunctionErrorCode;

// The title's levels: 2 at 120 XP, 3 at 390.
class TutorialExperience : public testing::Test {
protected:
    UpdatePlayerXpResult Grant(int xp) {
        return player.Wrapped<UpdatePlayerXpResult>(Constant::FunctionUpdatePlayerXp,
                                                    UpdatePlayerXpRequest{.updateXp = xp});
    }

    TestServices services;
    TestPlayer player{services};
};

TEST_F(TutorialExperience, TheTutorialGrantsUpToTheThirdLevelInAllAndLevelsUpWithItsRewards) {
    const UpdatePlayerXpResult first = Grant(150);
    ASSERT_EQ(first.errorCode, Code::Success);
    EXPECT_EQ(first.currentXp, 150);
    EXPECT_TRUE(first.isLevelUpdate);
    EXPECT_EQ(first.currentLevel, 2);
    EXPECT_FALSE(first.levelRewards.empty());

    // However much is asked for, no more than the third level's 390 in all.
    const UpdatePlayerXpResult second = Grant(100000);
    // Of the 100000 asked for, only 240 is added to the 150 already held.
    EXPECT_EQ(second.currentXp, 390);
    EXPECT_EQ((std::pair{second.lastLevel, second.currentLevel}), (std::pair{2, 3}));
    // At the cap a valid request still succeeds; it just changes neither total nor level.
    const UpdatePlayerXpResult third = Grant(390);
    EXPECT_EQ(third.errorCode, Code::Success);
    EXPECT_EQ(third.currentXp, 390);
    EXPECT_FALSE(third.isLevelUpdate);

    for (const int refused : {0, -50}) EXPECT_NE(Grant(refused).errorCode, Code::Success) << refused;
}

TEST_F(TutorialExperience, APlayerWhoHasFinishedTheTutorialsGetsNone) {
    player.Arrange([](LocalServices::Player& account) {
        // The finished mark is stored before the first request, so the refusal comes from the
        // account's data.
        account.SetData(LocalServices::DataKind::User, TutorialProgress::Key, R"({"isCompleted":true})");
    });
    EXPECT_NE(Grant(100).errorCode, Code::Success);
}

}  // namespace
}  // namespace NORV::Testing
