#pragma once

// Small components that keep a part of a screen moving by themselves.

#include "platform/canvas/canvas_particles.h"
#include "platform/canvas/image.h"
#include "ui/framework/tweens/ui_tween_preset.h"

namespace NORV {

/// Shows its sprites once, one after another.
class ImageSequenceAnimationController final : public Component {
public:
    Ref<Image> animationTargetImage;
    int frameRate = 30;
    std::vector<SpritePtr> sequentialSpriteReferences;

    void StartAnimation(Action<> completed = {});

private:
    Routine Animate();

    Action<> m_AnimationCompletedCallback;
};

/// Shows its sprites in a loop.
class SpriteAnimator final : public Component {
public:
    Ref<Image> targetImage;
    float framesPerSecond = 10;
    std::vector<SpritePtr> sprites;

private:
    void OnStart() override;
    void OnLateFrame() override;

    size_t m_CurrentFrameIndex = 0;
    double m_NextFrameTime = 0;
};

/// Travels round the corners of another rectangle, as they stood before its first frame.
class MoveAlongAnchoredCorners final : public Component {
public:
    Ref<RectTransform> targetRectTransform;
    /// Canvas units a second.
    float speed = 2;

private:
    void OnStart() override;
    void OnFrame() override;

    std::array<Vector2, 4> m_LocalCorners;
    size_t m_CurrentCornerIndex = 0;
};

/// Drifts about within a few units of its anchors.
class ImageRandomPositionMover final : public Component {
public:
    float speed = 1.5f;

    void PositionChange();

private:
    void OnStart() override { PositionChange(); }
    void OnFrame() override;

    Vector2 m_NewPosition;
};

/// Adapts a particle effect to the size that its rectangle has once the layout has settled.
class UiParticleScaler final : public Component {
public:
    Ref<CanvasParticles> mainParticleSystem;
    Ref<RectTransform> mainRect;
    /// The size that the effect was made for.
    Vector2 defaultRectSize{1};
    bool adjustParticleEmission = false;
    bool adjustParticleSize = false;
    bool adjustParticleSpeed = false;
    bool adjustParticleLifeTime = false;
    bool adjustParticleForce = false;
    int numberFrames = 3;

private:
    void OnCreate() override { m_Defaults = mainParticleSystem->settings; }
    void OnEnable() override { StartRoutine(Adjust()); }
    Routine Adjust();

    CanvasParticles::Settings m_Defaults;
};

/// Turns the first in-tweener of the preset on its object into a rush in, a slow drift and a rush out the other side,
/// during which the end presets leave too. It runs once.
class UITweenSlowMoSequence final : public Component {
public:
    float lerpFactor = 0.02f;
    /// The drift and the rush out; their targets and durations are worked out here.
    std::vector<UITweenerPreset> tweenerList;
    float middleTweenDuration = 3;
    float transitionDuration = 0.5f;
    std::vector<Ref<UITweenPreset>> endTweensList;
    Multicast<> completed;

private:
    void OnCreate() override;
    void OnStepComplete();
    void OnEndTweenComplete();

    Ref<UITweenPreset> m_TweenController;
    size_t m_TweenCounter = 0;
    size_t m_EndedCount = 0;
};

}  // namespace NORV
