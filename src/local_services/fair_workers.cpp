#include "local_services/fair_workers.h"

namespace NORV::LocalServices {

FairWorkers::FairWorkers(std::size_t threads) {
    for (std::size_t index = 0; index < threads; ++index) m_Threads.emplace_back([this] { Work(); });
}

FairWorkers::~FairWorkers() {
    {
        const std::lock_guard lock(m_Mutex);
        m_IsStopping = true;
    }
    m_HasWork.notify_all();
    for (std::thread& thread : m_Threads) thread.join();
}

void FairWorkers::Enqueue(const std::string& caller, std::function<void()> job) {
    {
        const std::lock_guard lock(m_Mutex);
        std::deque<std::function<void()>>& jobs = m_Jobs[caller];
        if (jobs.empty()) m_Turns.push_back(caller);
        jobs.push_back(std::move(job));
    }
    m_HasWork.notify_one();
}

void FairWorkers::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_Mutex);
            m_HasWork.wait(lock, [this] { return m_IsStopping || !m_Turns.empty(); });
            if (m_Turns.empty()) return;
            std::string caller = std::move(m_Turns.front());
            m_Turns.pop_front();
            const auto jobs = m_Jobs.find(caller);
            job = std::move(jobs->second.front());
            jobs->second.pop_front();
            // The caller's next job waits behind everyone else's that is waiting now.
            if (jobs->second.empty()) {
                m_Jobs.erase(jobs);
            } else {
                m_Turns.push_back(std::move(caller));
            }
        }
        job();
    }
}

}  // namespace NORV::LocalServices
