#pragma once

// Scrolling. Each of these sits on the viewport, which also needs a RectMask and a raycast-target graphic.

#include <map>

#include "platform/canvas/pointer_events.h"
#include "platform/canvas/rect_transform.h"

namespace NORV {

/// Moves its content by drag and wheel, with inertia and elastic ends. The content may be scaled.
class ScrollView : public CanvasElement, public DragHandler, public WheelHandler {
public:
    /// A child of the viewport.
    Ref<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;
    /// While off, the content stops dead at its ends.
    bool elastic = true;
    /// Shown at the viewport's far side while there is more to see; its vertical anchors follow the position.
    Ref<RectTransform> scrollBar;
    /// With the normalised position.
    Multicast<Vector2> onValueChanged;

    /// x: 0 at the side on which reading begins. y: 1 at the top.
    Vector2 NormalizedPosition();
    void SetNormalizedPosition(Vector2 position);
    void SetHorizontalNormalizedPosition(float position);
    void SetVerticalNormalizedPosition(float position);

    /// How far it has been scrolled from the start and from the top, and how far it can be.
    Vector2 Offset();
    void SetOffset(Vector2 offset);
    Vector2 MaxOffset();
    /// Scrolls just far enough to show a rectangle inside the content.
    void Reveal(RectTransform& item);
    void StopMovement();
    bool IsDragging() const { return m_IsDragging; }

    bool AcceptsDrag(const PointerEvent& event) const override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnWheel(float notches) override;

protected:
    /// Called each frame, after the game's own updates.
    virtual void Advance(float seconds);
    void OnDisable() override;
    std::optional<float> ContentWidth() override;
    std::optional<float> ContentHeight(float width) override;
    /// Of the offset, in units per second.
    Vector2 Velocity() const { return m_Velocity; }

private:
    void OnLateFrame() override;
    Vector2 OffsetDirection() const;
    void ShowPosition();

    Vector2 m_Velocity;
    Vector2 m_DraggedThisFrame;
    Vector2 m_LastPosition{-1};
    bool m_IsDragging = false;
};

/// Snaps to one page at a time. The pages are the children of the content, which is a row.
class PagedScrollView : public ScrollView {
public:
    PagedScrollView();

    /// When the page is chosen, and when it has come to rest.
    Multicast<int> onPageChanged, onPageChangeEnded;

    int CurrentPage() const { return m_Page; }
    int PageCount() const;
    /// A page that does not exist is ignored.
    void GoToPage(int page, bool animate = true);
    void AddPage(SceneObject& page);
    void RemoveAllPages();

    void OnEndDrag(const PointerEvent& event) override;
    void OnWheel(float notches) override;

private:
    void Advance(float seconds) override;
    std::optional<float> ContentWidth() override { return {}; }

    int m_Page = 0;
    bool m_IsSettling = false;
};

/// A list or grid that keeps only its visible cells alive. A cell is as long as it prefers to be.
///
///     list->fillCell = {this, &Friends::FillRow};
///     list->SetTotalCount(friends.size());
///     list->RefillCells();
class RecyclingList : public ScrollView {
public:
    /// Fills a cell that comes into view.
    Action<SceneObject&, int> fillCell;
    /// Makes new cells for the list's own pool.
    ObjectBuilder buildCell;
    /// Together they replace that pool.
    Func<Ref<SceneObject>, int> takeCell;
    Action<SceneObject&> returnCell;

    /// Cells side by side in each line.
    int cellsPerLine = 1;
    float spacing = 0;
    /// Active while the list has no items, and while it is loading.
    Ref<SceneObject> emptyState, loadingState;

    int TotalCount() const { return m_TotalCount; }
    /// Keeps the position and the cells that still exist. Ends the loading state.
    void SetTotalCount(int count);
    void SetLoading(bool loading);

    /// Starts afresh from an item, or from the end. The visible cells are filled before these return.
    void RefillCells(int firstIndex = 0);
    void RefillCellsFromEnd();
    /// Fills the live cells again where they stand.
    void RefreshCells();
    /// Also sets the count to 0.
    void ClearCells();
    /// An index out of range is ignored.
    void ScrollToCell(int index, float seconds = 0);

    /// -1 without cells.
    int FirstVisibleIndex() const { return m_Cells.empty() ? -1 : m_Cells.begin()->first; }
    int LastVisibleIndex() const { return m_Cells.empty() ? -1 : m_Cells.rbegin()->first; }
    int LiveCellCount() const { return static_cast<int>(m_Cells.size()); }
    /// Empty while that item is out of view.
    Ref<SceneObject> CellAt(int index) const;

    void OnBeginDrag(const PointerEvent& event) override;

private:
    void Advance(float seconds) override;
    int ScrollAxis() const { return horizontal ? 0 : 1; }
    int LineCount() const { return (m_TotalCount + cellsPerLine - 1) / cellsPerLine; }
    int LineAt(float offset) const;
    void ScrollTowardsTarget(float fraction);
    void UpdateCells();
    void MeasureLine(int line);
    void SumLineLengths();
    void PlaceCell(int index, RectTransform& cell) const;
    Ref<SceneObject> TakeCell(int index);
    void ReturnCellsOutside(int firstIndex, int endIndex);
    void ShowStates();

    int m_TotalCount = 0;
    bool m_IsLoading = false;
    std::map<int, Ref<SceneObject>> m_Cells;
    std::vector<Ref<SceneObject>> m_Pool;
    /// Lines not yet seen are taken to be as long as the first one measured.
    std::vector<std::optional<float>> m_LineLengths;
    std::optional<float> m_EstimatedLength;
    /// One more entry than there are lines.
    std::vector<float> m_LineStarts{0};
    std::optional<int> m_TargetLine;
    float m_SecondsToTarget = 0;
};

}  // namespace NORV
