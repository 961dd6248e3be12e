#include "local_services/caller_pace.h"

#include <algorithm>
#include <cmath>

#include "platform/base/elapsed_time.h"

namespace NORV::LocalServices {
namespace {

/// A steady clock, which tests can move on: a wall clock set a year ahead and back would leave a caller's bucket
/// counted at a time that the right clock reaches only a year later, and refill nothing until then.
double NowSeconds() {
    return Clock::Elapsed().TotalSeconds();
}

}  // namespace

bool CallerPace::Take(const std::string& caller, double cost) {
    if (caller.empty()) return true;
    const std::lock_guard lock(m_Mutex);
    return m_Limits.TakeCost(caller, NowSeconds(), cost);
}

bool CallerPace::Allows(const std::string& caller, double cost) {
    if (caller.empty()) return true;
    const std::lock_guard lock(m_Mutex);
    return m_Limits.WaitSeconds(caller, NowSeconds(), cost) == 0;
}

int CallerPace::SecondsUntil(const std::string& caller, double cost) {
    const std::lock_guard lock(m_Mutex);
    const double seconds = m_Limits.WaitSeconds(caller, NowSeconds(), cost);
    return std::isfinite(seconds) ? std::max(1, static_cast<int>(std::ceil(seconds))) : 24 * 3600;
}

}  // namespace NORV::LocalServices
