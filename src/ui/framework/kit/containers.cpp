// Arranging, surfaces and scrolling.

#include "ui/framework/kit/parts.h"

namespace NORV::Velkor::Kit {

using namespace Parts;
using Direction = LinearLayout::Direction;

namespace {

constexpr float PillHeight = 64;
constexpr float ScrollBarWidth = 6;
/// A scrolled area's mask reaches this far past its sides, for shadows, badges and the scroll bar.
constexpr float MaskBleed = 18;

// Relies on the anchors being numbered row by row from the top left: index 5 gives column 2 and
// row 2 - 1 = 1, halved to (1, 0.5), the middle of the right edge.
Vector2 PointOf(Anchor anchor) {
    const int index = static_cast<int>(anchor);
    return Vector2(index % 3, 2 - index / 3) / 2.0f;
}

// The layout is put on the cell before the builder runs, so whatever the builder adds is already
// arranged in a column.
ObjectBuilder AsColumn(CellBuilder build) {
    return
        [build = std::move(build)](SceneObject& object) { build(WithLine(object, Direction::Column, Space::Tight)); };
}

Box AddScrollBar(const Box& viewport) {
    const Box bar = viewport.Child("ScrollBar").Width(ScrollBarWidth).Hidden();
    // 18 - 6 = 12 units outwards, which puts the bar in the mask's bleed instead of over the
    // content.
    bar.Rectangle().SetAnchoredPosition({MaskBleed - ScrollBarWidth, 0});
    Paint(bar, Colors::White.WithAlpha(0.22f), Round);
    return bar;
}

// The piece returned has two ends: sizing it acts on the fixed viewport, while children added to
// it land in the content that moves.
template <class View>
Piece<View> AddViewport(const Node& parent, std::string_view name, bool across) {
    const Box viewport = parent.Child(name);
    if (across) {
        FillWidth(viewport);
    } else {
        viewport.Grow().AlignSelf(Align::Stretch);
    }
    CatchTouches(viewport);
    // Negative insets widen the mask, and only across the scrolling direction; along it, content
    // is cut off exactly at the viewport's edge.
    viewport.Add<RectMask>()->inset = across ? Padding::Sides(0, -MaskBleed) : Padding::Sides(-MaskBleed, 0);

    const Box content = viewport.Child("Content");
    // Held to the left edge at full height, or to the top edge at full width. With the top left
    // pivot, content that grows extends right or down and its start stays put.
    content.Rectangle().SetAnchors({0, across ? 0 : 1}, {across ? 0 : 1, 1});
    content.Rectangle().SetPivot({0, 1});
    const Ref<View> view = viewport.Add<View>();
    view->content = content;
    view->horizontal = across;
    view->vertical = !across;
    if (!across) view->scrollBar = AddScrollBar(viewport);
    return {viewport.Object(), content.Object(), *view};
}

Piece<RecyclingList> AddList(const Node& parent, CellBuilder buildCell, Key emptyKey, bool across) {
    const auto list = AddViewport<RecyclingList>(parent, "List", across);
    list->spacing = Space::Normal;
    // Without a builder the list's own is left unset, since wrapping an empty one would make it
    // look set.
    if (buildCell) list->buildCell = AsColumn(std::move(buildCell));

    // Built on the viewport's object, not its content, so that the messages neither scroll nor
    // take a place among the cells.
    const auto addState = [&](std::string name) {
        return WithLine(Box(list.Object()).Overlay(), Direction::Column, 0).Centred().Named(std::move(name)).Hidden();
    };
    const Box empty = addState("EmptyState"), loading = addState("LoadingState");
    empty.EmptyState("inbox", emptyKey);
    loading.Spinner();
    list->emptyState = empty;
    list->loadingState = loading;
    return list;
}

}  // namespace

Box Node::Child(std::string_view name) const {
    // Goes through Content, so a child of a scroll view joins what scrolls; At and Overlay start
    // from Object to avoid just that.
    SceneObject& child = *Content().CreateChild(std::string(name));
    child.AddComponent<RectTransform>();
    return child;
}

Box Node::Template(std::string_view name, CellBuilder build) const {
    return *Content().CreateChild(std::string(name), AsColumn(std::move(build)), false);
}

Box Node::Row(float spacing) const {
    return WithLine(Child("Row"), Direction::Row, spacing);
}

Box Node::Column(float spacing) const {
    return WithLine(Child("Column"), Direction::Column, spacing);
}

Box Node::Stack() const {
    const Box stack = Child("Stack");
    stack.Add<StackLayout>();
    return stack;
}

Box Node::Grid(int columns, float spacing) const {
    const Box box = Child("Grid");
    const Ref<GridLayout> grid = box.Add<GridLayout>();
    grid->SetConstraint(GridLayout::Constraint::FixedColumnCount, columns);
    grid->SetSpacing(Vector2(spacing));
    return box;
}

Box Node::Centre() const {
    return Column().Named("Centre").Grow().AlignSelf(Align::Stretch).Centred();
}

Box Node::Spacer() const {
    return Child("Spacer").Grow();
}

Box Node::Divider() const {
    const Ref<LinearLayout> line = Content().GetComponent<LinearLayout>();
    const Box divider = Child("Divider").AlignSelf(Align::Stretch);
    Paint(divider, Sheen, 0);
    // Thin along the parent's direction and stretched across it. A parent with no linear layout,
    // such as a grid, gets the horizontal line.
    return line && line->IsRow() ? divider.Width(HairLine) : divider.Height(HairLine);
}

Box Node::At(Anchor anchor, float margin) const {
    // The anchor's column, 0 to 2, is taken as an alignment, so the first three values of Align
    // must keep their left to right order.
    const auto side = static_cast<Align>(static_cast<int>(anchor) % 3);
    return Box(Object()).Column().Pinned(anchor, Vector2(margin)).AlignItems(side);
}

Box Node::Overlay(Padding inset) const {
    const Box overlay = Box(Object()).Child("Overlay");
    overlay.Rectangle().EditHints().ignoreLayout = true;
    overlay.Rectangle().Stretch(inset);
    return overlay;
}

Piece<Image> Node::Panel() const {
    const Piece<Image> panel = Paint(Column().Named("Panel").Pad(Space::Wide), Palette::Panel, CornerRadius * 1.5f);
    panel->SetBlurred(true);
    panel->SetBorder(HairLine, Sheen);
    panel->SetShadow({Colors::Black.WithAlpha(0.35f), {0, -8}, 40});
    panel->SetRaycastTarget(true);
    return panel;
}

Piece<Image> Node::Card() const {
    return PaintRaised(Column().Named("Card").Pad(Space::Roomy), Palette::Raised.WithAlpha(0.94f));
}

Piece<Image> Node::Well() const {
    return Paint(Column().Named("Well").Pad(Space::Normal), Palette::Ink.WithAlpha(0.6f));
}

Piece<Image> Node::Pill() const {
    const Box row = Row(12).Named("Pill").Pad(Space::Roomy, Space::Tight).MinHeight(PillHeight).Centred();
    HugWidth(row);
    const Piece<Image> pill = Paint(row, Palette::Ink.WithAlpha(0.72f), Round);
    pill->SetBorder(HairLine, Sheen);
    return pill;
}

Piece<ScrollView> Node::Scroll(float spacing) const {
    const auto scroll = AddViewport<ScrollView>(*this, "Scroll", false);
    WithLine(scroll.Content(), Direction::Column, spacing);
    return scroll;
}

Piece<ScrollView> Node::ScrollAcross(float spacing) const {
    const auto scroll = AddViewport<ScrollView>(*this, "Scroll", true);
    WithLine(scroll.Content(), Direction::Row, spacing).AlignItems(Align::Stretch);
    return scroll;
}

Piece<PagedScrollView> Node::Pages() const {
    // Across, AddViewport sets only the width, so the height is claimed here; ScrollAcross leaves
    // it to the caller.
    const auto pages = AddViewport<PagedScrollView>(*this, "Pages", true).Grow().AlignSelf(Align::Stretch);
    WithLine(pages.Content(), Direction::Row, 0).AlignItems(Align::Stretch);
    return pages;
}

Piece<RecyclingList> Node::List(CellBuilder buildCell, Key emptyKey, int columns) const {
    const auto list = AddList(*this, std::move(buildCell), emptyKey, false);
    list->cellsPerLine = columns;
    return list;
}

Piece<RecyclingList> Node::ListAcross(CellBuilder buildCell, Key emptyKey) const {
    return AddList(*this, std::move(buildCell), emptyKey, true).Grow().AlignSelf(Align::Stretch);
}

void Node::PinAt(Anchor anchor, Vector2 margin) const {
    const Vector2 point = PointOf(anchor);
    Rectangle().EditHints().ignoreLayout = true;
    // The factor turns the margin inwards: at the top right, point (1, 1), a margin of 20 becomes
    // (-20, -20); at the top centre it is (0, -20), as a centred axis has no side to keep away
    // from.
    Rectangle().Pin(point, (1.0f - 2.0f * point) * margin);
}

// Falls through from a line to a stack to plain text; anything else must therefore hold a text for
// FirstText to find.
void Node::CentreContent() const {
    if (const Ref<LinearLayout> line = Content().GetComponent<LinearLayout>()) {
        line->SetAlign(Align::Centre);
        line->SetJustify(Align::Centre);
    } else if (const Ref<StackLayout> stack = Content().GetComponent<StackLayout>()) {
        stack->SetAlign(Align::Centre);
    } else {
        FirstText().SetAlignment(Align::Centre);
    }
}

void Node::Tint(Graphic& graphic, Color color) const {
    graphic.SetColor(color);
    // A glow is in its surface's colour; a shadow stays black.
    DropShadow shadow = graphic.Shadow();
    // Any colour in the shadow marks it as a glow, which takes the new colour but keeps its own
    // strength. Texts keep their shadow as it is.
    const bool isSurface = dynamic_cast<Image*>(&graphic) != nullptr;
    if (isSurface && shadow.color.r + shadow.color.g + shadow.color.b > 0)
        shadow.color = color.WithAlpha(shadow.color.a);
    graphic.SetShadow(shadow);

    const bool carriesWords = Object().GetComponent<NORV::Button>() || Object().GetComponent<Text>();
    // Words are recoloured to stay readable only on an opaque button or text surface; through a
    // translucent one the background shows, so its colour alone cannot decide the ink.
    if (!isSurface || !carriesWords || color.a < 1) return;
    for (const Ref<Text>& text : Object().GetComponentsInChildren<Text>()) text->SetColor(InkOn(color));
}

void Node::TurnIntoRow(float spacing) const {
    Line().SetDirection(Direction::Row);
    Line().SetSpacing(spacing);
}

void Node::SetTextLines(Text& text, int lines) {
    // Only a count of exactly 1 turns wrapping off.
    text.SetWrapping(lines != 1);
    text.SetMaxLines(lines);
}

// The content must already have a linear layout, as Row and Column give it; there is no check.
// CentreContent looks for itself because it also takes nodes without one.
LinearLayout& Node::Line() const {
    return *Content().GetComponent<LinearLayout>();
}

Layout& Node::AnyLayout() const {
    return *Content().GetComponent<Layout>();
}

Text& Node::FirstText() const {
    Ref<Text> found;
    for (const Ref<Text>& text : Object().GetComponentsInChildren<Text>(Search::IncludeInactive)) {
        // The first real text wins, and an icon, itself a kind of text, serves only when there is
        // nothing else: icon, label, label gives the first label. Hidden texts count too.
        if (!found || (found.As<NORV::Icon>() && !text.As<NORV::Icon>())) found = text;
    }
    return *found;
}

Graphic& Node::FirstGraphic() const {
    const Ref<Graphic> own = Object().GetComponent<Graphic>();
    // A fully transparent graphic is passed over, since colouring it would show nothing; the node
    // then needs a text.
    return own && own->Alpha() > 0 ? *own : FirstText();
}

}  // namespace NORV::Velkor::Kit
