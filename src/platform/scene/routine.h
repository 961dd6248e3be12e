#pragma once

// Timed routines, as coroutines. Take parameters by value: a routine outlives the call that starts it.
//
//     Routine Door::Close(float after) {
//         co_await Seconds(after);
//         co_await Swing(0);                      // another routine; its exception is rethrown here
//         co_await Until([this] { return IsShut(); });
//     }
//     m_Closing = StartRoutine(Close(2));         // Component::StartRoutine: ends when the host is deactivated
//     StartTask(this, Close(2));                  // lasts as long as the owner
//
// A routine runs up to its first wait inside the call that starts it. It never resumes once it is stopped or its
// owner is gone; its locals are then destroyed. Routines that are due in one frame resume in the order started,
// after every OnFrame. An exception that leaves an outermost routine is logged.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/delegate.h"

namespace NORV {

struct RunningRoutine;

/// What the promises of all routines share.
struct RoutinePromise {
    struct ReturnToAwaiter {
        bool await_ready() noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> ended) noexcept {
            return ended.promise().awaiter;
        }
        void await_resume() noexcept {}
    };

    std::suspend_always initial_suspend() noexcept { return {}; }
    ReturnToAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }

    RunningRoutine* outermost = nullptr;
    std::coroutine_handle<> awaiter = std::noop_coroutine();
    std::exception_ptr error;
};

template <class T>
struct RoutineResult {
    void return_value(T result) { value.emplace(std::move(result)); }
    T Take() { return std::move(*value); }

    std::optional<T> value;
};

template <>
struct RoutineResult<void> {
    void return_void() {}
    void Take() {}
};

/// A routine that hands a value to its awaiter. It does nothing until it is started or awaited.
template <class T>
class [[nodiscard]] RoutineOf {
public:
    struct promise_type : RoutinePromise, RoutineResult<T> {
        RoutineOf get_return_object() { return RoutineOf(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };

    RoutineOf() = default;
    RoutineOf(RoutineOf&& other) noexcept : m_Frame(std::exchange(other.m_Frame, {})) {}
    RoutineOf& operator=(RoutineOf other) noexcept {
        std::swap(m_Frame, other.m_Frame);
        return *this;
    }
    ~RoutineOf() {
        if (m_Frame) m_Frame.destroy();
    }

    bool await_ready() const { return !m_Frame; }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> awaiter) {
        m_Frame.promise().outermost = awaiter.promise().outermost;
        m_Frame.promise().awaiter = awaiter;
        return m_Frame;
    }
    T await_resume() {
        if (!m_Frame) {
            if constexpr (std::is_void_v<T>) return;
            throw std::logic_error("An empty routine has no result");
        }
        if (m_Frame.promise().error) std::rethrow_exception(m_Frame.promise().error);
        return m_Frame.promise().Take();
    }

private:
    friend struct RunningRoutine;

    explicit RoutineOf(std::coroutine_handle<promise_type> frame) : m_Frame(frame) {}

    std::coroutine_handle<promise_type> m_Frame;
};

using Routine = RoutineOf<void>;

/// Something a routine can wait for. Made by the functions below.
struct [[nodiscard]] Wait {
    enum class Kind { Frames, PhysicsSteps, EndOfFrame, Seconds, RealSeconds, Condition };

    bool await_ready() const { return kind == Kind::Condition && condition(); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> waiter) {
        Begin(*waiter.promise().outermost, waiter);
    }
    void await_resume() const {
        if (error) std::rethrow_exception(error);
    }
    void Begin(RunningRoutine& routine, std::coroutine_handle<> waiter);

    Kind kind = Kind::Frames;
    double amount = 1;
    std::function<bool()> condition;
    /// Thrown by the condition, and rethrown inside the routine.
    std::exception_ptr error;
};

Wait NextFrame();
Wait Frames(int count);
/// After this frame has been drawn.
Wait EndOfFrame();
/// After the next physics step, or the last of `count`.
Wait PhysicsStep(int count = 1);
/// Game seconds; at least one frame.
Wait Seconds(double seconds);
/// Whatever the time scale; at least one frame.
Wait RealSeconds(double seconds);
/// Real time; no delay at all for 0.
Wait Milliseconds(double milliseconds);
/// Asked at once, then once a frame.
Wait Until(std::function<bool()> condition);
Wait While(std::function<bool()> condition);

/// Names a started routine. Dropping the handle does not stop it. `co_await handle` waits for its end, and rethrows
/// its exception, which has been logged as well.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RunningRoutine> routine) : m_Routine(std::move(routine)) {}

    /// Safe at any time. A routine that stops itself runs on to its next wait.
    void Stop() const;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    Routine operator co_await() const;

private:
    std::shared_ptr<RunningRoutine> m_Routine;
};

/// Waits for all, then rethrows the first exception, if any.
Routine WhenAll(std::vector<RoutineHandle> routines);

/// Keeps a coroutine lambda, and so its captures, alive while it runs.
Routine RoutineFrom(std::function<Routine()> body);

RoutineHandle StartTask(const Owner* owner, Routine routine);
RoutineHandle StartTask(const Owner* owner, std::function<Routine()> body);

enum class TimeKind { Game, Real };

/// Calls once after the delay, unless stopped or the action's owner is gone. A delay of 0 calls in the next frame.
RoutineHandle CallAfter(double seconds, Action<> action, TimeKind time = TimeKind::Game);
/// Calls after `delay`, then every `interval`.
RoutineHandle CallRepeating(double delay, double interval, Action<> action, TimeKind time = TimeKind::Game);

/// Turns a callback into something to await. Copies share one result.
///
///     Completion<bool> saved;
///     Save({this, [saved](bool ok) { saved.Set(ok); }});
///     const bool ok = co_await saved;
template <class T = bool>
class Completion {
public:
    /// The first result stands.
    void Set(T value = T()) const {
        if (!IsDone()) m_State->value.emplace(std::move(value));
    }
    /// The awaiter gets a std::runtime_error.
    void Fail(std::string message) const {
        if (!IsDone()) m_State->error = std::move(message);
    }
    bool IsDone() const { return m_State->value || m_State->error; }
    RoutineOf<T> operator co_await() const { return Result(*this); }

private:
    struct State {
        std::optional<T> value;
        std::optional<std::string> error;
    };

    static RoutineOf<T> Result(Completion completion) {
        co_await Until([&completion] { return completion.IsDone(); });
        if (completion.m_State->error) throw std::runtime_error(*completion.m_State->error);
        co_return *completion.m_State->value;
    }

    std::shared_ptr<State> m_State = std::make_shared<State>();
};

}  // namespace NORV
