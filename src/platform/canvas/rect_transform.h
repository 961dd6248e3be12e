#pragma once

// The rectangle of an interface object. Units are canvas units with y up; "world" means screen pixels from the
// bottom left. Scale and z rotation are the scene object's own; its 3-D position is not used.
//
// Place:  anchors name a point or a span of the parent, and the anchored position leads from there to the pivot.
//         Under a Layout the layout gives the place, and the anchored position is an offset from it, free for tweens.
// Size:   on an axis without a span, a rectangle fits its content until it is given a size.
// Mirror: in a parent that flows right to left, anchors, pivot and anchored position count from the right.
//
// Layout is lazy: every getter gives what would be drawn now, also while the object is inactive.

#include <array>
#include <optional>
#include <vector>

#include "platform/scene/component.h"

namespace NORV {

class CanvasElement;
class Graphic;
class Layout;

/// A 2-D scale, turn and shift.
struct Affine2 {
    Vector2 xAxis{1, 0};
    Vector2 yAxis{0, 1};
    Vector2 origin;

    Vector2 Direction(Vector2 local) const { return xAxis * local.x + yAxis * local.y; }
    Vector2 Point(Vector2 local) const { return Direction(local) + origin; }
    /// The upright box around the moved rectangle.
    Rect Around(const Rect& local) const;
    Affine2 operator*(const Affine2& inner) const {
        return {Direction(inner.xAxis), Direction(inner.yAxis), Point(inner.origin)};
    }
    /// Empty when the scale is zero.
    std::optional<Affine2> Inverted() const;
    bool operator==(const Affine2&) const = default;
};

/// Which way the children and the content of a rectangle run.
enum class Flow : uint8_t { Inherit, LeftToRight, RightToLeft, Language };

/// Start is the top, or the side on which reading begins.
enum class Align : uint8_t { Start, Centre, End, Stretch };

/// Left and right change places in a mirrored rectangle.
struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;

    static constexpr Padding All(float inset) { return {inset, inset, inset, inset}; }
    static constexpr Padding Sides(float horizontal, float vertical) {
        return {horizontal, horizontal, vertical, vertical};
    }
    Vector2 Total() const { return {left + right, top + bottom}; }
    bool operator==(const Padding&) const = default;
};

/// What a rectangle asks of the layout around it.
struct LayoutHints {
    Vector2 minSize;
    Vector2 maxSize{Infinity};
    /// Its share of the room that a row or column has left over.
    float grow = 0;
    /// Across the row or column, in place of the layout's own alignment.
    std::optional<Align> align;
    /// Placed by its anchors, as if the parent had no layout.
    bool ignoreLayout = false;
};

class RectTransform final : public Component {
public:
    /// The object's rectangle, added if it has none.
    static RectTransform& Of(SceneObject& object);

    Vector2 AnchorMin() const { return m_AnchorMin; }
    Vector2 AnchorMax() const { return m_AnchorMax; }
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 Pivot() const { return m_Pivot; }
    void SetPivot(Vector2 pivot);
    Vector2 AnchoredPosition() const { return m_AnchoredPosition; }
    void SetAnchoredPosition(Vector2 position) { m_AnchoredPosition = position; }
    /// Anchors and pivot at one point of the parent; (0, 1) is its top left corner.
    void Pin(Vector2 point, Vector2 offset = {});
    /// Covers the parent, less the inset.
    void Stretch(Padding inset = {});

    Vector2 Size();
    float Width() { return Size().x; }
    float Height() { return Size().y; }
    /// With the anchors as they are.
    void SetSize(Vector2 size);
    void SetWidth(float width) { SetLength(0, width); }
    void SetHeight(float height) { SetLength(1, height); }
    /// The size less the span between the anchors.
    Vector2 SizeDelta();
    void SetSizeDelta(Vector2 sizeDelta);
    /// Takes back a given size.
    void FitContent(bool width = true, bool height = true);
    bool HasGivenLength(int axis) const { return !m_FitsContent[axis]; }

