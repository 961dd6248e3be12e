/*
 * Ties the services' start and shutdown to the manager's own and subscribes to the log event. One
 * request object passes through the services in list order, so that order decides what a later
 * service sees.
 */
#include "services/analytics/analytics_manager.h"

namespace NORV::Velkor {

void AnalyticsManager::OnManagerCreate() {
    for (const auto& service : analyticsServices) service->InitializeService();
}

void AnalyticsManager::OnManagerDestroy() {
    for (const auto& service : analyticsServices) service->DestroyService();
}

void AnalyticsManager::AddListeners() {
    m_AnalyticsLogEvent->AddListener(this, &AnalyticsManager::LogEvent);
}

void AnalyticsManager::LogEvent(const AnalyticsLogEventArgs& event) {
    for (const auto& service : analyticsServices) service->LogEvent(event.logEventRequest);
}

}  // namespace NORV::Velkor
