#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace NORV::Velkor {

/// How a player's name reads on every screen: a guest who has not chosen one is a guest driver, as on the home screen,
/// rather than a blank, the name field's hint, a player id or a car's name.
std::string ShownPlayerName(std::string_view name);

/// The string key of the warning for a name that a player typed, already cleaned of what the back-end would strip, or
/// nothing when the back-end may be asked for it.
std::optional<std::string_view> PlayerNameWarning(std::string_view name);

}  // namespace NORV::Velkor
