/*
 * Builds tweens for interface components by pairing a getter with a setter. Most go through
 * OfProperty, which hands both to the general To along with the end value and the duration. The
 * shake passes its own pair to Shake.
 */
#include "platform/canvas/canvas_tweens.h"

#include "platform/canvas/canvas.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"

namespace NORV::Tweens {
namespace {

// The target must exist when this is called, since its object is taken at once. The lambdas hold
// their own copies of the Ref and test it on each call: once the component is gone, the getter
// answers with the end value and the setter does nothing. Value follows the type of `end`, and
// std::invoke accepts member functions and lambdas alike.
template <class Target, class Get, class Set, class Value>
Tween OfProperty(Ref<Target> target, Get get, Set set, Value end, float seconds) {
    // The component may be removed from an object that lives on.
    return To(
        target->ObjectRef(), [=] { return target ? Value(std::invoke(get, *target)) : end; },
        [=](Value value) {
            if (target) std::invoke(set, *target, value);
        },
        end, seconds);
}

}  // namespace

Tween AnchoredMove(Ref<RectTransform> rectangle, Vector2 end, float seconds) {
    return OfProperty(rectangle, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition, end, seconds);
}

Tween WorldMove(Ref<RectTransform> rectangle, Vector2 end, float seconds) {
    return OfProperty(rectangle, &RectTransform::WorldPosition, &RectTransform::SetWorldPosition, end, seconds);
}

Tween Resize(Ref<RectTransform> rectangle, Vector2 end, float seconds) {
    return OfProperty(rectangle, &RectTransform::SizeDelta, &RectTransform::SetSizeDelta, end, seconds);
}

Tween MoveAnchors(Ref<RectTransform> rectangle, Vector2 endMin, Vector2 endMax, float seconds) {
    // Both anchors travel in one Vector4, the minimum in x and y and the maximum in z and w, so a
    // single tween sets them together.
    return OfProperty(
        rectangle, [](RectTransform& target) { return Vector4(target.AnchorMin(), target.AnchorMax()); },
        [](RectTransform& target, Vector4 both) { target.SetAnchors({both.x, both.y}, {both.z, both.w}); },
        Vector4(endMin, endMax), seconds);
}

Tween Rotate(Ref<RectTransform> rectangle, float degrees, float seconds) {
    // The angle is tweened as a plain number, so going from 10 to 350 passes through 180 instead
    // of taking the short way.
    return OfProperty(rectangle, &RectTransform::Rotation, &RectTransform::SetRotation, degrees, seconds);
}

Tween ShakeAnchoredPosition(Ref<RectTransform> rectangle, float seconds, const ShakeSettings& settings) {
    // Shake works on three dimensions, so the position gets a zero z, which is dropped on the way
    // back.
    return Shake(
        rectangle->ObjectRef(), [=] { return Vector3(rectangle->AnchoredPosition(), 0); },
        [=](const Vector3& position) { rectangle->SetAnchoredPosition(position); }, seconds, settings);
}

Tween Fade(Ref<CanvasGroup> group, float end, float seconds) {
    // SetAlpha clamps to the range from 0 to 1, so values beyond it have no further effect.
    return OfProperty(group, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha, end, seconds);
}

Tween Fade(Ref<Graphic> graphic, float end, float seconds) {
    return OfProperty(graphic, &Graphic::Alpha, &Graphic::SetAlpha, end, seconds);
}

Tween Tint(Ref<Graphic> graphic, Color end, float seconds) {
    return OfProperty(graphic, &Graphic::GetColor, &Graphic::SetColor, end, seconds);
}

Tween Fill(Ref<Image> image, float end, float seconds) {
    return OfProperty(image, &Image::FillAmount, &Image::SetFillAmount, end, seconds);
}

Tween Slide(Ref<Slider> slider, float end, float seconds) {
    return OfProperty(slider, &Slider::Value, &Slider::SetValue, end, seconds);
}

}  // namespace NORV::Tweens
