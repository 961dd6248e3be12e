#pragma once

#include "platform/canvas/graphic.h"
#include "platform/render/render_types.h"

namespace NORV {

enum class ImageFit : uint8_t {
    Stretch,
    /// All of the picture, in proportion.
    Contain,
    /// All of the rectangle, in proportion.
    Cover,
    /// The sprite's border keeps its size.
    Sliced,
};

enum class FillMethod : uint8_t {
    /// From the side on which reading begins.
    Horizontal,
    HorizontalFromEnd,
    Upwards,
    Downwards,
    /// Round the middle, from the start angle.
    Clockwise,
    CounterClockwise,
};

/// A box in one colour or with a picture; rounded, bordered or partly filled.
class Image : public Graphic {
public:
    const SpritePtr& GetSprite() const { return m_Sprite; }
    void SetSprite(const SpritePtr& sprite);
    /// All of a texture, such as a video's or a camera's.
    void SetTexture(const TexturePtr& texture);
    /// Shows this part of the sprite, as fractions of it.
    void SetUvRect(Rect part) { ChangeLook(m_UvRect, part); }
    ImageFit Fit() const { return m_Fit; }
    void SetFit(ImageFit fit) { ChangeLook(m_Fit, fit); }
    /// For frames that wait for a picture: without one nothing is drawn, rather than a plain box.
    void SetBlankWithoutSprite(bool blank) { ChangeLook(m_IsBlankWithoutSprite, blank); }

    /// Infinity gives a circle or a pill.
    float CornerRadius() const { return m_CornerRadius; }
    void SetCornerRadius(float radius) { ChangeLook(m_CornerRadius, radius); }
    /// A line just inside the edge, in a colour of its own.
    void SetBorder(float width, Color color);
    void SetBorderColor(Color color) { ChangeLook(m_BorderColor, color); }
    /// Above 0, only a band of this width along the edge is drawn.
    void SetRingWidth(float width) { ChangeLook(m_RingWidth, width); }
    /// The width over which the edge fades.
    void SetSoftness(float softness) { ChangeLook(m_Softness, softness); }
    /// Shows the blurred 3-D picture (see BlurImageSource) where its colour is transparent.
    bool IsBlurred() const { return m_IsBlurred; }
    void SetBlurred(bool blurred) { ChangeLook(m_IsBlurred, blurred); }

    float FillAmount() const { return m_FillAmount; }
    /// Held to 0..1; not-a-number is 0.
    void SetFillAmount(float amount) { ChangeLook(m_FillAmount, Clamp01(amount)); }
    /// `startAngle` is in degrees counter-clockwise from the right; a fill of 1 covers `sweep` degrees.
    void SetFillMethod(FillMethod method, float startAngle = 90, float sweep = 360);

    /// Pointers pass where the sprite is more transparent than this.
    void SetAlphaHitThreshold(float threshold) { m_AlphaHitThreshold = threshold; }

    void Paint(CanvasPainter& painter, const Rect& rect) override;
    bool Covers(Vector2 point, const Rect& rect) const override;

private:
    std::optional<float> ContentHeight(float width) override;
    void PaintSlices(CanvasPainter& painter, const Rect& rect) const;
    bool HasPicture() const;

    SpritePtr m_Sprite;
    Rect m_UvRect{0, 0, 1, 1};
    ImageFit m_Fit = ImageFit::Stretch;
    bool m_IsBlankWithoutSprite = false;
    bool m_IsBlurred = false;
    float m_CornerRadius = 0;
    float m_BorderWidth = 0;
    Color m_BorderColor;
    float m_RingWidth = 0;
    float m_Softness = 0;
    float m_FillAmount = 1;
    FillMethod m_FillMethod = FillMethod::Horizontal;
    float m_FillStartAngle = 90;
    float m_FillSweep = 360;
    float m_AlphaHitThreshold = 0;
};

}  // namespace NORV
