/*
 * Cleans typed text in three steps: runs of white space are replaced, the ends are trimmed, then
 * bracketed spans are cut out.
 */
#include "core/utility/user_input_util.h"

#include <algorithm>

#include "platform/base/text.h"

namespace NORV::Velkor::UserInputUtil {
namespace {

bool IsSpace(char32_t character) {
    return IsBlank(ToUtf8(std::u32string_view(&character, 1)));
}

// Works on whole code points, so that white space outside ASCII is not split into bytes. `minRun`
// must be at least 1: with 0, an empty run would match and `next` would never move on.
std::string SqueezeSpace(std::string_view text, int minRun, std::u32string_view replacement) {
    const std::u32string characters = ToUtf32(text);
    std::u32string result;
    for (auto next = characters.begin(); next != characters.end();) {
        const auto runEnd = std::find_if_not(next, characters.end(), IsSpace);
        if (runEnd - next >= minRun) {
            result += replacement;
            next = runEnd;
        } else {
            result += *next++;
        }
    }
    return ToUtf8(result);
}

std::string RemoveSpans(std::string text, char open, char close) {
    // Searches again from the same place, as the text after the cut has moved there. An opening
    // without a closing ends the loop and stays in the text.
    for (size_t begin = text.find(open); begin != std::string::npos; begin = text.find(open, begin)) {
        const size_t end = text.find(close, begin);
        if (end == std::string::npos) break;
        text.erase(begin, end - begin + 1);
    }
    return text;
}

}  // namespace

std::string ReCorrectText(std::string_view message, int space) {
    const std::string squeezed = space >= 1 ? SqueezeSpace(message, space, U"  ") : SqueezeSpace(message, 1, U" ");
    return RemoveSpans(RemoveSpans(Trim(squeezed), '<', '>'), '>', '<');
}

}  // namespace NORV::Velkor::UserInputUtil
