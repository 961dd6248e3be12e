#pragma once
/// Threads that answer calls in turns by caller. Each caller's calls wait behind one another, never in front of
/// another caller's: a caller with fifty calls waiting delays someone else's one call by a turn, not by fifty. Of the
/// callers that have calls waiting, the next turn goes to the one that has fewest of his own calls under way, and then
/// to the one that has had the least of the workers' time lately, so that a caller who has not called for a while is
/// answered at once however many others keep the workers busy, and those others share what is left evenly. Of callers
/// as fresh as each other, such as a crowd that begins at once beside a newcomer, it goes to the one that asks the
/// least: a newcomer with one call waits for the calls under way, not for one call of each of them.
///
///     FairWorkers workers(8);
///     workers.Enqueue(peerAddress, [=] { Answer(socket); });

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace NORV::LocalServices {

class FairWorkers {
public:
    /// How long the workers' time that a caller has had counts against him: it fades by e times in this many seconds.
    static constexpr double MemorySeconds = 30;

    explicit FairWorkers(std::size_t threads);
    /// Finishes every job that has come, then ends the threads.
    ~FairWorkers();

    FairWorkers(const FairWorkers&) = delete;
    FairWorkers& operator=(const FairWorkers&) = delete;

    void Enqueue(const std::string& caller, std::function<void()> job);

private:
    using Clock = std::chrono::steady_clock;

    struct Caller {
        /// First come first.
        std::deque<std::function<void()>> jobs;
        std::size_t running = 0;
        /// Seconds of the workers' time, faded to `at`.
        double usedSeconds = 0;
        Clock::time_point at;
    };

    void Work();
    /// The caller whose turn it is, of those with jobs waiting; with the lock held.
    std::deque<std::string>::iterator NextTurn(Clock::time_point now);
    /// Forgets the callers with nothing waiting or under way whose time has faded away; with the lock held.
    void Forget(Clock::time_point now);

    std::mutex m_Mutex;
    std::condition_variable m_HasWork;
    std::unordered_map<std::string, Caller> m_Callers;
    /// The callers with jobs waiting, in the order in which they came to wait; each appears once.
    std::deque<std::string> m_Turns;
    std::size_t m_TurnsSinceForgetting = 0;
    bool m_IsStopping = false;
    std::vector<std::thread> m_Threads;
};

}  // namespace NORV::LocalServices
