#pragma once
/// What the back-end keeps of the one-on-one challenges that a game server saw won: each win may be paid once, with
/// the rewards of its type from the title data.

#include <cstdint>
#include <string>

namespace NORV::LocalServices {

class Database;
class Player;
class TitleContent;

/// Moves the wins owed that an older server kept in its own data into the ledger that the game reads at sign-in,
/// beside those already there, so that the game is shown them and claims them.
void TakeOverOldWinsOwed(Player player);

/// In a transaction of its own, with the loser's loss (when he is named), which his game's claim of a win it saw
/// hears of. An unknown player or type is skipped.
void RecordChallengeWin(Database& database, const TitleContent& title, const std::string& winnerId,
                        const std::string& loserId, uint8_t challengeType);

/// Counts one challenge of that type started today for each participant, in a transaction of its own, when neither
/// has played the game settings' `dailyPlayLimit` of that type yet today (a day of the server's clock in its own time
/// zone, as the challenge screens count it); says whether it did. An unknown player or type plays none.
bool CountChallengePlay(Database& database, const TitleContent& title, const std::string& challengerId,
                        const std::string& challengedId, uint8_t challengeType);

}  // namespace NORV::LocalServices
