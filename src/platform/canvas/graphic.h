#pragma once

// What a rectangle shows. One object may carry several graphics; they are drawn in the order added.

#include "platform/canvas/rect_transform.h"

namespace NORV {

class CanvasPainter;

struct ColorStop {
    float position = 0;
    Color color;

    bool operator==(const ColorStop&) const = default;
};

/// Multiplies a graphic's colour along a line across its rectangle.
struct LinearGradient {
    /// Ascending, in 0..1. Empty means no gradient.
    std::vector<ColorStop> stops;
    /// Degrees counter-clockwise; 0 runs in the reading direction and 90 upwards.
    float angle = 0;
    /// Shifts the stops along the line.
    float offset = 0;

    static LinearGradient Across(Color start, Color end) { return {{{0, start}, {1, end}}, 0}; }
    static LinearGradient Down(Color top, Color bottom) { return {{{0, top}, {1, bottom}}, -90}; }

    Color At(float position) const;
    bool operator==(const LinearGradient&) const = default;
};

/// A soft copy under a graphic. With no offset and a light colour it is a glow.
struct DropShadow {
    Color color = Colors::Clear;
    Vector2 offset;
    float blur = 0;

    bool operator==(const DropShadow&) const = default;
};

class Graphic : public CanvasElement {
public:
    Color GetColor() const { return m_Color; }
    void SetColor(Color color) { ChangeLook(m_Color, color); }
    float Alpha() const { return m_Color.a; }
    void SetAlpha(float alpha) { SetColor(m_Color.WithAlpha(alpha)); }

    const LinearGradient& GetGradient() const { return m_Gradient; }
    void SetGradient(const LinearGradient& gradient) { ChangeLook(m_Gradient, gradient); }
    const DropShadow& Shadow() const { return m_Shadow; }
    void SetShadow(const DropShadow& shadow) { ChangeLook(m_Shadow, shadow); }
    void SetGreyscale(bool greyscale) { ChangeLook(m_IsGreyscale, greyscale); }
    bool IsGreyscale() const { return m_IsGreyscale; }

    /// Whether it stops pointers, even while transparent. Off unless asked for.
    bool IsRaycastTarget() const { return m_IsRaycastTarget; }
    void SetRaycastTarget(bool isTarget) { m_IsRaycastTarget = isTarget; }

    /// `rect` is the rectangle in its own space.
    virtual void Paint(CanvasPainter& painter, const Rect& rect) = 0;
    virtual bool Covers(Vector2 point, const Rect& rect) const { return rect.Contains(point); }

    /// Grows whenever any graphic would be painted differently.
    static uint64_t LookVersion();

protected:
    static void MarkLookChanged();
    /// Also makes sure of the rectangle.
    void OnEnable() override;

    template <class T>
    void ChangeLook(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Rectangle();
        MarkLookChanged();
    }

private:
    Graphic* AsGraphic() final { return this; }

    Color m_Color = Colors::White;
    LinearGradient m_Gradient;
    DropShadow m_Shadow;
    bool m_IsGreyscale = false;
    bool m_IsRaycastTarget = false;
};

/// Lines through points of its own space, with round joints.
class PolyLine final : public Graphic {
public:
    const std::vector<Vector2>& Points() const { return m_Points; }
    void SetPoints(const std::vector<Vector2>& points) { ChangeLook(m_Points, points); }
    void SetThickness(float thickness) { ChangeLook(m_Thickness, thickness); }
    /// Each two points make a stroke of their own.
    void SetSeparateStrokes(bool separate) { ChangeLook(m_SeparateStrokes, separate); }

    void Paint(CanvasPainter& painter, const Rect& rect) override;

private:
    std::vector<Vector2> m_Points;
    float m_Thickness = 4;
    bool m_SeparateStrokes = false;
};

}  // namespace NORV
