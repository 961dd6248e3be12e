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

/// How many bytes of lines, as they come over the wire, each line of a sender's pace stands for in the pace of all the
/// lines that the players of one address say in channels together: the burst of ten lines is 160,000 bytes, and 16,000
/// more come back each second, room for the hundreds of players behind one carrier's address who chat as people do
/// (two hundred of them saying a short line a second each use two thirds of it), while the many guests of one address
/// who fill their channels with the longest lines get six of them a second, and a crowd of addresses no longer gives
/// the server more work than it does.
inline constexpr double AddressChannelBytesPerLine = 16'000;

/// The pace, in bytes, of all the lines that the players of one address say in channels together.
constexpr RateLimit AddressChannelRate(RateLimit lineRate) {
    return {.burst = lineRate.burst * AddressChannelBytesPerLine,
            .perSecond = lineRate.perSecond * AddressChannelBytesPerLine};
}

/// The longest that a server's own delay in reading a player's lines is forgiven, in seconds: lines that it bunched up
/// by reading late count as typed while it waited, up to so long; a line that waited longer may be refused.
inline constexpr double LongestForgivenDelaySeconds = 30;

/// What the sender of a line dropped for its pace is told; the game shows it in the player's language.
inline constexpr char SendingTooFastReason[] = "You are sending messages too fast";

/// What the sender of a private message for an absent player is told when it is not kept: the player's kept messages
/// are full of those of other addresses. The game shows it in the player's language.
inline constexpr char KeptMessagesFullReason[] = "That player has too many messages waiting";

/// What the sender of messages kept for an absent player is told when they went to make room for newer ones, with
/// their ids. The game shows it in the player's language and marks them in the conversation.
inline constexpr char KeptMessagesDroppedReason[] = "Older messages of yours to that player were dropped";

/// What the sender of a private message for an absent player is told when the server's store cannot take it, as on a
/// full disk: nothing of it is kept. The game shows it in the player's language.
inline constexpr char MessageNotStoredReason[] = "The server cannot keep your message now";

/// What the sender of a private message for an absent player is told beyond the messages that one sender may leave
/// for absent players in a day. The game shows it in the player's language.
inline constexpr char AbsentMessagesFullReason[] = "Too many messages are waiting for absent players";

}  // namespace NORV::Chat
