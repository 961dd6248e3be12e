#pragma once

// The interface kit. A screen's layout is a short tree of its pieces, with no coordinates, colours or font sizes:
//
//     void BuildCrateView(CrateView& view, Kit::Screen screen) {
//         screen.Backdrop();
//         screen.TitleBar("Crates", {&view, &CrateView::OnBack});
//         auto card = screen.Centre().Card().Width(Kit::Measure::Panel).Centred();
//         view.picture = card.Picture(Kit::Size::Large);
//         view.timer = card.Heading();
//         view.openButton = card.PrimaryButton("Open", {&view, &CrateView::OnOpen}).Named("OpenButton");
//     }
//
// Each call adds a child and returns a Piece, which can take children in turn, be adjusted by chained calls, and be
// stored as a Ref to its component, its object, its RectTransform or its CanvasGroup.
//
// A `key` is looked up in the string tables and follows the language; without one the text starts empty, for the
// view to fill. An `icon` is a name of the Material Icons font. A control's object is named after its key or icon.
// Pieces are as large as their content. A column stretches its children sideways, a row centres them; Grow takes the
// room left over. Texts shrink a little before they overflow. Everything is mirrored for Arabic by itself.
// tests/driver/kit_gallery.cpp shows every piece.

#include <initializer_list>
#include <string_view>

#include "platform/canvas/canvas.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "platform/canvas/input_field.h"
#include "platform/canvas/layout.h"
#include "platform/canvas/scroll_view.h"
#include "platform/canvas/text.h"
#include "ui/framework/kit/style.h"
#include "ui/framework/kit/widgets.h"

namespace NORV::Velkor::Kit {

template <class T>
class Piece;
/// A piece that is only a container. Kit::Box(object) wraps any object.
using Box = Piece<SceneObject>;

using Key = std::string_view;
using IconName = std::string_view;
/// Fills a list's new cell, which is a column. The view finds its parts again through a component that this adds.
using CellBuilder = std::function<void(Box cell)>;

/// What every piece can do: take children.
class Node {
public:
    Node(SceneObject& object, SceneObject& content) : m_Object(&object), m_Content(&content) {}

    SceneObject& Object() const { return *m_Object; }
    /// Where its children go: its own object, or one below it.
    SceneObject& Content() const { return *m_Content; }
    RectTransform& Rectangle() const { return RectTransform::Of(*m_Object); }
    template <class C, class... Args>
    Ref<C> Add(Args&&... arguments) const {
        return m_Object->AddComponent<C>(std::forward<Args>(arguments)...);
    }

    // Arranging

    Box Row(float spacing = Space::Normal) const;
    Box Column(float spacing = Space::Normal) const;
    /// Its children lie on top of each other and fill it: the pages of a tab bar, the states of a button.
    Box Stack() const;
    Box Grid(int columns, float spacing = Space::Normal) const;
    /// Takes the room left over, and centres its children in it.
    Box Centre() const;
    /// Pushes its neighbours apart.
    Box Spacer() const;
    Box Divider() const;
    /// A column that floats at a corner or an edge of this piece, outside its layout.
    Box At(Anchor anchor, float margin = Space::Edge) const;
    /// Covers this piece, outside its layout, and has no layout itself.
    Box Overlay(Padding inset = {}) const;
    /// A child with nothing but a rectangle.
    Box Child(std::string_view name) const;
    /// A hidden child that Copy (catalogue.h) can duplicate; `build` fills it, as a column.
    Box Template(std::string_view name, CellBuilder build) const;

    // Surfaces. Each is a padded column; call AsRow for the other way.

    /// Frosted glass, for what lies straight on the scene or the backdrop. Stops touches.
    Piece<Image> Panel() const;
    /// Raised, for one item or group.
    Piece<Image> Card() const;
    /// Sunk into a panel or a card.
    Piece<Image> Well() const;
    /// A small dark row with round ends, for a counter or a timer.
    Piece<Image> Pill() const;

    // Scrolling. These grow; inside something that is as large as its content, give them a Height or MaxHeight.

