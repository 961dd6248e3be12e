/*
 * Runs tweens from a list that is walked once per update, moving the playing ones on by the frame
 * time. The list holds the states strongly while Tween handles hold them weakly, so a handle never
 * keeps an ended tween alive. Time flows from Advance to Seek, which works out the loop, and on to
 * Show, which writes the value or seeks the children of a sequence. Callbacks may kill, rewind or
 * restart the tween that calls them, so code that fires one checks afterwards whether it may go
 * on.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <ranges>
#include <vector>

#include "platform/base/log.h"
#include "platform/scene/application.h"
#include "platform/scene/data_asset.h"
#include "platform/scene/time.h"

namespace NORV {

// All data of one tween. A value tween has `get` and `set`, a sequence has children, and a delayed
// call has neither and only fires its callbacks.
struct Tween::State {
    struct Child {
        // Measured on the sequence's time line, with the child's own delay already added.
        float startSeconds;
        std::shared_ptr<State> tween;
    };

    bool IsLive() const { return !isKilled && owner.IsAlive(); }
    bool IsEndless() const { return loops < 0; }
    // An endless tween counts as one pass, because max turns its negative loop count into 1.
    float TotalSeconds() const { return duration * static_cast<float>(std::max(loops, 1)); }

    void Fire(Moment moment) const { callbacks[static_cast<std::size_t>(moment)](); }
    void Advance(float deltaSeconds);
    /// Puts the tween at a time after its delay. Callbacks only run when it is played there, not when it is wound back.
    void Seek(double seconds, bool isPlayed);
    void Begin();
    void Show(float progress, int wholeLoops, bool isPlayed);
    void ShowValue(float eased);
    void ShowChildren(float seconds, bool isPlayed);
    void Rewind();
    void Kill();

    Lifetime owner;
    float duration = 0;
    float delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = DefaultEase;
    std::function<float(float)> customEase;
    bool usesUnscaledTime = false;
    bool autoKill = true;
    std::array<Action<>, static_cast<std::size_t>(Moment::Count)> callbacks;

    Tweens::Getter get;
    Tweens::Setter set;
    // Empty until From supplies it or Begin reads it through `get`.
    std::optional<TweenValue> start;
    // Begin rewrites this in place as an absolute value, so it must not run twice for the same
    // relative end.
    TweenValue end;
    /// Offsets from the start value, evenly spread in time, that replace the straight way to the end.
    std::vector<Vector3> swings;
    bool isRelative = false;
    bool snaps = false;
    bool takesShortestAngles = false;

    std::vector<Child> children;
    // Where Join places its tween: the start of the latest Append.
    float lastAppendSeconds = 0;
    // The sequence time last shown to the children. Comparing with it tells ShowChildren whether
    // time runs forwards or back.
    float childSeconds = 0;

    // Seconds since the delay ended, counted across all loops.
    double position = 0;
    float waitedSeconds = 0;
    int completedLoops = 0;
    // Says that start and end are worked out. It outlasts a Rewind, whereas `hasStarted` is
    // cleared so that the Start callback fires again on the next run.
    bool hasBegun = false;
    bool hasStarted = false;
    bool isPlaying = true;
    bool isComplete = false;
    bool isKilled = false;
    bool isNested = false;
    /// Changes whenever a callback moves the tween, so that the step that called it knows to leave off.
    unsigned revision = 0;
};

namespace {

using StatePtr = std::shared_ptr<Tween::State>;

/// Sums of frame times miss a duration by rounding errors; this keeps that from costing a frame.
constexpr double TimeTolerance = 1e-5;

// Owns the states of tweens that play on their own. Nested ones are dropped from the list after
// the update and live on through their sequence.
class TweenRunner final : public DataAsset {
public:
    std::vector<StatePtr> tweens;

private:
    void OnLoad() override { Application::AddSystem(FramePhase::Animate, {this, &TweenRunner::Update}); }

    void Update() {
        // Tweens that a callback makes wait for the next update.
        for (std::size_t index = 0, count = tweens.size(); index < count; ++index) {
            // The copy keeps the state alive and reachable when a callback adds a tween and the
            // vector reallocates. Entries are erased only after the loop, so the indices hold.
            const StatePtr state = tweens[index];
            if (!state->IsLive() || !state->isPlaying || state->isNested) continue;
            const float deltaSeconds = state->usesUnscaledTime ? Time::UnscaledDelta() : Time::Delta();
            // A step that fails ends the tween by the flag alone, so its Kill callback doesn't
            // run.
            if (!Log::Guarded("a tween", [&] { state->Advance(deltaSeconds); })) state->isKilled = true;
        }
        std::erase_if(tweens, [](const StatePtr& state) { return !state->IsLive() || state->isNested; });
    }
};

std::vector<StatePtr>& Running() {
    return DataAssets::Get<TweenRunner>().tweens;
}

// The new state plays by default, so the next update picks it up without a call to Play. Negative
// durations become 0.
StatePtr Add(Lifetime owner, float seconds) {
    const StatePtr state = Running().emplace_back(std::make_shared<Tween::State>());
    state->owner = owner;
    state->duration = std::max(0.0f, seconds);
    return state;
}

// Shared end of Shake and Punch. A zero offset goes in at both ends, so the motion leaves from the
// start value and comes back to it. The ease is linear because ShowValue already eases between
// neighbouring swings.
Tween Swing(TweenOwner owner, std::function<Vector3()> get, std::function<void(const Vector3&)> set, float seconds,
            std::vector<Vector3> swings) {
    const StatePtr state = Add(owner.lifetime, seconds);
    state->get = [get = std::move(get)] { return TweenValue(get()); };
    state->set = [set = std::move(set)](const TweenValue& value) { set(value.As<Vector3>()); };
    state->ease = Ease::Linear;
    state->swings = std::move(swings);
    state->swings.insert(state->swings.begin(), Vector3(0));
    state->swings.emplace_back(0);
    return Tween(state);
}

// Swings per second times the length, rounded down: 10 a second over 0.35 seconds gives 3. At
// least two remain, however short the tween.
int SwingCount(int vibrato, float seconds) {
    return std::max(2, static_cast<int>(vibrato * seconds));
}

}  // namespace

void Tween::State::Advance(float deltaSeconds) {
    if (waitedSeconds < delay) {
        waitedSeconds += deltaSeconds;
        if (waitedSeconds + TimeTolerance < delay) return;
        deltaSeconds = std::max(0.0f, waitedSeconds - delay);
        // Set to exactly the delay, so that later updates skip this branch.
        waitedSeconds = delay;
    }
    Seek(position + deltaSeconds, true);
}

// Fixes start and end when the tween first moves. The relative offset is applied before the
// shortest way is sought: starting at 0, a relative 270 becomes 270 and then -90.
void Tween::State::Begin() {
    hasBegun = true;
    if (!get) return;
    if (!start) start = get();
    for (std::size_t part = 0; part < end.parts.size(); ++part) {
        if (isRelative) end.parts[part] += start->parts[part];
        if (takesShortestAngles) {
            end.parts[part] = start->parts[part] + std::remainder(end.parts[part] - start->parts[part], 360.0);
        }
    }
}

// Takes an absolute time, not a step. It settles loop, completion and position before showing
// anything, so callbacks see the state already up to date.
void Tween::State::Seek(double seconds, bool isPlayed) {
    const unsigned revisionAtEntry = revision;
    const auto isInterrupted = [&] { return !IsLive() || revision != revisionAtEntry; };
    if (isPlayed && !hasStarted) {
        hasStarted = true;
        // Fired ahead of Begin, so a value that this callback changes is still picked up as the
        // start.
        Fire(Moment::Start);
    }
    if (isInterrupted()) return;
    if (!hasBegun) Begin();

    const int loopsBefore = completedLoops;
    if (duration > 0) {
        // With a duration of 0.5, 1.2 seconds gives two completed loops.
        completedLoops = static_cast<int>((seconds + TimeTolerance) / duration);
    } else {
        // Without a duration, playing finishes all loops at once, or one per update when endless.
        // Winding back gives 0, which makes a callback in a sequence ready to fire again.
        completedLoops = !isPlayed ? 0 : IsEndless() ? loopsBefore + 1 : loops;
    }
    isComplete = !IsEndless() && completedLoops >= loops;
    if (isComplete) completedLoops = loops;
    position = isComplete ? TotalSeconds() : seconds;

    // A completed tween shows the end of its last loop, not the beginning of one more. Two loops
    // end on loop 1 at progress 1, which for Yoyo is the start value.
    const int loop = isComplete ? loops - 1 : completedLoops;
    if (isPlayed && loop > loopsBefore && !children.empty()) {
        // The pass that was left is played out, so that none of its callbacks is skipped.
        Show(1, loopsBefore, true);
        if (loopType != LoopType::Yoyo) ShowChildren(-1, false);
    }
    // The tolerance can count a loop just before its time: at 0.499995 of 0.5 the loop is already
    // 1 and the difference slightly negative, hence the lower bound.
    const double intoLoop = duration > 0 ? std::max(0.0, position / duration - loop) : 0;
    Show(isComplete ? 1 : static_cast<float>(intoLoop), loop, isPlayed);
    if (!isPlayed || isInterrupted()) return;

    Fire(Moment::Update);
    // One call for each loop finished in this step, so going from 1 to 3 completed loops fires it
    // twice, unless a callback interrupts.
    for (int step = loopsBefore; step < completedLoops && !isInterrupted(); ++step) Fire(Moment::StepComplete);
    if (!isComplete || isInterrupted()) return;
    // Cleared before the Complete callback, so that a Restart made there stays in force. Restart
    // also changes the revision, which holds off the kill below.
    isPlaying = false;
    Fire(Moment::Complete);
    // A nested tween is kept, since its sequence may loop or rewind and need it again.
    if (autoKill && !isNested && !isInterrupted()) Kill();
}

// Odd Yoyo loops mirror the progress before easing, so 0.25 becomes 0.75 and the way back retraces
// the way out.
void Tween::State::Show(float progress, int wholeLoops, bool isPlayed) {
    const bool isReturning = loopType == LoopType::Yoyo && wholeLoops % 2 == 1;
    if (isReturning) progress = 1 - progress;
    const float eased = customEase ? customEase(progress) : EvaluateEase(ease, progress);
    // Incremental adds the finished loops to the share. From 0 to 10, the third loop at an eased
    // 0.5 gives 2.5, so 25 is written.
    if (set) ShowValue(loopType == LoopType::Incremental ? eased + static_cast<float>(wholeLoops) : eased);
    if (!children.empty()) ShowChildren(eased * duration, isPlayed && !isReturning);
}

// Eased shares beyond 0 to 1 carry a straight tween past its end, but are clamped for swings,
// which have no points out there.
void Tween::State::ShowValue(float eased) {
    TweenValue value = *start;
    if (swings.empty()) {
        for (std::size_t part = 0; part < value.parts.size(); ++part) {
            value.parts[part] = std::lerp(value.parts[part], end.parts[part], static_cast<double>(eased));
        }
    } else {
        // Four points make three stretches, so a share of 0.5 gives 1.5: halfway from point 1 to
        // point 2.
        const float along = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(swings.size() - 1);
        // Capped at the last but one, so that `from + 1` still exists when the share is 1.
        const std::size_t from = std::min(static_cast<std::size_t>(along), swings.size() - 2);
        const float share = EvaluateEase(Ease::InOutSine, along - static_cast<float>(from));
        value = start->As<Vector3>() + glm::mix(swings[from], swings[from + 1], share);
    }
    if (snaps) {
        for (double& part : value.parts) part = std::round(part);
    }
    set(value);
}

// Moves the children to a time on the sequence's line. Calling it with -1 lies before every child
// and so resets those that have started.
void Tween::State::ShowChildren(float seconds, bool isPlayed) {
    const unsigned revisionAtEntry = revision;
    if (seconds < childSeconds) {
        // Last first, so that of two tweens of one value the earlier has the final word.
        for (const Child& child : children | std::views::reverse) {
            const float local = seconds - child.startSeconds;
            // A child whose end still lies before the new time keeps its final value.
            if (!child.tween->IsLive() || !child.tween->hasBegun || local > child.tween->TotalSeconds()) continue;
            if (child.tween->hasStarted) child.tween->Seek(std::max(local, 0.0f), false);
            // Going back before its beginning lets the child fire Start again. For a child
            // starting at 1, time 1.2 seeks it to 0.2, while 0.4 seeks it to 0 and clears the
            // flag.
            if (local < 0) child.tween->hasStarted = false;
        }
    } else {
        for (std::size_t index = 0; index < children.size() && IsLive() && revision == revisionAtEntry; ++index) {
            // Copied because a callback can insert another child and move the vector's elements.
            const Child child = children[index];
            const float local = seconds - child.startSeconds;
            // Children are sorted by start time, so none after this one is due either.
            if (local + TimeTolerance < 0) break;
            if (child.tween->IsLive() && !child.tween->isComplete) child.tween->Seek(std::max(local, 0.0f), isPlayed);
        }
    }
    // A callback that rewound the sequence has already stored its own time here, which the
    // interrupted call must not overwrite.
    if (revision == revisionAtEntry) childSeconds = seconds;
}

// Leaves the tween paused at time 0 with its whole delay ahead of it. Start and end stay worked
// out, and a tween that never began writes no value.
void Tween::State::Rewind() {
    // Comes first, so that a Seek further up the call stack stops, while the calls below take the
    // new number as their own.
    ++revision;
    if (hasBegun) {
        ShowChildren(-1, false);
        if (set) Show(0, 0, false);
    }
    position = 0;
    waitedSeconds = 0;
    completedLoops = 0;
    hasStarted = isComplete = isPlaying = false;
}

// The flag is set before any callback, so a Kill from inside one returns at once. Children go
// first, and their Kill callbacks come before the sequence's.
void Tween::State::Kill() {
    if (isKilled) return;
    isKilled = true;
    for (const Child& child : children) child.tween->Kill();
    if (owner.IsAlive()) Fire(Moment::Kill);
}

std::shared_ptr<Tween::State> Tween::Lock() const {
    StatePtr state = m_State.lock();
    return state && state->IsLive() ? state : nullptr;
}

// Edits the state if it is still live and returns the handle either way, so a chain of setters on
// an ended tween simply does nothing.
template <class Edit>
Tween Tween::Change(Edit edit) const {
    if (const StatePtr state = Lock()) edit(*state);
    return *this;
}

Tween Tween::SetEase(Ease ease) const {
    return Change([&](State& state) {
        state.ease = ease;
        // Show prefers the custom function, so it has to go for the named ease to take effect.
        state.customEase = nullptr;
    });
}

Tween Tween::SetEase(std::function<float(float)> ease) const {
    return Change([&](State& state) { state.customEase = std::move(ease); });
}

// Insert reads the delay once, so changing it on a tween already in a sequence doesn't move it
// there.
Tween Tween::SetDelay(float seconds) const {
    return Change([&](State& state) { state.delay = std::max(0.0f, seconds); });
}

Tween Tween::SetLoops(int count, LoopType type) const {
    return Change([&](State& state) {
        // A count of 0 becomes one pass, and any negative count is endless.
        state.loops = count == 0 ? 1 : count;
        state.loopType = type;
    });
}

Tween Tween::SetUnscaledTime(bool unscaled) const {
    return Change([&](State& state) { state.usesUnscaledTime = unscaled; });
}

Tween Tween::SetAutoKill(bool autoKill) const {
    return Change([&](State& state) { state.autoKill = autoKill; });
}

Tween Tween::SetRelative() const {
    return Change([](State& state) { state.isRelative = true; });
}

Tween Tween::SetSnapping(bool snapping) const {
    return Change([&](State& state) { state.snaps = snapping; });
}

Tween Tween::SetShortestAngles() const {
    return Change([](State& state) { state.takesShortestAngles = true; });
}

// Best given before the tween begins, because Begin works out a relative end against the start
// only that once.
Tween Tween::From(const TweenValue& start) const {
    return Change([&](State& state) {
        state.start = start;
        if (state.set) state.set(start);
    });
}

Tween Tween::SetCallback(Moment moment, Action<> callback) const {
    return Change([&](State& state) { state.callbacks[static_cast<std::size_t>(moment)] = std::move(callback); });
}

Tween Tween::Play() const {
    // A completed tween stays stopped. It takes Rewind or Restart to play it again.
    return Change([](State& state) { state.isPlaying = !state.isComplete; });
}

Tween Tween::Pause() const {
    return Change([](State& state) { state.isPlaying = false; });
}

void Tween::Rewind() const {
    Change([](State& state) { state.Rewind(); });
}

void Tween::Restart(bool includeDelay, float newDelay) const {
    Change([&](State& state) {
        state.Rewind();
        if (newDelay >= 0) state.delay = newDelay;
        // Marks the delay as already waited. It must follow Rewind, which sets this to 0, and the
        // line that may replace the delay.
        if (!includeDelay) state.waitedSeconds = state.delay;
        state.isPlaying = true;
    });
}

// Seeks straight to the end, skipping any delay left, and fires the callbacks on the way. Raising
// the revision first makes a step that is under way leave off when this is called from its
// callback.
void Tween::Complete() const {
    Change([](State& state) {
        if (state.IsEndless() || state.isComplete) return;
        ++state.revision;
        state.Seek(state.TotalSeconds(), true);
    });
}

void Tween::Kill(bool complete) const {
    // This usually kills the tween already through auto-kill, and the next line then finds nothing
    // to do. With auto-kill off, the next line ends it.
    if (complete) Complete();
    Change([](State& state) { state.Kill(); });
}

// Does nothing without a getter, as in a sequence or a delayed call. A completed tween that was
// kept plays again, and the delay is not waited a second time.
Tween Tween::ChangeEndValue(const TweenValue& end, float newDuration, bool fromCurrentValue) const {
    return Change([&](State& state) {
        if (!state.get) return;
        const bool playsOn = state.isPlaying || state.isComplete;
        // Cleared before Rewind so that it doesn't write the old start value, which would lose the
        // present one. It also makes Begin run again for the new end.
        state.hasBegun = false;
        state.Rewind();
        if (fromCurrentValue) state.start.reset();
        if (newDuration >= 0) state.duration = newDuration;
        state.end = end;
        state.isRelative = false;
        state.waitedSeconds = state.delay;
        state.isPlaying = playsOn;
    });
}

bool Tween::IsActive() const {
    return Lock() != nullptr;
}

bool Tween::IsPlaying() const {
    return IsActive() && Lock()->isPlaying;
}

bool Tween::IsComplete() const {
    return IsActive() && Lock()->isComplete;
}

float Tween::Duration(bool includeLoops) const {
    const StatePtr state = Lock();
    if (!state) return 0;
    return includeLoops ? state->TotalSeconds() : state->duration;
}

float Tween::Elapsed() const {
    return IsActive() ? static_cast<float>(Lock()->position) : 0;
}

float Tween::Delay() const {
    return IsActive() ? Lock()->delay : 0;
}

Sequence::Sequence(TweenOwner owner) : Tween(Add(owner.lifetime, 0)) {
    // The ease bends the whole time line, so anything but linear would change the pace of the
    // children.
    SetEase(Ease::Linear);
}

// Takes over a tween that isn't nested yet. Delay and total length are read here once, so set them
// beforehand. At 1 second, a tween with a delay of 0.2 and a length of 0.5 starts at 1.2 and
// stretches the sequence to at least 1.7.
Sequence Sequence::Insert(float atSeconds, const Tween& tween) const {
    const StatePtr state = Lock();
    const StatePtr child = tween.Lock();
    if (!state || !child || child->isNested || child == state) return *this;
    child->isNested = true;
    const float startSeconds = std::max(0.0f, atSeconds) + child->delay;
    // The upper bound puts a tween behind those with the same start, so equal ones play in the
    // order they were inserted.
    const auto place = std::ranges::upper_bound(state->children, startSeconds, {}, &State::Child::startSeconds);
    state->children.insert(place, {startSeconds, child});
    state->duration = std::max(state->duration, startSeconds + child->TotalSeconds());
    return *this;
}

// Appending 0.5 and then 0.3 seconds to an empty sequence starts them at 0 and 0.5. A Join after
// that also starts at 0.5.
Sequence Sequence::Append(const Tween& tween) const {
    if (const StatePtr state = Lock()) state->lastAppendSeconds = state->duration;
    return Join(tween);
}

Sequence Sequence::Join(const Tween& tween) const {
    return IsActive() ? Insert(Lock()->lastAppendSeconds, tween) : *this;
}

// Leaves the append mark alone, so a later Join still lines up with the last appended tween.
Sequence Sequence::AppendCallback(Action<> callback) const {
    return InsertCallback(Duration(false), std::move(callback));
}

Sequence Sequence::InsertCallback(float atSeconds, Action<> callback) const {
    // The check comes before the delayed call is made. Otherwise an ended sequence would leave it
    // on the runner's list, to fire by itself.
    return IsActive() ? Insert(atSeconds, Tweens::DelayedCall(0, std::move(callback))) : *this;
}

namespace Tweens {

Tween Create(TweenOwner owner, Getter get, Setter set, const TweenValue& end, float seconds) {
    const StatePtr state = Add(owner.lifetime, seconds);
    state->get = std::move(get);
    state->set = std::move(set);
    state->end = end;
    return Tween(state);
}

// Hangs on StepComplete, so with three loops of one second the callback runs after 1, 2 and 3
// seconds.
Tween DelayedCall(float seconds, Action<> callback, bool unscaledTime) {
    return Tween(Add(callback.OwnerLifetime(), seconds)).SetUnscaledTime(unscaledTime).OnStepComplete(callback);
}

// Each swing points roughly opposite to the last. With randomness 0 the angle alternates between
// 45 and 225 degrees, which keeps all axes on one line.
Tween Shake(TweenOwner owner, std::function<Vector3()> get, std::function<void(const Vector3&)> set, float seconds,
            const ShakeSettings& settings) {
    // Its own generator, so that a shake never disturbs a seeded game.
    static std::minstd_rand random;
    const auto stray = [&] {
        return glm::radians(settings.randomness) * std::uniform_real_distribution<float>(-1, 1)(random);
    };
    const int count = SwingCount(settings.vibrato, seconds);
    float angle = glm::radians(45.0f) + stray();
    std::vector<Vector3> swings;
    for (int swing = 0; swing < count; ++swing) {
        // With ten swings the fade runs from full strength down to a tenth. The closing zero added
        // by Swing does the rest.
        const float size = settings.fadeOut ? 1 - static_cast<float>(swing) / static_cast<float>(count) : 1;
        const float depth = std::cos(angle + stray());
        swings.push_back(Vector3(std::cos(angle), std::sin(angle), depth) * settings.strength * size);
        angle += glm::radians(180.0f) + stray();
    }
    return Swing(owner, std::move(get), std::move(set), seconds, std::move(swings));
}

// Even swings go along `punch` and odd ones against it, scaled by elasticity. Five swings at
// elasticity 0.5 give 1, -0.4, 0.6, -0.2 and 0.2 times the punch. At elasticity 0 the odd ones
// only return to the start value.
Tween Punch(TweenOwner owner, std::function<Vector3()> get, std::function<void(const Vector3&)> set,
            const Vector3& punch, float seconds, int vibrato, float elasticity) {
    const int count = SwingCount(vibrato, seconds);
    std::vector<Vector3> swings;
    for (int swing = 0; swing < count; ++swing) {
        const float size = 1 - static_cast<float>(swing) / static_cast<float>(count);
        swings.push_back(punch * size * (swing % 2 == 0 ? 1 : -std::clamp(elasticity, 0.0f, 1.0f)));
    }
    return Swing(owner, std::move(get), std::move(set), seconds, std::move(swings));
}

// Kill callbacks may add tweens, so the loop goes by index over the count found at the start.
// Nested tweens are left to their sequence, which kills its children itself.
void KillAll(TweenOwner owner, bool complete) {
    for (std::size_t index = 0, count = Running().size(); index < count; ++index) {
        const StatePtr state = Running()[index];
        if (state->owner == owner.lifetime && !state->isNested) Tween(state).Kill(complete);
    }
}

// A paused tween doesn't count here, though it does in ActiveCount.
bool IsTweening(TweenOwner owner) {
    return std::ranges::any_of(Running(), [&](const StatePtr& state) {
        return state->owner == owner.lifetime && state->IsLive() && state->isPlaying;
    });
}

int ActiveCount() {
    return static_cast<int>(std::ranges::count_if(Running(), &Tween::State::IsLive));
}

}  // namespace Tweens
}  // namespace NORV
