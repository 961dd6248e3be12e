#pragma once

#include <optional>
#include <string>

#include "platform/base/date_time.h"

/// What the back-end keeps of each wanted chase that the game server ends: the penalty of a drifter who left it
/// wanted, and the busted rewards that its officers may claim, each once.

namespace NORV::LocalServices {

class Database;
class TitleContent;
struct ChaseOutcome;

/// In a transaction of its own. Players who are not known are skipped.
void SettleChase(Database& database, const TitleContent& title, const ChaseOutcome& outcome);

/// In a transaction of its own: until when the back-end holds the drifter sentenced, or arrested or penalised and not
/// yet served, on the server's clock; nothing when it holds him to nothing, or knows no such player. A chase of his
/// until then would pay nobody.
std::optional<DateTime> HeldUntil(Database& database, const TitleContent& title, const std::string& drifterId);

}  // namespace NORV::LocalServices