    /// Children go into the scrolled column or row.
    Piece<ScrollView> Scroll(float spacing = Space::Normal) const;
    Piece<ScrollView> ScrollAcross(float spacing = Space::Normal) const;
    /// Each child is a page.
    Piece<PagedScrollView> Pages() const;
    /// Recycling lists, with a loading state and an empty state that says `emptyKey`.
    Piece<RecyclingList> List(CellBuilder buildCell, Key emptyKey = "Kit Nothing Here", int columns = 1) const;
    Piece<RecyclingList> ListAcross(CellBuilder buildCell, Key emptyKey = "Kit Nothing Here") const;

    // Words. All but Paragraph keep to one line unless the text has line feeds, or Lines says otherwise.

    /// Very large and slanted: scores, countdowns, "Busted".
    Piece<Text> Display(Key key = {}) const;
    Piece<Text> Title(Key key = {}) const;
    Piece<Text> Heading(Key key = {}) const;
    /// Bold body text: names and amounts.
    Piece<Text> Strong(Key key = {}) const;
    Piece<Text> Label(Key key = {}) const;
    /// Small and muted.
    Piece<Text> Caption(Key key = {}) const;
    Piece<Text> Paragraph(Key key = {}) const;
    /// For what players wrote: no markup, and cut with an ellipsis.
    Piece<Text> PlayerName() const;
    Piece<Text> PlayerMessage() const;
    /// A small accent heading with a rule, above a group.
    Piece<Text> Section(Key key = {}) const;

    // Pictures

    Piece<NORV::Icon> Icon(IconName icon, Size size = Size::Small) const;
    /// An icon on a glowing disc, to head a dialog or a card.
    Piece<NORV::Icon> Emblem(IconName icon, Color color = Palette::Accent, Size size = Size::Large) const;
    /// A square that shows all of its sprite, and nothing without one.
    Piece<Image> Picture(Size size = Size::Medium) const;
    /// As wide as it may be; its sprite covers it.
    Piece<Image> Banner(Size height = Size::Large) const;
    /// Round, with a silhouette until it has a sprite.
    Piece<Image> Avatar(Size size = Size::Medium) const;
    /// A plain rounded patch of colour.
    Piece<Image> Swatch(Color color, Size size = Size::Small) const;

    // Buttons. The caption is button->label.

    /// The one accent button of a screen. Tinted gives it another colour.
    Piece<NORV::Button> PrimaryButton(Key key, Action<> onClick = {}, IconName icon = {}) const;
    Piece<NORV::Button> Button(Key key, Action<> onClick = {}, IconName icon = {}) const;
    Piece<NORV::Button> DangerButton(Key key, Action<> onClick = {}, IconName icon = {}) const;
    /// Only words, for links and "Skip".
    Piece<NORV::Button> TextButton(Key key, Action<> onClick = {}) const;
    Piece<NORV::Button> IconButton(IconName icon, Action<> onClick = {}) const;
    /// A tile with an icon above its caption, for menus.
    Piece<NORV::Button> NavButton(IconName icon, Key key, Action<> onClick = {}) const;
    /// A wide row with an icon, a caption and an arrow.
    Piece<NORV::Button> MenuRow(IconName icon, Key key, Action<> onClick = {}) const;
    /// A card that can be tapped; fill it as any card.
    Piece<NORV::Button> CardButton(Action<> onClick = {}) const;
    /// Invisible, and covers this piece.
    Piece<NORV::Button> TouchArea(Action<> onClick = {}) const;

    // Other controls

