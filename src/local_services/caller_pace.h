#pragma once
/// What one caller (an address, a player) may do over time, on a steady clock (`Clock::Elapsed`, which a test's
/// `Clock::Advance` moves on and a wall clock set back never turns back), shared by the HTTP workers. It
/// bounds what costs the services dear or stays on their disk (hashing, new players, uploads, mailed codes), so that
/// one caller can't take what every player needs:
///
///     CallerPace newPlayers({.burst = 40, .perSecond = 1.0 / 60});
///     if (!newPlayers.Take(call.address)) throw Refusal(...);

#include <mutex>
#include <string>

#include "platform/base/rate_limit.h"

namespace NORV::LocalServices {

class CallerPace {
public:
    explicit CallerPace(RateLimit limit) : m_Limits(limit) {}

    /// Whether `cost` more may go for `caller` now; if so, they are counted. A caller with no name (a call made
    /// inside the process, not over the network) is not paced.
    bool Take(const std::string& caller, double cost = 1);
    /// Whether `cost` more could go for `caller` now, counting nothing: for what is counted only once it has turned
    /// out to cost (a wrong code), and checked before, so that it tells nothing while the caller waits.
    bool Allows(const std::string& caller, double cost = 1);
    /// Whole seconds until `cost` more could go for `caller`; at least 1.
    int SecondsUntil(const std::string& caller, double cost = 1);

private:
    std::mutex m_Mutex;
    RateLimits m_Limits;
};

}  // namespace NORV::LocalServices
