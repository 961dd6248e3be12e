/*
 * Turns an image's settings into boxes for the painter. Paint sends sliced sprites to PaintSlices;
 * for the rest it builds one BoxPaint, fits the picture, applies the fill, and then draws shadow,
 * box and border in that order. Each step works on the box left by the one before, so the shadow
 * and border follow the fitted and filled shape. Covers refines hit testing by the sprite's alpha.
 */
#include "platform/canvas/image.h"

#include "platform/canvas/canvas_painter.h"
#include "platform/render/texture.h"

namespace NORV {
namespace {

Rect ScaledAboutCentre(const Rect& rect, Vector2 factor) {
    const Vector2 reach = rect.Size() * factor / 2.0f;
    return Rect::FromCorners(rect.Center() - reach, rect.Center() + reach);
}

// Fractions run from the minimum corner: 0.25 to 0.75 of a span from 100 to 300 is 150 to 250.
Rect PartOf(const Rect& whole, const Rect& fractions) {
    return Rect::FromCorners(whole.Min() + whole.Size() * fractions.Min(),
                             whole.Min() + whole.Size() * fractions.Max());
}

void FitPicture(BoxPaint& box, Vector2 pictureSize, ImageFit fit) {
    // For a box of 200 by 100 and a square picture of 100, the ratio is (2, 1). Contain scales the
    // box by (0.5, 1) to 100 by 100; Cover keeps the box and shows the middle half of the
    // picture's height.
    const Vector2 ratio = box.rect.Size() / glm::max(pictureSize, Vector2(1));
    // An empty box would lead to a division by zero below.
    if (ratio.x <= 0 || ratio.y <= 0) return;
    if (fit == ImageFit::Contain) box.rect = ScaledAboutCentre(box.rect, std::min(ratio.x, ratio.y) / ratio);
    if (fit == ImageFit::Cover) box.uv = ScaledAboutCentre(box.uv, ratio / std::max(ratio.x, ratio.y));
}

Rect LinearFill(FillMethod method, float amount, bool mirrored) {
    if (method == FillMethod::Upwards) return {0, 0, 1, amount};
    if (method == FillMethod::Downwards) return {0, 1 - amount, 1, amount};
    // True for a bar that starts at the right: Horizontal when mirrored, HorizontalFromEnd when
    // not. An amount of 0.3 then covers 0.7 to 1.
    return {(method == FillMethod::Horizontal) == mirrored ? 1 - amount : 0, 0, amount, 1};
}

}  // namespace

void Image::SetSprite(const SpritePtr& sprite) {
    if (sprite == m_Sprite) return;
    ChangeLook(m_Sprite, sprite);
    // The sprite's proportions feed ContentHeight, so a new sprite can alter the layout as well as
    // the look.
    Rectangle().MarkLayoutChanged();
}

void Image::SetTexture(const TexturePtr& texture) {
    SetSprite(texture ? Sprite::Create(texture) : nullptr);
}

void Image::SetBorder(float width, Color color) {
    ChangeLook(m_BorderWidth, width);
    SetBorderColor(color);
}

void Image::SetFillMethod(FillMethod method, float startAngle, float sweep) {
    ChangeLook(m_FillMethod, method);
    ChangeLook(m_FillStartAngle, startAngle);
    ChangeLook(m_FillSweep, sweep);
}

bool Image::HasPicture() const {
    return m_Sprite && m_Sprite->texture;
}

std::optional<float> Image::ContentHeight(float width) {
    // Only Contain asks for a height: a sprite of 100 by 50 in a width of 200 asks for 100.
    if (!HasPicture() || m_Fit != ImageFit::Contain || m_Sprite->rect.width <= 0) return {};
    return width * m_Sprite->rect.height / m_Sprite->rect.width;
}

void Image::Paint(CanvasPainter& painter, const Rect& rect) {
    if (m_FillAmount <= 0 || (m_IsBlankWithoutSprite && !HasPicture())) return;
    if (HasPicture() && m_Fit == ImageFit::Sliced) return PaintSlices(painter, rect);

    BoxPaint box{.rect = rect,
                 .color = GetColor(),
                 .cornerRadius = m_CornerRadius,
                 .ringWidth = m_RingWidth,
                 .softness = m_Softness,
                 .showsBackdrop = m_IsBlurred,
                 .gradient = GetGradient().stops.empty() ? nullptr : &GetGradient()};
    if (HasPicture()) {
        box.picture = m_Sprite->texture;
        box.uv = PartOf(m_Sprite->UvRect(), m_UvRect);
        // Uses the size of the part shown, not of the whole sprite, so that a cropped picture
        // keeps its proportions.
        FitPicture(box, m_Sprite->rect.Size() * m_UvRect.Size(), m_Fit);
    }

    if (m_FillMethod == FillMethod::Clockwise || m_FillMethod == FillMethod::CounterClockwise) {
        const float sweep = m_FillSweep * m_FillAmount;
        // The wedge runs counter-clockwise from its start, so a clockwise fill moves the start
        // back: from 90 degrees, a quarter of 360 gives a wedge from 0 to 90. A full turn needs no
        // wedge.
        if (sweep < 360) box.wedge = {m_FillStartAngle - (m_FillMethod == FillMethod::Clockwise ? sweep : 0), sweep};
    } else if (m_FillAmount < 1) {
        // A plain bar gets shorter, so that its end stays round; a picture is cut off.
        const Rect filled = PartOf(box.rect, LinearFill(m_FillMethod, m_FillAmount, painter.IsMirrored()));
        if (HasPicture()) {
            box.window = filled;
        } else {
            box.rect = filled;
        }
    }

    // A picture cut off by a window gets no shadow. The shadow goes first, to lie beneath the box,
    // and takes the wedge so that it matches a partial fill.
    if (const DropShadow& shadow = Shadow(); shadow.color.a > 0 && !box.window) {
        painter.Box({.rect = Rect::FromCorners(box.rect.Min() + shadow.offset, box.rect.Max() + shadow.offset),
                     .color = shadow.color,
                     .cornerRadius = m_CornerRadius + shadow.blur / 2,
                     .ringWidth = m_RingWidth,
                     .softness = shadow.blur,
                     .wedge = box.wedge});
    }
    painter.Box(box);
    if (m_BorderWidth <= 0) return;
    painter.Box({.rect = box.rect, .color = m_BorderColor, .cornerRadius = m_CornerRadius, .ringWidth = m_BorderWidth});
}

void Image::PaintSlices(CanvasPainter& painter, const Rect& rect) const {
    const Vector4 border = m_Sprite->border;
    const Vector2 low{border.x, border.y}, high{border.z, border.w};
    // Borders that do not fit shrink in proportion: two of 20 in a width of 30 are scaled by 0.75
    // to 15 each. They are never enlarged.
    const Vector2 squeeze = glm::min(rect.Size() / glm::max(low + high, Vector2(1)), Vector2(1));
    const Rect uv = m_Sprite->UvRect();
    const Vector2 uvPerPixel = uv.Size() / m_Sprite->rect.Size();
    // Four grid lines on each axis bound the nine slices. Only the positions are squeezed; the uvs
    // keep the whole border, so a narrow box shows it smaller, not cropped.
    const std::array points{rect.Min(), rect.Min() + low * squeeze, rect.Max() - high * squeeze, rect.Max()};
    const std::array uvs{uv.Min(), uv.Min() + low * uvPerPixel, uv.Max() - high * uvPerPixel, uv.Max()};

    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const auto slice = [&](const std::array<Vector2, 4>& lines) {
                return Rect::FromCorners({lines[column].x, lines[row].y}, {lines[column + 1].x, lines[row + 1].y});
            };
            painter.Box({.rect = slice(points),
                         .color = GetColor(),
                         .picture = m_Sprite->texture,
                         .uv = slice(uvs),
                         .smoothsEdges = false});
        }
    }
}

bool Image::Covers(Vector2 point, const Rect& rect) const {
    if (!rect.Contains(point)) return false;
    if (m_AlphaHitThreshold <= 0 || !HasPicture()) return true;

    const Bitmap pixels = m_Sprite->texture->ReadPixels();
    if (pixels.IsEmpty()) return false;
    const Vector2 at = m_Sprite->rect.Min() + m_Sprite->rect.Size() * (point - rect.Min()) / rect.Size();
    // A point on the far edge would land one pixel outside the bitmap without the clamp.
    const int x = Clamp(FloorToInt(at.x), 0, pixels.width - 1), y = Clamp(FloorToInt(at.y), 0, pixels.height - 1);
    // Alpha is stored as 0 to 255: a threshold of 0.5 compares with 127.5, so 128 is hit and 127
    // is not.
    return pixels.At(x, y).a >= m_AlphaHitThreshold * 255;
}

}  // namespace NORV
