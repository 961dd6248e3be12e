#pragma once

// What the kit's own source files share.

#include "ui/framework/kit/kit.h"

namespace NORV::Velkor::Kit::Parts {

inline constexpr float Round = Infinity;
inline constexpr float HairLine = 2;
/// The bright edge that makes a surface look lit from above.
inline constexpr Color Sheen = Colors::White.WithAlpha(0.09f);

float IconLength(Size size);
float PictureLength(Size size);
/// Ink or white, whichever reads better on that colour.
Color InkOn(Color background);

Box WithLine(Box box, LinearLayout::Direction direction, float spacing);
/// Adds a filled, rounded box to the piece's own object.
Piece<Image> Paint(const Node& node, Color color, float cornerRadius = CornerRadius);
/// The same, with a light top and a fine edge.
Piece<Image> PaintRaised(const Node& node, Color color, float cornerRadius = CornerRadius);
/// Adds a text to the piece's own object.
Piece<Text> Write(const Node& node, Key key, const TextStyle& style, Color color = Palette::Text);
/// Stops touches over the piece without showing anything.
void CatchTouches(const Node& node);

/// As wide as there is room, in a row or a column.
void FillWidth(const Node& node);
/// As wide as its content, even in a column that stretches its children.
void HugWidth(const Node& node);

}  // namespace NORV::Velkor::Kit::Parts
