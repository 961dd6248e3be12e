#pragma once

#include "core/base/manager.h"
#include "services/analytics/analytics_service.h"

namespace NORV::Velkor {

/// Hands every analytics event to each of its services in turn.
class AnalyticsManager : public VelkorManager {
public:
    /// The first service of exactly this class.
    template <class T>
    T* GetAnalyticsService() const {
        for (const auto& service : analyticsServices) {
            if (TypeId::OfObject(*service) == TypeId::Of<T>()) return static_cast<T*>(service.get());
        }
        return nullptr;
    }

    /// Filled by the scene, before the manager is created.
    std::vector<std::unique_ptr<IAnalyticsService>> analyticsServices;

protected:
    void OnManagerCreate() override;
    void OnManagerDestroy() override;
    void AddListeners() override;

private:
    void LogEvent(const AnalyticsLogEventArgs& event);

    Asset<AnalyticsLogEvent> m_AnalyticsLogEvent;
};

}  // namespace NORV::Velkor
