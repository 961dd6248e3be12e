#pragma once

// Tweens of interface objects. Each belongs to the component's object, so Tweens::KillAll(object) ends them.
// Scale and the object's own rotation are in transform_tweens.h.

#include "platform/tween/transform_tweens.h"

namespace NORV {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;

namespace Tweens {

Tween AnchoredMove(Ref<RectTransform> rectangle, Vector2 end, float seconds);
/// To a point of the screen.
Tween WorldMove(Ref<RectTransform> rectangle, Vector2 end, float seconds);
/// To that size delta.
Tween Resize(Ref<RectTransform> rectangle, Vector2 end, float seconds);
Tween MoveAnchors(Ref<RectTransform> rectangle, Vector2 endMin, Vector2 endMax, float seconds);
/// To that turn in the screen's plane, in degrees, from wherever it stands when the tween begins.
Tween Rotate(Ref<RectTransform> rectangle, float degrees, float seconds);
Tween ShakeAnchoredPosition(Ref<RectTransform> rectangle, float seconds, const ShakeSettings& settings);

Tween Fade(Ref<CanvasGroup> group, float end, float seconds);
Tween Fade(Ref<Graphic> graphic, float end, float seconds);
Tween Tint(Ref<Graphic> graphic, Color end, float seconds);
Tween Fill(Ref<Image> image, float end, float seconds);
Tween Slide(Ref<Slider> slider, float end, float seconds);

}  // namespace Tweens
}  // namespace NORV
