#pragma once

// Sends numbered test events straight to the cloud analytics service. Its buttons are a page of the debug overlay's
// initial page, "Analytics Test Events".

#include "debug/overlay/debug_page.h"
#include "platform/scene/component.h"

namespace NORV::Velkor {

struct LogEventRequest;

class CloudAnalyticsEventTester : public Component {
public:
    static constexpr char EventPrefix[] = "debug_test_event_";
    static constexpr char GroupName[] = "debug_test_group";
    static constexpr int ButtonCount = 10;

    /// The event of that number: index × 20 as "Value", and below 5 the test group as "Group" first.
    static LogEventRequest TestEvent(int index);
    /// Sends it, and says what it sent at error level.
    void OnClickEvent(int index);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    int m_LinkId = -1;
};

}  // namespace NORV::Velkor
