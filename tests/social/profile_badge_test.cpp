#include "backend/data/backend_events.h"
#include "backend/data/backend_player.h"
#include "backend/data/cloud_function.h"
#include "car/garage/data/car_events.h"
#include "local_services/backend/player.h"
#include "social/data/profile_badge_data.h"
#include "support/progression_fixture.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

class ProfileBadgeTest : public ProgressionTest {
protected:
    std::vector<PlayerBadge> StoredBadges() {
        std::vector<PlayerBadge> badges;
        OnServer([&](LocalServices::Player& player) {
            if (const auto text = player.Data(LocalServices::DataKind::ReadOnly, "PlayerBadgeData"))
                badges = FromJson<std::vector<PlayerBadge>>(*text);
        });
        return badges;
    }
};

TierType TierOf(const std::vector<PlayerBadge>& badges, const std::string& name) {
    const auto found = std::ranges::find(badges, name, &PlayerBadge::badgeName);
    return found == badges.end() ? TierType::None : found->tierType;
}

TEST_F(ProfileBadgeTest, TheFirstLoginStoresEveryBadgeAndLaterOnlyChangedTiersAreWritten) {
    SignIn();
    std::vector<PlayerBadge> stored = StoredBadges();
    ASSERT_EQ(stored.size(), 3u);
    for (const auto& [name, slot] : {std::pair{Constant::PlayerSpenderBadge, 0},
                                     {Constant::EngineMasterBadge, 1},
                                     {Constant::ProDrifterBadge, 2}}) {
        const auto badge = std::ranges::find(stored, name, &PlayerBadge::badgeName);
        ASSERT_NE(badge, stored.end()) << name;
        EXPECT_EQ(badge->slotNo, slot);
        EXPECT_EQ(badge->tierType, TierType::Iron);
    }
    EXPECT_EQ(Asset<ProfileBadgeData>()->Value().playerBadges.size(), 3u);

    // No engine has moved "Engine Master" off its first tier: nothing is written.
    const Heard sent(*Asset<BackendExecuteFunctionScriptableEvent>());
    Asset<EngineUpgradedScriptableEvent>()->Raise({});
    Settle();
    EXPECT_TRUE(sent.empty());

    // The game's own count says more than the server has: the server's tier is stored, and the profile shows it.
    Asset<BackendPlayerScriptableData>()->Login().Statistics.push_back({"Total Drift Points", 60000});
    Asset(Events::StatisticUpdated)->Raise("any");
    Settle();
    EXPECT_EQ(TierOf(StoredBadges(), Constant::ProDrifterBadge), TierType::Iron);
    EXPECT_EQ(TierOf(Asset<ProfileBadgeData>()->Value().playerBadges, Constant::ProDrifterBadge), TierType::Iron);

    OnServer([](LocalServices::Player& player) { player.SetStatistic("Total Drift Points", 60000); });
    Asset(Events::StatisticUpdated)->Raise("any");
    Settle();
    stored = StoredBadges();
    EXPECT_EQ(TierOf(stored, Constant::ProDrifterBadge), TierType::Bronze);
    EXPECT_EQ(TierOf(stored, Constant::EngineMasterBadge), TierType::Iron);
    EXPECT_EQ(TierOf(Asset<ProfileBadgeData>()->Value().playerBadges, Constant::ProDrifterBadge), TierType::Bronze);
}

}  // namespace
}  // namespace NORV::Testing
