#pragma once
/// The stretches of time in which a server saw an account's game at play. Whatever play earns by the time it takes (a
/// round's play rewards, a period's best drift) is bounded by the time inside them, never by the server's clock alone,
/// so days away earn nothing. The back-end sees a game at each call that it makes with its ticket (a sign-in, a
/// function, a report, saved data); a game server sees it from its join to its leaving. A game at play is heard at
/// least once in `LongestSilence`: a longer silence is nobody's play, so a session ends at the last call before it
/// and the first call after it begins the next. Each is written in the transaction of the call that was heard, and
/// the sessions of the last `KeptDays` days are kept.
///
///     PlaySessions::Witness(realm, player.Id());                   // at each of the player's calls
///     const TimeSpan played = PlaySessions::Played(realm, player.Id(), lastClaim);

#include <string>

#include "platform/base/date_time.h"

namespace NORV::LocalServices {

class Database;
struct Realm;

struct PlaySessions {
    /// A drifting game reports the best of each hour of its drifting, and a round of play ends in a claim, so an hour
    /// holds at least one call of a game at play.
    static constexpr TimeSpan LongestSilence = TimeSpan::FromHours(1);
    /// Long enough for a month's best, and a little more.
    static constexpr int KeptDays = 32;
    /// The latest sessions, kept however old the clock makes them: more than a clock ahead of time makes in a day.
    static constexpr int KeptWhateverTheirAge = 16;

    static void CreateSchema(Database& database);
    /// The player's game was heard now.
    static void Witness(const Realm& realm, const std::string& playerId);
    /// A server saw the player's game at play from `from` to `to`.
    static void Witness(Database& database, const std::string& playerId, DateTime from, DateTime to);
    /// How much of the time from `since` to now lies inside the player's sessions.
    static TimeSpan Played(const Realm& realm, const std::string& playerId, DateTime since);
    /// Where a count of played time from `mark` (a last claim, a last report) begins. A mark after now was made on a
    /// clock ahead of time, and whatever was heard before the clock came back was counted at it: the count begins
    /// with the session that the player is in now, never a year from now.
    static DateTime From(const Realm& realm, const std::string& playerId, DateTime mark);
};

}  // namespace NORV::LocalServices
