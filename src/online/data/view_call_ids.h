#pragma once
/// The ids on the wire of the view calls that a game server reads. A call's id is its method's place in the game's
/// table of view methods, which the game checks against these as it builds the table; the server knows no method by
/// its name.

#include <cstdint>

namespace NORV::Velkor {

/// A player's "GenerateGameServerPlayerCarRpc" (the JSON of his car's `UserCustomProperties`), which tells the others
/// how to show his car: the server writes the career and rank into it from the back-end, and lets a car go undercover
/// only from the police rank at which the garage offers it.
inline constexpr uint8_t CarDescriptionCallId = 2;
/// An officer's "AskForIdRPC" to the drifter that he stops, which freezes the drifter's car and opens its ID popup: the
/// server delivers it only from an officer beside the drifter.
inline constexpr uint8_t AskForIdCallId = 22;
/// A player's "ChallengePlayerRpc" (type as i32, then a byte that asks the invitee's game to accept at once), which
/// invites another player to a challenge: the server delivers only one that the invitee is asked to answer.
inline constexpr uint8_t ChallengePlayerCallId = 27;

}  // namespace NORV::Velkor
