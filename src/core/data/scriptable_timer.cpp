/*
 * Runs countdowns as routines and lends them out under ids from a fixed array. The manager's map
 * decides which timers are taken, while each timer keeps its own running and cancelled flags.
 * Disposal frees the id at once, but the routine finishes the cancellation later, or the next
 * start does.
 */
#include "core/data/scriptable_timer.h"

#include "platform/base/log.h"
#include "platform/scene/time.h"

namespace NORV {

void ScriptableTimer::StartTimer(std::string id, DateTime start, DateTime end) {
    m_Countdown.Stop();
    // The listeners of a cancelled countdown must not hear this one.
    if (m_IsCanceled) FinishCancelling();
    // Replaced only after a pending cancellation is finished, since that one still reports the old
    // id.
    m_Id = std::move(id);
    m_StartDateTime = start;
    m_EndDateTime = end;
    m_TimeSpan = end - start;
    // An end at or before the start leaves the timer idle, yet under the manager its id stays
    // taken until disposed.
    m_IsRunning = m_TimeSpan > TimeSpan::Zero();
    if (!m_IsRunning) return Log::Info("Timer ignored because end date time is less then start date time.");
    m_Countdown = StartTask(this, CountDown());
}

void ScriptableTimer::Dispose(Action<std::string> disposeCompleted) {
    m_DisposeCompleted = std::move(disposeCompleted);
    m_IsRunning = false;
    m_IsCanceled = true;
}

Routine ScriptableTimer::CountDown() {
    // Steps are measured from the start, so that the frames' remainders do not add up over hours.
    double nextStep = Time::UnscaledNow();
    // A span of 2.5 seconds takes three steps and ends at -0.5, so the time left can finish below
    // zero.
    while (m_TimeSpan > TimeSpan::Zero() && !m_IsCanceled) {
        nextStep += 1;
        // If a frame comes 0.3 seconds late, the next wait is 0.7. After a long stall the overdue
        // steps run without waiting until the count has caught up.
        if (nextStep > Time::UnscaledNow()) co_await RealSeconds(nextStep - Time::UnscaledNow());
        m_TimeSpan -= TimeSpan::FromSeconds(1);
    }
    m_IsRunning = false;
    if (m_IsCanceled) co_return FinishCancelling();
    // The listeners are moved out before the call, so those added by a listener that restarts this
    // timer survive. The running flag, set again by the restart, then skips the clearing below.
    std::exchange(m_TimerCompleteEvent, {}).Invoke(m_Id, *this);
    if (!m_IsRunning) m_TimerCompleteEvent.Clear();
}

void ScriptableTimer::FinishCancelling() {
    m_IsCanceled = false;
    m_TimerCompleteEvent.Clear();
    std::exchange(m_DisposeCompleted, {})(m_Id);
}

ScriptableTimer& ScriptableTimerManager::StartTimer(const std::string& id, DateTime start, DateTime end) {
    ScriptableTimer* timer = FindFreeTimer();
    if (!timer) {
        Log::Info("Max timer allocation limit reached.");
        return m_DefaultTimer;
    }
    // A duplicate id leaves the running timer as it was, and the free one found above stays
    // unused.
    if (!m_RunningTimers.emplace(id, timer).second) {
        Log::Error("Given id timer already exist.");
        return m_DefaultTimer;
    }
    timer->StartTimer(id, start, end);
    return *timer;
}

ScriptableTimer& ScriptableTimerManager::GetTimer(std::string_view id) {
    return *m_RunningTimers.ValueOr(id, &m_DefaultTimer);
}

void ScriptableTimerManager::DisposeTimer(std::string_view id, Action<std::string> disposeCompleted) {
    const auto found = m_RunningTimers.find(id);
    if (found == m_RunningTimers.end()) return;
    found->second->Dispose(std::move(disposeCompleted));
    m_RunningTimers.erase(found);
}

ScriptableTimer* ScriptableTimerManager::FindFreeTimer() {
    const auto lent = m_RunningTimers.Values();
    for (ScriptableTimer& timer : m_Timers) {
        // Both tests are needed: a completed timer no longer runs but is still lent until its id
        // is disposed.
        if (!timer.IsRunning() && std::ranges::find(lent, &timer) == lent.end()) return &timer;
    }
    return nullptr;
}

}  // namespace NORV
