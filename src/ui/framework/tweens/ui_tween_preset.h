#pragma once

// Authored motion of an interface element: one list of tweeners that brings it in, and one that takes it out.
//
//     auto preset = panel.AddComponent<UITweenPreset>();
//     preset->inTween.uiTweeners = {UITweenerPreset::Fade(1, 0.2f), UITweenerPreset::Position({.y = 0}, 0.2f)};
//     preset->outTween.uiTweeners = {UITweenerPreset::Fade(0, 0.2f), UITweenerPreset::Position({.y = -40}, 0.2f)};
//     preset->SetStateOut();
//
// Presets run on real time, so that screens keep their pace while play is slowed.

#include <optional>

#include "platform/base/curve.h"
#include "platform/canvas/pointer_events.h"
#include "platform/scene/component.h"
#include "platform/tween/transform_tweens.h"

namespace NORV {

class UITweenGroupPreset;

/// A target whose empty axes keep the value that they have.
struct Vector3Preset {
    std::optional<float> x, y, z;

    static Vector3Preset All(float value) { return {value, value, value}; }
    Vector3 ToVector3(Vector3 current = {}) const {
        return {x.value_or(current.x), y.value_or(current.y), z.value_or(current.z)};
    }
};

struct UITweenerSettingsPreset {
    float duration = 1;
    float delay = 0;
    /// Its time of insertion into the sequence; the delay comes on top.
    float priority = 0;
    Ease ease = Ease::Linear;
    /// In place of the standard ease.
    std::optional<AnimationCurve> easeCurve;

    Tween ApplyTo(const Tween& tween) const;
};

enum class UITweenTypePreset { Position, Rotation, Scale, Fade, RectSize, Fill };

struct UITweenerPreset {
    static UITweenerPreset Position(Vector3Preset toPosition, float seconds, Ease ease = Ease::OutCubic);
    static UITweenerPreset Rotation(float degrees, float seconds, Ease ease = Ease::OutCubic);
    static UITweenerPreset Scale(float toScale, float seconds, Ease ease = Ease::OutCubic);
    static UITweenerPreset Fade(float toValue, float seconds, Ease ease = Ease::OutSine);
    static UITweenerPreset RectSize(Vector3Preset toSize, float seconds, Ease ease = Ease::OutCubic);
    static UITweenerPreset Fill(float toValue, float seconds, Ease ease = Ease::Linear);

    UITweenTypePreset tweenType = UITweenTypePreset::Position;
    /// A fade and a fill use x, a rotation z.
    Vector3Preset target;
    UITweenerSettingsPreset settings;
    RotateMode rotateMode = RotateMode::Shortest;
    Multicast<> onStartEvent, onCompleteEvent;
};

/// One direction of a preset.
struct UITweenDataPreset {
    std::vector<UITweenerPreset> uiTweeners;
    Multicast<> onStartEvent, onCompleteEvent;
    /// While the preset plays a group, onGroupCompleteEvent takes the place of onCompleteEvent.
    bool enableGroupEvent = false;
    Multicast<> onGroupCompleteEvent;
    /// Sound event paths; may be empty.
    std::string startSound, completeSound;
    bool isRunning = false;
};

class UITweenPreset : public Component {
public:
    UITweenDataPreset inTween, outTween;
    UITweenDataPreset backButtonInTween, backButtonOutTween;
    /// Fades act on the element's canvas group, which is added if need be; otherwise on its image.
    bool forceCanvasFade = true;
    Ref<UITweenGroupPreset> uiTweenGroup;
    bool playTweenGroup = true;

    /// Each takes over from the sequence before, which then never completes.
    void PlayTweenIn(float delay = 0, bool isBackView = false);
    void PlayTweenOut(float delay = 0, bool isBackView = false);
    /// Jump to a direction's end values, without callbacks or sounds.
    void SetStateIn();
    void SetStateOut();

    bool PlaysGroup() const { return playTweenGroup && uiTweenGroup; }
    bool IsPlaying() const { return m_Sequence.IsPlaying(); }

protected:
    /// An element that is hidden on its way must not be left half there when it shows again.
    void OnDisable() override { IsPlaying() ? JumpTo(*m_Played) : Stop(); }

private:
    void Play(UITweenDataPreset& played, UITweenDataPreset& direction, float delay);
    void OnCompleteSequence(UITweenDataPreset& played, UITweenDataPreset& direction);
    Routine WaitForGroup(UITweenDataPreset* direction);
    Tween BuildTween(const UITweenerPreset& tweener);
    void JumpTo(const UITweenDataPreset& direction);
    void Stop();
    Vector3 Read(UITweenTypePreset property);
    void Write(UITweenTypePreset property, Vector3 value);

    Sequence m_Sequence;
    const UITweenDataPreset* m_Played = nullptr;
    RoutineHandle m_GroupWait;
};

enum class AutoPlayOnType { Never, OnCreate, OnEnable, OnStart };

/// Presets that play together, each after its own delay.
class UITweenGroupPreset : public Component {
public:
    struct Member {
        Ref<UITweenPreset> uiTween;
        float executionDelay = 0;
    };

    std::vector<Member> uiTweenerGroup;
    AutoPlayOnType autoPlayTweenIn = AutoPlayOnType::Never;
    bool resetOnDisable = false;
    /// Otherwise the members leave all at once.
    bool playTweenOutWithDelay = false;

    void PlayTweenGroupIn(float parentDelay = 0, bool isBackView = false);
    void PlayTweenGroupOut(float parentDelay = 0, bool isBackView = false);
    void SetStateIn();
    void SetStateOut();
    void SetRandomDelay(float min, float max);
    /// Makes every preset below this object a member, each `stagger` seconds after the one before.
    void GetAllChildUITween(float stagger = 0);
    bool IsComplete() const;

protected:
    void OnCreate() override { AutoPlay(AutoPlayOnType::OnCreate); }
    void OnEnable() override { AutoPlay(AutoPlayOnType::OnEnable); }
    void OnStart() override { AutoPlay(AutoPlayOnType::OnStart); }
    void OnDisable() override;

private:
    void AutoPlay(AutoPlayOnType moment);
};

/// Answers a pointer that rests on the element by scaling it (TwoD) or moving it in depth (ThreeD).
class ItemHoverTween : public Component, public HoverHandler {
public:
    enum class HoverType { TwoD, ThreeD };

    HoverType hoverType = HoverType::TwoD;
    float hoverOffset = -10;
    /// Otherwise an element that was pressed stays as it is when the pointer leaves.
    bool playTweenAfterClick = true;
    UITweenerSettingsPreset settings;

    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;

protected:
    void OnStart() override;

private:
    void OnPress() { m_Down = true; }
    void TweenTo(Vector3 value);

    /// The scale or position at rest.
    Vector3 m_Vector;
    bool m_Down = false;
};

}  // namespace NORV
