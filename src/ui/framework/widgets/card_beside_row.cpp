/*
 * Works out where a card and its pointer fit around a list row, then moves them there. The
 * geometry is a pure function of rectangles; the component measures the live ones, passes them in
 * and shifts both elements to the result. It remembers the row and picture, so the same placement
 * can be repeated once the card's size has changed. The references set up at the end of the file
 * must be in place first, since placing does nothing without them.
 */
#include "ui/framework/widgets/card_beside_row.h"

#include <algorithm>

#include "platform/canvas/canvas.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "ui/framework/kit/style.h"

namespace NORV::Velkor {

// Tries the preferred side, then the other, then under, then over. With an area from 0 to 1000, a
// row from 100 to 600, its picture centred at 130, a card 300 wide and a gap of 20, the right side
// is preferred and has 400 of the 340 needed. The card starts at 620 and its pointer is centred at
// 610, pointing left.
CardPlace PlaceCardBeside(const Rect& picture, const Rect& row, const Rect& area, Vector2 cardSize, float gap) {
    // The max keeps the clamp's bounds in order when the card is wider than the area; it then
    // starts one gap in and runs over the right edge.
    const float lowestLeft = area.x + gap, highestLeft = std::max(lowestLeft, area.Max().x - gap - cardSize.x);
    const float roomLeft = row.x - area.x, roomRight = area.Max().x - row.Max().x;
    // A row's words start beside its picture, so the card stands past their other end; a row that is its own
    // picture takes the side with more room.
    const float offCentre = picture.Center().x - row.Center().x;
    // Less than one unit off centre counts as centred, so rounding does not pick the side.
    const bool prefersRight = std::abs(offCentre) >= 1 ? offCentre < 0 : roomRight >= roomLeft;
    // One gap holds the pointer between row and card, the other keeps the card off the area's
    // edge.
    const auto fitsBeside = [&](bool right) { return (right ? roomRight : roomLeft) >= cardSize.x + 2 * gap; };

    const auto beside = [&](bool right) {
        float left = right ? row.Max().x + gap : row.x - gap - cardSize.x;
        left = std::clamp(left, lowestLeft, highestLeft);
        const float bottom =
            std::clamp(picture.Center().y - cardSize.y / 2, area.y, std::max(area.y, area.Max().y - cardSize.y));
        const Rect card{left, bottom, cardSize.x, cardSize.y};
        // At the picture's height, as far as the card's side reaches.
        const float height = std::clamp(picture.Center().y, card.y + gap, std::max(card.y + gap, card.Max().y - gap));
        return CardPlace{.card = card,
                         .pointer = {right ? card.x - gap / 2 : card.Max().x + gap / 2, height},
                         .points = right ? PointerDirection::Left : PointerDirection::Right};
    };
    if (fitsBeside(prefersRight)) return beside(prefersRight);
    if (fitsBeside(!prefersRight)) return beside(!prefersRight);

    // Under or over the whole row, its start at the picture's side, and the pointer at the picture.
    const float under = std::min(row.y, picture.y) - gap, over = std::max(row.Max().y, picture.Max().y) + gap;
    // As y grows upwards, `under` is the top edge of a card below the row and `over` the bottom
    // edge of one above it.
    const bool fitsUnder = under - cardSize.y >= area.y, fitsOver = over + cardSize.y <= area.Max().y;
    // Nothing fits, so the clamps in `beside` push the card back into the area and over the row.
    if (!fitsUnder && !fitsOver) return beside(prefersRight);
    const bool pictureOnLeft = picture.Center().x <= row.Center().x;
    const float left = std::clamp(pictureOnLeft ? picture.x : picture.Max().x - cardSize.x, lowestLeft, highestLeft);
    const Rect card{left, fitsUnder ? under - cardSize.y : over, cardSize.x, cardSize.y};
    const float across =
        std::clamp(picture.Center().x, card.x + gap / 2, std::max(card.x + gap / 2, card.Max().x - gap / 2));
    return {.card = card,
            .pointer = {across, fitsUnder ? card.Max().y + gap / 2 : card.y - gap / 2},
            .points = fitsUnder ? PointerDirection::Up : PointerDirection::Down};
}

std::string_view PointerIcon(PointerDirection direction) {
    switch (direction) {
        case PointerDirection::Left:
            return "arrow_left";
        case PointerDirection::Right:
            return "arrow_right";
        case PointerDirection::Up:
            return "arrow_drop_up";
        case PointerDirection::Down:
            return "arrow_drop_down";
    }
    // Reached only by a value that is none of the enumerators.
    return "arrow_left";
}

void CardBesideRow::Place(Ref<RectTransform> picture, Ref<RectTransform> row) {
    m_Row = row;
    // A row standing in as its own picture has no offset from its centre, which leaves the choice
    // to the side with more room.
    m_Picture = picture ? picture : row;
    PlaceAgain();
}

void CardBesideRow::PlaceAgain() {
    if (!m_Row || !m_Picture || !content || !pointer || !area) return;
    RectTransform& arrow = pointer->Rectangle();
    const Rect shown = content->WorldRect();
    const Rect arrowRect = arrow.WorldRect();
    // The longer side of the arrow is used, so the gap is wide enough whichever way the icon
    // points.
    const float gap = std::max(arrowRect.width, arrowRect.height) + Kit::Space::Tight * Canvas::ScaleFactor();
    const CardPlace place =
        PlaceCardBeside(m_Picture->WorldRect(), m_Row->WorldRect(), area->WorldRect(), shown.Size(), gap);
    // Shifting by the difference between the centres gives the right place wherever the pivot
    // lies.
    content->SetWorldPosition(content->WorldPosition() + place.card.Center() - shown.Center());
    arrow.SetWorldPosition(arrow.WorldPosition() + place.pointer - arrowRect.Center());
    // These icons keep their direction in Arabic, as the place does.
    pointer->SetIcon(PointerIcon(place.points));
    m_Points = place.points;
    pointer->Object().SetActive(true);
}

Ref<CardBesideRow> AddCardBesideRow(Kit::Box layer, Kit::Piece<Image> panel, Kit::Box area, std::string pointerName) {
    const Ref<CardBesideRow> beside = layer.Add<CardBesideRow>();
    panel->SetColor(Kit::Palette::Raised);
    beside->content = panel;
    beside->area = &area.Rectangle();
    // Stays hidden until the first placement has given it a position and a direction.
    beside->pointer = layer.Icon(PointerIcon(PointerDirection::Left), Kit::Size::Medium)
                          .Tinted(Kit::Palette::Accent)
                          .Named(std::move(pointerName))
                          .Hidden();
    return beside;
}

}  // namespace NORV::Velkor
