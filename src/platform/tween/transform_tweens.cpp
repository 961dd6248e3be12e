/*
 * Binds the position, angles and scale of a SceneObject to the generic tweens. A Property pairs a
 * getter with a setter and turns them into functions that Tweens::To, Shake and Punch can call,
 * while the free functions only choose the Property. TweenAnimation keeps one tween made by its
 * recipe and passes its controls on to it.
 */
#include "platform/tween/transform_tweens.h"

namespace NORV {
namespace {

/// One vector property of an object.
struct Property {
    // The lambda copies the Ref and the member pointer, so it doesn't depend on the Property it
    // came from.
    auto Getter(Ref<SceneObject> object) const {
        return [object, get = get] { return ((*object).*get)(); };
    }
    auto Setter(Ref<SceneObject> object) const {
        return [object, set = set](const Vector3& value) { ((*object).*set)(value); };
    }

    Tween To(Ref<SceneObject> object, Vector3 end, float seconds) const {
        return Tweens::To(object, Getter(object), Setter(object), end, seconds);
    }
    // With Shortest, a turn from 350 to 10 runs up to 370, which is 20 degrees, instead of back
    // through 340.
    Tween Turn(Ref<SceneObject> object, Vector3 endAngles, float seconds, RotateMode mode) const {
        const Tween tween = To(object, endAngles, seconds);
        return mode == RotateMode::Shortest ? tween.SetShortestAngles() : tween;
    }
    Tween Shake(Ref<SceneObject> object, float seconds, const ShakeSettings& settings) const {
        return Tweens::Shake(object, Getter(object), Setter(object), seconds, settings);
    }
    Tween Punch(Ref<SceneObject> object, Vector3 punch, float seconds, int vibrato, float elasticity) const {
        return Tweens::Punch(object, Getter(object), Setter(object), punch, seconds, vibrato, elasticity);
    }

    // The constants below are filled by position, so the getter has to stay ahead of the setter.
    Vector3 (SceneObject::*get)() const;
    void (SceneObject::*set)(Vector3);
};

constexpr Property WorldPosition{&SceneObject::Position, &SceneObject::SetPosition};
constexpr Property LocalPosition{&SceneObject::LocalPosition, &SceneObject::SetLocalPosition};
constexpr Property WorldAngles{&SceneObject::EulerAngles, &SceneObject::SetEulerAngles};
constexpr Property LocalAngles{&SceneObject::LocalEulerAngles, &SceneObject::SetLocalEulerAngles};
constexpr Property LocalScale{&SceneObject::LocalScale, &SceneObject::SetLocalScale};

}  // namespace

namespace Tweens {

Tween Move(Ref<SceneObject> object, Vector3 end, float seconds) {
    return WorldPosition.To(object, end, seconds);
}

Tween LocalMove(Ref<SceneObject> object, Vector3 end, float seconds) {
    return LocalPosition.To(object, end, seconds);
}

Tween Rotate(Ref<SceneObject> object, Vector3 endAngles, float seconds, RotateMode mode) {
    return WorldAngles.Turn(object, endAngles, seconds, mode);
}

Tween LocalRotate(Ref<SceneObject> object, Vector3 endAngles, float seconds, RotateMode mode) {
    return LocalAngles.Turn(object, endAngles, seconds, mode);
}

Tween Scale(Ref<SceneObject> object, Vector3 end, float seconds) {
    return LocalScale.To(object, end, seconds);
}

Tween Scale(Ref<SceneObject> object, float end, float seconds) {
    return Scale(object, Vector3(end), seconds);
}

Tween ShakePosition(Ref<SceneObject> object, float seconds, const ShakeSettings& settings) {
    return LocalPosition.Shake(object, seconds, settings);
}

Tween ShakeScale(Ref<SceneObject> object, float seconds, const ShakeSettings& settings) {
    return LocalScale.Shake(object, seconds, settings);
}

Tween PunchRotation(Ref<SceneObject> object, Vector3 punchAngles, float seconds, int vibrato, float elasticity) {
    return LocalAngles.Punch(object, punchAngles, seconds, vibrato, elasticity);
}

Tween PunchScale(Ref<SceneObject> object, Vector3 punch, float seconds, int vibrato, float elasticity) {
    return LocalScale.Punch(object, punch, seconds, vibrato, elasticity);
}

}  // namespace Tweens

Tween TweenAnimation::GetTween() {
    // An empty handle and a killed tween both count as inactive and make the recipe run again.
    // Switching auto-kill off overrides the recipe's choice and keeps a completed tween for
    // Restart. Pause is needed because a new tween would otherwise play by itself.
    if (!m_Tween.IsActive()) m_Tween = m_Recipe(Object()).SetAutoKill(false).Pause();
    return m_Tween;
}

void TweenAnimation::OnCreate() {
    // Without auto-play the recipe doesn't run here, but at the first call that needs the tween.
    if (m_AutoPlay) Play();
}

}  // namespace NORV
