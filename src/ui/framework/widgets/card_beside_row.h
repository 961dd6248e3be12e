#pragma once

// A small card that opens beside the row of a list that it belongs to (a chat line, a friend, a player of a room), and
// its pointer at that row's picture. The card's screen builds it: its content, its pointer icon, the area that it may
// take. The row's item calls `Place` when it is tapped; the card stands there until it is placed again.
//
//     const auto panel = layer.Child("CardPlace").Card().Named("PlayerCard");
//     card.beside = AddCardBesideRow(layer, panel, pages, "CardArrow");
//     ...
//     card.beside->Place(line.senderPicture, line.words);

#include "platform/canvas/rect_transform.h"
#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {

/// The way a card's pointer points, in screen terms: these stay as they are in Arabic.
enum class PointerDirection { Left, Right, Up, Down };

/// Where a card and its pointer stand, in screen units (y up).
struct CardPlace {
    Rect card;
    /// The pointer's centre, beside the card's edge that faces the row.
    Vector2 pointer;
    PointerDirection points = PointerDirection::Left;
};

/// The card beside the row, past the row's end away from its picture (where the row's words run on), level with the
/// picture; on the row's other side where that one leaves no room in the area; below the row, or above it, where
/// neither side does, its pointer then under or over the picture. Over the row only where the area leaves no room at
/// all. Inside the area always, as far as it is large enough. `gap` is the room for the pointer between card and row.
CardPlace PlaceCardBeside(const Rect& picture, const Rect& row, const Rect& area, Vector2 cardSize, float gap);

/// The icon that points that way.
std::string_view PointerIcon(PointerDirection direction);

/// Places a card and its pointer beside a row, as `PlaceCardBeside` says.
class CardBesideRow final : public Component {
public:
    /// The card, its pointer, and where the card may stand.
    Ref<RectTransform> content;
    Ref<Icon> pointer;
    Ref<RectTransform> area;

    /// Beside this row, pointing at its picture (the row itself where it has none), at the card's present size.
    void Place(Ref<RectTransform> picture, Ref<RectTransform> row);
    /// Again beside the same row, as the card grows or shrinks.
    void PlaceAgain();
    /// What it was last placed beside.
    Ref<RectTransform> Picture() const { return m_Picture; }
    Ref<RectTransform> Row() const { return m_Row; }
    PointerDirection Points() const { return m_Points; }

private:
    Ref<RectTransform> m_Picture, m_Row;
    PointerDirection m_Points = PointerDirection::Left;
};

/// Makes `panel` on `layer` a card that stands beside rows within `area`: opaque, since it lies over other rows, and
/// with its pointer on the layer, named so.
Ref<CardBesideRow> AddCardBesideRow(Kit::Box layer, Kit::Piece<Image> panel, Kit::Box area, std::string pointerName);

}  // namespace NORV::Velkor
