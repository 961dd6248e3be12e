#include <gtest/gtest.h>

#include "content/world/station_prison.h"
#include "content/world/world_content.h"
#include "gameplay/career/game_play_prison_controller.h"
#include "platform/base/json.h"

namespace NORV::Velkor {
namespace {

TEST(StationPrison, TheGameServerGivesEveryCellOfTheStationsJail) {
    RegisterWorldContent();
    const WorldArt art;
    // Built on an inactive object, as a scene's builder is run: nothing of it starts.
    const Ref<SceneObject> station = SceneObject::Create("Station", false);
    AddStationPrison(*station, {60, 60}, art);
    const Ref<GamePlayPrisonController> prison =
        station->GetComponentInChildren<GamePlayPrisonController>(Search::IncludeInactive);
    ASSERT_TRUE(prison);
    std::vector<int> cells;
    for (const auto& [key, slot] : prison->prisonCellPoints) cells.push_back(key);

    // A cell that the server does not list is refused to the officer who walks his prisoner to it.
    const auto maps = LoadTuning<Json>("tuning/game_server.json").at("maps");
    for (const auto& [map, rules] : maps.items()) {
        for (const Json& plan : rules.at("prisons")) EXPECT_EQ(plan.at("cells").get<std::vector<int>>(), cells) << map;
    }
}

}  // namespace
}  // namespace NORV::Velkor
