#pragma once
/// What the back-end keeps of each wanted chase that the game server ends: the penalty of a drifter who left it
/// wanted, and the busted rewards that its officers may claim, each once.

namespace NORV::LocalServices {

class Database;
class TitleContent;
struct ChaseOutcome;

/// In a transaction of its own. Players who are not known are skipped.
void SettleChase(Database& database, const TitleContent& title, const ChaseOutcome& outcome);

}  // namespace NORV::LocalServices
