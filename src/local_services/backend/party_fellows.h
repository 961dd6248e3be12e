#pragma once
/// Who shared a party with whom lately, as the chat server reports its parties. Together with a player's friends they
/// are the players close to him, whose kept messages and requests no crowd of strangers pushes out. Only a server's
/// report writes it, never a player's word, and each row fades a week after the two were last seen together.

#include <string>
#include <vector>

#include "platform/base/date_time.h"

namespace NORV::LocalServices {

class Database;

/// How long two players count as fellow members after they were last in one party together.
inline constexpr int FellowMemberDays = 7;
/// The most fellows kept for one player: those seen together the longest ago go first.
inline constexpr int MostFellowsPerPlayer = 256;

void CreatePartyFellowsSchema(Database& database);
/// In ticks: fellows seen together since then still count, as the column `seen` of `party_fellows` holds it.
int64_t FellowsSince(DateTime now);
/// Every two of the members are fellows as of now.
void RecordPartyFellows(Database& database, DateTime now, const std::vector<std::string>& members);
bool AreFellowMembers(Database& database, DateTime now, const std::string& player, const std::string& other);
/// His friends (not those who only asked or were asked, nor those blocked) and his fellow members, each once.
std::vector<std::string> CloseRelationsOf(Database& database, DateTime now, const std::string& player);

}  // namespace NORV::LocalServices
