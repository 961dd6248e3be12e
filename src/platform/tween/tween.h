#pragma once

// Values that change over time. A tween belongs to an owner and ends silently when that dies. It starts by itself with
// the next update, runs on while its object is inactive, and frees itself when it completes.
//
//     Tweens::Value(this, 0.0f, 1.0f, 0.5f, [this](float share) { Fill(share); })
//         .SetEase(Ease::OutSine)
//         .OnComplete(this, &Meter::OnFull);
//     m_Timer = Tweens::DelayedCall(4, {this, &Meter::Hide});
//     m_Timer.Kill();
//
// Transforms have ready-made tweens in transform_tweens.h. Main thread only.

#include <array>
#include <functional>
#include <memory>

#include "platform/base/delegate.h"
#include "platform/base/math.h"
#include "platform/tween/ease.h"

namespace NORV {

enum class LoopType {
    Restart,
    Yoyo,
    Incremental,  ///< each loop carries on from where the last ended
};
inline constexpr int EndlessLoops = -1;

/// Any tweened value, as up to four numbers.
struct TweenValue {
    TweenValue() = default;
    TweenValue(double value) : parts{value} {}
    TweenValue(const Vector2& value) : parts{value.x, value.y} {}
    TweenValue(const Vector3& value) : parts{value.x, value.y, value.z} {}
    TweenValue(const Vector4& value) : parts{value.x, value.y, value.z, value.w} {}
    TweenValue(const Color& value) : parts{value.r, value.g, value.b, value.a} {}

    template <class T>
    T As() const {
        const auto part = [this](int index) { return static_cast<float>(parts[index]); };
        if constexpr (std::is_integral_v<T>) {
            return static_cast<T>(std::llround(parts[0]));
        } else if constexpr (std::is_floating_point_v<T>) {
            return static_cast<T>(parts[0]);
        } else if constexpr (std::is_same_v<T, Vector2>) {
            return T(part(0), part(1));
        } else if constexpr (std::is_same_v<T, Vector3>) {
            return T(part(0), part(1), part(2));
        } else {
            return T{part(0), part(1), part(2), part(3)};
        }
    }

    std::array<double, 4> parts{};
};

/// The object whose death ends a tween, and by which KillAll finds it: a pointer to an Owner, or a Ref.
struct TweenOwner {
    template <class T>
    TweenOwner(T* owner) : lifetime(owner ? owner->GetLifetime() : Lifetime()) {}
    template <class T>
    TweenOwner(const Ref<T>& owner) : lifetime(owner.GetLifetime()) {}
    TweenOwner(Lifetime lifetime) : lifetime(lifetime) {}

    Lifetime lifetime;
};

/// A handle: cheap to copy, and harmless when empty or once the tween has ended.
class Tween {
public:
    struct State;

    Tween() = default;
    explicit Tween(std::weak_ptr<State> state) : m_State(std::move(state)) {}

    Tween SetEase(Ease ease) const;
    /// Any function of the progress, such as an authored curve.
    Tween SetEase(std::function<float(float)> ease) const;
    /// Waited once, ahead of the first loop. The start value is read when the wait is over.
    Tween SetDelay(float seconds) const;
    /// `count` is the number of passes: two yoyo loops go there and back once.
    Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
    Tween SetUnscaledTime(bool unscaled = true) const;
    /// With false it stays after completing, so that it can be restarted.
    Tween SetAutoKill(bool autoKill) const;
    /// The end value is an offset from the start value.
    Tween SetRelative() const;
    /// Only whole numbers are written.
    Tween SetSnapping(bool snapping = true) const;
    /// The values are degrees and take the shorter way round.
    Tween SetShortestAngles() const;
    /// Starts from this value, which is written at once.
    Tween From(const TweenValue& start) const;

    /// Each takes a delegate, or the owner and function to make one of, and replaces the one set before.
    template <class... Args>
    Tween OnStart(Args... args) const {
        return SetCallback(Moment::Start, Action<>(args...));
    }
    template <class... Args>
    Tween OnUpdate(Args... args) const {
        return SetCallback(Moment::Update, Action<>(args...));
    }
    /// After each loop.
    template <class... Args>
    Tween OnStepComplete(Args... args) const {
        return SetCallback(Moment::StepComplete, Action<>(args...));
    }
    template <class... Args>
    Tween OnComplete(Args... args) const {
        return SetCallback(Moment::Complete, Action<>(args...));
    }
    /// When it is killed, also after completing; not when its owner has died.
    template <class... Args>
    Tween OnKill(Args... args) const {
        return SetCallback(Moment::Kill, Action<>(args...));
    }

