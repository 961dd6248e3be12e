#pragma once

// What a press does beyond a button's own action.

#include "core/data/scriptable_event.h"
#include "platform/canvas/pointer_events.h"
#include "platform/input/input_action.h"
#include "platform/scene/component.h"
#include "platform/tween/tween.h"

namespace NORV {
class BaseView;
class CanvasParticles;
class UITweenPreset;
}  // namespace NORV

namespace NORV::Velkor {

namespace GenericTweenAnimationUtility {
/// Dips to that scale and back, taking over from the tween in `slot`.
void PlayButtonPressAnimation(SceneObject& target, Tween& slot, float targetScale);
}  // namespace GenericTweenAnimationUtility

class UiButtonClickEventEmmiter final : public Component, public PressHandler {
public:
    explicit UiButtonClickEventEmmiter(AssetKey<SimpleScriptableEvent> event) : buttonClickEvent(event) {}

    Asset<SimpleScriptableEvent> buttonClickEvent;

    void OnPointerClick(const PointerEvent&) override { buttonClickEvent->Raise(); }
};

/// Reports "button_tap". Every button of a registered view gets one.
class ButtonAnalyticsEventEmitter final : public Component, public PressHandler {
public:
    Ref<BaseView> parentView;

    void LogButtonEvent() const;
    void OnPointerDown(const PointerEvent&) override { LogButtonEvent(); }
};

/// A sound, a preset's out tween and a bounce when the element is pressed.
class ButtonFxEmitter final : public Component, public PressHandler {
public:
    /// A sound event's path; may be empty.
    std::string buttonUiAudioEvent;
    Ref<UITweenPreset> buttonTween;
    bool playButtonClickTween = false;
    float targetTweenScale = 0.75f;
    /// What bounces, if not the element itself.
    Ref<SceneObject> animationTargetRect;

    void OnPointerDown(const PointerEvent& event) override;

private:
    void OnEnable() override;

    Tween m_Tween;
};

/// Tells the camera that its touch area is held, and tells a tap on the player's car from a drag.
class CameraTouchToggleHelper final : public Component, public PressHandler {
public:
    float maxTapTime = 0.2f;
    /// Screen pixels.
    float maxMovement = 10;
    bool shouldCheckForTap = false;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

private:
    double m_PointerDownTime = 0;
    bool m_IsValidTap = false;
};

/// Sparks where the garage is touched beside any control.
class UiClickFX final : public Component {
public:
    /// The sparks, then the flash.
    std::array<Ref<CanvasParticles>, 2> clickParticleSystems;

private:
    void OnCreate() override;
    void OnEnable() override { m_ClickAction.Enable(); }
    void OnDisable() override { m_ClickAction.Disable(); }
    void OnClick();

    InputAction m_ClickAction{"Click", {"<Pointer>/press"}};
};

}  // namespace NORV::Velkor
