/*
 * Scrolls by moving the content; the offset is read back from the content's position and not
 * stored apart. It counts from the top and from the side where reading begins, and grows towards
 * the end. Drags move the content at once and add up their steps; OnLateFrame turns these into a
 * velocity, lets Advance glide or spring back, and then reports the position. The paged view
 * replaces Advance with a glide to the current page.
 */
#include "platform/canvas/scroll_view.h"

namespace NORV {
namespace {

/// The share of its speed that a flung view keeps after one second.
constexpr float Inertia = 0.06f;
// Canvas units a second; below this a fling is stopped outright.
constexpr float StoppingSpeed = 6;
/// Beyond an end, the content follows the finger by this much.
constexpr float Resistance = 0.35f;
/// These are the share of the way covered in a second, as an exponent.
constexpr float ReturnRate = 14;
// Blends the speed of the latest frame into the velocity while dragging.
constexpr float VelocityRate = 24;
constexpr float WheelStep = 130;
constexpr float ShortestScrollBar = 0.08f;
/// Units a second at which a swipe turns the page, however short it was.
constexpr float PageTurnSpeed = 350;

// Gives the same result however the time is cut into frames, since the remainders multiply. At
// rate 14, a frame of 1/60 second covers about 21 percent of the way.
float Approach(float rate, float seconds) {
    return 1 - std::exp(-rate * seconds);
}

Rect BoundsInParent(RectTransform& child) {
    const Rect rect = child.LocalRect();
    const Vector2 position = child.LocalPosition();
    return Rect::FromCorners(position + rect.Min() * child.Scale(), position + rect.Max() * child.Scale());
}

}  // namespace

// The sign that turns an offset into content movement: the content goes left, or right when
// mirrored, and up. Being 1 or -1, it converts the other way as well.
Vector2 ScrollView::OffsetDirection() const {
    return {Rectangle().IsMirrored() ? 1 : -1, 1};
}

// Content of 1000 in a view of 600 gives 400, and shorter content gives 0. Multiplying by the
// flags zeroes an axis that does not scroll.
Vector2 ScrollView::MaxOffset() {
    const Vector2 beyond = glm::max(content->Size() * content->Scale() - Rectangle().Size(), Vector2(0));
    return beyond * Vector2(horizontal, vertical);
}

Vector2 ScrollView::Offset() {
    const Rect view = Rectangle().LocalRect(), bounds = BoundsInParent(*content);
    const float x = Rectangle().IsMirrored() ? bounds.Max().x - view.Max().x : view.x - bounds.x;
    return Vector2(x, bounds.Max().y - view.Max().y) * Vector2(horizontal, vertical);
}

// Does not clamp, so that elastic overshoot can be set; callers that want the limits apply them
// first.
void ScrollView::SetOffset(Vector2 offset) {
    const Vector2 change = (offset - Offset()) * Vector2(horizontal, vertical);
    if (std::abs(change.x) + std::abs(change.y) < 0.01f) return;
    content->SetLocalPosition(content->LocalPosition() + change * OffsetDirection());
}

Vector2 ScrollView::NormalizedPosition() {
    const Vector2 offset = Offset(), max = MaxOffset();
    return {InverseLerp(0, max.x, offset.x), 1 - InverseLerp(0, max.y, offset.y)};
}

void ScrollView::SetNormalizedPosition(Vector2 position) {
    StopMovement();
    // The vertical position counts upwards, with 1 at the top, while the offset counts downwards.
    SetOffset(Vector2(Clamp01(position.x), Clamp01(1 - position.y)) * MaxOffset());
}

void ScrollView::SetHorizontalNormalizedPosition(float position) {
    SetNormalizedPosition({position, NormalizedPosition().y});
}

void ScrollView::SetVerticalNormalizedPosition(float position) {
    SetNormalizedPosition({NormalizedPosition().x, position});
}

// Shifts by no more than is needed; an item already in view gives zero. For a view from -300 to
// 300 and an item from -350 to -250, the content rises by 50.
void ScrollView::Reveal(RectTransform& item) {
    const auto toView = Rectangle().LocalToWorld().Inverted();
    if (!toView) return;
    const Rect view = Rectangle().LocalRect(), bounds = toView->Around(item.WorldRect());
    const Vector2 shift =
        glm::max(view.Min() - bounds.Min(), Vector2(0)) + glm::min(view.Max() - bounds.Max(), Vector2(0));
    StopMovement();
    SetOffset(glm::clamp(Offset() + shift * OffsetDirection(), Vector2(0), MaxOffset()));
}

void ScrollView::StopMovement() {
    m_Velocity = {};
}

// The main direction of the movement decides, so a vertical list inside a horizontal one leaves
// sideways swipes to its parent. A second finger is refused while one is dragging.
bool ScrollView::AcceptsDrag(const PointerEvent& event) const {
    const Vector2 moved = glm::abs(event.position - event.pressPosition);
    return !m_IsDragging && (moved.x > moved.y ? horizontal : vertical);
}

void ScrollView::OnBeginDrag(const PointerEvent&) {
    m_IsDragging = true;
    StopMovement();
}

void ScrollView::OnDrag(const PointerEvent& event) {
    const Vector2 moved =
        Rectangle().ScreenToLocal(event.position) - Rectangle().ScreenToLocal(event.position - event.delta);
    const Vector2 step = moved * OffsetDirection(), offset = Offset(), max = MaxOffset();
    Vector2 next = offset + step;
    for (int axis = 0; axis < 2; ++axis) {
        // The limits include the present offset, so content already past an end is not pulled back
        // by a new touch. With a maximum of 400, a step from 390 to 420 ends at 407; moving back
        // towards the range follows the finger fully.
        const float low = std::min(offset[axis], 0.0f), high = std::max(offset[axis], max[axis]);
        const float held = Clamp(next[axis], low, high);
        next[axis] = held + (next[axis] - held) * (elastic ? Resistance : 0);
    }
    SetOffset(next);
    // Adds up the undamped steps, as several drag events may come within one frame.
    m_DraggedThisFrame += step;
}

void ScrollView::OnEndDrag(const PointerEvent&) {
    m_IsDragging = false;
}

void ScrollView::OnWheel(float notches) {
    StopMovement();
    const Vector2 along = vertical ? Vector2(0, 1) : Vector2(1, 0);
    SetOffset(glm::clamp(Offset() - along * notches * WheelStep, Vector2(0), MaxOffset()));
}

void ScrollView::OnDisable() {
    // Cleared here as well, because a drag left open would make AcceptsDrag refuse later ones.
    m_IsDragging = false;
    StopMovement();
}

std::optional<float> ScrollView::ContentWidth() {
    return content ? content->PreferredWidth() : 0;
}

std::optional<float> ScrollView::ContentHeight(float width) {
    // Content that scrolls sideways keeps its own width, so its height is measured at that and not
    // at the view's.
    return content ? content->PreferredHeight(horizontal ? content->PreferredWidth() : width) : 0;
}

void ScrollView::OnLateFrame() {
    const float seconds = Time::UnscaledDelta();
    if (!content || seconds <= 0) return;
    // A frame without movement pulls the velocity towards zero, so a finger that rests before
    // lifting does not fling the view.
    if (m_IsDragging) m_Velocity = glm::mix(m_Velocity, m_DraggedThisFrame / seconds, Approach(VelocityRate, seconds));
    m_DraggedThisFrame = {};
    Advance(seconds);
    ShowPosition();
}

void ScrollView::Advance(float seconds) {
    if (m_IsDragging) return;
    // A speed of 1000 falls to 60 after one second, whatever the frame rate.
    m_Velocity *= Length(m_Velocity) < StoppingSpeed ? 0 : std::pow(Inertia, seconds);
    Vector2 offset = Offset() + m_Velocity * seconds;
    const Vector2 max = MaxOffset();
    for (int axis = 0; axis < 2; ++axis) {
        const float beyond = offset[axis] - Clamp(offset[axis], 0, max[axis]);
        if (beyond == 0) continue;
        // Beyond an end, an elastic view returns gradually; within one unit, or when not elastic,
        // it goes there in one step, and the full pull also zeroes the velocity.
        const float pull = elastic && std::abs(beyond) > 1 ? Approach(ReturnRate, seconds) : 1;
        offset[axis] -= beyond * pull;
        m_Velocity[axis] *= (1 - pull) * (1 - pull);
    }
    SetOffset(offset);
}

void ScrollView::ShowPosition() {
    const Vector2 position = NormalizedPosition();
    if (scrollBar) {
        const float height = Rectangle().Height(), hidden = MaxOffset().y;
        // A view of 600 with 1800 hidden gets a bar of a quarter of the track; at the top it spans
        // 0.75 to 1.
        const float share = std::max(height / std::max(height + hidden, 1.0f), ShortestScrollBar);
        const float bottom = position.y * (1 - share);
        scrollBar->Object().SetActive(hidden > 1);
        scrollBar->SetAnchors({1, bottom}, {1, bottom + share});
    }
    if (std::exchange(m_LastPosition, position) != position) onValueChanged.Invoke(position);
}

PagedScrollView::PagedScrollView() {
    horizontal = true;
    vertical = false;
}

int PagedScrollView::PageCount() const {
    return static_cast<int>(std::ranges::count_if(content->Object().ChildList(), &SceneObject::IsActiveSelf));
}

void PagedScrollView::GoToPage(int page, bool animate) {
    if (page < 0 || page >= PageCount()) return;
    // Set even when the page stays the same, so a short swipe glides back to it. A jump also ends
    // through Advance, which then invokes onPageChangeEnded.
    m_IsSettling = true;
    if (!animate) SetOffset({static_cast<float>(page) * Rectangle().Width(), 0});
    if (std::exchange(m_Page, page) != page) onPageChanged.Invoke(page);
}

void PagedScrollView::AddPage(SceneObject& page) {
    page.SetParent(content->ObjectRef(), Keep::Local);
}

void PagedScrollView::RemoveAllPages() {
    for (const Ref<SceneObject>& page : content->Object().Children()) page->DestroyNow();
    m_Page = 0;
    SetOffset({});
}

void PagedScrollView::OnEndDrag(const PointerEvent& event) {
    ScrollView::OnEndDrag(event);
    const float position = Offset().x / std::max(Rectangle().Width(), 1.0f);
    // Read before StopMovement clears it. At offset 390 with pages 300 wide the position is 1.3: a
    // slow release settles on page 1, a fast swipe forward on 2 and a fast one back on 1.
    const float speed = Velocity().x;
    const int page = std::abs(speed) < PageTurnSpeed ? RoundToInt(position)
                     : speed > 0                     ? CeilToInt(position)
                                                     : FloorToInt(position);
    StopMovement();
    GoToPage(Clamp(page, 0, PageCount() - 1));
}

void PagedScrollView::OnWheel(float notches) {
    // Ignored while a page is settling, so a burst of notches turns one page.
    if (!m_IsSettling) GoToPage(m_Page + (notches < 0 ? 1 : -1));
}

void PagedScrollView::Advance(float seconds) {
    const float width = Rectangle().Width();
    // Runs during drags too, and the target below is computed from the current width, so a resized
    // view stays on its page.
    for (SceneObject* page : content->Object().ChildList()) RectTransform::Of(*page).SetWidth(width);
    if (IsDragging()) return;

    const float target = static_cast<float>(m_Page) * width, offset = Offset().x;
    const bool hasArrived = !m_IsSettling || std::abs(target - offset) < 1;
    SetOffset({hasArrived ? target : Lerp(offset, target, Approach(ReturnRate, seconds)), 0});
    // The exchange lets the event fire once per settling, although later frames also count as
    // arrived.
    if (hasArrived && std::exchange(m_IsSettling, false)) onPageChangeEnded.Invoke(m_Page);
}

}  // namespace NORV
