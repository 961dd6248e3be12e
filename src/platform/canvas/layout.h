#pragma once

// Layouts place the active children of their rectangle, and tell it how large it needs to be.

#include <span>

#include "platform/canvas/rect_transform.h"

namespace NORV {

class Layout : public CanvasElement {
public:
    const Padding& GetPadding() const { return m_Padding; }
    void SetPadding(Padding padding) { ChangeLayout(m_Padding, padding); }
    /// By how much the children did not fit when they were last placed.
    float Overflow() const { return m_Overflow; }

protected:
    using Items = std::span<RectTransform* const>;

    /// These work inside the padding.
    virtual float WidthOf(Items items) = 0;
    virtual float HeightOf(Items items, float width) = 0;
    /// Calls Place for each item, and returns the overflow.
    virtual float Arrange(Items items, Vector2 size) = 0;

    /// `corner` is the item's top left corner, counted right and down from the padding's.
    void Place(RectTransform& item, Vector2 corner, Vector2 size) const;
    /// Whether inactive children keep their places.
    virtual bool CountsInactive() const { return false; }

    void OnEnable() override { Rectangle().MarkLayoutChanged(); }
    void OnDisable() override { Rectangle().MarkLayoutChanged(); }

private:
    friend class RectTransform;

    Layout* AsLayout() final { return this; }
    std::optional<float> ContentWidth() final;
    std::optional<float> ContentHeight(float width) final;
    bool Places(const RectTransform& child) const;
    std::vector<RectTransform*> CollectItems() const;
    void PlaceItems(Vector2 size);

    Padding m_Padding;
    float m_Overflow = 0;
    float m_Height = 0;
};

/// A row or a column. When there is too little room, the largest children without a given size yield first.
class LinearLayout final : public Layout {
public:
    enum class Direction { Row, Column };

    explicit LinearLayout(Direction direction);

    bool IsRow() const { return m_Axis == 0; }
    void SetDirection(Direction direction);
    float Spacing() const { return m_Spacing; }
    void SetSpacing(float spacing) { ChangeLayout(m_Spacing, spacing); }
    /// Along the line; Stretch spreads the gaps.
    void SetJustify(Align justify) { ChangeLayout(m_Justify, justify); }
    /// Across the line. A row centres its children and a column stretches them, unless told otherwise.
    void SetAlign(Align align) { ChangeLayout(m_Align, std::optional(align)); }
    Align GetAlign() const { return m_Align.value_or(IsRow() ? Align::Centre : Align::Stretch); }
    /// All children grow, to equal shares.
    void SetForceExpand(bool expand) { ChangeLayout(m_ForceExpand, expand); }

private:
    float WidthOf(Items items) override;
    float HeightOf(Items items, float width) override;
    float Arrange(Items items, Vector2 size) override;

    float GrowOf(const RectTransform& item) const;
    float Gaps(Items items) const;
    /// `breadth` is the room across the line.
    float PreferredLength(RectTransform& item, float breadth) const;
    float PreferredTotal(Items items, float breadth) const;
    std::vector<float> ShareOut(Items items, float length, float breadth) const;

    /// 0 for a row, 1 for a column.
    int m_Axis;
    float m_Spacing = 0;
    Align m_Justify = Align::Start;
    std::optional<Align> m_Align;
    bool m_ForceExpand = false;
};

/// Children lie on top of each other; the rectangle is as large as the largest needs.
class StackLayout final : public Layout {
public:
    void SetAlign(Align align) { ChangeLayout(m_Align, align); }

private:
    float WidthOf(Items items) override;
    float HeightOf(Items items, float width) override;
    float Arrange(Items items, Vector2 size) override;

    Align m_Align = Align::Stretch;
};

/// Equal cells, filled row by row.
class GridLayout final : public Layout {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    /// A width of 0 shares the rectangle's among the columns; a height of 0 is that of the tallest child.
    Vector2 CellSize() const { return m_CellSize; }
    void SetCellSize(Vector2 size) { ChangeLayout(m_CellSize, size); }
    Vector2 Spacing() const { return m_Spacing; }
    void SetSpacing(Vector2 spacing) { ChangeLayout(m_Spacing, spacing); }
    Constraint GetConstraint() const { return m_Constraint; }
    int ConstraintCount() const { return m_Count; }
    void SetConstraint(Constraint constraint, int count);

private:
    float WidthOf(Items items) override;
    float HeightOf(Items items, float width) override;
    float Arrange(Items items, Vector2 size) override;

    float NaturalCellWidth(Items items) const;
    int ColumnsFor(Items items, float width) const;
    Vector2 CellFor(Items items, float width) const;

    Vector2 m_CellSize;
    Vector2 m_Spacing;
    Constraint m_Constraint = Constraint::Flexible;
    int m_Count = 1;
};

/// Children on a circle around the middle. Angles are degrees, counter-clockwise from the right.
class RadialLayout : public Layout {
public:
    struct Settings {
        float distance = 200;
        /// The children share the arc between these two.
        float minAngle = 0;
        float maxAngle = 360;
        float startAngle = 0;
        bool onlyLayoutVisible = true;

        bool operator==(const Settings&) const = default;
    };

    const Settings& GetSettings() const { return m_Settings; }
    void SetSettings(const Settings& settings) { ChangeLayout(m_Settings, settings); }

protected:
    virtual void OnPlaced(RectTransform& item, float angle) {}

private:
    float WidthOf(Items items) override;
    float HeightOf(Items items, float width) override { return WidthOf(items); }
    float Arrange(Items items, Vector2 size) override;
    bool CountsInactive() const override { return !m_Settings.onlyLayoutVisible; }

    Settings m_Settings;
};

}  // namespace NORV
