/*
 * Adds a second Image to the object and, while enabled, shifts a slanted gradient across it each
 * frame, to a place read from the curve.
 */
#include "world/effects/ui_shine_scroller.h"

#include "platform/canvas/image.h"

namespace NORV::Velkor {
namespace {

constexpr float BandHalfWidth = 0.12f;
constexpr float BandSlant = 20;
constexpr Color Unlit = Colors::White.WithAlpha(0);
constexpr Color Brightest = Colors::White.WithAlpha(0.45f);

}  // namespace

void UIShineScroller::OnCreate() {
    const Ref<Image> face = GetComponent<Image>();
    m_Shine = Object().AddComponent<Image>();
    if (face) m_Shine->SetCornerRadius(face->CornerRadius());
    SetLocation(0);
}

Routine UIShineScroller::Animate() {
    // With the defaults the curve reaches 1 at progress 0.25, so the band crosses in 0.875 s and
    // rests for 2.625 s.
    const float rate = 1 / speed;
    for (float progress = 0;; co_await NextFrame()) {
        progress = (progress >= 1 ? 0 : progress) + rate * Time::Delta();
        SetLocation(Clamp01(curve.Evaluate(progress)));
    }
}

void UIShineScroller::SetLocation(float location) {
    m_Location = location;
    // The offset runs from -0.62 to 0.62, half the gradient plus half the band, so that the band
    // can clear both ends.
    m_Shine->SetGradient({.stops = {{0.5f - BandHalfWidth, Unlit}, {0.5f, Brightest}, {0.5f + BandHalfWidth, Unlit}},
                          .angle = BandSlant,
                          .offset = (2 * location - 1) * (0.5f + BandHalfWidth)});
}

}  // namespace NORV::Velkor
