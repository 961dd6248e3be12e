/*
 * Turns pointer events into presses, clicks and changes of value, and shows the result on the
 * objects that make up a control's look. Selectable counts presses and tints its subtree during
 * the canvas walk; the other controls ask its CanBeUsed before they act on a pointer. Setters
 * store the value and update the look first, and raise their event last, so handlers see the
 * finished state.
 */
#include "platform/canvas/controls.h"

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_walk.h"
#include "platform/canvas/text.h"
#include "platform/input/input_action.h"

namespace NORV {
namespace {

constexpr float PressedBrightness = 0.8f;
constexpr float HoveredBrightness = 1.14f;
constexpr float DisabledAlpha = 0.45f;
constexpr float DisabledSaturation = 0.15f;

}  // namespace

// Walks from the control's own object up to the root; one enabled CanvasGroup that is not
// interactable is enough to refuse.
bool Selectable::CanBeUsed() const {
    if (!m_IsInteractable || !IsActiveAndEnabled()) return false;
    for (Ref<SceneObject> object = ObjectRef(); object; object = object->Parent()) {
        const auto group = object->GetComponent<CanvasGroup>();
        if (group && group->IsEnabled() && !group->IsInteractable()) return false;
    }
    return true;
}

void Selectable::OnPointerDown(const PointerEvent&) {
    if (CanBeUsed() && m_Presses++ == 0) onPress.Invoke();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    // Does not ask CanBeUsed, so a control disabled in the middle of a press is still released.
    // The count is 0 if the press was refused, and then nothing is raised.
    if (m_Presses > 0 && --m_Presses == 0) onRelease.Invoke();
}

void Selectable::OnDisable() {
    m_IsHovered = false;
    // The count is cleared before the handlers run, so they already see the control as released.
    if (std::exchange(m_Presses, 0) > 0) onRelease.Invoke();
}

void Selectable::Affect(PaintState& state) const {
    if (!showsState) return;
    if (!m_IsInteractable) {
        state.alpha *= DisabledAlpha;
        state.saturation *= DisabledSaturation;
    } else if (IsPressed()) {
        state.brightness *= PressedBrightness;
        const Vector2 centre = state.rect.Center();
        // The translation keeps the centre in place: with a scale of 0.96 and a centre at x = 100,
        // 100 * 0.96 + 100 * 0.04 is 100 again.
        state.toScreen = state.toScreen * Affine2{{pressedScale, 0}, {0, pressedScale}, centre * (1 - pressedScale)};
    } else if (m_IsHovered) {
        state.brightness *= HoveredBrightness;
    }
}

void Button::Click() {
    if (CanBeUsed()) onClick.Invoke();
}

void Toggle::SetGroup(Ref<ToggleGroup> group) {
    // Leaves the old group first, so that a toggle is never listed in two groups, nor twice in
    // one.
    if (m_Group) std::erase(m_Group->m_Toggles, Ref(this));
    m_Group = group;
    if (!m_Group) return;
    std::erase(m_Group->m_Toggles, nullptr);
    m_Group->m_Toggles.emplace_back(this);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    // In a group without allowSwitchOff, a tap on the chosen toggle does nothing; code can still
    // switch it off through SetIsOn.
    if (!CanBeUsed() || (m_IsOn && m_Group && !m_Group->allowSwitchOff)) return;
    SetIsOn(!m_IsOn);
}

void Toggle::Set(bool isOn, bool notify) {
    if (std::exchange(m_IsOn, isOn) == isOn) return;
    ShowState();
    if (isOn && m_Group) {
        // Goes through a copy, because the handlers raised by the others may change the group's
        // list. The others are set to off and so do not come back into this branch. Their events
        // precede this toggle's own.
        for (const Ref<Toggle>& other : std::vector(m_Group->m_Toggles)) {
            if (other && other.Get() != this) other->Set(false, notify);
        }
    }
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::ShowState() {
    if (onObject) onObject->SetActive(m_IsOn);
    if (offObject) offObject->SetActive(!m_IsOn);
}

Ref<Toggle> ToggleGroup::ActiveToggle() const {
    const auto found =
        std::ranges::find_if(m_Toggles, [](const Ref<Toggle>& toggle) { return toggle && toggle->IsOn(); });
    return found == m_Toggles.end() ? nullptr : *found;
}

void Slider::SetRange(float min, float max) {
    m_Min = min;
    m_Max = max;
    // Holds the old value to the new range and places fill and handle again, even if the value
    // stays the same.
    SetValue(m_Value);
}

void Slider::SetValue(float value) {
    const float before = m_Value;
    SetValueWithoutNotify(value);
    if (m_Value != before) onValueChanged.Invoke(m_Value);
}

void Slider::SetValueWithoutNotify(float value) {
    // Not-a-number would pass through the arithmetic below and differ from itself in SetValue,
    // which would then notify each time. The 0 is still clamped: a range of 5 to 10 gives 5.
    if (std::isnan(value)) value = 0;
    m_Value = Clamp(wholeNumbers ? std::round(value) : value, m_Min, m_Max);

    const float share = NormalizedValue();
    const Vector2 point = isVertical ? Vector2(0.5f, share) : Vector2(share, 0.5f);
    if (fill) fill->SetAnchors({0, 0}, isVertical ? Vector2(1, share) : Vector2(share, 1));
    if (handle) handle->SetAnchors(point, point);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    // Handles the press as a drag, so the value jumps to the finger at once.
    OnDrag(event);
}

void Slider::OnDrag(const PointerEvent& event) {
    if (!CanBeUsed()) return;
    // The handle's anchors are shares of its parent, so the pointer is measured along that same
    // rectangle.
    RectTransform& track = handle && handle->Parent() ? *handle->Parent() : Rectangle();
    const int axis = isVertical ? 1 : 0;
    const Rect rect = track.LocalRect();
    const float share = InverseLerp(rect.Min()[axis], rect.Max()[axis], track.ScreenToLocal(event.position)[axis]);
    // On a track from -100 to 100, a pointer at 50 has a share of 0.75; in a range of 0 to 10 that
    // gives 7.5, or 2.5 if the track is mirrored.
    SetValue(Lerp(m_Min, m_Max, !isVertical && track.IsMirrored() ? 1 - share : share));
}

void Dropdown::SetOptions(std::vector<std::string> options) {
    m_Options = std::move(options);
    SetValueWithoutNotify(m_Value);
}

void Dropdown::SetValue(int index) {
    const int before = m_Value;
    SetValueWithoutNotify(index);
    if (m_Value != before) onValueChanged.Invoke(m_Value);
}

void Dropdown::SetValueWithoutNotify(int index) {
    // With no options the index is 0, which is no valid index into the list; hence the check for
    // an empty list below.
    m_Value = Clamp(index, 0, std::max(static_cast<int>(m_Options.size()) - 1, 0));
    if (caption) caption->SetText(m_Options.empty() ? "" : m_Options[m_Value]);
}

void Dropdown::Open() {
    for (const Ref<SceneObject>& stale : optionParent->Children()) stale->DestroyNow();
    for (int index = 0; index < static_cast<int>(m_Options.size()); ++index) {
        const auto option = optionParent->CreateChild("Option", buildOption)->GetComponentInChildren<Toggle>();
        option->label->SetText(m_Options[index]);
        option->SetIsOnWithoutNotify(index == m_Value);
        // A tap on the option already chosen switches its toggle off, which also raises this
        // event: the list closes and SetValue finds no change.
        option->onValueChanged.Add(this, [this, index] {
            Close();
            SetValue(index);
        });
    }
    popup->SetActive(true);

    // Below the control if there is room, else above it.
    RectTransform& list = RectTransform::Of(*popup);
    // Opening upwards puts the anchors at the top edge (1) and the pivot at the list's bottom (0);
    // downwards it is the reverse.
    const bool opensUpwards = Rectangle().WorldRect().y < list.WorldRect().height;
    const float edge = opensUpwards ? 1 : 0;
    list.SetAnchors({0, edge}, {1, edge});
    list.SetPivot({0.5f, 1 - edge});
}

void Dropdown::Close() {
    if (popup) popup->SetActive(false);
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    // An open list can be closed even when the control can no longer be used.
    if (popup->IsActiveSelf()) return Close();
    if (CanBeUsed() && !m_Options.empty()) Open();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Close();
}

void OnScreenControl::SendValueToControl(Vector2 value) {
    if (!controlPath.empty()) WriteControl(controlPath, value);
}

}  // namespace NORV
