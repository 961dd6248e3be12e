/*
 * Starts the added services when the manager is created and ends them when it is destroyed, both
 * in the order of their adding, and finds one by its exact class.
 */
#include "backend/backend_manager.h"

#include "platform/backend_client/backend_client.h"

namespace NORV::Velkor {

void BackendService::Initialize(BackendManager& manager) {
    // Set first, so that an AddListeners override can already use GetBackendManager.
    m_BackendManager = &manager;
    AddListeners();
}

void BackendManager::OnManagerCreate() {
    for (const auto& service : m_Services) service->Initialize(*this);
}

void BackendManager::OnManagerDestroy() {
    for (const auto& service : m_Services) service->DestroyService();
}

BackendService* BackendManager::FindService(TypeId type) const {
    for (const auto& service : m_Services) {
        if (TypeId::OfObject(*service) == type) return service.get();
    }
    return nullptr;
}

void BackendManager::LogOutFromBackend() {
    BackendClient::Instance().ForgetCredentials();
}

}  // namespace NORV::Velkor
