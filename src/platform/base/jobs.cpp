#include "platform/base/jobs.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/base/log.h"
#include "platform/base/main_thread.h"

namespace NORV {
namespace {

class WorkerPool {
public:
    static WorkerPool& Get() {
        static auto* pool = new WorkerPool;
        return *pool;
    }

    size_t Size() const { return m_Size; }

    void Add(std::function<void()> work) {
        std::lock_guard lock(m_Mutex);
        m_Queue.push_back(std::move(work));
        ++m_Unfinished;
        m_HasWork.notify_one();
    }

    void WaitUntilIdle() {
        std::unique_lock lock(m_Mutex);
        m_IsIdle.wait(lock, [this] { return m_Unfinished == 0; });
    }

private:
    WorkerPool() : m_Size(std::clamp(std::thread::hardware_concurrency() / 2, 2u, 4u)) {
        ShareOneHeap();
        for (size_t i = 0; i < m_Size; ++i) std::thread([this] { Serve(); }).detach();
    }

    /// What a worker makes, such as a streamed piece of the world, is mostly freed later on the main thread. With a
    /// heap of its own per thread, each keeps the room of everything its thread once built, scattered between what
    /// still lives, and a long drive grows the game by several megabytes that it never uses again. From here on no
    /// thread gets a heap of its own, so the room that one piece leaves is taken up by the next.
    static void ShareOneHeap() {
#ifdef __GLIBC__
        mallopt(M_ARENA_MAX, 1);
#endif
    }

    void Serve() {
        std::unique_lock lock(m_Mutex);
        for (;;) {
            m_HasWork.wait(lock, [this] { return !m_Queue.empty(); });
            std::function<void()> work = std::move(m_Queue.front());
            m_Queue.pop_front();
            lock.unlock();
            work();
            work = nullptr;
            lock.lock();
            if (--m_Unfinished == 0) m_IsIdle.notify_all();
        }
    }

    const size_t m_Size;
    std::mutex m_Mutex;
    std::condition_variable m_HasWork, m_IsIdle;
    std::deque<std::function<void()>> m_Queue;
    size_t m_Unfinished = 0;
};

}  // namespace

struct Job::State {
    /// Runs slices until none is left to begin. Whoever ends the last one ends the job.
    void Help() {
        for (size_t slice = nextSlice++; slice < slices; slice = nextSlice++) {
            Log::Guarded("a job", [&] { work(slice * batch, std::min(count, (slice + 1) * batch)); });
            if (++endedSlices == slices) End();
        }
    }

    void End() {
        work = nullptr;
        MainThread::Post(std::move(done));
        isDone = true;
        isDone.notify_all();
        pending.reset();
    }

    size_t count = 0, batch = 1, slices = 0;
    std::function<void(size_t, size_t)> work;
    Action<> done;
    std::optional<PendingWork> pending{std::in_place};
    std::atomic<size_t> nextSlice = 0, endedSlices = 0;
    std::atomic<bool> isDone = false;
};

bool Job::IsDone() const {
    return !m_State || m_State->isDone;
}

void Job::Wait() const {
    if (!m_State) return;
    m_State->Help();
    m_State->isDone.wait(false);
}

Job Jobs::Run(std::function<void()> work, Action<> done) {
    return ParallelFor(1, 1, [work = std::move(work)](size_t, size_t) { work(); }, std::move(done));
}

Job Jobs::ParallelFor(size_t count, size_t batch, std::function<void(size_t, size_t)> work, Action<> done) {
    Job job;
    const auto state = job.m_State = std::make_shared<Job::State>();
    state->count = count;
    state->batch = std::max<size_t>(batch, 1);
    state->slices = (count + state->batch - 1) / state->batch;
    state->work = std::move(work);
    state->done = std::move(done);
    if (count == 0) state->End();
    WorkerPool& pool = WorkerPool::Get();
    for (size_t i = 0; i < std::min(state->slices, pool.Size()); ++i) pool.Add([state] { state->Help(); });
    return job;
}

void Jobs::WaitForAll() {
    WorkerPool::Get().WaitUntilIdle();
}

}  // namespace NORV
