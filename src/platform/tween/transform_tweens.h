#pragma once

// Tweens of an object's placement. Each belongs to the object, so Tweens::KillAll(object) ends them.

#include "platform/scene/component.h"
#include "platform/tween/tween.h"

namespace NORV {

enum class RotateMode {
    Shortest,
    /// The angles are taken as they stand, so 720 is two full turns.
    Beyond360,
};

namespace Tweens {

Tween Move(Ref<SceneObject> object, Vector3 end, float seconds);
Tween LocalMove(Ref<SceneObject> object, Vector3 end, float seconds);
Tween Rotate(Ref<SceneObject> object, Vector3 endAngles, float seconds, RotateMode mode = RotateMode::Shortest);
Tween LocalRotate(Ref<SceneObject> object, Vector3 endAngles, float seconds, RotateMode mode = RotateMode::Shortest);
Tween Scale(Ref<SceneObject> object, Vector3 end, float seconds);
Tween Scale(Ref<SceneObject> object, float end, float seconds);

Tween ShakePosition(Ref<SceneObject> object, float seconds, const ShakeSettings& settings);
Tween ShakeScale(Ref<SceneObject> object, float seconds, const ShakeSettings& settings);
Tween PunchRotation(Ref<SceneObject> object, Vector3 punchAngles, float seconds, int vibrato = 10,
                    float elasticity = 1);
Tween PunchScale(Ref<SceneObject> object, Vector3 punch, float seconds, int vibrato = 10, float elasticity = 1);

}  // namespace Tweens

/// A tween authored on a template, which other code only plays, pauses and rewinds.
///
///     star.AddComponent<TweenAnimation>([](SceneObject& object) {
///         return Tweens::Scale(&object, 1.2f, 0.3f).SetLoops(EndlessLoops, LoopType::Yoyo);
///     });
class TweenAnimation : public Component {
public:
    using Recipe = std::function<Tween(SceneObject&)>;

    explicit TweenAnimation(Recipe recipe, bool autoPlay = false) : m_Recipe(std::move(recipe)), m_AutoPlay(autoPlay) {}

    void Play() { GetTween().Play(); }
    void Pause() { GetTween().Pause(); }
    void Restart() { GetTween().Restart(); }
    void Rewind() { GetTween().Rewind(); }
    bool IsPlaying() const { return m_Tween.IsPlaying(); }
    /// Made when first needed, and again if it has been killed.
    Tween GetTween();

protected:
    void OnCreate() override;
    void OnDestroy() override { m_Tween.Kill(); }

private:
    Recipe m_Recipe;
    bool m_AutoPlay;
    Tween m_Tween;
};

}  // namespace NORV
