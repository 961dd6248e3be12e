#pragma once
/// Threads that answer calls in turns by caller. Each caller's calls wait behind one another, never in front of
/// another caller's: a caller with fifty calls waiting delays someone else's one call by a turn, not by fifty.
///
///     FairWorkers workers(8);
///     workers.Enqueue(peerAddress, [=] { Answer(socket); });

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
    explicit FairWorkers(std::size_t threads);
    /// Finishes every job that has come, then ends the threads.
    ~FairWorkers();

    FairWorkers(const FairWorkers&) = delete;
    FairWorkers& operator=(const FairWorkers&) = delete;

    void Enqueue(const std::string& caller, std::function<void()> job);

private:
    void Work();

    std::mutex m_Mutex;
    std::condition_variable m_HasWork;
    /// The jobs of each caller that has some waiting, first come first.
    std::unordered_map<std::string, std::deque<std::function<void()>>> m_Jobs;
    /// The callers with jobs waiting, in the order of their turns; each appears once.
    std::deque<std::string> m_Turns;
    bool m_IsStopping = false;
    std::vector<std::thread> m_Threads;
};

}  // namespace NORV::LocalServices
