#pragma once

#include <memory>
#include <vector>

#include "core/base/manager.h"

namespace NORV::Velkor {

class BackendManager;

/// One concern of the game's dealings with the back-end. A service is a plain object that listens to its events from
/// the moment it is started, without waiting for the game to be initialised.
class BackendService : public Owner {
public:
    virtual ~BackendService() = default;

    void Initialize(BackendManager& manager);
    /// Ends its listeners, routines and pending answers, all of which are bound to it.
    void DestroyService() { EndLifetime(); }

protected:
    virtual void AddListeners() {}
    BackendManager& GetBackendManager() const { return *m_BackendManager; }

private:
    Ref<BackendManager> m_BackendManager;
};

/// Owns the services that its scene gives it, and starts and stops them with itself.
class BackendManager : public VelkorManager {
public:
    /// Before the manager is created.
    template <class Service>
    void AddService() {
        m_Services.push_back(std::make_unique<Service>());
    }

    /// The first service of exactly that class, or nothing.
    template <class Service>
    Ref<Service> GetService() const {
        return static_cast<Service*>(FindService(TypeId::Of<Service>()));
    }

    /// Every later call to the back-end fails until the next sign-in.
    void LogOutFromBackend();

protected:
    void OnManagerCreate() override;
    void OnManagerDestroy() override;

private:
    BackendService* FindService(TypeId type) const;

    std::vector<std::unique_ptr<BackendService>> m_Services;
};

}  // namespace NORV::Velkor
