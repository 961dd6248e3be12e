#pragma once

// The texts that the servers and the game agree on.

namespace NORV::RealtimeMultiplayer {

/// Of answers, and as the cause of a disconnection.
namespace ServerCode {
inline constexpr char Success[] = "SUCCESS";
inline constexpr char InvalidPassword[] = "INVALID_PASSWORD";
/// Too many wrong passwords for that game: no try counts until the wait is over.
inline constexpr char TooManyAttempts[] = "TOO_MANY_ATTEMPTS";
inline constexpr char GameFull[] = "GAME_FULL";
inline constexpr char GameNotFound[] = "GAME_NOT_FOUND";
inline constexpr char GameClosed[] = "GAME_CLOSED";
inline constexpr char AlreadyOwnsGame[] = "ALREADY_OWNS_GAME";
inline constexpr char TooManyProperties[] = "TOO_MANY_PROPERTIES";
inline constexpr char TooManyBans[] = "TOO_MANY_BANS";
inline constexpr char NotAllowed[] = "NOT_ALLOWED";
inline constexpr char PlayerNotFound[] = "PLAYER_NOT_FOUND";
inline constexpr char PlayerKicked[] = "PLAYER_KICKED";
inline constexpr char PlayerBanned[] = "PLAYER_BANNED";
inline constexpr char InvalidRequest[] = "INVALID_REQUEST";
inline constexpr char InvalidVersion[] = "INVALID_VERSION";
inline constexpr char InvalidTicket[] = "INVALID_TICKET";
inline constexpr char ConnectedElsewhere[] = "CONNECTED_ELSEWHERE";
}  // namespace ServerCode

namespace GameRoomType {
inline constexpr char Public[] = "Public";
inline constexpr char Private[] = "Private";
inline constexpr char PrivateSubscription[] = "PrivateSubscription";
}  // namespace GameRoomType

/// As a filter of a listing, it matches every game.
inline constexpr char AnyGame[] = "Any";
/// The game property that holds the leaders' ids, separated by commas.
inline constexpr char LeadersProperty[] = "Leaders";
/// The title-data key that maps each server version to the master server's "ip" and "port".
inline constexpr char MasterServerTitleKey[] = "GameServerConnectionConfig";
/// What a client asks for, and the only one that the servers accept.
inline constexpr char ServerVersion[] = "1.0";

}  // namespace NORV::RealtimeMultiplayer
