/*
 * Gathers reports that parts of the player's data are ready, and announces the data once none is
 * outstanding. Each report sets a flag and then tests all the flags; they are never cleared here,
 * so a later report announces again. Ownership is written to the cars first, so that listeners to
 * either event find it up to date.
 */
#include "core/startup/data_manager.h"

#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_functions.h"
#include "core/data/scene_flow.h"
#include "economy/data/game_inventory_data.h"

namespace NORV::Velkor {
namespace {

/// Not a rental, and not a gift that has run out. An expiry that cannot be read takes no car away.
bool ShowsOwnership(const InventoryItem& stack) {
    const Json& properties = stack.DisplayProperties;
    if (properties.contains(CarRentalEndProperty)) return false;
    const auto giftExpiry = properties.find("giftExpireTime");
    // Without an expiry the stack counts. With one, 0 or less means a gift that has run out and 1
    // or more one still held; text that is no number falls back to 1.
    return giftExpiry == properties.end() || TryFromJson<int64_t>(JsonText(*giftExpiry)).value_or(1) >= 1;
}

void MarkPurchasedCars() {
    const StacksByItemId* held = Asset<BackendPlayerInventoryData>()->GetInventoryItemsByCollection(DefaultCollection);
    for (const Ref<CarConfiguration>& car : Asset<CarContainer>()->CarConfigurations()) {
        const auto* stacks = held ? held->Find(car->carId) : nullptr;
        // One stack that shows ownership is enough, even beside a rental of the same car. The
        // others are set to empty, which also clears a mark left by an earlier pass; with no
        // collection at all, that is every car.
        car->SetPurchase(stacks && std::ranges::any_of(*stacks, ShowsOwnership) ? car->carId : "");
    }
}

}  // namespace

void DataManager::AddListeners() {
    Asset<DataInitializeStateScriptableEvent>()->AddListener(this, &DataManager::UpdateDataInitializeState);
}

void DataManager::UpdateDataInitializeState(DataInitializeState state) {
    // A state that is not among those waited for finds no entry and changes no flag.
    if (bool* isReady = dataInitializeState.Find(state)) *isReady = true;
    if (std::ranges::all_of(dataInitializeState, [](const auto& entry) { return entry.second; })) {
        StartRoutine(AnnounceData());
    }
}

Routine DataManager::AnnounceData() {
    MarkPurchasedCars();
    Asset(Events::GameDataPreInitialize)->Raise();
    co_await NextFrame();
    Asset(Events::GameDataInitialized)->Raise();
}

}  // namespace NORV::Velkor
