#pragma once

// An upgrade attempt as a charge that ends in a blast. When the charge is full an animator asks for the attempt, once;
// it shakes the engine until it is told of the answer, and then reports that it has finished, once.

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_particles.h"
#include "platform/canvas/image.h"
#include "platform/tween/tween.h"

namespace NORV::Velkor {

class EngineAnimatorBase : public Component {
public:
    float progressDuration = 2;
    /// The engine's picture.
    Ref<RectTransform> engineRect;
    Ref<CanvasParticles> blastParticles, anticipatingParticles;

    void OnUpgradeResponseReceived() { m_ResponseReceived = true; }

protected:
    void BeginAttempt(Action<> requestUpgrade, Action<> animationFinished);
    /// Takes over from the shake before.
    void Shake(float strength, int vibrato, float seconds);
    /// Stills the engine and hides the particles.
    void ComeToRest();
    static void Play(CanvasParticles& particles);

    Action<> m_RequestUpgrade, m_AnimationFinished;
    bool m_ResponseReceived = false;
    RoutineHandle m_Wait;

private:
    Tween m_Shake;
};

/// A bar fills while a glow spreads over the engine.
class NewEngineUpgradeAnimator final : public EngineAnimatorBase {
public:
    Ref<Image> progressFillImage;
    /// Its right inset hides the glow, and shrinks as the bar fills.
    Ref<RectMask> glowImageRectMask;

    /// Fail stacks shorten the charge.
    void StartUpgradeProgress(bool haveFailStack, Action<> requestUpgradeEngine, Action<> animationFinishedCallback);
    /// Neither callback runs afterwards.
    void StopAnimation();

private:
    void ShowProgress(float share);
    void OnProgressComplete();
    Routine WaitForResponse();

    Tween m_Progress;
};

/// The same as a current that runs through a circuit, whose branches stand for the attempt's options.
class EngineUpgradeAnimator final : public EngineAnimatorBase {
public:
    /// Grows through its right anchor.
    Ref<RectTransform> maskedRect;
    Ref<RectTransform> progressStartPoint, progressEndPoint, engineEndPoint;
    /// The least and the most seconds that the current takes from the end of the bar to the engine.
    Vector2 upgradeDurationRange{1, 2};
    std::vector<Ref<SceneObject>> insuranceUiLines, insuranceDisableObjects;
    std::vector<Ref<SceneObject>> failStackUiLines, failStackDisableObjects;
    std::vector<Ref<SceneObject>> priceRectContents;
    Ref<RectTransform> engineGlowObject, circuitImageMask, midGlowRect;
    Ref<Image> percentageRectFrontGlowImage, engineRectFrontGlowImage, backgroundImage;

    void DoEngineUpgradeAnimation(Action<> requestUpgradeEngine, Action<> animationFinishedCallback);
    /// Takes back a request that is still to come. An attempt that has been asked for still finishes.
    void StopAnimation();
    void ToggleInsurance(bool isOn);
    void ToggleFailStack(bool isOn);
    void OnTogglePrice(bool isShown);

private:
    /// How far across the masked rectangle's parent a marker stands.
    float ShareAt(RectTransform& marker) const;
    Tween Track(Tween tween);
    Tween MoveFrontTo(RectTransform& marker, float seconds);
    void OnProgressFinished();
    Routine ShakeUntilResponse(float buildUpSeconds);
    void Reset();
    void KillTweens();
    void RestoreSizes();

    std::vector<Tween> m_Tweens;
};

}  // namespace NORV::Velkor
