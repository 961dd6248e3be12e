/*
 * Runs queued jobs on a fixed set of threads, choosing at each turn which caller is served next.
 * Enqueue files a job under its caller and wakes a thread; Work picks a caller, runs one job with
 * the lock released, then charges the time to that caller, which weighs on later choices. One
 * mutex guards the callers and the turns, while thread-local values carry the caller's weight to
 * the job and its waited time back.
 */
#include "local_services/fair_workers.h"

#include <algorithm>
#include <cmath>

#include "local_services/caller_weight.h"

namespace NORV::LocalServices {
namespace {

/// A caller's time, faded from when it was counted to `now`.
double Faded(double seconds, std::chrono::steady_clock::time_point at, std::chrono::steady_clock::time_point now) {
    // Ten seconds counted 30 s ago weigh 10 / e now, about 3.7.
    return seconds * std::exp(-std::chrono::duration<double>(now - at).count() / FairWorkers::MemorySeconds);
}

/// Below this, a caller's time has faded away, and he is forgotten once he has nothing waiting.
constexpr double ForgottenSeconds = 1e-4;
constexpr std::size_t TurnsBetweenForgetting = 4096;

}  // namespace

FairWorkers::FairWorkers(std::size_t threads) {
    for (std::size_t index = 0; index < threads; ++index) m_Threads.emplace_back([this] { Work(); });
}

FairWorkers::~FairWorkers() {
    {
        const std::lock_guard lock(m_Mutex);
        m_IsStopping = true;
    }
    m_HasWork.notify_all();
    // Joined with the lock released, since the workers need it to finish the remaining jobs.
    for (std::thread& thread : m_Threads) thread.join();
}

void FairWorkers::Enqueue(const std::string& caller, std::function<void()> job) {
    {
        const std::lock_guard lock(m_Mutex);
        std::deque<std::function<void()>>& jobs = m_Callers[caller].jobs;
        // Tested before the job goes in: an empty queue means that the caller has no entry in the
        // turns, so he never gets a second.
        if (jobs.empty()) m_Turns.push_back(caller);
        jobs.push_back(std::move(job));
    }
    m_HasWork.notify_one();
}

// Needs at least one waiting turn. Calls under way outweigh time: a caller with none running and 5
// s used goes before one with one running and 0 s. On a full tie the earlier turn stays.
std::deque<std::string>::iterator FairWorkers::NextTurn(Clock::time_point now) {
    auto next = m_Turns.begin();
    const Caller* best = &m_Callers.at(*next);
    double bestSeconds = Faded(best->usedSeconds, best->at, now);
    for (auto turn = std::next(next); turn != m_Turns.end(); ++turn) {
        const Caller& caller = m_Callers.at(*turn);
        if (caller.running > best->running) continue;
        const double seconds = Faded(caller.usedSeconds, caller.at, now);
        if (caller.running < best->running || seconds < bestSeconds ||
            (seconds == bestSeconds && caller.jobs.size() < best->jobs.size())) {
            next = turn;
            best = &caller;
            bestSeconds = seconds;
        }
    }
    return next;
}

void FairWorkers::Forget(Clock::time_point now) {
    std::erase_if(m_Callers, [&](const auto& entry) {
        const Caller& caller = entry.second;
        return caller.jobs.empty() && caller.running == 0 &&
               Faded(caller.usedSeconds, caller.at, now) < ForgottenSeconds;
    });
}

void FairWorkers::Work() {
    for (;;) {
        std::function<void()> job;
        std::string name;
        {
            std::unique_lock lock(m_Mutex);
            m_HasWork.wait(lock, [this] { return m_IsStopping || !m_Turns.empty(); });
            // Empty here only when stopping, so waiting jobs are still run before the thread ends.
            if (m_Turns.empty()) return;
            const auto now = Clock::now();
            const auto turn = NextTurn(now);
            name = std::move(*turn);
            m_Turns.erase(turn);
            Caller& caller = m_Callers.at(name);
            job = std::move(caller.jobs.front());
            caller.jobs.pop_front();
            ++caller.running;
            t_CallerWeight = Faded(caller.usedSeconds, caller.at, now);
            // The caller's next job waits behind everyone else's that is waiting now.
            if (!caller.jobs.empty()) m_Turns.push_back(name);
            if (++m_TurnsSinceForgetting >= TurnsBetweenForgetting) {
                m_TurnsSinceForgetting = 0;
                Forget(now);
            }
        }
        t_WaitedSeconds = 0;
        const auto start = Clock::now();
        job();
        const auto end = Clock::now();
        const double used = std::max(0.0, std::chrono::duration<double>(end - start).count() - t_WaitedSeconds);
        const std::lock_guard lock(m_Mutex);
        // Still present, since the running count kept Forget from erasing him while the lock was
        // released.
        Caller& caller = m_Callers.at(name);
        --caller.running;
        caller.usedSeconds = Faded(caller.usedSeconds, caller.at, end) + used;
        caller.at = end;
    }
}

}  // namespace NORV::LocalServices
