#pragma once
/// The rule for a new password of an e-mail account, which the sign-up screen shows and the account service holds:
/// eight characters or more, with a lower-case letter, an upper-case letter and a digit (of the Latin alphabet and
/// the Western digits).

#include <algorithm>
#include <string_view>

#include "platform/base/text.h"

namespace NORV::Velkor {

/// In UTF-16 units, as the screen counts them.
inline constexpr int ShortestPassword = 8;

inline bool IsStrongPassword(std::string_view password) {
    const auto has = [&](char first, char last) {
        return std::ranges::any_of(password, [=](char c) { return c >= first && c <= last; });
    };
    return Utf16Length(password) >= ShortestPassword && has('a', 'z') && has('A', 'Z') && has('0', '9');
}

}  // namespace NORV::Velkor
