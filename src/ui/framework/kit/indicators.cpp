// Words, pictures and the small pieces that show a state.

#include "ui/framework/kit/parts.h"

namespace NORV::Velkor::Kit {

using namespace Parts;

namespace {

constexpr float BarHeight = 16;
constexpr float BadgeLength = 34;
constexpr Color TrackColor = Colors::Black.WithAlpha(0.45f);

// Returned by value, so Display and Section can change their copy without affecting the other
// headings.
TextStyle HeadingStyle(float size) {
    return {.family = FontFamily::Heading, .size = size, .bold = true};
}

Box Square(const Box& box, float length) {
    return box.Sized(length, length);
}

// Adds the icon to the node itself, not to a child, so it can share an object with a painted disc.
// Icons are characters of a font, hence the size is a font size.
Piece<Icon> DrawIcon(const Node& node, IconName name, float length, Color color) {
    const Ref<Icon> icon = node.Add<Icon>();
    icon->SetFontSize(length);
    icon->SetColor(color);
    icon->SetIcon(name);
    return {node, *icon};
}

Piece<Image> PictureFrame(const Node& node, ImageFit fit, float cornerRadius) {
    const Piece<Image> picture = Paint(node, Colors::White, cornerRadius);
    picture->SetFit(fit);
    // The Image is white so that a sprite keeps its colours. Without this setting it would be a
    // white patch until the sprite arrives, hiding what PictureFrame's callers draw beneath.
    picture->SetBlankWithoutSprite(true);
    return picture;
}

// Filling clockwise turns the fill amount into an arc: 0.25 draws a quarter of the ring. Left
// alone, the ring is a full circle, as the tracks below need.
Piece<Image> Ring(const Node& node, Color color, float width) {
    const Piece<Image> ring = Paint(node, color, Round);
    ring->SetRingWidth(width);
    ring->SetFillMethod(FillMethod::Clockwise);
    return ring;
}

// Paints and writes on the same box, so the margin is what keeps the words off the tag's edge.
// Shared by Chip and Badge.
Piece<Text> Tag(const Box& box, Key key, Color color, float cornerRadius, Vector2 margin) {
    Paint(box, color, cornerRadius);
    const Piece<Text> text = Write(box, key, {.size = FontSize::Caption - 2, .bold = true}, InkOn(color));
    text->SetAlignment(Align::Centre);
    text->SetMargin(margin);
    return text;
}

}  // namespace

Piece<Text> Node::Display(Key key) const {
    TextStyle style = HeadingStyle(FontSize::Display);
    style.italic = true;
    style.lineSpacing = 0.9f;
    return Write(Child("Display"), key, style).Shadowed();
}

Piece<Text> Node::Title(Key key) const {
    return Write(Child("Title"), key, HeadingStyle(FontSize::Title));
}

Piece<Text> Node::Heading(Key key) const {
    return Write(Child("Heading"), key, HeadingStyle(FontSize::Heading));
}

// Built from Label, so its object is called "Label" too unless the caller renames it.
Piece<Text> Node::Strong(Key key) const {
    return Label(key).Bold();
}

Piece<Text> Node::Label(Key key) const {
    return Write(Child("Label"), key, {.size = FontSize::Body});
}

Piece<Text> Node::Caption(Key key) const {
    return Write(Child("Caption"), key, {.size = FontSize::Caption}, Palette::Muted);
}

Piece<Text> Node::Paragraph(Key key) const {
    const TextStyle style{.size = FontSize::Body, .lineSpacing = 1.1f};
    // The colour lies 30% of the way from Text to Muted: a channel of 200 in one and 100 in the
    // other gives 170.
    return Write(Child("Paragraph"), key, style, Lerp(Palette::Text, Palette::Muted, 0.3f)).Lines(0);
}

Piece<Text> Node::PlayerName() const {
    const Piece<Text> name = Strong().Named("PlayerName");
    // With rich text off, tags that a player types appear as plain characters instead of styling
    // the name.
    name->SetRichText(false);
    // A long name may shrink as far as caption size; what still does not fit is cut.
    name->SetMinFontSize(FontSize::Caption);
    name->SetOverflow(TextOverflow::Ellipsis);
    return name;
}

Piece<Text> Node::PlayerMessage() const {
    const Piece<Text> message = Label().Named("PlayerMessage").Lines(0);
    message->SetRichText(false);
    message->SetMinFontSize(0);
    message->SetAlignment(Align::Stretch);
    message->SetOverflow(TextOverflow::Ellipsis);
    return message;
}

Piece<Text> Node::Section(Key key) const {
    const Box row = Row().Named("Section").Pad({.top = Space::Tight});
    FillWidth(row);
    TextStyle style = HeadingStyle(FontSize::Caption);
    style.characterSpacing = 0.04f;
    const Piece<Text> text = Write(row.Child("Heading"), key, style, Palette::Accent);
    // The rule is a painted Spacer: it takes the width that the heading leaves, at the height of a
    // hairline.
    Paint(row.Spacer().Height(HairLine), Sheen, 0);
    // The piece holds the text, but its node is the row, so further children go after the rule.
    return {row, *text};
}

Piece<Icon> Node::Icon(IconName icon, Size size) const {
    return DrawIcon(Square(Child("Icon"), IconLength(size)), icon, IconLength(size), Palette::Text);
}

Piece<Icon> Node::Emblem(IconName icon, Color color, Size size) const {
    // Everything scales with the icon: a length of 40 gives a disc of 70 and a glow of 24.
    const Box box = Square(Child("Emblem"), IconLength(size) * 1.75f);
    const Piece<Image> disc = Paint(box, Lerp(Palette::Ink, color, 0.2f), Round);
    disc->SetBorder(3, color.WithAlpha(0.6f));
    disc->SetShadow({color.WithAlpha(0.3f), {}, IconLength(size) * 0.6f});
    return DrawIcon(box, icon, IconLength(size), color);
}

Piece<Image> Node::Picture(Size size) const {
    return PictureFrame(Square(Child("Picture"), PictureLength(size)), ImageFit::Contain, 0);
}

Piece<Image> Node::Banner(Size height) const {
    const Box box = Child("Banner").Height(PictureLength(height));
    FillWidth(box);
    // Painted beneath the picture, so the banner shows a dark surface while it has no sprite.
    Paint(box, Palette::Ink.WithAlpha(0.6f));
    return PictureFrame(box, ImageFit::Cover, CornerRadius);
}

Piece<Image> Node::Avatar(Size size) const {
    const float length = PictureLength(size);
    const Box box = Square(Child("Avatar"), length);
    // The order matters: disc, then silhouette, then picture. The picture stays blank without a
    // sprite and lets the silhouette show, then covers it once it has one.
    PaintRaised(box, Color::Hex(0x39445A), Round);
    DrawIcon(box, "person", length * 0.66f, Palette::Muted);
    return PictureFrame(box, ImageFit::Cover, Round);
}

Piece<Image> Node::Swatch(Color color, Size size) const {
    const Piece<Image> swatch = Paint(Square(Child("Swatch"), PictureLength(size)), color);
    swatch->SetBorder(HairLine, Colors::White.WithAlpha(0.25f));
    return swatch;
}

Piece<Image> Node::ProgressBar(Color color) const {
    const Box box = Child("ProgressBar").Height(BarHeight).MinWidth(TouchTarget);
    FillWidth(box);
    Paint(box, TrackColor, Round)->SetBorder(HairLine, Sheen);
    // A second surface on the same box, over the track. This one is returned, so that the caller's
    // fill amount leaves the track whole.
    const Piece<Image> fill = Paint(box, color, Round);
    fill->SetGradient(LinearGradient::Across({0.86f, 0.78f, 0.78f}, Colors::White));
    fill->SetShadow({color.WithAlpha(0.3f), {}, 14});
    fill->SetFillAmount(0);
    return fill;
}

Piece<Image> Node::ProgressRing(Size size, Color color) const {
    const float length = PictureLength(size);
    // Made from a Column, not a plain Child, so that children such as a label have a layout to be
    // centred in.
    const Box box = Square(Column(0).Named("ProgressRing").Centred(), length);
    Ring(box, Colors::White.WithAlpha(0.12f), length / 11);
    // Same width as the track, so the arc covers it exactly: a ring 110 across is 10 thick.
    const Piece<Image> fill = Ring(box, color, length / 11);
    fill->SetFillAmount(0);
    return fill;
}

Piece<StarRow> Node::Stars(int count, Size size) const {
    const Box row = Row(2).Named("Stars");
    const Ref<StarRow> stars = row.Add<StarRow>();
    // A count of zero or less leaves the row empty.
    for (int index = 0; index < count; ++index) stars->stars.push_back(row.Icon("star", size));
    // Comes after the loop, so that it applies to the stars just added.
    stars->SetLit(0);
    return {row, *stars};
}

Piece<PriceTag> Node::Price() const {
    const Box row = Row(Space::Tight).Named("Price");
    const Ref<PriceTag> price = row.Add<PriceTag>();
    price->icon = row.Picture(Size::Tiny);
    price->amount = row.Strong();
    // Looks on this very object, not on its parents, so the colour is taken over only when Price
    // is called on the button itself. The label must be set by then; a button without one leaves
    // the amount's own colour.
    const Ref<NORV::Button> button = Object().GetComponent<NORV::Button>();
    if (button && button->label) price->amount->SetColor(button->label->GetColor());
    return {row, *price};
}

Piece<Text> Node::Stat(Key key, IconName icon) const {
    const Box row = Row().Named("Stat");
    FillWidth(row);
    if (!icon.empty()) row.Icon(icon).Tinted(Palette::Accent);
    row.Label(key).Tinted(Palette::Muted).Grow();
    // The caption's Grow pushes the value to the far end. The value starts empty, for the caller
    // to fill.
    return {row, *row.Strong()};
}

Piece<Text> Node::Chip(Key key, Color color) const {
    const Box box = Child("Chip");
    // Keeps the chip as wide as its words where a column would stretch it.
    HugWidth(box);
    return Tag(box, key, color, CornerRadius / 2, {14, 4});
}

Piece<Text> Node::Badge() const {
    // Wrapping Object() puts the badge on the piece's own object even when its children go
    // elsewhere, as in a scroll view. Margins count inwards, so the negative one makes it hang out
    // over the corner.
    const Box box = Box(Object()).Child("Badge").Pinned(Anchor::TopEnd, Vector2(-Space::Tight));
    // Minimum width and height are equal, so little or no text gives a circle, and longer text
    // widens it into a pill.
    return Tag(box.MinWidth(BadgeLength).Height(BadgeLength), {}, Palette::Bad, Round, {9, 0});
}

Piece<Image> Node::SelectionMark() const {
    // Takes the corner radius of the piece's own surface so the frame follows its shape; a piece
    // without an Image gets the kit's default radius.
    const Ref<Image> surface = Object().GetComponent<Image>();
    const Piece<Image> mark = Paint(Overlay().Named("SelectionMark").Hidden(), Palette::Accent.WithAlpha(0.08f),
                                    surface ? surface->CornerRadius() : CornerRadius);
    mark->SetBorder(4, Palette::Accent);
    return mark;
}

Box Node::LockedVeil() const {
    const Box veil =
        WithLine(Overlay(), LinearLayout::Direction::Column, Space::Tight).Named("Locked").Centred().Hidden();
    Paint(veil, Palette::Ink.WithAlpha(0.72f));
    veil.Icon("lock", Size::Medium);
    return veil;
}

Box Node::Spinner(Size size) const {
    const float length = PictureLength(size);
    const Box box = Square(Child("Spinner"), length);
    Ring(box, Colors::White.WithAlpha(0.12f), length / 9);
    // An arc of 0.3, or 108 degrees. Spin is on the box and so acts on both rings, but the full
    // track looks the same at any angle.
    Ring(box, Palette::Accent, length / 9)->SetFillAmount(0.3f);
    box.Add<Spin>();
    return box;
}

Piece<Text> Node::EmptyState(IconName icon, Key key) const {
    const Box column = Column(Space::Tight).Named("Empty").Centred();
    column.Icon(icon, Size::Large).Tinted(Palette::Muted.WithAlpha(0.5f));
    // The part is the paragraph and the node is the column, so a button added to the piece goes
    // below the words.
    return {column, *column.Paragraph(key).Tinted(Palette::Muted)};
}

}  // namespace NORV::Velkor::Kit
