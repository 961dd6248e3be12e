#include <gtest/gtest.h>

#include "economy/data/store_data.h"
#include "local_services/backend/player.h"
#include "social/data/profile_badge_data.h"
#include "support/test_services.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using Code = NorvFunctionErrorCode;
using enum TierType;
using LocalServices::DataKind;

// The badges of a profile are public: a tier must be what the player has done, not what the game says.
class ProfileBadgeFunctions : public testing::Test {
protected:
    UpdateUserReadOnlyDataResult Write(const std::string& badges) {
        const UpdateUserReadOnlyDataRequest request{
            .key = "PlayerBadgeData", .value = badges, .userDataPermission = DataPermission::Public};
        return player.Wrapped<UpdateUserReadOnlyDataResult>(Constant::FunctionUpdateUserReadOnlyData, request);
    }
    std::string Stored() {
        std::string stored;
        player.Arrange([&](LocalServices::Player& account) {
            const auto data = account.AllData(DataKind::ReadOnly);
            if (data.contains("PlayerBadgeData")) stored = data.at("PlayerBadgeData").Value;
        });
        return stored;
    }
    static std::vector<PlayerBadge> Read(const std::string& text) { return FromJson<std::vector<PlayerBadge>>(text); }

    TestServices services;
    TestPlayer player{services};
};

const std::string AllAtMaster = ToJson(
    std::vector<PlayerBadge>{{"Player Spender", Master, 7}, {"Engine Master", Master, 7}, {"Pro Drifter", Master, 7}});

TEST_F(ProfileBadgeFunctions, TiersComeFromTheServersOwnRecords) {
    // A new player has spent nothing, has engines of level 0 and has not drifted.
    UpdateUserReadOnlyDataResult answer = Write(AllAtMaster);
    ASSERT_EQ(answer.errorCode, Code::Success);
    const std::vector<PlayerBadge> fresh{
        {"Player Spender", Iron, 0}, {"Engine Master", Iron, 1}, {"Pro Drifter", Iron, 2}};
    EXPECT_EQ(Read(Stored()), fresh);
    EXPECT_EQ(Read(answer.storedValue), fresh);

    // A paid pack of 1.99, a level 4 engine and 300,000 drift points, each counted by the server itself.
    const RedeemStorePurchaseRequest receipt{
        .store = "desktop", .productId = "keys-110", .transactionId = "0123456789abcdef0123456789abcdef"};
    ASSERT_EQ(player.Wrapped<RedeemStorePurchaseResult>(Constant::FunctionRedeemStorePurchase, receipt).errorCode,
              Code::Success);
    player.Arrange([](LocalServices::Player& account) {
        account.Grant("engine-sedan-4", 1);
        account.SetStatistic("Total Drift Points", 300000);
    });
    answer = Write(AllAtMaster);
    ASSERT_EQ(answer.errorCode, Code::Success);
    const std::vector<PlayerBadge> earned{
        {"Player Spender", Bronze, 0}, {"Engine Master", Silver, 1}, {"Pro Drifter", Silver, 2}};
    EXPECT_EQ(Read(Stored()), earned);
    EXPECT_EQ(Read(answer.storedValue), earned);

    // The game may keep only some of its badges; it still cannot lower or raise one.
    EXPECT_EQ(Read(Write(R"([{"badgeName": "Pro Drifter", "tierType": -1, "slotNo": 0}])").storedValue),
              (std::vector<PlayerBadge>{{"Pro Drifter", Silver, 2}}));
}

TEST_F(ProfileBadgeFunctions, AListThatIsNotOfTheThreeBadgesIsRefused) {
    ASSERT_EQ(Write(AllAtMaster).errorCode, Code::Success);
    const std::string kept = Stored();
    for (const std::string refused : {
             R"([{"badgeName": "Legend", "tierType": 6, "slotNo": 3}])",
             R"([{"badgeName": "Pro Drifter", "tierType": 0}, {"badgeName": "Pro Drifter", "tierType": 6}])",
             R"({"badgeName": "Pro Drifter"})",
             R"(not json)",
         }) {
        EXPECT_NE(Write(refused).errorCode, Code::Success) << refused;
        EXPECT_EQ(Stored(), kept) << refused;
    }
}

}  // namespace
}  // namespace NORV::Testing
