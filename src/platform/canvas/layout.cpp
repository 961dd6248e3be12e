/*
 * Measures how much room the children of a rectangle need and gives each of them its slot. The
 * padding is taken off before a concrete layout sees the room, and added back to what it measures.
 * Widths come first, since a child's height is asked for at the width it will get. Placing repeats
 * the same calculations with the real size and keeps the overflow, so measuring and arranging have
 * to share out lengths in the same way.
 */
#include "platform/canvas/layout.h"

#include <numeric>

namespace NORV {
namespace {

// Stretch counts as centred here, which matters when an item's limits keep it from filling the
// room. With a room of 100 and a length of 40, End gives 60 and the middle 30.
float StartWithin(float room, float length, Align align) {
    if (align == Align::Start) return 0;
    return align == Align::End ? room - length : (room - length) / 2;
}

/// The length of an item across a row or column, or on either axis of a stack.
float LengthAcross(RectTransform& item, int axis, float preferred, float room, Align align) {
    if (item.HasGivenLength(axis)) return preferred;
    const float length = align == Align::Stretch ? room : std::min(preferred, room);
    // The minimum wins over the room: 140 preferred in a room of 100 with a minimum of 120 comes
    // out as 120, and Arrange reports the 20 as overflow.
    return Clamp(length, item.Hints().minSize[axis], item.Hints().maxSize[axis]);
}

float WidthAcross(RectTransform& item, float room, Align align) {
    return LengthAcross(item, 0, item.PreferredWidth(), room, item.Hints().align.value_or(align));
}

float WidestOf(std::span<RectTransform* const> items) {
    float width = 0;
    for (RectTransform* item : items) width = std::max(width, item->PreferredWidth());
    return width;
}

float Sum(const std::vector<float>& lengths) {
    return std::accumulate(lengths.begin(), lengths.end(), 0.0f);
}

/// Lowers a common ceiling over the lengths, but none below its floor, until their sum fits the room.
void ShrinkLargest(std::vector<float>& lengths, const std::vector<float>& floors, float room) {
    // Each step halves the range in which the ceiling lies, so 20 of them leave about a millionth
    // of the longest length. Lengths of 100, 60 and 30 in a room of 150, without floors, end near
    // 60, 60 and 30.
    constexpr int Halvings = 20;
    const auto capped = [&](size_t index, float ceiling) {
        return std::min(lengths[index], std::max(ceiling, floors[index]));
    };
    // Needs at least one length. If the lengths do not fit even at their floors, `low` stays 0 and
    // none ends above its floor.
    float low = 0, high = std::ranges::max(lengths);
    for (int step = 0; step < Halvings; ++step) {
        const float ceiling = (low + high) / 2;
        float total = 0;
        for (size_t index = 0; index < lengths.size(); ++index) total += capped(index, ceiling);
        (total > room ? high : low) = ceiling;
    }
    for (size_t index = 0; index < lengths.size(); ++index) lengths[index] = capped(index, low);
}

}  // namespace

bool Layout::Places(const RectTransform& child) const {
    return !child.Hints().ignoreLayout && (child.Object().IsActiveSelf() || CountsInactive());
}

std::vector<RectTransform*> Layout::CollectItems() const {
    std::vector<RectTransform*> items = Rectangle().m_Children;
    std::erase_if(items, [this](const RectTransform* child) { return !Places(*child); });
    return items;
}

std::optional<float> Layout::ContentWidth() {
    return WidthOf(CollectItems()) + m_Padding.Total().x;
}

std::optional<float> Layout::ContentHeight(float width) {
    return HeightOf(CollectItems(), std::max(width - m_Padding.Total().x, 0.0f)) + m_Padding.Total().y;
}

void Layout::PlaceItems(Vector2 size) {
    // Has to be set before Arrange, because Place counts from it.
    m_Height = size.y;
    const std::vector<RectTransform*> items = CollectItems();
    // Arrange is not called without items, which lets RadialLayout divide by their number.
    m_Overflow = items.empty() ? 0 : Arrange(items, glm::max(size - m_Padding.Total(), Vector2(0)));
}

void Layout::Place(RectTransform& item, Vector2 corner, Vector2 size) const {
    // Corners count down from the top, slots up from the bottom. In a height of 200 with 10 of top
    // padding, an item 50 high at corner 20 gets y = 200 - 10 - 20 - 50 = 120.
    item.m_Slot = {m_Padding.left + corner.x, m_Height - m_Padding.top - corner.y - size.y, size.x, size.y};
}

LinearLayout::LinearLayout(Direction direction) : m_Axis(static_cast<int>(direction)) {}

void LinearLayout::SetDirection(Direction direction) {
    ChangeLayout(m_Axis, static_cast<int>(direction));
}

float LinearLayout::GrowOf(const RectTransform& item) const {
    // Forcing raises each item to at least one share, given length or not; a hint of 2 still
    // counts as 2.
    if (m_ForceExpand) return std::max(item.Hints().grow, 1.0f);
    return item.HasGivenLength(m_Axis) ? 0 : item.Hints().grow;
}

float LinearLayout::Gaps(Items items) const {
    return items.empty() ? 0 : m_Spacing * static_cast<float>(items.size() - 1);
}

float LinearLayout::PreferredLength(RectTransform& item, float breadth) const {
    // A row's lengths do not depend on `breadth`, so its callers may pass 0. A column needs the
    // width of each item before it can ask for the height.
    return m_Axis == 0 ? item.PreferredWidth() : item.PreferredHeight(WidthAcross(item, breadth, GetAlign()));
}

float LinearLayout::PreferredTotal(Items items, float breadth) const {
    // Growing items get their shares whatever they prefer, so the neediest of them sets the worth of a share.
    float fixed = 0, shares = 0, perShare = 0;
    for (RectTransform* item : items) {
        const float length = PreferredLength(*item, breadth);
        const float grow = GrowOf(*item);
        if (grow > 0) {
            shares += grow;
            perShare = std::max(perShare, length / grow);
        } else {
            fixed += length;
        }
    }
    // With a spacing of 10, a fixed item of 40 and growing ones that prefer 100 at grow 1 and 60
    // at grow 2, a share is worth max(100, 30) = 100 and the total is 40 + 3 * 100 + 20 = 360.
    return fixed + shares * perShare + Gaps(items);
}

std::vector<float> LinearLayout::ShareOut(Items items, float length, float breadth) const {
    const float room = length - Gaps(items);
    std::vector<float> lengths, floors;
    float shares = 0, roomToShare = room;
    for (RectTransform* item : items) {
        const float grow = GrowOf(*item), least = item->Hints().minSize[m_Axis];
        lengths.push_back(grow > 0 ? least : PreferredLength(*item, breadth));
        // A given length is its own floor, so ShrinkLargest leaves it alone.
        floors.push_back(item->HasGivenLength(m_Axis) ? lengths.back() : least);
        shares += grow;
        if (grow == 0) roomToShare -= lengths.back();
    }
    if (Sum(lengths) > room + 0.01f) {
        ShrinkLargest(lengths, floors, room);
        return lengths;
    }

    // Items whose share lies outside their limits are settled first; the others share what then remains.
    std::vector<bool> isSettled(items.size());
    // Each settled item changes what a share is worth, so the pass starts over. With 300 to share
    // between two items of grow 1, the first limited to 50, the first pass turns 150 into 50 and
    // the next gives the other 250. Each pass but the last settles one more item, so the loop
    // ends.
    for (bool settledAny = true; settledAny;) {
        settledAny = false;
        for (size_t index = 0; index < items.size() && !settledAny; ++index) {
            const float grow = GrowOf(*items[index]);
            if (grow == 0 || isSettled[index]) continue;
            const LayoutHints& hints = items[index]->Hints();
            const float share = roomToShare * grow / shares;
            lengths[index] = Clamp(share, hints.minSize[m_Axis], hints.maxSize[m_Axis]);
            if (lengths[index] == share) continue;
            isSettled[index] = settledAny = true;
            shares -= grow;
            roomToShare -= lengths[index];
        }
    }
    return lengths;
}

float LinearLayout::WidthOf(Items items) {
    return m_Axis == 0 ? PreferredTotal(items, 0) : WidestOf(items);
}

float LinearLayout::HeightOf(Items items, float width) {
    if (m_Axis == 1) return PreferredTotal(items, width);
    if (items.empty()) return 0;
    // Heights are asked for at the widths that the row will hand out, since they may depend on
    // them.
    const std::vector<float> widths = ShareOut(items, width, 0);
    float height = 0;
    for (size_t index = 0; index < items.size(); ++index) {
        height = std::max(height, items[index]->PreferredHeight(widths[index]));
    }
    return height;
}

float LinearLayout::Arrange(Items items, Vector2 size) {
    const int across = 1 - m_Axis;
    const std::vector<float> lengths = ShareOut(items, size[m_Axis], size[across]);
    const float spare = size[m_Axis] - Sum(lengths) - Gaps(items);
    const bool spreads = m_Justify == Align::Stretch && items.size() > 1 && spare > 0;
    const float gap = m_Spacing + (spreads ? spare / static_cast<float>(items.size() - 1) : 0);

    float overflow = std::max(-spare, 0.0f);
    Vector2 corner, itemSize;
    // The items move as one block by the spare room. Stretch with nothing to spread, as with a
    // single item, centres it.
    corner[m_Axis] = spreads ? 0 : StartWithin(spare, 0, m_Justify);
    for (size_t index = 0; index < items.size(); ++index) {
        RectTransform& item = *items[index];
        const Align align = item.Hints().align.value_or(GetAlign());
        const float preferred = m_Axis == 0 ? item.PreferredHeight(lengths[index]) : item.PreferredWidth();
        itemSize[m_Axis] = lengths[index];
        itemSize[across] = LengthAcross(item, across, preferred, size[across], align);
        corner[across] = StartWithin(size[across], itemSize[across], align);
        Place(item, corner, itemSize);
        corner[m_Axis] += lengths[index] + gap;
        overflow = std::max(overflow, itemSize[across] - size[across]);
    }
    return overflow;
}

float StackLayout::WidthOf(Items items) {
    return WidestOf(items);
}

float StackLayout::HeightOf(Items items, float width) {
    float height = 0;
    for (RectTransform* item : items)
        height = std::max(height, item->PreferredHeight(WidthAcross(*item, width, m_Align)));
    return height;
}

float StackLayout::Arrange(Items items, Vector2 size) {
    float overflow = 0;
    for (RectTransform* item : items) {
        const Align align = item->Hints().align.value_or(m_Align);
        const float width = WidthAcross(*item, size.x, m_Align);
        const float height = LengthAcross(*item, 1, item->PreferredHeight(width), size.y, align);
        Place(*item, {StartWithin(size.x, width, align), StartWithin(size.y, height, align)}, {width, height});
        overflow = std::max({overflow, width - size.x, height - size.y});
    }
    return overflow;
}

void GridLayout::SetConstraint(Constraint constraint, int count) {
    ChangeLayout(m_Constraint, constraint);
    // At least 1, because ColumnsFor divides by it.
    ChangeLayout(m_Count, std::max(count, 1));
}

float GridLayout::NaturalCellWidth(Items items) const {
    return m_CellSize.x > 0 ? m_CellSize.x : WidestOf(items);
}

int GridLayout::ColumnsFor(Items items, float width) const {
    const int count = static_cast<int>(items.size());
    if (m_Constraint == Constraint::FixedColumnCount) return m_Count;
    if (m_Constraint == Constraint::FixedRowCount) return std::max((count + m_Count - 1) / m_Count, 1);
    // An unlimited width stands for one row of all items, which is what WidthOf asks for.
    if (width == Infinity) return std::max(count, 1);
    // The last column has no gap after it, so one spacing is added to the width: 320 with cells of
    // 100 and a spacing of 10 gives 330 / 110 = 3 columns. The 0.01 keeps rounding from losing
    // one.
    return std::max(FloorToInt((width + m_Spacing.x + 0.01f) / std::max(NaturalCellWidth(items) + m_Spacing.x, 1.0f)),
                    1);
}

Vector2 GridLayout::CellFor(Items items, float width) const {
    Vector2 cell = m_CellSize;
    if (cell.x <= 0) cell.x = (width + m_Spacing.x) / static_cast<float>(ColumnsFor(items, width)) - m_Spacing.x;
    if (m_CellSize.y > 0) return cell;
    for (RectTransform* item : items) cell.y = std::max(cell.y, item->PreferredHeight(cell.x));
    return cell;
}

float GridLayout::WidthOf(Items items) {
    return (NaturalCellWidth(items) + m_Spacing.x) * static_cast<float>(ColumnsFor(items, Infinity)) - m_Spacing.x;
}

float GridLayout::HeightOf(Items items, float width) {
    const int columns = ColumnsFor(items, width);
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    // Without items there are 0 rows, and taking off the spacing would make the height negative.
    return std::max((CellFor(items, width).y + m_Spacing.y) * static_cast<float>(rows) - m_Spacing.y, 0.0f);
}

float GridLayout::Arrange(Items items, Vector2 size) {
    const size_t columns = ColumnsFor(items, size.x);
    const Vector2 cell = CellFor(items, size.x);
    for (size_t index = 0; index < items.size(); ++index) {
        RectTransform& item = *items[index];
        const Vector2 itemSize{item.HasGivenLength(0) ? item.PreferredWidth() : cell.x,
                               item.HasGivenLength(1) ? item.PreferredHeight(cell.x) : cell.y};
        Place(item, Vector2(index % columns, index / columns) * (cell + m_Spacing) + (cell - itemSize) / 2.0f,
              itemSize);
    }
    return std::max(HeightOf(items, size.x) - size.y, 0.0f);
}

float RadialLayout::WidthOf(Items items) {
    return 2 * m_Settings.distance + WidestOf(items);
}

float RadialLayout::Arrange(Items items, Vector2 size) {
    // Divided by the number of items, not of gaps, so that on a full circle the last does not land
    // on the first: 4 items over 360 stand 90 apart. The first stands at `startAngle`; the other
    // two angles only set the span.
    const float step = (m_Settings.maxAngle - m_Settings.minAngle) / static_cast<float>(items.size());
    float angle = m_Settings.startAngle;
    for (RectTransform* item : items) {
        const Vector2 itemSize{item->PreferredWidth(), item->PreferredHeight(item->PreferredWidth())};
        // Place counts down, so the sine is negated to make 90 degrees point up.
        const Vector2 direction{std::cos(angle * DegToRad), -std::sin(angle * DegToRad)};
        Place(*item, (size - itemSize) / 2.0f + direction * m_Settings.distance, itemSize);
        OnPlaced(*item, angle);
        angle += step;
    }
    return 0;
}

}  // namespace NORV
