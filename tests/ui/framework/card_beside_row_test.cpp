#include <gtest/gtest.h>

#include "ui/framework/widgets/card_beside_row.h"

namespace NORV::Velkor {
namespace {

TEST(CardBesideRow, StandsBesideItsRowOrUnderOrOverItAndPointsAtItsPicture) {
    const Rect area{0, 0, 1800, 700};
    const Vector2 size{440, 590};
    constexpr float Gap = 40;
    using enum PointerDirection;
    const struct {
        const char* name;
        Rect area, picture, row;
        float left, bottom;
        PointerDirection points;
    } cases[] = {
        // Past the end of the words, level with the picture as far as the area allows.
        {"another's line on the left", area, {0, 600, 80, 80}, {100, 560, 600, 120}, 740, 110, Left},
        {"one's own line on the right", area, {1720, 600, 80, 80}, {1100, 560, 600, 120}, 620, 110, Right},
        // A line at the bottom: the card rises to stay whole, its pointer stays at the picture.
        {"a line at the bottom", area, {0, 10, 80, 80}, {100, 0, 600, 100}, 740, 0, Left},
        // No room past the row's end: the other side.
        {"a row at the area's end", area, {1300, 300, 80, 80}, {1300, 300, 480, 80}, 820, 45, Right},
        // A row that is its own picture takes the side with more room.
        {"a row without a picture", area, {1300, 300, 480, 80}, {1300, 300, 480, 80}, 820, 45, Right},
        // Neither side has room: under the line, its start at the picture, or over a line too low for that.
        {"a long line high up", {0, 0, 1800, 1400}, {0, 1200, 80, 80}, {100, 1160, 1700, 120}, 40, 530, Up},
        {"a long line low down", {0, 0, 1800, 1400}, {0, 200, 80, 80}, {100, 160, 1700, 120}, 40, 320, Down},
        {"one's own long line low down", {0, 0, 1800, 1400}, {1720, 200, 80, 80}, {0, 160, 1700, 120}, 1320, 320, Down},
        // No room anywhere: the card keeps inside, over the words, as near its own side as it can.
        {"a line across the area", area, {0, 600, 80, 80}, {100, 560, 1700, 120}, 1320, 110, Left},
    };
    for (const auto& c : cases) {
        const CardPlace place = PlaceCardBeside(c.picture, c.row, c.area, size, Gap);
        EXPECT_FLOAT_EQ(place.card.x, c.left) << c.name;
        EXPECT_FLOAT_EQ(place.card.y, c.bottom) << c.name;
        EXPECT_EQ(place.points, c.points) << c.name;
        switch (c.points) {
            case Left:
            case Right:
                EXPECT_FLOAT_EQ(place.pointer.y, c.picture.Center().y) << c.name;
                EXPECT_FLOAT_EQ(place.pointer.x,
                                c.points == Left ? place.card.x - Gap / 2 : place.card.Max().x + Gap / 2)
                    << c.name;
                break;
            case Up:
            case Down:
                EXPECT_GE(place.pointer.x, c.picture.x) << c.name;
                EXPECT_LE(place.pointer.x, c.picture.Max().x) << c.name;
                EXPECT_FLOAT_EQ(place.pointer.y, c.points == Up ? place.card.Max().y + Gap / 2 : place.card.y - Gap / 2)
                    << c.name;
                break;
        }
    }
}

}  // namespace
}  // namespace NORV::Velkor