    Tween Play() const;
    Tween Pause() const;
    /// Back to the start value, paused.
    void Rewind() const;
    /// Back to the start value, playing. A `newDelay` of 0 or more replaces the delay.
    void Restart(bool includeDelay = true, float newDelay = -1) const;
    /// Jumps to the end and completes. An endless tween can't.
    void Complete() const;
    /// Leaves the value where it is, unless asked to complete first.
    void Kill(bool complete = false) const;
    /// Starts again towards another value: from the present one, or else from the first start value. A negative
    /// duration keeps the old one.
    Tween ChangeEndValue(const TweenValue& end, float newDuration = -1, bool fromCurrentValue = true) const;

    /// Not killed.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    /// Without the delay. An endless tween counts one loop.
    float Duration(bool includeLoops = true) const;
    float Elapsed() const;
    float Delay() const;

    enum class Moment { Start, Update, StepComplete, Complete, Kill, Count };

protected:
    /// Null once killed.
    std::shared_ptr<State> Lock() const;

private:
    friend class Sequence;

    Tween SetCallback(Moment moment, Action<> callback) const;
    template <class Edit>
    Tween Change(Edit edit) const;

    std::weak_ptr<State> m_State;
};

/// Tweens on one time line. A tween put into it is from then on played by the sequence, after its own delay.
class Sequence : public Tween {
public:
    Sequence() = default;
    /// An empty sequence completes with the next update.
    explicit Sequence(TweenOwner owner);

    /// After everything so far.
    Sequence Append(const Tween& tween) const;
    /// Together with the last one appended.
    Sequence Join(const Tween& tween) const;
    Sequence Insert(float atSeconds, const Tween& tween) const;
    Sequence AppendCallback(Action<> callback) const;
    Sequence InsertCallback(float atSeconds, Action<> callback) const;
};

struct ShakeSettings {
    /// The largest offset on each axis.
    Vector3 strength{1};
    /// Swings a second.
    int vibrato = 10;
    /// In degrees, how far a swing may stray from straight back; 0 shakes along one line.
    float randomness = 90;
    bool fadeOut = true;
};

namespace Tweens {

using Getter = std::function<TweenValue()>;
using Setter = std::function<void(const TweenValue&)>;

Tween Create(TweenOwner owner, Getter get, Setter set, const TweenValue& end, float seconds);

/// From whatever `get` returns when it starts, to `end`. Takes numbers, vectors and colours. Neither function is
/// called after the owner's death. A duration of 0 or less jumps to the end.
template <class Get, class Set, class T = std::decay_t<std::invoke_result_t<Get>>>
Tween To(TweenOwner owner, Get get, Set set, const std::type_identity_t<T>& end, float seconds) {
    return Create(
        owner, [get] { return TweenValue(get()); }, [set](const TweenValue& value) mutable { set(value.As<T>()); }, end,
        seconds);
}

/// From one given value to another.
template <class T, class Set>
Tween Value(TweenOwner owner, const T& from, const std::type_identity_t<T>& to, float seconds, Set onUpdate) {
    return To(owner, [from] { return from; }, std::move(onUpdate), to, seconds);
}

/// Belongs to the callback's owner. A delay of 0 runs with the next update.
Tween DelayedCall(float seconds, Action<> callback, bool unscaledTime = true);

/// Jitters around the value found at the start, and ends on it.
Tween Shake(TweenOwner owner, std::function<Vector3()> get, std::function<void(const Vector3&)> set, float seconds,
            const ShakeSettings& settings);
/// Swings out by `punch` and dies down. `elasticity`, 0 to 1, is how far it swings to the other side.
Tween Punch(TweenOwner owner, std::function<Vector3()> get, std::function<void(const Vector3&)> set,
            const Vector3& punch, float seconds, int vibrato = 10, float elasticity = 1);

/// Kills every tween of that owner.
void KillAll(TweenOwner owner, bool complete = false);
bool IsTweening(TweenOwner owner);
int ActiveCount();

}  // namespace Tweens
}  // namespace NORV
