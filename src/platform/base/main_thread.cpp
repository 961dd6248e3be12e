/*
 * Queues actions from any thread for the thread that calls Drain, and counts work under way in one
 * atomic counter.
 */
#include "platform/base/main_thread.h"

#include <mutex>

#include "platform/base/log.h"

namespace NORV {
namespace {

struct Queue {
    std::mutex mutex;
    std::vector<Action<>> actions;
};

Queue& TheQueue() {
    static auto* queue = new Queue;
    return *queue;
}

std::atomic<int> g_PendingWork = 0;

}  // namespace

void MainThread::Post(Action<> action) {
    std::lock_guard lock(TheQueue().mutex);
    TheQueue().actions.push_back(std::move(action));
}

void MainThread::Drain() {
    std::vector<Action<>> actions;
    {
        // The list is taken under the lock but run outside it, so an action may call Post without
        // deadlock; what it posts waits for the next Drain.
        std::lock_guard lock(TheQueue().mutex);
        actions.swap(TheQueue().actions);
    }
    for (const Action<>& action : actions) {
        try {
            action();
        } catch (const std::exception& error) {
            Log::Exception(error, "a callback of " + action.OwnerName());
        }
    }
}

PendingWork::PendingWork() {
    ++g_PendingWork;
}

PendingWork::~PendingWork() {
    --g_PendingWork;
}

bool PendingWork::Any() {
    return g_PendingWork > 0;
}

}  // namespace NORV
