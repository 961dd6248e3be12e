#pragma once

// The game runs on one thread. Other threads hand their results to it through this queue.

#include "platform/base/delegate.h"

namespace NORV {

namespace MainThread {

/// From any thread. Runs at the start of a later frame, in posting order, never inline. Bind the action to its owner
/// on the main thread; after that it may travel.
void Post(Action<> action);

/// Runs what was posted before this call. The frame loop does it once a frame.
void Drain();

}  // namespace MainThread

/// Marks a load or a request as under way while it lives; a scripted run holds the clock meanwhile. Keep it until the
/// result has been posted.
class PendingWork {
public:
    PendingWork();
    PendingWork(const PendingWork&) : PendingWork() {}
    PendingWork& operator=(const PendingWork&) = default;
    ~PendingWork();

    static bool Any();
};

}  // namespace NORV