    /// A row with a caption at its start; add the control to it.
    Piece<Text> SettingRow(Key key, IconName icon = {}) const;
    Piece<Toggle> Switch(Action<bool> onChange = {}) const;
    Piece<Toggle> Checkbox(Key key, Action<bool> onChange = {}) const;
    /// A strip of Choice pieces, of which one is on.
    Piece<ToggleGroup> Choices() const;
    Piece<Toggle> Choice(Key key, Action<bool> onChange = {}, IconName icon = {}) const;
    Piece<NORV::Slider> Slider(float min = 0, float max = 1, Action<float> onChange = {}) const;
    Piece<NORV::Dropdown> Dropdown(Action<int> onChange = {}) const;
    Piece<InputField> TextField(Key placeholderKey = {}, IconName icon = {}) const;
    Piece<InputField> TextArea(Key placeholderKey = {}) const;
    Piece<StepperParts> Stepper() const;
    /// A strip for Tab pieces; TabColumn runs down the side instead.
    Box TabBar() const;
    Box TabColumn() const;
    /// Its `marker` is the object to activate while it is chosen.
    Piece<TabButton> Tab(Key key, Action<> onClick = {}, IconName icon = {}) const;
    /// One dot under a paged area.
    Piece<Toggle> PageDot() const;

    // Indicators

    /// The piece is the fill: call SetFillAmount on it.
    Piece<Image> ProgressBar(Color color = Palette::Accent) const;
    /// Its children are centred in it.
    Piece<Image> ProgressRing(Size size = Size::Medium, Color color = Palette::Accent) const;
    Piece<StarRow> Stars(int count, Size size = Size::Small) const;
    /// A currency's picture and an amount. Also goes inside a button.
    Piece<PriceTag> Price() const;
    /// A caption with its value at the far end; the piece is the value.
    Piece<Text> Stat(Key key, IconName icon = {}) const;
    /// A small coloured tag: "New", "Epic".
    Piece<Text> Chip(Key key = {}, Color color = Palette::Accent) const;
    /// A red count on this piece's corner; a plain dot while its text is empty.
    Piece<Text> Badge() const;
    /// A hidden accent frame around this piece, to activate while it is the chosen one.
    Piece<Image> SelectionMark() const;
    /// A hidden veil with a padlock over this piece; it can take a Caption.
    Box LockedVeil() const;
    Box Spinner(Size size = Size::Small) const;
    Piece<Text> EmptyState(IconName icon, Key key) const;

protected:
    void PinAt(Anchor anchor, Vector2 margin) const;
    void CentreContent() const;
    void Tint(Graphic& graphic, Color color) const;
    void TurnIntoRow(float spacing) const;
    static void SetTextLines(Text& text, int lines);
    /// These throw when the piece has no such part.
    LinearLayout& Line() const;
    Layout& AnyLayout() const;
    Text& FirstText() const;
    Graphic& FirstGraphic() const;

private:
    SceneObject* m_Object;
    SceneObject* m_Content;
};

/// A node with a main component. Only for use while building; keep a Ref instead.
template <class T>
class Piece : public Node {
public:
    Piece(SceneObject& object)
        requires std::same_as<T, SceneObject>
        : Node(object, object), m_Part(&object) {}
    template <class U>
        requires std::same_as<T, SceneObject>
    Piece(const Piece<U>& other) : Node(other), m_Part(&other.Object()) {}
    Piece(const Node& node, T& part) : Node(node), m_Part(&part) {}
    Piece(SceneObject& object, SceneObject& content, T& part) : Node(object, content), m_Part(&part) {}

    T* operator->() const { return m_Part; }
    T& operator*() const { return *m_Part; }

    template <class U>
    operator Ref<U>() const {
        if constexpr (std::same_as<U, SceneObject>) {
            return &Object();
        } else if constexpr (std::derived_from<T, U>) {
            return m_Part;
        } else if constexpr (std::same_as<U, RectTransform> || std::same_as<U, CanvasGroup>) {
            return Object().template GetOrAddComponent<U>();
        } else {
            return &*Object().template GetComponentInChildren<U>(Search::IncludeInactive);
        }
    }

    Piece Named(std::string name) const { return Object().SetName(std::move(name)), *this; }
    Piece Hidden() const { return Object().SetActive(false), *this; }

