#include "backend/data/backend_player.h"
#include "backend/data/linked_accounts.h"
#include "core/base/manager.h"
#include "driver/driver.h"
#include "economy/data/game_inventory_data.h"
#include "probes/probes.h"

namespace NORV::Testing {

void AddBackendProbes(Driver& driver) {
    using namespace Velkor;
    driver.AddProbe("game.initialized", [] { return VelkorManager::IsGameInitialized(); });
    driver.AddProbe("player.id", [] { return Asset<BackendPlayerScriptableData>()->BackendId(); });
    driver.AddProbe("player.new", [] { return Asset<BackendPlayerScriptableData>()->Login().NewlyCreated; });
    driver.AddProbe("player.linked",
                    [] { return ToJsonTree(Asset<LinkedBackendAccountListData>()->Value(), {.enumsByName = true}); });
    driver.AddProbe("player.items", [] {
        Driver::Value ids = Driver::Value::array();
        for (const auto& [collection, records] : Asset<GameInventoryData>()->Value().userInventoryData) {
            for (const Inventory& record : records) ids.push_back(record.itemId);
        }
        return ids;
    });
}

}  // namespace NORV::Testing
