/*
 * Keeps the managers by exact type, with the game-initialised flag beside them, and runs the hooks
 * of a manager's life in order. Registration comes first, so a manager can be found from inside
 * its own hooks; the last step initialises it at once or leaves it waiting for the event.
 */
#include "core/base/manager.h"

#include <unordered_map>
#include <utility>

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
    } else {
        Log::Error("Duplicate Managers Found{0}. Make sure to not duplicate two managers", GetType().FullName());
    }
    BeforeManagerCreate();
    OnManagerCreate();
    AfterManagerCreate();
}

void Manager::OnDestroy() {
    OnManagerDestroy();
    // A duplicate was never registered, so its end must leave the first manager's entry alone.
    if (Find(GetType()) == this) Registry().managers.erase(GetType());
}

bool VelkorManager::IsGameInitialized() {
    return Registry().isGameInitialized;
}

void VelkorManager::SetGameInitialized(bool isInitialized) {
    Registry().isGameInitialized = isInitialized;
}

void ManagerHooks::CreateHooks(Owner& owner) {
    if (VelkorManager::IsGameInitialized()) return Initialize();
    m_IsWaitingForGame = true;
    Asset(Velkor::Events::GameInitialized)->AddListener(&owner, [this] { OnGameInitialize(); });
}

void ManagerHooks::OnGameInitialize() {
    // Clears the flag while testing it, so a second raise of the event does not initialise again.
    if (!std::exchange(m_IsWaitingForGame, false)) return;
    // Set before Initialize, so that a manager created from inside it starts at once instead of
    // waiting.
    VelkorManager::SetGameInitialized(true);
    Initialize();
}

void ManagerHooks::EnableHooks() {
    if (std::exchange(m_IsListening, true)) return;
    AddListeners();
}

void ManagerHooks::DisableHooks() {
    // Only the base RemoveListeners sets this back to true. An override leaves it false, which
    // clears m_IsListening below and lets the next enable add listeners again.
    m_KeepsListeners = false;
    RemoveListeners();
    m_IsListening = m_KeepsListeners;
}

}  // namespace NORV
