#pragma once

#include <string>
#include <string_view>

namespace NORV::Velkor {

/// How another player's name reads on a screen: a guest who has not chosen one is a guest driver, as on the home
/// screen, rather than a blank.
std::string ShownPlayerName(std::string_view name);

}  // namespace NORV::Velkor
