#pragma once

// Buttons, toggles, sliders and drop-downs. They hold behaviour only: each needs a raycast-target graphic on its own
// object or below it, and is told which objects make up its look.

#include <string>
#include <vector>

#include "platform/canvas/pointer_events.h"
#include "platform/canvas/rect_transform.h"

namespace NORV {

class Text;

/// A control. Its subtree darkens and sinks under a finger, and is grey while it cannot be used.
class Selectable : public CanvasElement, public PressHandler, public HoverHandler {
public:
    /// Its own switch; a CanvasGroup above may still disable it.
    bool IsInteractable() const { return m_IsInteractable; }
    void SetInteractable(bool interactable) { m_IsInteractable = interactable; }
    bool CanBeUsed() const;
    bool IsPressed() const { return m_Presses > 0; }

    /// Raised when the first finger comes down and when the last one leaves.
    Multicast<> onPress, onRelease;
    float pressedScale = 0.96f;
    /// Off for touch areas that must not change their children's look.
    bool showsState = true;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerEnter(const PointerEvent&) override { m_IsHovered = true; }
    void OnPointerExit(const PointerEvent&) override { m_IsHovered = false; }

protected:
    void OnDisable() override;
    void Affect(PaintState& state) const override;

private:
    int m_Presses = 0;
    bool m_IsInteractable = true;
    bool m_IsHovered = false;
};

class Button : public Selectable {
public:
    Multicast<> onClick;
    /// Its caption, if it has one.
    Ref<Text> label;

    /// As if tapped; does nothing while it cannot be used.
    void Click();
    void OnPointerClick(const PointerEvent&) override { Click(); }
};

class ToggleGroup;

class Toggle : public Selectable {
public:
    Multicast<bool> onValueChanged;
    /// Active only while the toggle is on, and only while it is off.
    Ref<SceneObject> onObject, offObject;
    Ref<Text> label;

    bool IsOn() const { return m_IsOn; }
    /// Notifies only of a change.
    void SetIsOn(bool isOn) { Set(isOn, true); }
    void SetIsOnWithoutNotify(bool isOn) { Set(isOn, false); }
    void SetGroup(Ref<ToggleGroup> group);

    void OnPointerClick(const PointerEvent&) override;

protected:
    void OnEnable() override { ShowState(); }

private:
    void Set(bool isOn, bool notify);
    void ShowState();

    bool m_IsOn = false;
    Ref<ToggleGroup> m_Group;
};

/// At most one of its toggles is on.
class ToggleGroup : public Component {
public:
    /// Whether a tap may switch the chosen one off.
    bool allowSwitchOff = false;

    Ref<Toggle> ActiveToggle() const;

private:
    friend class Toggle;

    std::vector<Ref<Toggle>> m_Toggles;
};

class Slider : public Selectable, public DragHandler {
public:
    Slider() { pressedScale = 1; }

    Multicast<float> onValueChanged;
    /// The fill's anchors reach up to the value and the handle's stand at it, each within its own parent.
    Ref<RectTransform> fill, handle;
    bool isVertical = false;
    bool wholeNumbers = false;

    float MinValue() const { return m_Min; }
    float MaxValue() const { return m_Max; }
    void SetRange(float min, float max);
    float Value() const { return m_Value; }
    /// Held to the range; not-a-number is 0. Notifies only of a change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const { return InverseLerp(m_Min, m_Max, m_Value); }

    void OnPointerDown(const PointerEvent& event) override;
    bool AcceptsDrag(const PointerEvent&) const override { return CanBeUsed(); }
    bool DragsAtOnce() const override { return true; }
    void OnDrag(const PointerEvent& event) override;

protected:
    void OnEnable() override { SetValueWithoutNotify(m_Value); }

private:
    float m_Min = 0;
    float m_Max = 1;
    float m_Value = 0;
};

/// Shows one of several texts, and a list of them all when tapped.
class Dropdown : public Selectable {
public:
    Multicast<int> onValueChanged;
    Ref<Text> caption;
    /// Active while the list is open.
    Ref<SceneObject> popup;
    /// Receives one child for each option; `buildOption` must give that a Toggle with a label.
    Ref<SceneObject> optionParent;
    ObjectBuilder buildOption;

    const std::vector<std::string>& Options() const { return m_Options; }
    void SetOptions(std::vector<std::string> options);
    int Value() const { return m_Value; }
    void SetValue(int index);
    void SetValueWithoutNotify(int index);

    void Open();
    void Close();
    void OnPointerClick(const PointerEvent&) override;

protected:
    void OnDisable() override;

private:
    std::vector<std::string> m_Options;
    int m_Value = 0;
};

/// Base of the controls that stand in for a device: what they send is read through ReadControl and InputAction.
class OnScreenControl : public CanvasElement {
public:
    std::string controlPath;

protected:
    void SendValueToControl(Vector2 value);
    void OnDisable() override { SendValueToControl({}); }
};

}  // namespace NORV
