/*
 * Builds the small pieces that the kit's controls are made of: fixed lengths, painted boxes, texts
 * and width rules. Paint, PaintRaised and Write add a component to the given object and return it
 * paired with that node, so callers can go on styling either. Write, FillWidth and HugWidth
 * consult the parent's linear layout, so an object must hang under its parent before they run.
 */
#include "ui/framework/kit/parts.h"

namespace NORV::Velkor::Kit::Parts {
namespace {

/// A text shrinks to this share of its size before it overflows.
constexpr float SmallestShare = 0.66f;

Ref<LinearLayout> LineAround(const Node& node) {
    return node.Object().Parent()->GetComponent<LinearLayout>();
}

}  // namespace

// The table follows the order of Size and the index is not checked, so a new size needs an entry
// here and in PictureLength.
float IconLength(Size size) {
    return std::array{28.0f, 36.0f, 48.0f, 72.0f, 128.0f}[static_cast<size_t>(size)];
}

float PictureLength(Size size) {
    return std::array{40.0f, 72.0f, 120.0f, 220.0f, 360.0f}[static_cast<size_t>(size)];
}

Color InkOn(Color background) {
    // Alpha plays no part. Palette::Accent comes to about 0.72 and gets ink, Palette::Police to
    // about 0.46 and gets white.
    const float lightness = 0.3f * background.r + 0.59f * background.g + 0.11f * background.b;
    return lightness > 0.57f ? Palette::Ink : Colors::White;
}

Box WithLine(Box box, LinearLayout::Direction direction, float spacing) {
    box.Add<LinearLayout>(direction)->SetSpacing(spacing);
    return box;
}

Piece<Image> Paint(const Node& node, Color color, float cornerRadius) {
    const Ref<Image> image = node.Add<Image>();
    image->SetColor(color);
    image->SetCornerRadius(cornerRadius);
    return {node, *image};
}

Piece<Image> PaintRaised(const Node& node, Color color, float cornerRadius) {
    const Piece<Image> surface = Paint(node, color, cornerRadius);
    surface->SetGradient(LinearGradient::Down(Colors::White, {0.84f, 0.83f, 0.84f}));
    surface->SetBorder(HairLine, Sheen);
    return surface;
}

Piece<Text> Write(const Node& node, Key key, const TextStyle& style, Color color) {
    const Ref<Text> text = node.Add<Text>(style);
    text->SetColor(color);
    text->SetWrapping(false);
    text->SetMinFontSize(style.size * SmallestShare);
    const Ref<LinearLayout> line = LineAround(node);
    // Only a column's align runs sideways, as a text's does; a stretching column names no side, so
    // the text keeps its own.
    if (line && !line->IsRow() && line->GetAlign() != Align::Stretch) text->SetAlignment(line->GetAlign());
    if (!key.empty()) node.Add<LocalizedLabel>()->SetKey(key);
    return {node, *text};
}

void CatchTouches(const Node& node) {
    Paint(node, Colors::Clear)->SetRaycastTarget(true);
}

void FillWidth(const Node& node) {
    const Ref<LinearLayout> line = LineAround(node);
    LayoutHints& hints = node.Rectangle().EditHints();
    // Width is a row's main direction, where a child widens by growing; in a column it is the
    // cross direction.
    if (line && line->IsRow()) {
        hints.grow = 1;
    } else {
        hints.align = Align::Stretch;
    }
}

void HugWidth(const Node& node) {
    const Ref<LinearLayout> line = LineAround(node);
    if (!line || line->GetAlign() != Align::Stretch) return;
    node.Rectangle().EditHints().align = line->IsRow() ? Align::Centre : Align::Start;
}

}  // namespace NORV::Velkor::Kit::Parts
