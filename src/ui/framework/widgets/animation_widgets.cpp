/*
 * Moves sprites, rectangles, particle settings and tweens without help from the screen that holds
 * them. Most of the state is a counter or a target that advances with time, while the slow-motion
 * sequence advances each time a tween completes. The components do not depend on one another.
 */
#include "ui/framework/widgets/animation_widgets.h"

#include "platform/base/random.h"

namespace NORV {

void ImageSequenceAnimationController::StartAnimation(Action<> completed) {
    m_AnimationCompletedCallback = std::move(completed);
    // Animate waits a frame before its first sprite, so this one is set here to keep an old
    // picture from showing meanwhile.
    if (!sequentialSpriteReferences.empty()) animationTargetImage->SetSprite(sequentialSpriteReferences.front());
    StartRoutine(Animate());
}

Routine ImageSequenceAnimationController::Animate() {
    co_await NextFrame();
    // Iterates over a copy, so the member list may change while the sequence plays.
    for (const SpritePtr& sprite : std::vector(sequentialSpriteReferences)) {
        animationTargetImage->SetSprite(sprite);
        // At 30 each sprite stays for a thirtieth of a second. A rate of zero or less counts as 1,
        // which also avoids a division by zero.
        co_await Seconds(1.0 / std::max(frameRate, 1));
    }
    m_AnimationCompletedCallback();
}

void SpriteAnimator::OnStart() {
    if (targetImage && !sprites.empty()) return targetImage->SetSprite(sprites[m_CurrentFrameIndex]);
    targetImage ? Log::Warning("No sprites assigned to animate.")
                : Log::Error("\"{}\" has no image to show its sprites on.", Object().Path());
    // OnLateFrame needs an image and takes a remainder by the number of sprites, so it must not
    // run without either.
    SetEnabled(false);
}

void SpriteAnimator::OnLateFrame() {
    if (Time::Now() < m_NextFrameTime) return;
    m_CurrentFrameIndex = (m_CurrentFrameIndex + 1) % sprites.size();
    // Counted from now and not from the time that was due, so a long frame delays the loop instead
    // of making it hurry to catch up.
    m_NextFrameTime = Time::Now() + 1 / framesPerSecond;
    targetImage->SetSprite(sprites[m_CurrentFrameIndex]);
}

void MoveAlongAnchoredCorners::OnStart() {
    if (!targetRectTransform) return;
    RectTransform& parent = *RectTransform::Of(Object()).Parent();
    // The corners are converted once into the parent's space, the same space as the local position
    // that OnFrame moves.
    std::ranges::transform(targetRectTransform->WorldCorners(), m_LocalCorners.begin(),
                           [&](Vector2 corner) { return parent.ScreenToLocal(corner); });
}

void MoveAlongAnchoredCorners::OnFrame() {
    if (!targetRectTransform) return;
    RectTransform& rect = RectTransform::Of(Object());
    const Vector2 corner = m_LocalCorners[m_CurrentCornerIndex];
    const Vector2 position = MoveTowards(rect.LocalPosition(), corner, speed * Time::Delta());
    rect.SetLocalPosition(position);
    // The small tolerance absorbs rounding. After corner 3 the index wraps to 0.
    if (Distance(position, corner) < 0.01f) m_CurrentCornerIndex = (m_CurrentCornerIndex + 1) % m_LocalCorners.size();
}

void ImageRandomPositionMover::PositionChange() {
    constexpr float Reach = 5;
    m_NewPosition = {Random::Range(-Reach, Reach), Random::Range(-Reach, Reach)};
}

void ImageRandomPositionMover::OnFrame() {
    RectTransform& rect = RectTransform::Of(Object());
    // The step below covers a fraction of what is left, 3% at speed 1.5 and a 0.02 second frame,
    // so the image slows down and might not quite arrive. Coming within one unit is enough to pick
    // the next target.
    if (Distance(rect.AnchoredPosition(), m_NewPosition) < 1) PositionChange();
    rect.SetAnchoredPosition(Lerp(rect.AnchoredPosition(), m_NewPosition, Time::Delta() * speed));
}

Routine UiParticleScaler::Adjust() {
    co_await Frames(numberFrames);
    // For a default size of 100 by 100 and a rectangle of 200 by 100 the scale is (2, 1) and the
    // mean 1.5, so a speed range of 2 to 4 becomes 3 to 6. Gravity is scaled for each axis
    // separately. The lower bound of 1 prevents a division by zero.
    const Vector2 scale = mainRect->Size() / glm::max(defaultRectSize, Vector2(1));
    const float mean = (scale.x + scale.y) / 2;
    const auto scaled = [mean](CanvasParticles::Range range) {
        return CanvasParticles::Range{range.min * mean, range.max * mean};
    };
    CanvasParticles::Settings& settings = mainParticleSystem->settings;
    // Works from the defaults saved in OnCreate and not from the current settings, so enabling the
    // object again does not scale twice.
    if (adjustParticleSpeed) settings.speed = scaled(m_Defaults.speed);
    if (adjustParticleSize) settings.size = scaled(m_Defaults.size);
    if (adjustParticleLifeTime) settings.lifetime = scaled(m_Defaults.lifetime);
    if (adjustParticleEmission) settings.rate = m_Defaults.rate * mean;
    if (adjustParticleForce) settings.gravity = m_Defaults.gravity * scale;
}

// Needs at least one in tweener, one out tweener and two entries in `tweenerList`; otherwise `at`
// throws.
void UITweenSlowMoSequence::OnCreate() {
    m_TweenController = GetComponent<UITweenPreset>();
    UITweenerPreset& first = m_TweenController->inTween.uiTweeners.at(0);
    UITweenerPreset &middle = tweenerList.at(0), &last = tweenerList.at(1);
    const Vector2 rest = first.target.ToVector3();
    const Vector2 entrance = m_TweenController->outTween.uiTweeners.at(0).target.ToVector3();
    const auto aim = [](UITweenerPreset& tweener, Vector2 target, float seconds) {
        tweener.target = {target.x, target.y, 0};
        tweener.settings.duration = seconds;
    };
    // With rest (0, 0), entrance (-1000, 0) and a factor of 0.02, the rush in stops at -20, the
    // drift ends at 20 and the rush out at 1000.
    aim(first, Lerp(rest, entrance, lerpFactor), transitionDuration);
    aim(middle, Lerp(rest, -entrance, lerpFactor), middleTweenDuration);
    aim(last, -entrance, transitionDuration);

    // The insertion may move the list's elements, so `middle` and `last` must not be used after
    // it. `first` belongs to the preset's list and stays valid.
    tweenerList.insert(tweenerList.begin(), first);
    for (UITweenerPreset& tweener : tweenerList) {
        tweener.onCompleteEvent.Clear();
        tweener.onCompleteEvent.Add(this, &UITweenSlowMoSequence::OnStepComplete);
    }
    // Copied back so that the preset's own tweener carries the OnStepComplete listener; without it
    // the sequence would stop after the first step.
    first = tweenerList.front();
}

void UITweenSlowMoSequence::OnStepComplete() {
    // With three tweeners, the first completion starts the drift, the second starts the rush out
    // together with the end presets, and the third finds nothing left to start.
    const size_t next = ++m_TweenCounter;
    if (next + 1 == tweenerList.size()) {
        for (const Ref<UITweenPreset>& preset : endTweensList) {
            preset->outTween.onCompleteEvent.Add(this, &UITweenSlowMoSequence::OnEndTweenComplete);
            preset->PlayTweenOut();
        }
    }
    if (next >= tweenerList.size()) return;
    m_TweenController->inTween.uiTweeners.front() = tweenerList[next];
    m_TweenController->playTweenGroup = false;
    m_TweenController->PlayTweenIn();
}

void UITweenSlowMoSequence::OnEndTweenComplete() {
    if (++m_EndedCount != endTweensList.size()) return;
    // Detached before `completed` is raised, so that a later out tween of these presets is not
    // counted.
    for (const Ref<UITweenPreset>& preset : endTweensList) preset->outTween.onCompleteEvent.RemoveAll(this);
    completed.Invoke();
}

}  // namespace NORV
