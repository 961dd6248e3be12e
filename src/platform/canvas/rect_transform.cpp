/*
 * Places rectangles on demand: a getter that needs a place calls Resolve, which climbs to the
 * root, places it by its anchors and then lets the parents on the way down place their children.
 * The result is a slot per rectangle, measured from the parent's bottom left corner and not
 * mirrored. Mirroring, anchored position, scale and turn are applied later, in ToParent, so
 * changing them clears no layout cache. Preferred sizes and the size for which children were
 * placed are cached until MarkLayoutChanged or a new tree version drops them.
 */
#include "platform/canvas/rect_transform.h"

#include "platform/canvas/canvas.h"
#include "platform/canvas/layout.h"

namespace NORV {

// Half the box is the sum of the absolute half axes. A 100 by 50 rectangle turned by 90 degrees
// has axes (0, 1) and (-1, 0), so the reach is (25, 50) and the box 50 by 100.
Rect Affine2::Around(const Rect& local) const {
    const Vector2 centre = Point(local.Center());
    const Vector2 reach = (glm::abs(xAxis) * local.width + glm::abs(yAxis) * local.height) / 2.0f;
    return Rect::FromCorners(centre - reach, centre + reach);
}

std::optional<Affine2> Affine2::Inverted() const {
    const float determinant = xAxis.x * yAxis.y - xAxis.y * yAxis.x;
    // Written as a negated comparison so that a NaN determinant is refused too.
    if (!(std::abs(determinant) > 1e-12f)) return std::nullopt;
    Affine2 inverse{Vector2(yAxis.y, -xAxis.y) / determinant, Vector2(-yAxis.x, xAxis.x) / determinant};
    inverse.origin = -inverse.Direction(origin);
    return inverse;
}

RectTransform& RectTransform::Of(SceneObject& object) {
    return *object.GetOrAddComponent<RectTransform>();
}

RectTransform& CanvasElement::Rectangle() const {
    if (!m_Rectangle) m_Rectangle = &RectTransform::Of(Object());
    return *m_Rectangle;
}

// The cached reference is looked up again once the object hangs under another parent. Null also
// results when the parent object has no rectangle; such a rectangle is then laid out against the
// screen like a root.
RectTransform* RectTransform::Parent() const {
    SceneObject* parent = Object().Parent().Get();
    if (!parent) return nullptr;
    if (!m_Parent || &m_Parent->Object() != parent) m_Parent = parent->GetComponent<RectTransform>();
    return m_Parent.Get();
}

// Climbs to the root because a parent that fits its content may change size with this one.
// Children need no visit: a new size here fails the comparison in PlaceChildren and places them
// again.
void RectTransform::MarkLayoutChanged() {
    for (RectTransform* rectangle = this; rectangle; rectangle = rectangle->Parent()) {
        rectangle->m_PreferredWidth.reset();
        rectangle->m_PreferredHeight.reset();
        rectangle->m_ChildrenPlacedFor.reset();
    }
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == m_AnchorMin && max == m_AnchorMax) return;
    m_AnchorMin = min;
    m_AnchorMax = max;
    MarkLayoutChanged();
}

void RectTransform::SetPivot(Vector2 pivot) {
    if (std::exchange(m_Pivot, pivot) != pivot) MarkLayoutChanged();
}

void RectTransform::Pin(Vector2 point, Vector2 offset) {
    SetAnchors(point, point);
    SetPivot(point);
    m_AnchoredPosition = offset;
}

// The pivot sits in the middle, so uneven insets become a shift. In a parent 200 wide, left 10 and
// right 30 give a size delta of -40 and a position of -10: 160 wide, from 10 to 170.
void RectTransform::Stretch(Padding inset) {
    SetAnchors({0, 0}, {1, 1});
    SetPivot({0.5f, 0.5f});
    m_SizeDelta = -inset.Total();
    m_AnchoredPosition = Vector2(inset.left - inset.right, inset.bottom - inset.top) / 2.0f;
    // The setters above skip this when anchors and pivot already match, yet the inset may differ.
    MarkLayoutChanged();
}

Vector2 RectTransform::Size() {
    Resolve();
    return m_Slot.Size();
}

void RectTransform::SetSize(Vector2 size) {
    SetWidth(size.x);
    SetHeight(size.y);
}

Vector2 RectTransform::AnchorSpan() {
    if (m_AnchorMin == m_AnchorMax) return {};
    RectTransform* parent = Parent();
    return (m_AnchorMax - m_AnchorMin) * (parent ? parent->Size() : Canvas::ScreenSize());
}

