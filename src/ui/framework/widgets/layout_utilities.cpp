/*
 * Helpers that compute sizes for grids, rows and text boxes, and small components that copy a
 * position, a rotation or a slider's value each time it may have changed. The fitters share one
 * calculation, which a subclass can limit through MaxSize. The grid functions all end in the same
 * setter, which holds the check for flexible grids.
 */
#include "ui/framework/widgets/layout_utilities.h"

#include "platform/base/text_format.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/scroll_view.h"
#include "platform/canvas/text.h"

namespace NORV {
namespace {

constexpr float MaxAllowedScreenRatio = 0.75f;

Vector2 CellsThatFill(GridLayout& grid) {
    // At least 1, so that the division below is always defined.
    const float count = std::max(grid.ConstraintCount(), 1);
    // Three columns in a width of 340, with spacing 10 and a total padding of 20, get (340 - 20 -
    // 20) / 3 = 100 each. The same count divides both axes, so callers take only the one that the
    // constraint counts.
    return (grid.Rectangle().Size() - grid.Spacing() * (count - 1) - grid.GetPadding().Total()) / count;
}

}  // namespace

void RectTransformCustomUtilities::SetSizeDelta(RectTransform& rect, float width, float height,
                                                const Padding& padding) {
    rect.SetSizeDelta(Vector2(width, height) + padding.Total());
}

float LayoutUtilityCustom::GetItemWidth(float parentWidth, const LinearLayout& layout, int itemCount) {
    if (itemCount <= 0) return 0;
    return std::abs(parentWidth - layout.GetPadding().Total().x - layout.Spacing() * (itemCount - 1)) / itemCount;
}

void GridLayoutGroupExtension::SetHorizontalGridCellSize(GridLayout& grid) {
    SetGridCellSize(grid, CellsThatFill(grid).x, grid.CellSize().y);
}

void GridLayoutGroupExtension::SetVerticalGridCellSize(GridLayout& grid) {
    SetGridCellSize(grid, grid.CellSize().x, CellsThatFill(grid).y);
}

void GridLayoutGroupExtension::SetGridCellSize(GridLayout& grid, float width, float height) {
    if (grid.GetConstraint() != GridLayout::Constraint::Flexible) grid.SetCellSize({width, height});
}

void CustomRadialLayout::OnPlaced(RectTransform& item, float angle) {
    if (angleAligned) item.SetRotation(angle);
}

void MultiTextRectSizeFitter::OnEnable() {
    if (resetOnEnable) DoUpdate();
}

void MultiTextRectSizeFitter::DoUpdate() {
    // Later runs must not read the size again, as it would already hold the padding, and the
    // rectangle would grow with each run.
    if (!m_DefaultSize) m_DefaultSize = targetRect->SizeDelta();
    Vector2 sum, largest;
    for (const Ref<Text>& text : targetTexts) {
        const Vector2 size(text->PreferredWidth(), text->PreferredHeight());
        // The spacing follows each text, the last one included.
        sum += size + incrementalModifierSpacing;
        largest = glm::max(largest, size);
    }
    // The limit applies to the texts' size, before the padding is added.
    const Vector2 fitted =
        glm::min(Vector2(widthModifierIncremental ? sum.x : largest.x, heightModifierIncremental ? sum.y : largest.y),
                 MaxSize());
    // An axis that may not change goes back to its first size, but still gets the padding.
    RectTransformCustomUtilities::SetSizeDelta(*targetRect, allowWidthModifier ? fitted.x : m_DefaultSize->x,
                                               allowHeightModifier ? fitted.y : m_DefaultSize->y, padding);
}

void TextRectSizeFitter::OnFrame() {
    if (autoUpdateRect) DoUpdate();
}

Vector2 TextRectSizeFitter::MaxSize() const {
    return Canvas::ScreenSize() * MaxAllowedScreenRatio;
}

void CopyAnchoredPosition::OnLateFrame() {
    // Done late in the frame, to pick up moves that the target made earlier in it.
    if (targetRect) RectTransform::Of(Object()).SetWorldPosition(targetRect->WorldPosition());
}

void CopyRotation::OnLateFrame() {
    if (targetRect) Object().SetRotation(targetRect->Object().Rotation());
}

void SetValueText::OnCreate() {
    const Ref<Slider> slider = GetComponentInParent<Slider>();
    // The event reports only later changes, so the starting value is written here. A slider must
    // exist above this object.
    Set(slider->Value());
    slider->onValueChanged.Add(this, &SetValueText::Set);
}

void SetValueText::Set(float value) {
    GetComponent<Text>()->SetText(FormatNumber(value, format));
}

Ref<Text> EmptyStateText(const RecyclingList& list) {
    if (!list.emptyState) return {};
    // The empty state may be hidden when a view asks for its text, so inactive children count too.
    for (const Ref<Text>& text : list.emptyState->GetComponentsInChildren<Text>(Search::IncludeInactive)) {
        // An icon is itself a kind of Text, and must not be taken for the words.
        if (!dynamic_cast<const Icon*>(text.Get())) return text;
    }
    return {};
}

}  // namespace NORV
