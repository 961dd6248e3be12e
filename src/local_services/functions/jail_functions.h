#pragma once
/// What the back-end keeps of a jailing that a game server saw: an officer who locked a drifter in a cell may record
/// that arrest once. The arrest and the early release themselves are cloud functions of this folder.

#include <optional>
#include <string>

#include "platform/base/date_time.h"

namespace NORV::Velkor {
struct OwedJailing;
struct SubtractCurrentRequest;
struct MiniGameTryResult;
}  // namespace NORV::Velkor

namespace NORV::LocalServices {

class Database;
class Player;
class TitleContent;
struct FunctionCall;

/// In a transaction of its own, owed for a short while only: the officer's game books it as the stop ends. An unknown
/// officer is skipped.
void RecordJailing(Database& database, const TitleContent& title, const std::string& policeId,
                   const Velkor::OwedJailing& jailing);

/// In a transaction of its own: spends one bribe that the drifter paid, and says whether there was one.
bool TakeBribe(Database& database, const TitleContent& title, const std::string& drifterId);

/// Whether the drifter has a sentence still to serve, on the server's clock.
bool IsServingSentence(Database& database, const TitleContent& title, const std::string& drifterId);
/// The same, within a transaction.
bool IsServingSentence(const Player& drifter, const TitleContent& title, DateTime now);
/// When the drifter's last sentence ends or ended; nothing when he has none, or got out early.
std::optional<DateTime> ReleaseOf(const Player& drifter, const TitleContent& title);
/// Holds the drifter's sentence to one sentence's length from now, and keeps it so: one given on a clock ahead of time
/// is served from now.
void HoldSentenceToNow(Player& drifter, const TitleContent& title, DateTime now);
/// How long an arrest keeps a drifter in jail, unless it gets out early.
TimeSpan SentenceLength(const TitleContent& title);

/// "Subtract Currency" for a try of the jail mini game: only a jailed drifter pays, at the server's own price, and the
/// server deals the try whose win it will judge.
Velkor::MiniGameTryResult PayMiniGameTry(FunctionCall& call, const Velkor::SubtractCurrentRequest& request);

}  // namespace NORV::LocalServices