// Between spread anchors the stored value is relative to the span: a width of 150 in a fully
// spanned parent of 200 is kept as -50. An unchanged length returns early, so it can be set every
// frame without a new layout.
void RectTransform::SetLength(int axis, float length) {
    const float delta = m_AnchorMin[axis] == m_AnchorMax[axis] ? length : length - AnchorSpan()[axis];
    if (!m_FitsContent[axis] && m_SizeDelta[axis] == delta) return;
    m_FitsContent[axis] = false;
    m_SizeDelta[axis] = delta;
    MarkLayoutChanged();
}

Vector2 RectTransform::SizeDelta() {
    return m_FitsContent[0] || m_FitsContent[1] ? Size() - AnchorSpan() : m_SizeDelta;
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
    m_SizeDelta = sizeDelta;
    m_FitsContent = {false, false};
    MarkLayoutChanged();
}

// False leaves an axis as it is; it does not fix its size.
void RectTransform::FitContent(bool width, bool height) {
    m_FitsContent = {width || m_FitsContent[0], height || m_FitsContent[1]};
    MarkLayoutChanged();
}

LayoutHints& RectTransform::EditHints() {
    MarkLayoutChanged();
    return m_Hints;
}

// Refresh comes first, since it may drop the cached value. The hints also limit a given size: a
// width of 300 under a maximum of 200 gives 200.
float RectTransform::PreferredWidth() {
    Refresh();
    if (!m_PreferredWidth) {
        float width = m_FitsContent[0] ? 0 : m_SizeDelta.x;
        for (CanvasElement* element : m_Elements) {
            if (m_FitsContent[0] && element->IsEnabled()) width = element->ContentWidth().value_or(width);
        }
        m_PreferredWidth = Clamp(width, m_Hints.minSize.x, m_Hints.maxSize.x);
    }
    return *m_PreferredWidth;
}

float RectTransform::PreferredHeight(float width) {
    Refresh();
    // One width is remembered at a time; asking for another measures the content again.
    if (!m_PreferredHeight || m_PreferredHeight->x != width) {
        float height = m_FitsContent[1] ? 0 : m_SizeDelta.y;
        for (CanvasElement* element : m_Elements) {
            if (m_FitsContent[1] && element->IsEnabled()) height = element->ContentHeight(width).value_or(height);
        }
        m_PreferredHeight = {width, Clamp(height, m_Hints.minSize.y, m_Hints.maxSize.y)};
    }
    return m_PreferredHeight->y;
}

float RectTransform::Rotation() const {
    const Vector3 right = Object().LocalRotation() * Axis::Right;
    return Repeat(std::atan2(right.y, right.x) * RadToDeg, 360);
}

void RectTransform::SetRotation(float degrees) {
    Object().SetLocalRotation(AngleAxis(degrees, Axis::Forward));
}

// Takes the parent's answer as an argument so that LocalToWorld can carry it down the path instead
// of climbing again for each rectangle.
bool RectTransform::Mirrors(bool parentIsMirrored) const {
    if (m_Flow == Flow::Inherit) return parentIsMirrored;
    return m_Flow == Flow::Language ? Canvas::IsRightToLeft() : m_Flow == Flow::RightToLeft;
}

bool RectTransform::IsParentMirrored() const {
    const RectTransform* parent = Parent();
    return parent ? parent->IsMirrored() : Canvas::IsRightToLeft();
}

bool RectTransform::IsMirrored() const {
    return Mirrors(m_Flow == Flow::Inherit && IsParentMirrored());
}

Rect RectTransform::RectAroundPivot(bool parentIsMirrored) const {
    const float pivotX = parentIsMirrored ? 1 - m_Pivot.x : m_Pivot.x;
    return {-pivotX * m_Slot.width, -m_Pivot.y * m_Slot.height, m_Slot.width, m_Slot.height};
}

// The slot counts from the parent's corner, while the parent's space starts at its pivot; adding
// parentRect.Min() converts between them. Mirrored in a parent 200 wide, a slot from 10 to 60 with
// pivot 0 has its pivot at 190, and RectAroundPivot lays it out to the left, from 140 to 190.
Affine2 RectTransform::ToParent(const Rect& parentRect, bool parentIsMirrored) const {
    Vector2 pivot = m_Slot.Min() + m_Slot.Size() * m_Pivot + m_AnchoredPosition;
    if (parentIsMirrored) pivot.x = parentRect.width - pivot.x;

    const Vector3 scale = Object().LocalScale();
    const Quaternion turn = Object().LocalRotation();
    const Vector2 origin = parentRect.Min() + pivot;
    if (turn.w == 1) return {{scale.x, 0}, {0, scale.y}, origin};
    return {Vector2(turn * Axis::Right) * scale.x, Vector2(turn * Axis::Up) * scale.y, origin};
}

Rect RectTransform::LocalRect() {
    Resolve();
    return RectAroundPivot(IsParentMirrored());
}

Vector2 RectTransform::LocalPosition() {
    Resolve();
    RectTransform* parent = Parent();
    const Rect parentRect = parent ? parent->LocalRect() : Rect::FromCorners({}, Canvas::ScreenSize());
    return ToParent(parentRect, IsParentMirrored()).origin;
}

