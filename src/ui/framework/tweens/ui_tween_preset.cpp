/*
 * Plays, jumps and groups the tweens that bring interface objects in and out. UITweenPreset turns
 * a list of tweeners into one sequence, with Read and Write as the link between a property and the
 * Vector3 being animated, and passes the same command on to its group. The group forwards it to
 * its members with their delays added. A new play or jump first stops what the preset was doing.
 * ItemHoverTween stands apart and moves or scales one object under the pointer.
 */
#include "ui/framework/tweens/ui_tween_preset.h"

#include "platform/audio/audio.h"
#include "platform/base/random.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"

namespace NORV {
namespace {

constexpr int GroupCheckMilliseconds = 50;

UITweenerPreset Tweener(UITweenTypePreset type, Vector3Preset target, float seconds, Ease ease) {
    return {.tweenType = type, .target = target, .settings = {.duration = seconds, .ease = ease}};
}

void PlaySound(const std::string& path) {
    if (!path.empty()) Audio::PlayOneShot(path);
}

}  // namespace

// The duration is not set here; callers pass it on when they create the tween.
Tween UITweenerSettingsPreset::ApplyTo(const Tween& tween) const {
    tween.SetDelay(delay).SetUnscaledTime();
    if (!easeCurve) return tween.SetEase(ease);
    // The curve is copied into the function, so the tween does not depend on these settings
    // staying alive or unchanged.
    return tween.SetEase([curve = *easeCurve](float progress) { return curve.Evaluate(progress); });
}

UITweenerPreset UITweenerPreset::Position(Vector3Preset toPosition, float seconds, Ease ease) {
    return Tweener(UITweenTypePreset::Position, toPosition, seconds, ease);
}

UITweenerPreset UITweenerPreset::Rotation(float degrees, float seconds, Ease ease) {
    return Tweener(UITweenTypePreset::Rotation, {.z = degrees}, seconds, ease);
}

UITweenerPreset UITweenerPreset::Scale(float toScale, float seconds, Ease ease) {
    return Tweener(UITweenTypePreset::Scale, Vector3Preset::All(toScale), seconds, ease);
}

UITweenerPreset UITweenerPreset::Fade(float toValue, float seconds, Ease ease) {
    return Tweener(UITweenTypePreset::Fade, {.x = toValue}, seconds, ease);
}

UITweenerPreset UITweenerPreset::RectSize(Vector3Preset toSize, float seconds, Ease ease) {
    return Tweener(UITweenTypePreset::RectSize, toSize, seconds, ease);
}

UITweenerPreset UITweenerPreset::Fill(float toValue, float seconds, Ease ease) {
    return Tweener(UITweenTypePreset::Fill, {.x = toValue}, seconds, ease);
}

void UITweenPreset::PlayTweenIn(float delay, bool isBackView) {
    // A back view takes its tweeners and its own start and complete events from the back button's
    // data, but sounds and the group event still come from inTween.
    Play(isBackView ? backButtonInTween : inTween, inTween, delay);
    if (PlaysGroup()) uiTweenGroup->PlayTweenGroupIn(delay, isBackView);
}

void UITweenPreset::PlayTweenOut(float delay, bool isBackView) {
    Play(isBackView ? backButtonOutTween : outTween, outTween, delay);
    if (PlaysGroup()) uiTweenGroup->PlayTweenGroupOut(delay, isBackView);
}

void UITweenPreset::SetStateIn() {
    // Jumping has no back view variant: inTween alone defines the shown state, as outTween does
    // the hidden one.
    JumpTo(inTween);
    if (PlaysGroup()) uiTweenGroup->SetStateIn();
}

void UITweenPreset::SetStateOut() {
    JumpTo(outTween);
    if (PlaysGroup()) uiTweenGroup->SetStateOut();
}

// Both arguments are kept by reference in the callbacks, so they must be members that live as long
// as the sequence, never temporaries.
void UITweenPreset::Play(UITweenDataPreset& played, UITweenDataPreset& direction, float delay) {
    // Ends the previous sequence and any wait for the group, so that two directions do not fight
    // over the same properties.
    Stop();
    m_Played = &played;
    m_Sequence = Sequence(this);
    for (const UITweenerPreset& tweener : played.uiTweeners) {
        m_Sequence.Insert(tweener.settings.priority, BuildTween(tweener));
    }
    m_Sequence.SetDelay(delay)
        .SetUnscaledTime()
        .OnStart(this,
                 [&played, &direction] {
                     played.isRunning = true;
                     PlaySound(direction.startSound);
                     played.onStartEvent.Invoke();
                 })
        .OnComplete(this, [this, &played, &direction] { OnCompleteSequence(played, direction); });
}

void UITweenPreset::OnCompleteSequence(UITweenDataPreset& played, UITweenDataPreset& direction) {
    PlaySound(direction.completeSound);
    // Cleared before the events, so that a listener already finds this tween finished.
    played.isRunning = false;
    // With the group event enabled, the end is announced by onGroupCompleteEvent after the wait,
    // in place of the played data's onCompleteEvent.
    if (direction.enableGroupEvent && PlaysGroup()) {
        m_GroupWait = StartTask(this, WaitForGroup(&direction));
    } else {
        played.onCompleteEvent.Invoke();
    }
}

// Looks at the group every 50 milliseconds, and waits once before the first look. A group that
// ends after 120 milliseconds is noticed at about 150. Should the group vanish meanwhile, the wait
// ends as well.
Routine UITweenPreset::WaitForGroup(UITweenDataPreset* direction) {
    do {
        co_await Milliseconds(GroupCheckMilliseconds);
    } while (uiTweenGroup && !uiTweenGroup->IsComplete());
    direction->onGroupCompleteEvent.Invoke();
}

// The target is worked out from the property's value now, while the sequence is being built, and
// not when the delay has passed. A change made to the object during the delay does not alter where
// the tween ends.
Tween UITweenPreset::BuildTween(const UITweenerPreset& tweener) {
    const UITweenTypePreset property = tweener.tweenType;
    const Tween tween = Tweens::To(
        this, [=, this] { return Read(property); }, [=, this](Vector3 value) { Write(property, value); },
        tweener.target.ToVector3(Read(property)), tweener.settings.duration);
    if (property == UITweenTypePreset::Rotation && tweener.rotateMode == RotateMode::Shortest)
        tween.SetShortestAngles();
    if (tweener.onStartEvent) tween.OnStart(this, tweener.onStartEvent);
    if (tweener.onCompleteEvent) tween.OnComplete(this, tweener.onCompleteEvent);
    return tweener.settings.ApplyTo(tween);
}

// Applies the end values at once, without sounds, delays or events. If two tweeners share a
// property, the later one wins.
void UITweenPreset::JumpTo(const UITweenDataPreset& direction) {
    // A sequence still running would overwrite the values written below.
    Stop();
    for (const UITweenerPreset& tweener : direction.uiTweeners) {
        Write(tweener.tweenType, tweener.target.ToVector3(Read(tweener.tweenType)));
    }
}

void UITweenPreset::Stop() {
    m_Sequence.Kill();
    m_GroupWait.Stop();
    // Clears the flags that the completion callback would have cleared, since the sequence may
    // have been killed midway.
    for (UITweenDataPreset* direction : {&inTween, &outTween, &backButtonInTween, &backButtonOutTween}) {
        direction->isRunning = false;
    }
}

// Packs each property into a vector in the layout that Write expects: rotation in z, fade and fill
// in x, the others by axis. A new property needs a case in both methods.
Vector3 UITweenPreset::Read(UITweenTypePreset property) {
    RectTransform& rect = RectTransform::Of(Object());
    switch (property) {
        case UITweenTypePreset::Position:
            return {rect.AnchoredPosition(), 0};
        case UITweenTypePreset::Rotation:
            return {0, 0, rect.Rotation()};
        case UITweenTypePreset::Scale:
            return Object().LocalScale();
        case UITweenTypePreset::Fade:
            // Adds the CanvasGroup when there is none. Write only fetches it, and can rely on it
            // because BuildTween and JumpTo read a property before they write it.
            return Vector3(forceCanvasFade ? Object().GetOrAddComponent<CanvasGroup>()->Alpha()
                                           : GetComponent<Graphic>()->Alpha());
        case UITweenTypePreset::RectSize:
            return {rect.SizeDelta(), 0};
        case UITweenTypePreset::Fill:
            return Vector3(GetComponent<Image>()->FillAmount());
    }
    return {};
}

void UITweenPreset::Write(UITweenTypePreset property, Vector3 value) {
    RectTransform& rect = RectTransform::Of(Object());
    switch (property) {
        case UITweenTypePreset::Position:
            return rect.SetAnchoredPosition(value);
        case UITweenTypePreset::Rotation:
            return rect.SetRotation(value.z);
        case UITweenTypePreset::Scale:
            return Object().SetLocalScale(value);
        case UITweenTypePreset::Fade:
            return forceCanvasFade ? GetComponent<CanvasGroup>()->SetAlpha(value.x)
                                   : GetComponent<Graphic>()->SetAlpha(value.x);
        case UITweenTypePreset::RectSize:
            return rect.SetSizeDelta(value);
        case UITweenTypePreset::Fill:
            return GetComponent<Image>()->SetFillAmount(value.x);
    }
}

void UITweenGroupPreset::PlayTweenGroupIn(float parentDelay, bool isBackView) {
    for (const Member& member : uiTweenerGroup) {
        // Delays add up: a member's 0.1 under a parent's 0.3 starts after 0.4 seconds.
        if (member.uiTween) member.uiTween->PlayTweenIn(member.executionDelay + parentDelay, isBackView);
    }
}

void UITweenGroupPreset::PlayTweenGroupOut(float parentDelay, bool isBackView) {
    for (const Member& member : uiTweenerGroup) {
        // Without playTweenOutWithDelay the members leave together, after the parent's delay
        // alone.
        const float delay = parentDelay + (playTweenOutWithDelay ? member.executionDelay : 0);
        if (member.uiTween) member.uiTween->PlayTweenOut(delay, isBackView);
    }
}

void UITweenGroupPreset::SetStateIn() {
    for (const Member& member : uiTweenerGroup) {
        if (member.uiTween) member.uiTween->SetStateIn();
    }
}

void UITweenGroupPreset::SetStateOut() {
    for (const Member& member : uiTweenerGroup) {
        if (member.uiTween) member.uiTween->SetStateOut();
    }
}

void UITweenGroupPreset::SetRandomDelay(float min, float max) {
    // Draws a separate delay for each member and replaces any stagger set before.
    for (Member& member : uiTweenerGroup) member.executionDelay = Random::Range(min, max);
}

// Rebuilds the list from scratch, so members and delays entered earlier are lost.
void UITweenGroupPreset::GetAllChildUITween(float stagger) {
    uiTweenerGroup.clear();
    for (const Ref<UITweenPreset>& preset : GetComponentsInChildren<UITweenPreset>(Search::IncludeInactive)) {
        // A preset on the group's own object may be the one that plays this group, and as a member
        // it would call itself without end. The delay uses the size before the insertion: a
        // stagger of 0.05 gives 0, 0.05, 0.1, and a skipped preset uses up no step.
        if (&preset->Object() != &Object()) uiTweenerGroup.push_back({preset, stagger * uiTweenerGroup.size()});
    }
}

// An empty group counts as complete, and a member without a tween does not hold it up.
bool UITweenGroupPreset::IsComplete() const {
    for (const Member& member : uiTweenerGroup) {
        if (!member.uiTween) continue;
        if (member.uiTween->PlaysGroup()) return member.uiTween->uiTweenGroup->IsComplete();
        if (member.uiTween->IsPlaying()) return false;
    }
    return true;
}

void UITweenGroupPreset::OnDisable() {
    // Nobody would see a tween now, and the members' own disabling would end it.
    if (resetOnDisable) SetStateOut();
}

void UITweenGroupPreset::AutoPlay(AutoPlayOnType moment) {
    if (autoPlayTweenIn == moment) PlayTweenGroupIn();
}

void ItemHoverTween::OnStart() {
    // Remembers the resting place or the resting scale, whichever hoverType animates, as the value
    // to return to. It is taken once, so later changes to the object are not noticed.
    m_Vector = hoverType == HoverType::ThreeD ? Object().LocalPosition() : Object().LocalScale();
    if (const Ref<Selectable> control = GetComponent<Selectable>())
        control->onPress.Add(this, &ItemHoverTween::OnPress);
}

void ItemHoverTween::OnPointerEnter(const PointerEvent&) {
    // In 3D the offset becomes the local z itself and is not added to the old one. Otherwise it is
    // a uniform scale: 1.1 and -1.1 both give 1.1, as a negative scale would mirror the object.
    TweenTo(hoverType == HoverType::ThreeD ? Vector3(m_Vector.x, m_Vector.y, hoverOffset)
                                           : Vector3(std::abs(hoverOffset)));
}

void ItemHoverTween::OnPointerExit(const PointerEvent&) {
    // The exchange reads the press and forgets it in one step. After a press, and without
    // playTweenAfterClick, the item keeps its hover look; the next exit without a press brings it
    // back.
    if (!std::exchange(m_Down, false) || playTweenAfterClick) TweenTo(m_Vector);
}

void ItemHoverTween::TweenTo(Vector3 value) {
    // The value has to be of the same kind as m_Vector, a position in 3D and a scale otherwise, so
    // both choices hang on hoverType.
    settings.ApplyTo(hoverType == HoverType::ThreeD ? Tweens::LocalMove(ObjectRef(), value, settings.duration)
                                                    : Tweens::Scale(ObjectRef(), value, settings.duration));
}

}  // namespace NORV
