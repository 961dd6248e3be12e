/*
 * Runs coroutines from the frame loop. Start puts a RunningRoutine in a shared list and runs its
 * body to the first wait; a Wait then records itself and the suspended frame there, and ResumeDue
 * later asks IsDue and resumes that frame directly, however deeply it is nested. Stopping only
 * marks a routine that is executing, and its frames are destroyed once control is back here. Ended
 * entries stay listed until the end-of-frame pass, and handles share them beyond that.
 */
#include "platform/scene/routine.h"

#include "platform/base/log.h"
#include "platform/scene/routine_scheduler.h"
#include "platform/scene/time.h"

namespace NORV {

using RoutineScheduler::Moment;

struct RunningRoutine {
    void Begin(Routine routine) {
        body = std::move(routine);
        if (!body.m_Frame) return Stop();
        // Each awaited routine copies this pointer from its awaiter, which is how a Wait in a
        // nested frame finds this record.
        body.m_Frame.promise().outermost = this;
        waiter = body.m_Frame;
        Resume();
    }

    void Resume() {
        // The old Wait lives in the frame that is about to run on, so the pointer must not outlast
        // this point.
        wait = nullptr;
        isExecuting = true;
        waiter.resume();
        isExecuting = false;
        if (body.m_Frame.done()) {
            error = body.m_Frame.promise().error;
            if (error) Log::Guarded("a routine", [&] { std::rethrow_exception(error); });
            hasEnded = true;
        }
        // Also true when the routine was stopped while it ran. isExecuting is false by now, so
        // Stop does destroy the frames.
        if (hasEnded) Stop();
    }

    /// The frames of a routine that is executing are destroyed when it next suspends.
    void Stop() {
        hasEnded = true;
        if (isExecuting) return;
        wait = nullptr;
        // The assignment swaps the frame into a temporary, which destroys it. Routines awaited
        // inside are held by that frame and go with it. A local's destructor that calls Stop again
        // finds the body already empty.
        body = {};
    }

    bool IsDue(Moment moment) {
        const bool isLaterFrame = moment == Moment::Frame && Time::FrameCount() > waitingSinceFrame;
        switch (wait->kind) {
            case Wait::Kind::Frames:
                // Frames(3) begun in frame 10 is due in frame 13.
                return moment == Moment::Frame && Time::FrameCount() >= waitingSinceFrame + wait->amount;
            case Wait::Kind::PhysicsSteps:
                // The moment is tested first, so that only physics steps count down: an amount of
                // 3 goes to 2, 1 and then 0, which is due.
                return moment == Moment::PhysicsStep && --wait->amount <= 0;
            case Wait::Kind::EndOfFrame:
                return moment == Moment::EndOfFrame;
            case Wait::Kind::Seconds:
                return isLaterFrame && Time::Now() >= dueTime;
            case Wait::Kind::RealSeconds:
                return isLaterFrame && Time::UnscaledNow() >= dueTime;
            case Wait::Kind::Condition:
                return moment == Moment::Frame && ConditionHolds();
        }
        return false;
    }

    bool ConditionHolds() {
        bool holds = true;
        // The condition may stop its own routine. Marking it as executing keeps Stop from
        // destroying the frame that holds the condition during the call.
        isExecuting = true;
        try {
            holds = wait->condition();
        } catch (const std::exception&) {
            // holds is still true here, so the routine is resumed, and the wait's await_resume
            // rethrows the error inside it.
            wait->error = std::current_exception();
        }
        isExecuting = false;
        return holds && !hasEnded;
    }

    Routine body;
    Lifetime owner;
    bool endsWithActivation = false;
    std::string name;
    bool isExecuting = false;
    bool hasEnded = false;
    // Kept here because the promise that first held it is destroyed with the frame; AwaitEnd
    // rethrows it to later awaiters.
    std::exception_ptr error;

