#include "core/startup/data_manager.h"

#include "core/data/scene_flow.h"

namespace NORV::Velkor {

void DataManager::AddListeners() {
    VelkorManager::AddListeners();
    Asset<DataInitializeStateScriptableEvent>()->AddListener(this, &DataManager::UpdateDataInitializeState);
}

void DataManager::RemoveListeners() {
    Asset<DataInitializeStateScriptableEvent>()->RemoveListener(this, &DataManager::UpdateDataInitializeState);
}

void DataManager::UpdateDataInitializeState(DataInitializeState state) {
    if (bool* isReady = dataInitializeState.Find(state)) *isReady = true;
    if (std::ranges::all_of(dataInitializeState, [](const auto& entry) { return entry.second; })) {
        StartRoutine(AnnounceData());
    }
}

Routine DataManager::AnnounceData() {
    Asset(Events::GameDataPreInitialize)->Raise();
    co_await NextFrame();
    Asset(Events::GameDataInitialized)->Raise();
}

}  // namespace NORV::Velkor
