/*
 * Chooses the name to display and checks the blankness and length of a typed one.
 */
#include "ui/framework/widgets/shown_player_name.h"

#include "backend/data/friends.h"
#include "platform/base/text.h"
#include "platform/localization/localization.h"
#include "social/data/profile_events.h"

namespace NORV::Velkor {
namespace {

/// In characters, as the back-end counts them.
constexpr int ShortestName = 3, LongestName = 16;

}  // namespace

std::string ShownPlayerName(std::string_view name) {
    if (IsBlank(name) || name == Constant::UnnamedPlayer || name == Constant::NamelessFriend)
        return Localized("Guest Driver");
    return std::string(name);
}

std::optional<std::string_view> PlayerNameWarning(std::string_view name) {
    // Tested before the length, because five spaces would pass the length check.
    if (IsBlank(name)) return "Please ensure the player's name is not empty or only spaces.";
    // Counted in UTF-16 units, where an emoji such as U+1F600 takes two: with one letter after it
    // the length is 3, just enough.
    const int length = Utf16Length(name);
    if (length < ShortestName || length > LongestName) return "Player name Rules Message";
    return std::nullopt;
}

}  // namespace NORV::Velkor
