#pragma once
/// How much time has passed, as a steady clock tells it: the length of a stay or a wait that must not grow or shrink
/// when the wall clock is set (a correction of the machine's clock, a test's `Clock::Hold`). Only real time and a
/// test's `Clock::Advance` move it, and it never goes back. Any thread may read it.
///
///     const TimeSpan joined = Clock::Elapsed();
///     ...
///     const TimeSpan stayed = Clock::Elapsed() - joined;

#include "platform/base/date_time.h"

namespace NORV::Clock {

/// The time since an arbitrary moment of the process's life.
TimeSpan Elapsed();

}  // namespace NORV::Clock