    Piece Grow(float share = 1) const { return Rectangle().EditHints().grow = share, *this; }
    Piece Width(float width) const { return Rectangle().SetWidth(width), *this; }
    Piece Height(float height) const { return Rectangle().SetHeight(height), *this; }
    Piece Sized(float width, float height) const { return Width(width).Height(height); }
    Piece MinWidth(float width) const { return Rectangle().EditHints().minSize.x = width, *this; }
    Piece MinHeight(float height) const { return Rectangle().EditHints().minSize.y = height, *this; }
    Piece MaxWidth(float width) const { return Rectangle().EditHints().maxSize.x = width, *this; }
    Piece MaxHeight(float height) const { return Rectangle().EditHints().maxSize.y = height, *this; }
    /// Its own place across the row or column that it is in.
    Piece AlignSelf(Align align) const { return Rectangle().EditHints().align = align, *this; }
    /// Takes it out of its parent's layout, to a corner or an edge. The margin counts inwards.
    Piece Pinned(Anchor anchor, Vector2 margin = {}) const { return PinAt(anchor, margin), *this; }
    /// Its children keep their sides in Arabic: maps, meters, driving controls.
    Piece Unmirrored() const { return Rectangle().SetFlow(Flow::LeftToRight), *this; }

    Piece AsRow(float spacing = Space::Normal) const { return TurnIntoRow(spacing), *this; }
    Piece Pad(float all) const { return AnyLayout().SetPadding(Padding::All(all)), *this; }
    Piece Pad(float horizontal, float vertical) const { return Pad(Padding::Sides(horizontal, vertical)); }
    Piece Pad(Padding padding) const { return AnyLayout().SetPadding(padding), *this; }
    Piece Spacing(float spacing) const { return Line().SetSpacing(spacing), *this; }
    /// Where its children stand along the row or column, and across it.
    Piece Justify(Align align) const { return Line().SetJustify(align), *this; }
    Piece AlignItems(Align align) const { return Line().SetAlign(align), *this; }
    /// Its children share the length equally.
    Piece Evenly() const { return Line().SetForceExpand(true), *this; }
    /// Centres a text, or the children of a row or column; texts added to it afterwards are centred too.
    Piece Centred() const { return CentreContent(), *this; }

    Piece Tinted(Color color) const {
        if constexpr (std::same_as<T, Image>) return Tint(*m_Part, color), *this;
        return Tint(FirstGraphic(), color), *this;
    }
    /// A text that is no key: a digit, a sign, a sample.
    Piece Literal(std::string_view text) const { return Words().SetText(text), *this; }
    Piece Bold() const { return Words().SetBold(true), *this; }
    /// Wraps into at most that many lines; 0 for any number.
    Piece Lines(int lines) const { return SetTextLines(Words(), lines), *this; }
    /// Keeps a text readable straight over the scene.
    Piece Shadowed() const { return Words().SetShadow({Palette::Ink.WithAlpha(0.75f), {0, -2}, 5}), *this; }

private:
    Text& Words() const {
        if constexpr (std::derived_from<T, Text>) return *m_Part;
        return FirstText();
    }

    T* m_Part;
};

/// A view's root: covers the screen, as a column inside the screen's margin.
class Screen : public Box {
public:
    Screen(SceneObject& root);

    /// The dusk picture behind a full-screen menu. These three stop touches, and go first.
    Piece<Image> Backdrop() const;
    /// Darkens what lies behind. A tap on it runs the action.
    Piece<Image> Scrim(Action<> onTap = {}) const;
    /// Darkens only the top and bottom, so that words read over the garage. Lets touches through.
    Box EdgeShade() const;

    /// A back button (named "Back", if there is an action) and the title. Children go to its far end.
    Piece<Text> TitleBar(Key key, Action<> onBack = {}) const;
    /// A row that takes the rest of the screen, and stretches its children to that height.
    Box Body() const;
    /// A row for the screen's buttons, which stand at its end.
    Box Footer() const;

    /// A scrim with a panel in the middle. It has a close button (named "Close") if there is an action. The piece is
    /// the title, and takes the dialog's content.
    Piece<Text> Dialog(Key titleKey = {}, Action<> onClose = {}, float width = Measure::Dialog) const;
};

}  // namespace NORV::Velkor::Kit
