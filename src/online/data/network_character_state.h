#pragma once

/// What an on-foot character of another player is doing, as its owner streams it. One byte on the wire.

#include "platform/base/enum_names.h"

namespace NORV::Velkor {

enum class NetworkCharacterState : uint8_t {
    /// Nothing has arrived yet.
    None = 0,
    Driving = 1,
    /// A passenger, in a seat.
    Hangout = 2,
    /// On foot.
    Roaming = 3,
    /// A police character holding a drifter.
    Arrest = 4,
    /// A drifter held by a police character.
    Arrested = 5
};
BOOST_DESCRIBE_ENUM(NetworkCharacterState, None, Driving, Hangout, Roaming, Arrest, Arrested)

}  // namespace NORV::Velkor
