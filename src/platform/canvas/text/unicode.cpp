/*
 * Finds the boundaries in a UTF-32 text with ICU, which counts in UTF-16 units, and maps them back
 * to character indices. One iterator for each kind of boundary is opened on first use and given
 * new text in each call, so calls of the same kind must not overlap.
 */
#include "platform/canvas/text/unicode.h"

#include <unicode/ubrk.h>
#include <unicode/utf16.h>

#include <memory>

namespace NORV::Unicode {
namespace {

using BreakIterator = std::unique_ptr<UBreakIterator, decltype(&ubrk_close)>;

BreakIterator OpenIterator(UBreakIteratorType type) {
    UErrorCode status = U_ZERO_ERROR;
    return {ubrk_open(type, "", nullptr, 0, &status), &ubrk_close};
}

std::vector<bool> Boundaries(UBreakIterator* iterator, std::u32string_view text) {
    // Without an iterator every index counts as a boundary, so callers can still move and wrap by
    // single characters.
    std::vector<bool> boundaries(text.size() + 1, iterator == nullptr);
    if (!iterator) return boundaries;

    std::u16string units;
    std::vector<size_t> characterOfUnit;
    for (size_t index = 0; index < text.size(); ++index) {
        if (U_IS_BMP(text[index])) {
            units += static_cast<char16_t>(text[index]);
        } else {
            units += U16_LEAD(text[index]);
            units += U16_TRAIL(text[index]);
        }
        // Both halves of a surrogate pair get the index of their character: "a", U+1F600, "b"
        // gives 0, 1, 1, 2, and the end adds 3.
        characterOfUnit.resize(units.size(), index);
    }
    characterOfUnit.push_back(text.size());

    UErrorCode status = U_ZERO_ERROR;
    // ICU reads the units in place, so they must outlive the loop below.
    ubrk_setText(iterator, units.data(), static_cast<int32_t>(units.size()), &status);
    for (int32_t unit = ubrk_first(iterator); unit != UBRK_DONE; unit = ubrk_next(iterator)) {
        boundaries[characterOfUnit[unit]] = true;
    }
    return boundaries;
}

}  // namespace

std::vector<bool> GraphemeBoundaries(std::u32string_view text) {
    static const BreakIterator iterator = OpenIterator(UBRK_CHARACTER);
    return Boundaries(iterator.get(), text);
}

std::vector<bool> LineBreakOpportunities(std::u32string_view text) {
    static const BreakIterator iterator = OpenIterator(UBRK_LINE);
    return Boundaries(iterator.get(), text);
}

bool IsArabic(char32_t character) {
    const auto within = [character](char32_t first, char32_t last) { return character >= first && character <= last; };
    return within(0x0600, 0x06FF) || within(0x0750, 0x077F) || within(0x08A0, 0x08FF) || within(0xFB50, 0xFDFF) ||
           within(0xFE70, 0xFEFF);
}

}  // namespace NORV::Unicode
