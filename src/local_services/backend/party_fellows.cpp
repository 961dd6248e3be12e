/*
 * Keeps one row for each ordered pair of players, with the ticks of their last meeting, so each
 * player's fellows are found under his own id. `RecordPartyFellows` writes the rows and trims
 * them. The two readers apply the `FellowsSince` cut-off themselves, because a stale row stays in
 * the table until its player is next recorded in a party.
 */
#include "local_services/backend/party_fellows.h"

#include "backend/data/friends.h"
#include "local_services/storage/database.h"

namespace NORV::LocalServices {
int64_t FellowsSince(DateTime now) {
    return (now - TimeSpan::FromDays(FellowMemberDays)).Ticks();
}

void CreatePartyFellowsSchema(Database& database) {
    database.RunScript(R"(
        CREATE TABLE IF NOT EXISTS party_fellows (
            player TEXT NOT NULL, fellow TEXT NOT NULL, seen INTEGER NOT NULL, PRIMARY KEY (player, fellow))
            WITHOUT ROWID;
        CREATE INDEX IF NOT EXISTS party_fellows_by_seen ON party_fellows (player, seen);
    )");
}

void RecordPartyFellows(Database& database, DateTime now, const std::vector<std::string>& members) {
    for (const std::string& player : members) {
        for (const std::string& fellow : members) {
            if (fellow == player) continue;
            // The two loops write both directions: members A, B and C give six rows. Meeting again
            // only moves `seen` forward on the row that is there.
            database.Run("INSERT INTO party_fellows VALUES (?1, ?2, ?3) ON CONFLICT DO UPDATE SET seen = ?3", player,
                         fellow, now.Ticks());
        }
        // `OFFSET` skips the newest 256 rows and `LIMIT -1` sets no limit, so the subquery names
        // whatever lies beyond them. It runs after the player's pairs are written, so that this
        // party counts among the newest.
        database.Run(
            "DELETE FROM party_fellows WHERE player = ?1 AND (seen < ?2 OR fellow IN (SELECT fellow FROM party_fellows "
            "WHERE player = ?1 ORDER BY seen DESC LIMIT -1 OFFSET ?3))",
            player, FellowsSince(now), MostFellowsPerPlayer);
    }
}

bool AreFellowMembers(Database& database, DateTime now, const std::string& player, const std::string& other) {
    return database
        .Integer("SELECT 1 FROM party_fellows WHERE player = ? AND fellow = ? AND seen >= ?", player, other,
                 FellowsSince(now))
        .has_value();
}

std::vector<std::string> CloseRelationsOf(Database& database, DateTime now, const std::string& player) {
    std::vector<std::string> close;
    // `UNION` drops duplicates, so a friend who is also a fellow comes back once.
    for (Rows rows = database.Query("SELECT friend FROM friends WHERE player = ?1 AND tag = ?2 UNION "
                                    "SELECT fellow FROM party_fellows WHERE player = ?1 AND seen >= ?3",
                                    player, EnumName(Velkor::FriendType::Friend), FellowsSince(now));
         rows.Next();) {
        close.push_back(rows.Text(0));
    }
    return close;
}

}  // namespace NORV::LocalServices
