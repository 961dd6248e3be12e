#pragma once

// How fast a player's chat lines may come, on the chat server and the room service alike.

#include "platform/base/rate_limit.h"

namespace NORV::Chat {

/// For each player in each channel, party and private conversation: far more than a person types, far less than a
/// flood.
inline constexpr RateLimit LineRate{.burst = 10, .perSecond = 1};

/// How many senders' pace the private lines of all the accounts of one address to one receiver share: a few people who
/// live together talk to him freely, and the many guests that one address makes bring him no more.
inline constexpr double AddressLineShare = 2;

/// The pace of all the private lines of one address to one receiver.
constexpr RateLimit AddressLineRate(RateLimit lineRate) {
    return {.burst = lineRate.burst * AddressLineShare, .perSecond = lineRate.perSecond * AddressLineShare};
}

/// The longest that a server's own delay in reading a player's lines is forgiven, in seconds: lines that it bunched up
/// by reading late count as typed while it waited, up to so long; a line that waited longer may be refused.
inline constexpr double LongestForgivenDelaySeconds = 30;

/// What the sender of a line dropped for its pace is told; the game shows it in the player's language.
inline constexpr char SendingTooFastReason[] = "You are sending messages too fast";

}  // namespace NORV::Chat
