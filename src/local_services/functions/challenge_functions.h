#pragma once
/// What the back-end keeps of the one-on-one challenges that a game server saw won: each win may be paid once, with
/// the rewards of its type from the title data.

#include <cstdint>
#include <string>

namespace NORV::LocalServices {

class Database;
class TitleContent;

/// In a transaction of its own. An unknown player or type is skipped.
void RecordChallengeWin(Database& database, const TitleContent& title, const std::string& winnerId,
                        uint8_t challengeType);

}  // namespace NORV::LocalServices
