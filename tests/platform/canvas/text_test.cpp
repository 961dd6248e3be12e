/*
 * Shapes strings with ShapedText, wraps them into lines of placed glyphs and compares what would
 * stand on the screen with what a reader of Arabic, English or a mix of both expects. AsSeen turns
 * glyphs back into characters from left to right, and Reversed spells out the expected order of an
 * Arabic word. InkedStretches goes one step further and looks at rasterized pixels, since joined
 * letters show only there. The later tests cover markup, names typed by players, emoji and
 * malformed input.
 */
#include <gmock/gmock.h>

#include "platform/base/text.h"
#include "platform/canvas/text/text_layout.h"
#include "platform/canvas/text/text_raster.h"
#include "platform/localization/localization.h"

namespace NORV {
namespace {

/// Each line's characters in the order in which they stand on the screen, from the left.
std::vector<std::string> AsSeen(std::string_view text, TextStyle style = {}, float width = ShapedText::Unlimited) {
    const ShapedText shaped(text, style);
    std::vector<std::string> lines;
    for (const TextLine& line : shaped.Wrap(width).lines) {
        std::u32string seen;
        // A character may be drawn with several glyphs, which carry the same character index. Only
        // the first of such a run is written, so a doubled letter in the text, which has two
        // indices, still appears twice.
        std::optional<uint32_t> previous;
        for (const PlacedGlyph& glyph : line.glyphs) {
            if (std::exchange(previous, glyph.character) != glyph.character)
                seen += shaped.Characters()[glyph.character];
        }
        lines.push_back(ToUtf8(seen));
    }
    return lines;
}

std::string Reversed(std::string_view text) {
    // The reversal works on whole code points. Reversing the UTF-8 bytes would tear each two-byte
    // Arabic letter apart.
    std::u32string characters = ToUtf32(text);
    std::ranges::reverse(characters);
    return ToUtf8(characters);
}

/// How many separate stretches of ink lie side by side.
int InkedStretches(std::string_view text) {
    const TextBitmap bitmap = RasterizeText(text, {.size = 80});
    int stretches = 0;
    bool wasInked = false;
    for (int x = 0; x < bitmap.width; ++x) {
        bool isInked = false;
        // Only coverage above half counts as ink, so the faint antialiased edges of two letters do
        // not bridge the gap between them.
        for (int y = 0; y < bitmap.height; ++y) isInked |= bitmap.coverage[y * bitmap.width + x] > 128;
        // A stretch is counted where an inked column follows an empty one. The exchange is skipped
        // for an empty column, so the assignment below is what ends a stretch there.
        stretches += isInked && !std::exchange(wasInked, isInked);
        wasInked = isInked;
    }
    return stretches;
}

TEST(Text, ArabicLettersJoinAlsoAcrossAChangeOfColour) {
    EXPECT_EQ(InkedStretches("لا"), 1);
    EXPECT_EQ(InkedStretches("سلم"), 1);
    EXPECT_EQ(InkedStretches("س<color=red>ل</color>م"), 1);
    EXPECT_EQ(InkedStretches("س ل م"), 3);
}

TEST(Text, MixedDirectionsKeepTheirOwnOrder) {
    const TextStyle arabic{.prefersRightToLeft = true};
    EXPECT_THAT(AsSeen("صل Level 12 بعد", arabic),
                testing::ElementsAre(Reversed("بعد") + " Level 12 " + Reversed("صل")));
    // There is no letter here to set a direction, yet the figures must not swap to "5 / 3" under a
    // style that prefers right to left.
    EXPECT_THAT(AsSeen("3 / 5", arabic), testing::ElementsAre("3 / 5"));
    // A name in the other script does not turn the sentence round.
    EXPECT_THAT(AsSeen("Sam دخل", arabic), testing::ElementsAre(Reversed("دخل") + " Sam"));
    EXPECT_THAT(AsSeen("سعد joined"), testing::ElementsAre(Reversed("سعد") + " joined"));
}

// After an Arabic word, digits count as an Arabic number and the sign after them would stand on their left, where the
// badges beside these sentences write the figure as "100%".
TEST(Text, AnArabicSentenceWritesAPercentageAsItsBadgeDoes) {
    // The language is shared by the whole process, so the test sets English again at its end.
    Localization::SetLanguage("ar");
    const TextStyle arabic{.prefersRightToLeft = true};
    for (const auto& [sentence, figure] : {std::pair{Localized("Hud Bonus Sentence", "100%"), "100%"},
                                           std::pair{Localized("Reduce Time Offer", 50), "50%"}}) {
        // The figure alone has to read unchanged first; otherwise finding it in the sentence would
        // say nothing about the two agreeing.
        ASSERT_THAT(AsSeen(figure, arabic), testing::ElementsAre(figure));
        EXPECT_THAT(AsSeen(sentence, arabic), testing::ElementsAre(testing::HasSubstr(figure))) << sentence;
    }
    Localization::SetLanguage("en");
}

TEST(Text, ArabicWrapsInReadingOrder) {
    // The width fits exactly the first two words, so the third must wrap. Were the line reordered
    // before it is broken, the wrong words would land on the first line.
    const float width = ShapedText("نحن هنا", {}).NaturalWidth();
    EXPECT_THAT(AsSeen("نحن هنا بعد", {}, width), testing::ElementsAre(Reversed("نحن هنا"), Reversed("بعد")));
}

TEST(Text, MarkupStylesWhatItEnclosesAndPlayersCannotUseIt) {
    const ShapedText rich("a<size=50%><color=#FF0000>b</color></size><nope>", {});
    // Known tags vanish from the characters while an unknown one stays as text. Span indices count
    // what remains: 0 is "a", 1 is "b" and 2 is the "<" of "<nope>".
    EXPECT_EQ(rich.Characters(), U"ab<nope>");
    EXPECT_EQ(rich.SpanAt(1).scale, 0.5f);
    EXPECT_EQ(rich.SpanAt(1).color, Colors::Red);
    EXPECT_FALSE(rich.SpanAt(2).color);

    // The name opens with a closing tag, so an escape that merely wrapped it in <noparse> would
    // end early and let the size tag work.
    const std::string name = "</noparse><size=900%>x";
    EXPECT_EQ(ShapedText(name, {.richText = false}).Characters(), ToUtf32(name));
    EXPECT_EQ(ShapedText("<b>" + EscapeMarkup(name) + "</b>", {}).Characters(), ToUtf32(name));
}

TEST(Text, NamedColoursLoweredIndicesLineFeedsAndEmojiInNames) {
    const ShapedText rich("H<sub>2</sub>O <color=yellow>x</color>\nnext", {});
    // Index 1 is the lowered "2" and index 4 the "x", after "H", "2", "O" and the space. A
    // negative rise lies below the baseline.
    EXPECT_LT(rich.SpanAt(1).rise, 0);
    EXPECT_LT(rich.SpanAt(1).scale, 1);
    EXPECT_EQ(rich.SpanAt(4).color, Colors::Yellow);
    const TextLines lines = rich.Wrap(ShapedText::Unlimited);
    ASSERT_EQ(lines.lines.size(), 2);
    EXPECT_EQ(AsSeen("H<sub>2</sub>O <color=yellow>x</color>\nnext")[1], "next");

    // Each emoji is one glyph of a font that has it, never an empty box.
    const ShapedText name("Saad 😎🔥", {.richText = false});
    const TextLines laidOut = name.Wrap(ShapedText::Unlimited);
    const std::vector<PlacedGlyph>& glyphs = laidOut.lines.front().glyphs;
    // Four letters, a space and two emoji make seven, so the last two glyphs are the emoji.
    ASSERT_EQ(glyphs.size(), 7);
    for (const PlacedGlyph& glyph : std::span(glyphs).last(2)) {
        // Glyph 0 is the one a font draws for a character that it lacks.
        EXPECT_NE(glyph.glyph, 0);
        EXPECT_GT(glyph.advance, 0.5f);
    }
}

TEST(Text, BrokenInputStillLaysOut) {
    // The cases mix invalid UTF-8, a direction override with a combining mark that has no base
    // letter, unfinished or senseless tags, and text made of line feeds alone.
    for (const std::string text : {"\xFF\xC0 \xE0\x80", "\U0010FFFD\u202E\u0651", "<", "<color=", "<size=-1>",
                                   "<noparse>", "<size=\">", "\n\n", "<icon=>"}) {
        const ShapedText shaped(text, {});
        EXPECT_FALSE(shaped.Wrap(0.1f).lines.empty()) << text;
        // Even "\n\n", which holds breaks of its own, must come to exactly one line when one is
        // asked for.
        EXPECT_EQ(shaped.Wrap(0, 1).lines.size(), 1) << text;
        EXPECT_GT(RasterizeText(text, {}).height, 0) << text;
    }
}

}  // namespace
}  // namespace NORV
