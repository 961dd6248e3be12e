#pragma once

#include <string>
#include <string_view>

namespace NORV::Velkor::UserInputUtil {

/// Cleans what a player typed: squeezes white space, trims it and strips markup. With `space` 0, as for names, every
/// run of white space becomes one blank; with 3, as for rooms and chat, a run of three or more becomes two blanks.
std::string ReCorrectText(std::string_view message, int space = 0);

}  // namespace NORV::Velkor::UserInputUtil
