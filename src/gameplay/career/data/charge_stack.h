#pragma once
/// The arithmetic of a stack of charges that refills by a fixed amount after a fixed wait, up to a fixed maximum. The
/// stop allowance of the police and the fake licences of the drifter both run on it; it needs no scene, so tests call
/// it directly.

#include "platform/base/date_time.h"

namespace NORV::Velkor {

struct ChargeRule {
    int maxCharges = 0;
    int chargesPerRefill = 0;
    /// Between two refills.
    double waitHours = 1;
};

namespace ChargeStack {

/// The stack after one refill, between 0 and the maximum.
int Refilled(int held, const ChargeRule& rule);
/// How long until the refill of the period that began at `updatedTicks` (server ticks); zero when no period has
/// begun (0) or it has ended.
TimeSpan WaitLeft(int64_t updatedTicks, const ChargeRule& rule, DateTime now);
/// The period's start after one charge is spent: a spend from a full stack, or with no wait pending, starts a new
/// period now; a running period keeps its start.
int64_t StartAfterSpend(int64_t updatedTicks, bool isWaitPending, DateTime now);

}  // namespace ChargeStack
}  // namespace NORV::Velkor
