#include "core/base/manager.h"

#include <unordered_map>

namespace NORV {
namespace {

struct ManagerRegistry : DataAsset {
    std::unordered_map<TypeId, Ref<Manager>> managers;
    bool isGameInitialized = false;
};

ManagerRegistry& Registry() {
    static Asset<ManagerRegistry> registry;
    return *registry;
}

}  // namespace

Manager* Manager::Find(TypeId type) {
    const auto found = Registry().managers.find(type);
    return found == Registry().managers.end() ? nullptr : found->second.Get();
}

void Manager::OnCreate() {
    if (!Find(GetType())) {
        Registry().managers[GetType()] = this;
        return;
    }
    Log::Error("Duplicate Managers Found{0}. Make sure to not duplicate two managers", GetType().FullName());
}

void Manager::OnDestroy() {
    if (Find(GetType()) == this) Registry().managers.erase(GetType());
}

bool VelkorManager::IsGameInitialized() {
    return Registry().isGameInitialized;
}

void VelkorManager::SetGameInitialized(bool isInitialized) {
    Registry().isGameInitialized = isInitialized;
}

void VelkorManager::OnCreate() {
    Manager::OnCreate();
    if (IsGameInitialized()) Initialize();
}

void VelkorManager::AddListeners() {
    if (IsGameInitialized() || std::exchange(m_IsWaitingForGame, true)) return;
    Asset(Velkor::Events::GameInitialized)->AddListener(this, &VelkorManager::OnGameInitialize);
}

void VelkorManager::OnGameInitialize() {
    SetGameInitialized(true);
    Asset(Velkor::Events::GameInitialized)->RemoveListener(this, &VelkorManager::OnGameInitialize);
    Initialize();
}

}  // namespace NORV
