/*
 * Shows a long list with cells for just the lines in or near the view, and reuses cells that leave
 * it. Line lengths are measured when their cells are filled and estimated until then; their
 * running sums give the line starts and the content's length. UpdateCells returns cells, measures
 * lines outwards from one that is showing, then corrects the offset and places the cells. The
 * callbacks that fill cells may change the count in the middle of this, so indices are checked
 * again after them.
 */
#include "platform/canvas/scroll_view.h"

namespace NORV {
namespace {

/// Until a cell has been measured.
constexpr float GuessedLineLength = 100;
/// Keeps a list of empty cells from making them all.
constexpr float ShortestLine = 8;
/// Measuring moves the lines, which may bring others into view; this many rounds settle it.
constexpr int SettlingRounds = 4;

}  // namespace

// Keeps the cells and measured lengths that still apply; added lines begin unmeasured. Cells for
// new indices come with a later UpdateCells.
void RecyclingList::SetTotalCount(int count) {
    m_TotalCount = std::max(count, 0);
    m_IsLoading = false;
    ReturnCellsOutside(0, m_TotalCount);
    m_LineLengths.resize(LineCount());
    // The target indexes the line starts, so it must not outlive its line.
    if (m_TargetLine >= LineCount()) m_TargetLine.reset();
    SumLineLengths();
    ShowStates();
}

void RecyclingList::SetLoading(bool loading) {
    m_IsLoading = loading;
    ShowStates();
}

void RecyclingList::ShowStates() {
    if (loadingState) loadingState->SetActive(m_IsLoading);
    if (emptyState) emptyState->SetActive(!m_IsLoading && m_TotalCount == 0);
}

// Forgets the measured lengths, but keeps the estimate taken from an earlier cell.
void RecyclingList::RefillCells(int firstIndex) {
    ReturnCellsOutside(0, 0);
    m_LineLengths.assign(LineCount(), std::nullopt);
    SumLineLengths();
    SetOffset({});
    StopMovement();
    ScrollToCell(Clamp(firstIndex, 0, m_TotalCount - 1));
}

void RecyclingList::RefillCellsFromEnd() {
    RefillCells(m_TotalCount - 1);
    // Scrolling to the last cell has measured the lines there, so the end is known better now than
    // before the refill.
    SetOffset(MaxOffset());
    UpdateCells();
}

void RecyclingList::RefreshCells() {
    // Walks a copy, since filling a cell may change the count and erase entries from the map.
    for (const auto& [index, cell] : std::map(m_Cells)) {
        if (cell) fillCell(*cell, index);
    }
    UpdateCells();
}

void RecyclingList::ClearCells() {
    SetTotalCount(0);
    RefillCells();
}

void RecyclingList::ScrollToCell(int index, float seconds) {
    if (index < 0 || index >= m_TotalCount) return;
    StopMovement();
    m_TargetLine = index / cellsPerLine;
    m_SecondsToTarget = seconds;
    if (seconds <= 0) ScrollTowardsTarget(1);
}

Ref<SceneObject> RecyclingList::CellAt(int index) const {
    const auto found = m_Cells.find(index);
    return found == m_Cells.end() ? nullptr : found->second;
}

void RecyclingList::OnBeginDrag(const PointerEvent& event) {
    m_TargetLine.reset();
    ScrollView::OnBeginDrag(event);
}

void RecyclingList::Advance(float seconds) {
    if (!m_TargetLine) {
        ScrollView::Advance(seconds);
        return UpdateCells();
    }
    // Twice the even share of what is left: quick at first, and gentle on arrival.
    const float fraction = 2 * seconds / std::max(m_SecondsToTarget, seconds);
    m_SecondsToTarget -= seconds;
    // With 0.5 seconds left and a frame of 0.05, a fifth of the remaining way is covered. Once two
    // frames or fewer remain the fraction reaches 1, which lands on the target and clears it.
    ScrollTowardsTarget(std::min(fraction, 1.0f));
}

void RecyclingList::ScrollTowardsTarget(float fraction) {
    const int axis = ScrollAxis();
    // UpdateCells may move the target's start by measuring, so a final step repeats with the new
    // value. It may also drop the target when filling a cell shortens the list.
    for (int round = 0; round < (fraction < 1 ? 1 : SettlingRounds) && m_TargetLine; ++round) {
        Vector2 offset = Offset();
        offset[axis] = Lerp(offset[axis], std::min(m_LineStarts[*m_TargetLine], MaxOffset()[axis]), fraction);
        SetOffset(offset);
        UpdateCells();
    }
    if (fraction >= 1) m_TargetLine.reset();
}

int RecyclingList::LineAt(float offset) const {
    const auto after = std::ranges::upper_bound(m_LineStarts, offset);
    return Clamp(static_cast<int>(after - m_LineStarts.begin()) - 1, 0, std::max(LineCount() - 1, 0));
}

void RecyclingList::UpdateCells() {
    if (m_TotalCount == 0) return;
    const int axis = ScrollAxis();
    const float viewLength = Rectangle().Size()[axis];
    float offset = Offset()[axis];
    const int firstLine = LineAt(offset);
    ReturnCellsOutside(firstLine * cellsPerLine, (LineAt(offset + viewLength) + 1) * cellsPerLine);

    // What is already showing must stay put when the lines that come in before it turn out longer than guessed.
    const int anchorLine = m_Cells.empty() ? firstLine : FirstVisibleIndex() / cellsPerLine;
    // If the anchor line starts at 500 and the offset is 530, 30 is kept. When earlier lines grow
    // by 40, the start becomes 540 and the offset 570, so the picture does not jump.
    const float pastAnchor = offset - m_LineStarts[anchorLine];
    const auto isInView = [&](int line) {
        if (line < 0 || line >= LineCount() || anchorLine >= LineCount()) return false;
        offset = m_LineStarts[anchorLine] + pastAnchor;
        return m_LineStarts[line] <= offset + viewLength && m_LineStarts[line + 1] > offset;
    };
    // The anchor is measured without a view test, so at least one line is handled.
    for (int line = anchorLine; line == anchorLine || isInView(line); ++line) MeasureLine(line);
    for (int line = anchorLine - 1; isInView(line); --line) MeasureLine(line);

    // Sets both axes; SetOffset ignores the one that does not scroll.
    SetOffset(Vector2(offset));
    for (const auto& [index, cell] : m_Cells) {
        if (cell) PlaceCell(index, RectTransform::Of(*cell));
    }
}

void RecyclingList::MeasureLine(int line) {
    float length = ShortestLine;
    for (int index = line * cellsPerLine; index < std::min((line + 1) * cellsPerLine, m_TotalCount); ++index) {
        const Ref<SceneObject> cell = m_Cells.contains(index) ? m_Cells[index] : TakeCell(index);
        if (!cell) continue;
        RectTransform& rectangle = RectTransform::Of(*cell);
        length =
            std::max(length, horizontal ? rectangle.PreferredWidth() : rectangle.PreferredHeight(rectangle.Width()));
    }
    // Filling a cell may have changed the count.
    if (line >= LineCount() || m_LineLengths[line] == length) return;
    m_LineLengths[line] = length;
    // The first length measured replaces the guess for lines still unmeasured.
    if (!m_EstimatedLength) m_EstimatedLength = length;
    // Adds in the same order as SumLineLengths, so rounding cannot make equal sums differ and
    // cause a needless pass.
    if (m_LineStarts[line + 1] != m_LineStarts[line] + (length + spacing)) SumLineLengths();
}

// Leaves one entry more than there are lines, the last being the end. Lengths 50 and 60 with
// spacing 10 give 0, 60 and 130, and a content length of 120 without the trailing gap.
void RecyclingList::SumLineLengths() {
    const float estimate = m_EstimatedLength.value_or(GuessedLineLength);
    m_LineStarts.resize(m_LineLengths.size() + 1);
    for (size_t line = 0; line < m_LineLengths.size(); ++line) {
        m_LineStarts[line + 1] = m_LineStarts[line] + (m_LineLengths[line].value_or(estimate) + spacing);
    }
    const float length = std::max(m_LineStarts.back() - spacing, 0.0f);
    horizontal ? content->SetWidth(length) : content->SetHeight(length);
}

void RecyclingList::PlaceCell(int index, RectTransform& cell) const {
    const float lanes = static_cast<float>(cellsPerLine), lane = static_cast<float>(index % cellsPerLine);
    const float start = m_LineStarts[std::min(index / cellsPerLine, LineCount())];
    // Each lane gives up an equal part of the gaps between the lanes.
    const float across = spacing * lane / lanes, shrink = spacing * (lanes - 1) / lanes;
    cell.SetPivot({0, 1});
    if (horizontal) {
        cell.SetAnchors({0, 1 - (lane + 1) / lanes}, {0, 1 - lane / lanes});
        cell.SetHeight(content->Height() / lanes - shrink);
        cell.SetAnchoredPosition({start, -across});
    } else {
        cell.SetAnchors({lane / lanes, 1}, {(lane + 1) / lanes, 1});
        // Must follow SetAnchors, because the width is stored relative to the anchor span.
        cell.SetWidth(content->Width() / lanes - shrink);
        cell.SetAnchoredPosition({across, -start});
    }
}

Ref<SceneObject> RecyclingList::TakeCell(int index) {
    Ref<SceneObject> cell;
    std::erase(m_Pool, nullptr);
    if (takeCell) {
        cell = takeCell(index);
    } else if (!m_Pool.empty()) {
        cell = m_Pool.back();
        m_Pool.pop_back();
    } else if (buildCell) {
        cell = content->Object().CreateChild("Cell", buildCell);
    }
    if (!cell) return {};

    if (cell->Parent() != content->ObjectRef()) cell->SetParent(content->ObjectRef(), Keep::Local);
    // Registered and placed before it is filled, so fillCell finds it through CellAt and at its
    // proper width.
    m_Cells[index] = cell;
    PlaceCell(index, RectTransform::Of(*cell));
    cell->SetActive(true);
    Log::Guarded("filling a list's cell", [&] { fillCell(*cell, index); });
    return cell;
}

void RecyclingList::ReturnCellsOutside(int firstIndex, int endIndex) {
    for (const auto& [index, cell] : std::map(m_Cells)) {
        if (index >= firstIndex && index < endIndex) continue;
        // Erased before returnCell runs, so a callback that reaches back into the list no longer
        // finds this cell.
        m_Cells.erase(index);
        if (!cell) continue;
        if (returnCell) {
            returnCell(*cell);
        } else {
            cell->SetActive(false);
            m_Pool.push_back(cell);
        }
    }
}

}  // namespace NORV
