#pragma once

#include <string>
#include <string_view>

namespace NORV::Velkor {

/// How a player's name reads on every screen: a guest who has not chosen one is a guest driver, as on the home screen,
/// rather than a blank, the name field's hint, a player id or a car's name.
std::string ShownPlayerName(std::string_view name);

}  // namespace NORV::Velkor
