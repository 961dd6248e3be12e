#pragma once

// Sizing and placing elements in ways that the canvas's own layouts do not offer.

#include "platform/canvas/layout.h"

namespace NORV {

class RecyclingList;
class Text;

/// The words of a list's empty state, for a view that writes its own there.
Ref<Text> EmptyStateText(const RecyclingList& list);

namespace RectTransformCustomUtilities {
/// The content's size plus the padding.
void SetSizeDelta(RectTransform& rect, float width, float height, const Padding& padding);
}  // namespace RectTransformCustomUtilities

namespace LayoutUtilityCustom {
/// The width at which that many items fill the parent; 0 for no items.
float GetItemWidth(float parentWidth, const LinearLayout& layout, int itemCount);
}  // namespace LayoutUtilityCustom

/// None of these changes a grid whose constraint is flexible.
namespace GridLayoutGroupExtension {
/// Shares the grid's width, or its height, among as many cells as its constraint counts.
void SetHorizontalGridCellSize(GridLayout& grid);
void SetVerticalGridCellSize(GridLayout& grid);
void SetGridCellSize(GridLayout& grid, float width, float height);
}  // namespace GridLayoutGroupExtension

/// A radial layout that can turn its children along the circle.
class CustomRadialLayout final : public RadialLayout {
public:
    bool angleAligned = false;

private:
    void OnPlaced(RectTransform& item, float angle) override;
};

/// Sizes a rectangle to one or more texts.
class MultiTextRectSizeFitter : public Component {
public:
    std::vector<Ref<Text>> targetTexts;
    Ref<RectTransform> targetRect;
    Padding padding;
    bool resetOnEnable = false;
    bool allowWidthModifier = true;
    bool allowHeightModifier = false;
    /// Adds the texts' sizes up, each with the spacing, rather than taking the largest.
    bool widthModifierIncremental = false;
    bool heightModifierIncremental = false;
    Vector2 incrementalModifierSpacing;

    void DoUpdate();

protected:
    void OnEnable() override;
    virtual Vector2 MaxSize() const { return Vector2(Infinity); }

private:
    /// Taken once, before any padding has been added.
    std::optional<Vector2> m_DefaultSize;
};

/// For one text, and never larger than three quarters of the screen.
class TextRectSizeFitter final : public MultiTextRectSizeFitter {
public:
    explicit TextRectSizeFitter(Ref<Text> targetText) { targetTexts = {targetText}; }

    bool autoUpdateRect = false;

private:
    void OnFrame() override;
    Vector2 MaxSize() const override;
};

/// Follows the place of a rectangle anywhere in the tree.
class CopyAnchoredPosition final : public Component {
public:
    Ref<RectTransform> targetRect;

private:
    void OnLateFrame() override;
};

class CopyRotation final : public Component {
public:
    Ref<RectTransform> targetRect;

private:
    void OnLateFrame() override;
};

/// Makes the Text on its object show the value of the nearest slider above it.
class SetValueText final : public Component {
public:
    std::string format = "0.0";

    void Set(float value);

private:
    void OnCreate() override;
};

}  // namespace NORV