    /// The innermost suspended frame, and its wait, which lives in that frame.
    std::coroutine_handle<> waiter;
    Wait* wait = nullptr;
    int64_t waitingSinceFrame = 0;
    double dueTime = 0;
};

namespace {

/// Sums of frame lengths fall a hair short of the round delays that they are meant to reach.
constexpr double TimeTolerance = 1e-6;

std::vector<std::shared_ptr<RunningRoutine>>& Running() {
    static auto* running = new std::vector<std::shared_ptr<RunningRoutine>>;
    return *running;
}

Wait WaitFor(double seconds, TimeKind time) {
    return time == TimeKind::Game ? Seconds(seconds) : RealSeconds(seconds);
}

// The shared pointer is a parameter, so this frame keeps the record alive after the scheduler
// drops it. A routine that was stopped has no error, and its awaiter simply carries on.
Routine AwaitEnd(std::shared_ptr<RunningRoutine> routine) {
    if (!routine) co_return;
    co_await Until([&] { return routine->hasEnded; });
    if (routine->error) std::rethrow_exception(routine->error);
}

Routine CallLater(double seconds, Action<> action, TimeKind time) {
    co_await WaitFor(seconds, time);
    action();
}

Routine CallForEver(double delay, double interval, Action<> action, TimeKind time) {
    // Each interval counts from the frame in which the last call ran, so lateness adds up. With an
    // interval of 1 and frames of 0.3 seconds, a wait begun at 0 ends at 1.2, and the next ends at
    // 2.4.
    for (co_await WaitFor(delay, time);; co_await WaitFor(interval, time)) Log::Guarded("a repeating call", action);
}

}  // namespace

void Wait::Begin(RunningRoutine& routine, std::coroutine_handle<> waiter) {
    routine.waiter = waiter;
    routine.wait = this;
    routine.waitingSinceFrame = Time::FrameCount();
    // Worked out for every kind, but read only for the two kinds of seconds. Seconds(2) begun at
    // 10 is due from 11.999999.
    routine.dueTime = (kind == Kind::Seconds ? Time::Now() : Time::UnscaledNow()) + amount - TimeTolerance;
}

Wait NextFrame() {
    return Frames(1);
}

Wait Frames(int count) {
    return {Wait::Kind::Frames, static_cast<double>(count)};
}

Wait EndOfFrame() {
    return {Wait::Kind::EndOfFrame};
}

Wait PhysicsStep(int count) {
    return {Wait::Kind::PhysicsSteps, static_cast<double>(count)};
}

Wait Seconds(double seconds) {
    return {Wait::Kind::Seconds, seconds};
}

Wait RealSeconds(double seconds) {
    return {Wait::Kind::RealSeconds, seconds};
}

Wait Milliseconds(double milliseconds) {
    // A condition that already holds never suspends, whereas RealSeconds(0) would wait for a later
    // frame.
    return milliseconds > 0 ? RealSeconds(milliseconds / 1000) : Until([] { return true; });
}

Wait Until(std::function<bool()> condition) {
    return {Wait::Kind::Condition, 0, std::move(condition)};
}

Wait While(std::function<bool()> condition) {
    return Until([condition = std::move(condition)] { return !condition(); });
}

void RoutineHandle::Stop() const {
    // The handle may itself be a local of the routine.
    if (const auto routine = m_Routine) routine->Stop();
}

bool RoutineHandle::IsRunning() const {
    // A routine whose owner is gone counts as ended even before ResumeDue has stopped it.
    return m_Routine && !m_Routine->hasEnded && m_Routine->owner.IsAlive();
}

Routine RoutineHandle::operator co_await() const {
    return AwaitEnd(m_Routine);
}

Routine WhenAll(std::vector<RoutineHandle> routines) {
    // Waits for all of them before looking at errors, so that an early failure does not cut the
    // wait short. The loop below then rethrows the first error in list order, not in time.
    co_await Until([&] { return std::ranges::none_of(routines, &RoutineHandle::IsRunning); });
    for (const RoutineHandle& routine : routines) co_await routine;
}

Routine RoutineFrom(std::function<Routine()> body) {
    co_await body();
}

RoutineHandle StartTask(const Owner* owner, Routine routine) {
    return RoutineScheduler::Start(owner ? owner->GetLifetime() : Lifetime(), false, {}, std::move(routine));
}

RoutineHandle StartTask(const Owner* owner, std::function<Routine()> body) {
    return StartTask(owner, RoutineFrom(std::move(body)));
}

RoutineHandle CallAfter(double seconds, Action<> action, TimeKind time) {
    return RoutineScheduler::Start(action.OwnerLifetime(), false, {}, CallLater(seconds, action, time));
}

RoutineHandle CallRepeating(double delay, double interval, Action<> action, TimeKind time) {
    return RoutineScheduler::Start(action.OwnerLifetime(), false, {}, CallForEver(delay, interval, action, time));
}

RoutineHandle RoutineScheduler::Start(Lifetime owner, bool endsWithActivation, std::string name, Routine routine) {
    if (!owner.IsAlive()) return {};
    const auto running = std::make_shared<RunningRoutine>();
    running->owner = owner;
    running->endsWithActivation = endsWithActivation;
    running->name = std::move(name);
    // Listed before it begins, so that StopHosted can already find it when its own first stretch
    // of code calls for that.
    Running().push_back(running);
    running->Begin(std::move(routine));
    return RoutineHandle(running);
}

void RoutineScheduler::StopHosted(Lifetime host, std::string_view name) {
    for (size_t i = 0; i < Running().size(); ++i) {
        RunningRoutine& routine = *Running()[i];
        if (routine.endsWithActivation && routine.owner == host && (name.empty() || routine.name == name)) {
            routine.Stop();
        }
    }
}

void RoutineScheduler::ResumeDue(Moment moment) {
    auto& running = Running();
    // The count is fixed at the start, so routines started during this pass wait for the next one.
    // They may reallocate the list, hence the index; the record itself does not move.
    for (size_t i = 0, count = running.size(); i < count; ++i) {
        RunningRoutine& routine = *running[i];
        if (!routine.hasEnded && routine.owner.IsAlive() && routine.IsDue(moment)) routine.Resume();
        // Also completes a stop requested from inside a wait's condition, which could only be
        // marked at the time.
        if (routine.hasEnded || !routine.owner.IsAlive()) routine.Stop();
    }
    if (moment == Moment::EndOfFrame) std::erase_if(running, [](const auto& routine) { return routine->hasEnded; });
}

void RoutineScheduler::StopAll() {
    // The size is read afresh each time, to catch routines started by destructors while the others
    // stop.
    for (size_t i = 0; i < Running().size(); ++i) Running()[i]->Stop();
    Running().clear();
}

}  // namespace NORV