    const LayoutHints& Hints() const { return m_Hints; }
    LayoutHints& EditHints();
    float PreferredWidth();
    float PreferredHeight(float width);

    Vector2 Scale() const { return Object().LocalScale(); }
    void SetScale(Vector2 scale) { Object().SetLocalScale({scale, 1}); }
    void SetScale(float scale) { SetScale(Vector2(scale)); }
    /// Degrees counter-clockwise, 0..360. Never mirrored.
    float Rotation() const;
    void SetRotation(float degrees);

    void SetFlow(Flow flow) { m_Flow = flow; }
    /// Whether its children and content run right to left.
    bool IsMirrored() const;

    /// In its own space, whose origin is the pivot. That space is never flipped.
    Rect LocalRect();
    /// The pivot in the parent's space.
    Vector2 LocalPosition();
    void SetLocalPosition(Vector2 position);
    Vector2 WorldPosition() { return LocalToWorld().origin; }
    void SetWorldPosition(Vector2 screenPoint);
    /// The upright box around it on the screen.
    Rect WorldRect() { return LocalToWorld().Around(LocalRect()); }
    /// Bottom left, top left, top right, bottom right.
    std::array<Vector2, 4> WorldCorners();
    Affine2 LocalToWorld();
    /// Zero when the scale is zero.
    Vector2 ScreenToLocal(Vector2 screenPoint);
    bool ContainsScreenPoint(Vector2 screenPoint) { return LocalRect().Contains(ScreenToLocal(screenPoint)); }

    RectTransform* Parent() const;
    /// For whoever changes what this rectangle's content needs.
    void MarkLayoutChanged();

private:
    friend class CanvasWalk;
    friend class Layout;

    /// Brings the cached lists and measures up to date with the tree.
    void Refresh();
    void Resolve();
    void PlaceChildren();
    void PlaceByAnchors(Vector2 parentSize);
    void SetLength(int axis, float length);
    Vector2 AnchorSpan();
    Layout* ActiveLayout() const;
    /// The rest need the rectangle resolved.
    Rect RectAroundPivot(bool parentIsMirrored) const;
    Affine2 ToParent(const Rect& parentRect, bool parentIsMirrored) const;
    bool Mirrors(bool parentIsMirrored) const;
    bool IsParentMirrored() const;

    Vector2 m_AnchorMin{0.5f};
    Vector2 m_AnchorMax{0.5f};
    Vector2 m_Pivot{0.5f};
    Vector2 m_AnchoredPosition;
    Vector2 m_SizeDelta;
    std::array<bool, 2> m_FitsContent{true, true};
    LayoutHints m_Hints;
    Flow m_Flow = Flow::Inherit;

    std::optional<uint32_t> m_TreeVersion;
    std::vector<RectTransform*> m_Children;
    std::vector<CanvasElement*> m_Elements;
    mutable Ref<RectTransform> m_Parent;

    std::optional<float> m_PreferredWidth;
    /// A width, and the height that the content needs at it.
    std::optional<Vector2> m_PreferredHeight;
    std::optional<Vector2> m_ChildrenPlacedFor;
    /// From the parent's bottom left corner, before mirroring and before the anchored position.
    Rect m_Slot;
};

struct PaintState;

/// Base of the components that live on a rectangle: graphics, layouts, masks, controls.
class CanvasElement : public Component {
public:
    RectTransform& Rectangle() const;

protected:
    /// Changes how the rectangle and its children are drawn and hit.
    virtual void Affect(PaintState& state) const {}
    /// What the content needs. Of the elements of one rectangle, the last that answers holds.
    virtual std::optional<float> ContentWidth() { return {}; }
    virtual std::optional<float> ContentHeight(float width) { return {}; }

    template <class T>
    void ChangeLayout(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Rectangle().MarkLayoutChanged();
    }

private:
    friend class CanvasWalk;
    friend class RectTransform;

    virtual Graphic* AsGraphic() { return nullptr; }
    virtual Layout* AsLayout() { return nullptr; }

    mutable RectTransform* m_Rectangle = nullptr;
};

}  // namespace NORV
