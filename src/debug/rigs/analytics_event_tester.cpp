/*
 * Builds numbered test events and hands them to the cloud analytics service from buttons on a
 * debug overlay page. OnStart links the page into the overlay, and the link's factory gives each
 * new page a reference to this tester. A button passes its index to OnClickEvent, which builds the
 * event with TestEvent and sends it. OnDestroy takes the link out by the id that OnStart kept.
 */
#include "debug/rigs/analytics_event_tester.h"

#include "debug/overlay/debug_overlay.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/cloud_analytics_service.h"
#include "services/data/analytics_log_event.h"

namespace NORV::Velkor {
namespace {

constexpr int ValueStep = 20;
constexpr int GroupedEvents = 5;

class AnalyticsTestPage : public DebugPage {
public:
    Ref<CloudAnalyticsEventTester> tester;

    std::string Title() const override { return "Analytics Test Events"; }

protected:
    Routine Initialize() override {
        for (int index = 0; index < CloudAnalyticsEventTester::ButtonCount; ++index) {
            // The index is captured by value, as the loop variable is gone by the time of a click.
            // The tester is read at the click, so a page without one does nothing.
            AddButton(fmt::format("Send Test Event {}", index), {this, [this, index] {
                                                                     if (tester) tester->OnClickEvent(index);
                                                                 }});
        }
        Reload();
        co_return;
    }
};

}  // namespace

LogEventRequest CloudAnalyticsEventTester::TestEvent(int index) {
    LogEventRequest request{.eventName = EventPrefix + std::to_string(index)};
    // Event 4 carries the group and then the value 80; event 5 carries only the value 100.
    if (index < GroupedEvents) request.analyticsParameters.push_back(StringAnalyticsParameter("Group", GroupName));
    request.analyticsParameters.push_back(IntAnalyticsParameter("Value", index * ValueStep));
    return request;
}

void CloudAnalyticsEventTester::OnClickEvent(int index) {
    LogEventRequest request = TestEvent(index);
    const Ref<AnalyticsManager> analytics = GetManager<AnalyticsManager>();
    CloudAnalyticsService* cloud = analytics ? analytics->GetAnalyticsService<CloudAnalyticsService>() : nullptr;
    // A missing manager and a missing service both end here as null.
    if (!cloud) return Log::Error("There is no cloud analytics service to send {} to.", request.eventName);
    cloud->LogEvent(request);
    if (index < GroupedEvents) {
        Log::Error("Sent {} to group {} with value {}", request.eventName, GroupName, index * ValueStep);
    } else {
        Log::Error("Sent {} with value {}", request.eventName, index * ValueStep);
    }
}

void CloudAnalyticsEventTester::OnStart() {
    const Ref<DebugOverlay> overlay = DebugOverlay::GetOrCreate();
    m_LinkId = overlay->InitialPage().AddPageLink("Analytics Test Events", "insights", [this] {
        auto page = std::make_unique<AnalyticsTestPage>();
        page->tester = this;
        return page;
    });
    overlay->InitialPage().Reload();
}

void CloudAnalyticsEventTester::OnDestroy() {
    const Ref<DebugOverlay> overlay = DebugOverlay::Instance();
    // The id is still -1 if OnStart never ran, and the overlay may be gone already; either way
    // there is no link to remove.
    if (m_LinkId < 0 || !overlay) return;
    overlay->InitialPage().RemoveItem(m_LinkId);
    overlay->InitialPage().Reload();
}

}  // namespace NORV::Velkor
