/*
 * Works out refills and waits purely from the arguments, keeping no state.
 */
#include "gameplay/career/data/charge_stack.h"

#include <algorithm>

namespace NORV::Velkor::ChargeStack {

int Refilled(int held, const ChargeRule& rule) {
    // With 3 held, 2 per refill and a maximum of 4, the result is 4. A negative maximum counts as
    // 0, because clamp needs ordered bounds.
    return std::clamp(held + rule.chargesPerRefill, 0, std::max(rule.maxCharges, 0));
}

TimeSpan WaitLeft(int64_t updatedTicks, const ChargeRule& rule, DateTime now) {
    if (updatedTicks == 0) return TimeSpan::Zero();
    const DateTime end = DateTime(updatedTicks).AddSeconds(rule.waitHours * 3600);
    return now < end ? end - now : TimeSpan::Zero();
}

int64_t StartAfterSpend(int64_t updatedTicks, bool isWaitPending, DateTime now) {
    return !isWaitPending || updatedTicks == 0 ? now.Ticks() : updatedTicks;
}

}  // namespace NORV::Velkor::ChargeStack
