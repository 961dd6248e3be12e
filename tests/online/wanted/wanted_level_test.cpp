#include <gtest/gtest.h>

#include "gameplay/career/data/wanted_system_data.h"
#include "online/wanted/game_server_wanted_system_manager.h"

namespace NORV::Velkor {
namespace {

TEST(WantedLevelTest, TheCeilingIsThatOfTheNextStarOrOfTheLastAtTheTop) {
    const std::vector<WantedSystemPoint> points{{1, 20}, {2, 50}, {3, 100}};
    const struct {
        std::vector<WantedSystemPoint> points;
        int stars;
        int ceiling;
    } cases[] = {
        {points, 0, 20},
        {points, 2, 100},
        // At the top the last entry's, and past it, or with a gap, none.
        {points, 3, 100},
        {points, 4, 0},
        {{{1, 20}, {3, 100}}, 1, 0},
        {{}, 0, 0},
    };
    for (const auto& [list, stars, ceiling] : cases) {
        EXPECT_EQ(GameServerWantedSystemManager::MaxHitPointsFor(list, stars), ceiling) << stars << " stars";
    }
}

}  // namespace
}  // namespace NORV::Velkor
