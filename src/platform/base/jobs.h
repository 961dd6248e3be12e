#pragma once

// Work on worker threads. A job touches no scene object, Ref or data asset: give it copies, or memory that the
// caller keeps alive until Wait() has returned.
//
//     auto bytes = std::make_shared<std::string>();
//     Jobs::Run([=] { *bytes = Read(path); }, {this, [=, this] { OnRead(*bytes); }});

#include <functional>
#include <memory>

#include "platform/base/delegate.h"

namespace NORV {

class Job {
public:
    /// True, too, for a handle without a job.
    bool IsDone() const;
    /// Takes over whatever no worker has begun, and blocks for the rest.
    void Wait() const;

private:
    friend class Jobs;
    struct State;

    std::shared_ptr<State> m_State;
};

class Jobs {
public:
    /// `done` is posted to the main thread afterwards. An exception of the work is logged.
    static Job Run(std::function<void()> work, Action<> done = {});

    /// Calls work(first, end) for slices of 0..count of at most `batch` indices.
    static Job ParallelFor(size_t count, size_t batch, std::function<void(size_t, size_t)> work, Action<> done = {});

    /// Blocks until every job so far has ended.
    static void WaitForAll();
};

}  // namespace NORV
