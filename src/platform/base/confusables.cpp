/*
 * Judges names by what a reader sees, with ICU's Unicode data. ForEachCodePoint walks the UTF-8
 * text, which Normalized first decomposes where marks or styled letters must come apart.
 * IsShowableName joins several checks into one rule, while LookOf and ConfusableSkeleton yield
 * texts to compare with those of other names. The only shared state is the spoof checker, opened
 * on first use.
 */
#include "platform/base/confusables.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace NORV {
namespace {

std::string ToUtf8(const icu::UnicodeString& text) {
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

// U8_NEXT moves past at least one byte even on malformed input, so the loop ends. The visitor
// cannot stop it early; callers that look for one character keep a flag that stays set.
template <class Visit>
void ForEachCodePoint(std::string_view utf8, Visit visit) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    for (int32_t at = 0; at < length;) {
        UChar32 point;
        U8_NEXT(bytes, at, length, point);
        visit(point);
    }
}

bool IsHidden(UChar32 point) {
    // A malformed sequence reads as negative.
    if (point < 0) return true;
    const int8_t kind = u_charType(point);
    // The ignorable property adds what the categories miss, such as the variation selector U+FE0F,
    // a mark by category; an emoji spelt with it counts as hidden.
    return kind == U_CONTROL_CHAR || kind == U_FORMAT_CHAR || kind == U_LINE_SEPARATOR ||
           kind == U_PARAGRAPH_SEPARATOR || u_hasBinaryProperty(point, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
           u_hasBinaryProperty(point, UCHAR_BIDI_CONTROL);
}

// Returns the text unchanged if ICU fails. Malformed bytes become U+FFFD in the conversion.
std::string Normalized(std::string_view utf8, const icu::Normalizer2* (*form)(UErrorCode&)) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = form(status);
    if (U_FAILURE(status)) return std::string(utf8);
    const icu::UnicodeString normal =
        normalizer->normalize(icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), utf8.size())), status);
    return U_FAILURE(status) ? std::string(utf8) : ToUtf8(normal);
}

// Spacing marks (Mc), such as the Devanagari vowel sign aa, do not count, as they take room of
// their own.
bool IsMark(UChar32 point) {
    const int8_t kind = u_charType(point);
    return kind == U_NON_SPACING_MARK || kind == U_ENCLOSING_MARK;
}

// If opening fails, the exception leaves the static unset, and the next call tries again.
const USpoofChecker& SpoofChecker() {
    // Once opened, its checks may run on any thread.
    static const std::unique_ptr<USpoofChecker, decltype(&uspoof_close)> checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker* opened = uspoof_open(&status);
        if (U_FAILURE(status))
            throw std::runtime_error(std::string("ICU has no spoof checker: ") + u_errorName(status));
        return std::unique_ptr<USpoofChecker, decltype(&uspoof_close)>(opened, &uspoof_close);
    }();
    return *checker;
}

}  // namespace

std::string NormalizedText(std::string_view utf8) {
    return Normalized(utf8, &icu::Normalizer2::getNFCInstance);
}

bool HasHiddenCharacters(std::string_view utf8) {
    bool isHidden = false;
    ForEachCodePoint(utf8, [&](UChar32 point) { isHidden = isHidden || IsHidden(point); });
    return isHidden;
}

bool HasBlankAtAnEnd(std::string_view utf8) {
    UChar32 first = -1, last = -1;
    ForEachCodePoint(utf8, [&](UChar32 point) {
        if (first < 0) first = point;
        last = point;
    });
    const auto isBlank = [](UChar32 point) {
        return u_isUWhiteSpace(point) || u_charType(point) == U_SPACE_SEPARATOR || IsFiller(point);
    };
    return !utf8.empty() && (isBlank(first) || isBlank(last));
}

bool IsFiller(char32_t point) {
    // Listed by hand because Unicode classes these as letters or, for U+2800, a symbol, so a test
    // for spaces misses them.
    switch (point) {
        case 0x0640:  // Arabic tatweel
        case 0x07FA:  // N'Ko lajanyalan, its twin
        case 0x115F:  // Hangul choseong filler
        case 0x1160:  // Hangul jungseong filler
        case 0x2800:  // Braille pattern blank
        case 0x3164:  // Hangul filler
        case 0xFFA0:  // halfwidth Hangul filler
            return true;
        default:
            return false;
    }
}

// For comparing, not for showing: the result stays decomposed, so a Hangul syllable comes back as
// its separate jamo.
std::string LookOf(std::string_view utf8) {
    icu::UnicodeString look;
    // Compatibility forms too: a wide, circled or double-struck letter reads as the letter itself.
    ForEachCodePoint(Normalized(utf8, &icu::Normalizer2::getNFKDInstance), [&](UChar32 point) {
        if (!IsMark(point) && u_charType(point) != U_SPACE_SEPARATOR && !IsFiller(point)) look.append(point);
    });
    return ToUtf8(look);
}

bool HasLetter(std::string_view utf8) {
    bool hasLetter = false;
    ForEachCodePoint(utf8, [&](UChar32 point) { hasLetter = hasLetter || (point >= 0 && u_isalpha(point)); });
    return hasLetter;
}

// Decomposing first makes built-in marks count: "ế" becomes e, circumflex, acute, and the run
// reaches 2 before the next letter resets it.
int MostMarksOnOneLetter(std::string_view utf8) {
    int most = 0, run = 0;
    ForEachCodePoint(Normalized(utf8, &icu::Normalizer2::getNFDInstance), [&](UChar32 point) {
        run = IsMark(point) ? run + 1 : 0;
        most = std::max(most, run);
    });
    return most;
}

// Case is folded before the look-up so that "O" and "o" start alike. "0" has the skeleton "O",
// which the second folding turns into "o", so "B0b" and "BOB" match. Spaces and fillers are not
// dropped here; pass in the LookOf text for that.
std::string ConfusableSkeleton(std::string_view utf8) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), utf8.size()));
    text.foldCase();
    icu::UnicodeString skeleton;
    UErrorCode status = U_ZERO_ERROR;
    uspoof_getSkeletonUnicodeString(&SpoofChecker(), 0, text, skeleton, &status);
    // Folded again: the skeleton of a letter may be a capital.
    return U_FAILURE(status) ? ToUtf8(text) : ToUtf8(skeleton.foldCase());
}

// An empty name passes the first three checks and fails the last, as does one of symbols alone.
// "①" passes, since its look is "1".
bool IsShowableName(std::string_view utf8) {
    if (HasHiddenCharacters(utf8) || HasBlankAtAnEnd(utf8) || MostMarksOnOneLetter(utf8) > MostMarksOnALetter)
        return false;
    bool isSeen = false;
    ForEachCodePoint(LookOf(utf8), [&](UChar32 point) { isSeen = isSeen || (point >= 0 && u_isalnum(point)); });
    return isSeen;
}

}  // namespace NORV
