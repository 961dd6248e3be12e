#pragma once

/// Named countdowns that several components see at once, in whatever scene they live.
///
///     Asset<ScriptableTimerManager> m_Timers;
///     auto& timer = m_Timers->StartTimer("RecallCarTimer", now, now.AddSeconds(30));
///     timer.TimerCompleteEvent().Add(this, &Recall::OnReady);

#include <array>
#include <string>
#include <string_view>

#include "platform/base/date_time.h"
#include "platform/base/delegate.h"
#include "platform/base/ordered_map.h"
#include "platform/scene/data_asset.h"
#include "platform/scene/routine.h"

namespace NORV {

/// Counts down in steps of one real second; it reads no clock while it runs.
class ScriptableTimer : public Owner {
public:
    using CompleteEvent = Multicast<std::string, ScriptableTimer&>;

    void StartTimer(std::string id, DateTime start, DateTime end);
    /// Cancels the countdown, which notices at its next step and then calls back with the id.
    void Dispose(Action<std::string> disposeCompleted = {});

    const std::string& Id() const { return m_Id; }
    bool IsRunning() const { return m_IsRunning; }
    DateTime StartDateTime() const { return m_StartDateTime; }
    DateTime EndDateTime() const { return m_EndDateTime; }
    /// The time left.
    TimeSpan GetTimeSpan() const { return m_TimeSpan; }
    /// Raised with the id and the timer when it reaches zero. Its listeners are dropped when it ends, either way.
    CompleteEvent& TimerCompleteEvent() { return m_TimerCompleteEvent; }

private:
    Routine CountDown();
    void FinishCancelling();

    std::string m_Id;
    DateTime m_StartDateTime;
    DateTime m_EndDateTime;
    TimeSpan m_TimeSpan;
    bool m_IsRunning = false;
    bool m_IsCanceled = false;
    Action<std::string> m_DisposeCompleted;
    CompleteEvent m_TimerCompleteEvent;
    RoutineHandle m_Countdown;
};

/// Lends timers under ids. An id stays taken after its timer completes, until it is disposed.
class ScriptableTimerManager : public DataAsset {
public:
    static constexpr size_t MaxTimers = 48;

    /// Never runs; it is what the functions below return when they have no real timer to give.
    ScriptableTimer& DefaultTimer() { return m_DefaultTimer; }
    bool HasTimer(std::string_view id) const { return m_RunningTimers.contains(id); }

    ScriptableTimer& StartTimer(const std::string& id, DateTime start, DateTime end);
    ScriptableTimer& GetTimer(std::string_view id);
    void DisposeTimer(std::string_view id, Action<std::string> disposeCompleted = {});

private:
    ScriptableTimer* FindFreeTimer();

    std::array<ScriptableTimer, MaxTimers> m_Timers;
    ScriptableTimer m_DefaultTimer;
    OrderedMap<std::string, ScriptableTimer*> m_RunningTimers;
};

}  // namespace NORV