void RectTransform::SetLocalPosition(Vector2 position) {
    // In a mirrored parent a larger anchored x moves the pivot left, so going from 50 to 60 takes
    // 10 off it.
    m_AnchoredPosition += (position - LocalPosition()) * Vector2(IsParentMirrored() ? -1 : 1, 1);
}

void RectTransform::SetWorldPosition(Vector2 screenPoint) {
    RectTransform* parent = Parent();
    SetLocalPosition(parent ? parent->ScreenToLocal(screenPoint) : screenPoint / Canvas::ScaleFactor());
}

Affine2 RectTransform::LocalToWorld() {
    // Places this rectangle and its ancestors, whose slots the second loop reads from the root
    // down.
    Resolve();
    std::vector<const RectTransform*> path;
    for (const RectTransform* rectangle = this; rectangle; rectangle = rectangle->Parent()) path.push_back(rectangle);

    Affine2 toWorld{{Canvas::ScaleFactor(), 0}, {0, Canvas::ScaleFactor()}};
    Rect parentRect = Rect::FromCorners({}, Canvas::ScreenSize());
    bool mirrored = Canvas::IsRightToLeft();
    for (auto step = path.rbegin(); step != path.rend(); ++step) {
        toWorld = toWorld * (*step)->ToParent(parentRect, mirrored);
        parentRect = (*step)->RectAroundPivot(mirrored);
        mirrored = (*step)->Mirrors(mirrored);
    }
    return toWorld;
}

std::array<Vector2, 4> RectTransform::WorldCorners() {
    const Affine2 toWorld = LocalToWorld();
    const Vector2 min = LocalRect().Min(), max = LocalRect().Max();
    return {toWorld.Point(min), toWorld.Point({min.x, max.y}), toWorld.Point(max), toWorld.Point({max.x, min.y})};
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) {
    const auto toLocal = LocalToWorld().Inverted();
    return toLocal ? toLocal->Point(screenPoint) : Vector2();
}

// The lists hold raw pointers, valid while the tree version stands. Whoever reads them must call
// this first; ActiveLayout leaves that to PlaceChildren.
void RectTransform::Refresh() {
    if (m_TreeVersion == Object().TreeVersion()) return;
    m_Elements.clear();
    for (Component* component : Object().ComponentList()) {
        if (auto* element = dynamic_cast<CanvasElement*>(component)) m_Elements.push_back(element);
    }
    m_Children.clear();
    for (SceneObject* child : Object().ChildList()) {
        if (const auto rectangle = child->GetComponent<RectTransform>()) m_Children.push_back(rectangle.Get());
    }
    m_PreferredWidth.reset();
    m_PreferredHeight.reset();
    m_ChildrenPlacedFor.reset();
    m_TreeVersion = Object().TreeVersion();
}

Layout* RectTransform::ActiveLayout() const {
    for (CanvasElement* element : m_Elements) {
        if (element->IsEnabled() && element->AsLayout()) return element->AsLayout();
    }
    return nullptr;
}

void RectTransform::Resolve() {
    RectTransform* parent = Parent();
    if (!parent) return PlaceByAnchors(Canvas::ScreenSize());
    parent->Resolve();
    parent->PlaceChildren();
    // Parents skip their inactive children, so that hidden views cost nothing.
    if (!Object().IsActiveSelf()) PlaceByAnchors(parent->m_Slot.Size());
}

void RectTransform::PlaceChildren() {
    Refresh();
    const Vector2 size = m_Slot.Size();
    // Children depend on this rectangle's size but not on its position, so moving it places none
    // of them again.
    if (m_ChildrenPlacedFor == size) return;
    Layout* layout = ActiveLayout();
    for (RectTransform* child : m_Children) {
        if (child->Object().IsActiveSelf() && !(layout && layout->Places(*child))) child->PlaceByAnchors(size);
    }
    if (layout) layout->PlaceItems(size);
    m_ChildrenPlacedFor = size;
}

// Width is settled before height, because wrapped content needs its width to know its height. The
// corner puts the slot's pivot at the same share of the anchor span: centred anchors and pivot
// with a size of 50 in 200 give 100 - 25 = 75.
void RectTransform::PlaceByAnchors(Vector2 parentSize) {
    const Vector2 span = m_AnchorMax - m_AnchorMin;
    Vector2 size = glm::max(span * parentSize + m_SizeDelta, Vector2(0));
    if (span.x == 0) size.x = PreferredWidth();
    if (span.y == 0) size.y = PreferredHeight(size.x);
    const Vector2 corner = (m_AnchorMin + span * m_Pivot) * parentSize - size * m_Pivot;
    m_Slot = {corner.x, corner.y, size.x, size.y};
}

}  // namespace NORV
