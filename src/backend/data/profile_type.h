#pragma once

#include "platform/base/enum_names.h"

namespace NORV::Velkor {

/// The ways of signing in. The numbers are stored.
enum class ProfileType {
    None = 0,
    Guest = 1,
    Facebook = 2,
    GameService = 3,
    GameCenter = 4,
    Email = 5,
    Twitter = 6,
    AppleSignIn = 7,
    Mobile = 8,
};
BOOST_DESCRIBE_ENUM(ProfileType, None, Guest, Facebook, GameService, GameCenter, Email, Twitter, AppleSignIn, Mobile)

}  // namespace NORV::Velkor
