#include "local_services/backend/play_sessions.h"

#include <algorithm>

#include "local_services/backend/player.h"
#include "local_services/storage/database.h"

namespace NORV::LocalServices {

void PlaySessions::CreateSchema(Database& database) {
    database.RunScript(R"(
        CREATE TABLE IF NOT EXISTS play_sessions (
            player TEXT NOT NULL REFERENCES players ON DELETE CASCADE, began INTEGER NOT NULL, seen INTEGER NOT NULL,
            PRIMARY KEY (player, began)) WITHOUT ROWID;
    )");
}

void PlaySessions::Witness(const Realm& realm, const std::string& playerId) {
    Witness(realm.database, playerId, realm.now, realm.now);
}

void PlaySessions::Witness(Database& database, const std::string& playerId, DateTime from, DateTime to) {
    if (to < from) std::swap(from, to);
    if (!database.Integer("SELECT 1 FROM players WHERE id = ?", playerId)) return;
    // The sessions that the stretch overlaps, or comes within a silence of, become one with it.
    const int64_t earliest = (from - LongestSilence).Ticks(), latest = (to + LongestSilence).Ticks();
    int64_t began = from.Ticks(), seen = to.Ticks();
    for (Rows row =
             database.Query("SELECT began, seen FROM play_sessions WHERE player = ? AND began <= ? AND seen >= ?",
                            playerId, latest, earliest);
         row.Next();) {
        began = std::min(began, row.Integer(0));
        seen = std::max(seen, row.Integer(1));
    }
    database.Run("DELETE FROM play_sessions WHERE player = ? AND began <= ? AND seen >= ?", playerId, latest, earliest);
    database.Run("INSERT INTO play_sessions VALUES (?, ?, ?)", playerId, began, seen);
    // A call on a clock ahead of time would find every session of the right clock a year old: the latest few are
    // kept whatever their age, so that the time played before it still counts once the clock is right again.
    database.Run(
        "DELETE FROM play_sessions WHERE player = ?1 AND seen < ?2 AND began NOT IN "
        "(SELECT began FROM play_sessions WHERE player = ?1 ORDER BY began DESC LIMIT ?3)",
        playerId, to.AddDays(-KeptDays).Ticks(), KeptWhateverTheirAge);
}

TimeSpan PlaySessions::Played(const Realm& realm, const std::string& playerId, DateTime since) {
    int64_t played = 0;
    for (Rows row = realm.database.Query("SELECT began, seen FROM play_sessions WHERE player = ? AND seen > ?",
                                         playerId, since.Ticks());
         row.Next();) {
        const int64_t from = std::max(row.Integer(0), since.Ticks());
        const int64_t to = std::min(row.Integer(1), realm.now.Ticks());
        played += std::max<int64_t>(to - from, 0);
    }
    return TimeSpan::FromTicks(played);
}

DateTime PlaySessions::From(const Realm& realm, const std::string& playerId, DateTime mark) {
    if (mark <= realm.now) return mark;
    const auto began = realm.database.Integer("SELECT MAX(began) FROM play_sessions WHERE player = ? AND began <= ?",
                                              playerId, realm.now.Ticks());
    return began ? DateTime(*began) : realm.now;
}

}  // namespace NORV::LocalServices
