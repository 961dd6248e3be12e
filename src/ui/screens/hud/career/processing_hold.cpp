/*
 * Keeps the raises of the processing event in pairs: `m_IsHeld` lets only the first hold raise
 * true and only the first release raise false.
 */
#include "ui/screens/hud/career/processing_hold.h"

#include "platform/base/log.h"
#include "ui/data/ui_events.h"

namespace NORV::Velkor {

ProcessingHold::~ProcessingHold() {
    Release();
}

void ProcessingHold::Hold(double timeoutSeconds) {
    m_Timeout.Stop();
    if (!std::exchange(m_IsHeld, true)) Asset(Events::Processing)->Raise(true);
    m_Timeout =
        CallAfter(timeoutSeconds, {this, [this] {
                                       if (Release())
                                           Log::Warning("No answer came while the spinner waited; it is hidden.");
                                   }});
}

bool ProcessingHold::Release() {
    m_Timeout.Stop();
    // Cleared before the event goes out, so a listener that releases again finds nothing held.
    if (!std::exchange(m_IsHeld, false)) return false;
    Asset(Events::Processing)->Raise(false);
    return true;
}

}  // namespace NORV::Velkor
