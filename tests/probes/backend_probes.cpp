/*
 * Registers probes for the game's start-up, the player's account and the inventory. They read
 * shared data assets when called, except for the start-up flag, which comes from the manager, and
 * the home screen's name, which is read from the text on display. Comparing that text with
 * player.name tells whether the screen shows the configured name.
 */
#include "backend/data/backend_player.h"
#include "backend/data/linked_accounts.h"
#include "core/base/manager.h"
#include "core/data/player_config.h"
#include "driver/driver.h"
#include "economy/data/game_inventory_data.h"
#include "platform/canvas/text.h"
#include "platform/scene/scene.h"
#include "probes/probes.h"
#include "ui/screens/home/home_view.h"

namespace NORV::Testing {

void AddBackendProbes(Driver& driver) {
    using namespace Velkor;
    driver.AddProbe("game.initialized", [] { return VelkorManager::IsGameInitialized(); });
    driver.AddProbe("player.id", [] { return Asset<BackendPlayerScriptableData>()->BackendId(); });
    driver.AddProbe("player.new", [] { return Asset<BackendPlayerScriptableData>()->Login().NewlyCreated; });
    driver.AddProbe("player.linked",
                    [] { return ToJsonTree(Asset<LinkedBackendAccountListData>()->Value(), {.enumsByName = true}); });
    driver.AddProbe("player.name", [] { return Asset<PlayerConfigScriptableData>()->Value().playerName; });
    // The name that the home screen shows for its player, empty while the screen is not open.
    driver.AddProbe("home.name", [] {
        const Ref<HomeView> home = Scenes::FindFirst<HomeView>();
        return home && home->IsOpen() ? home->playerName->GetText() : std::string();
    });
    driver.AddProbe("player.items", [] {
        // Starts as an array so that an empty inventory still gives a list. Collections are
        // flattened and their keys dropped, so two records of one item list its id twice.
        Driver::Value ids = Driver::Value::array();
        for (const auto& [collection, records] : Asset<GameInventoryData>()->Value().userInventoryData) {
            for (const Inventory& record : records) ids.push_back(record.itemId);
        }
        return ids;
    });
}

}  // namespace NORV::Testing
