/*
 * Keeps owned games in three database tables and counts what each one takes against its owner's
 * address. The constructor prepares the tables, LoadAll reads the games back and seeds the counts,
 * and Save and Remove then keep rows and counts in step. The counts in m_Counted are what later
 * saves are measured against, so LoadAll has to run before games already stored are saved again.
 * Dates are shifted by `clockAhead` on the way out and back by the same rule on the way in.
 */
#include "local_services/realtime/game_store.h"

#include "local_services/storage/database.h"
#include "platform/base/store_bound.h"
#include "platform/base/text.h"
#include "realtime/data/server_codes.h"

namespace NORV::LocalServices {
namespace {

// No foreign keys tie the tables together: the detail rows of a game go only when RemoveDetails
// deletes them.
constexpr const char* Schema = R"(
    CREATE TABLE IF NOT EXISTS games (
        id TEXT PRIMARY KEY, owner TEXT NOT NULL, name TEXT NOT NULL, mode TEXT NOT NULL,
        environment TEXT NOT NULL, room_type TEXT NOT NULL, password_digest TEXT NOT NULL,
        max_players INTEGER NOT NULL, expiry INTEGER NOT NULL);
    CREATE TABLE IF NOT EXISTS game_properties (
        game TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY (game, key));
    CREATE TABLE IF NOT EXISTS game_bans (
        game TEXT NOT NULL, player TEXT NOT NULL, expiry INTEGER NOT NULL, PRIMARY KEY (game, player));
)";

void LoadDetails(Database& database, Game& game) {
    // Write inserts the properties in the dictionary's order, so reading by rowid gives that order
    // back.
    for (Rows row = database.Query("SELECT key, value FROM game_properties WHERE game = ? ORDER BY rowid", game.id);
         row.Next();) {
        game.properties.Add(row.Text(0), row.Text(1));
    }
    for (Rows row = database.Query("SELECT player, expiry FROM game_bans WHERE game = ?", game.id); row.Next();) {
        game.bans[row.Text(0)] = DateTime(row.Integer(1));
    }
}

}  // namespace

std::vector<std::string> Game::Leaders() const {
    RealtimeMultiplayer::FixedString128Bytes text;
    properties.TryGetValue(RealtimeMultiplayer::LeadersProperty, text);
    std::vector<std::string> leaders;
    for (const std::string& piece : Split(text.View(), ',')) {
        // Blank pieces are dropped and the others trimmed: " ann, ,bob" gives "ann" and "bob".
        if (!IsBlank(piece)) leaders.push_back(Trim(piece));
    }
    return leaders;
}

bool Game::IsLeader(std::string_view playerId) const {
    return std::ranges::count(Leaders(), playerId) > 0;
}

bool Game::IsBanned(const std::string& playerId, DateTime now) const {
    const auto ban = bans.find(playerId);
    // The end itself is no longer banned. A ban that has run out stays in the map and simply stops
    // matching.
    return ban != bans.end() && now < ban->second;
}

namespace {

/// What a game takes in the store: its row, each property's and each ban's, their texts and numbers and what the
/// store keeps beside each row.
std::uint64_t StoredBytes(const Game& game) {
    constexpr std::uint64_t RowBytes = 32, NumberBytes = 8;
    std::uint64_t bytes = RowBytes + 4 * NumberBytes + game.id.size() + game.ownerId.size() + game.name.size() +
                          game.mode.size() + game.environment.size() + game.roomType.size() +
                          game.passwordDigest.size() + game.ownerAddress.size();
    for (const auto& [key, value] : game.properties)
        bytes += RowBytes + game.id.size() + key.View().size() + value.View().size();
    // The game's id counts again in each row, as each row repeats it: a ban of a 10-character
    // player in a game with a 36-character id counts 32 + 8 + 36 + 10 = 86.
    for (const auto& [playerId, expiry] : game.bans) bytes += RowBytes + NumberBytes + game.id.size() + playerId.size();
    return bytes;
}

/// A game that never expires, and a ban for ever, stay so whatever the clocks.
DateTime Moved(DateTime moment, TimeSpan by) {
    // An expiry of 100 s on the game clock, saved with the wall clock 40 s ahead, is stored as
    // 140. Loaded when it is 130 s ahead, it becomes 10. MaxValue is left out because, once
    // shifted, it would no longer compare equal to "never".
    return moment == DateTime::MaxValue() ? moment : moment + by;
}

}  // namespace

GameStore::GameStore(Database* database, StoreBound* bound) : m_Database(database), m_Bound(bound) {
    if (!database) return;
    database->Transact([&] {
        // The script leaves out the two later columns, so a new table gets them below just as an
        // old one does. Each is looked up first, as SQLite refuses to add a column twice.
        database->RunScript(Schema);
        // Games stored before these were kept are neither deleted nor of a known address.
        if (!database->Integer("SELECT 1 FROM pragma_table_info('games') WHERE name = 'deleted'"))
            database->RunScript("ALTER TABLE games ADD COLUMN deleted INTEGER NOT NULL DEFAULT 0");
        if (!database->Integer("SELECT 1 FROM pragma_table_info('games') WHERE name = 'owner_address'"))
            database->RunScript("ALTER TABLE games ADD COLUMN owner_address TEXT NOT NULL DEFAULT ''");
    });
}

std::vector<Game> GameStore::LoadAll(TimeSpan clockAhead) {
    std::vector<Game> games;
    if (!m_Database) return games;
    m_Database->Transact([&] {
        for (Rows row = m_Database->Query("SELECT id, owner, name, mode, environment, room_type, password_digest, "
                                          "max_players, expiry, deleted, owner_address FROM games ORDER BY rowid");
             row.Next();) {
            // The values fill the fields of Game in the order of their declaration, so this list,
            // the query's columns and the struct must change together.
            games.push_back({row.Text(0), row.Text(1), row.Text(2), row.Text(3), row.Text(4), row.Text(5), row.Text(6),
                             row.Int(7), Moved(DateTime(row.Integer(8)), -clockAhead)});
            games.back().isDeleted = row.Integer(9) != 0;
            games.back().ownerAddress = row.Text(10);
            LoadDetails(*m_Database, games.back());
            for (auto& [playerId, until] : games.back().bans) until = Moved(until, -clockAhead);
        }
    });
    for (const Game& game : games) {
        if (!m_Bound || game.ownerAddress.empty()) continue;
        const std::uint64_t bytes = StoredBytes(game);
        // What is already stored is held without asking for a verdict, unlike the growth in Save,
        // which may be refused.
        m_Bound->Hold(game.ownerAddress, bytes);
        m_Counted[game.id] = bytes;
    }
    return games;
}

bool GameStore::Save(const Game& game, TimeSpan clockAhead) {
    if (!m_Database || game.ownerId.empty()) return true;
    // Only what the game grows by is asked of the bound, so that a change that frees room is always written.
    const bool counts = m_Bound && !game.ownerAddress.empty();
    // A game not counted yet starts at 0, so its whole size is growth. Going from 500 to 620 asks
    // for 120; going from 500 to 450 asks for nothing and gives 50 back after the write.
    const std::uint64_t was = counts ? m_Counted[game.id] : 0, bytes = counts ? StoredBytes(game) : 0;
    if (bytes > was && m_Bound->Take(game.ownerAddress, bytes - was) != StoreVerdict::Taken) return false;
    try {
        Write(game, clockAhead);
    } catch (...) {
        // The growth was taken before the write, so a failed write must return it. m_Counted still
        // has the former size, as it is set only after success.
        if (bytes > was) m_Bound->GiveBack(game.ownerAddress, bytes - was);
        throw;
    }
    if (bytes < was) m_Bound->GiveBack(game.ownerAddress, was - bytes);
    if (counts) m_Counted[game.id] = bytes;
    return true;
}

void GameStore::Write(const Game& game, TimeSpan clockAhead) {
    m_Database->Transact([&] {
        // Updating on conflict keeps the row and its rowid, on which the order of LoadAll rests.
        // Owner, mode, environment, player limit and address stay as first inserted.
        m_Database->Run(
            "INSERT INTO games (id, owner, name, mode, environment, room_type, password_digest, max_players, expiry, "
            "deleted, owner_address) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11) "
            "ON CONFLICT (id) DO UPDATE SET name = ?3, room_type = ?6, password_digest = ?7, expiry = ?9, deleted = "
            "?10",
            game.id, game.ownerId, game.name, game.mode, game.environment, game.roomType, game.passwordDigest,
            game.maxPlayers, Moved(game.expiry, clockAhead).Ticks(), game.isDeleted ? 1 : 0, game.ownerAddress);
        // Clearing first drops removed properties and lifted bans, and keeps the inserts below
        // from clashing with the primary keys.
        RemoveDetails(game);
        for (const auto& [key, value] : game.properties) {
            m_Database->Run("INSERT INTO game_properties VALUES (?, ?, ?)", game.id, key.View(), value.View());
        }
        for (const auto& [playerId, expiry] : game.bans) {
            m_Database->Run("INSERT INTO game_bans VALUES (?, ?, ?)", game.id, playerId,
                            Moved(expiry, clockAhead).Ticks());
        }
    });
}

void GameStore::Remove(const Game& game) {
    if (!m_Database || game.ownerId.empty()) return;
    m_Database->Transact([&] {
        m_Database->Run("DELETE FROM games WHERE id = ?", game.id);
        RemoveDetails(game);
    });
    const auto counted = m_Counted.find(game.id);
    if (counted == m_Counted.end()) return;
    // Gives back the size last counted, not a fresh one, since the game may have changed since its
    // last save. An entry exists only if there is a bound, so m_Bound is not null here.
    m_Bound->GiveBack(game.ownerAddress, counted->second);
    m_Counted.erase(counted);
}

void GameStore::RemoveDetails(const Game& game) {
    // Opens no transaction of its own: both callers run it inside theirs, together with the change
    // to the game's row.
    m_Database->Run("DELETE FROM game_properties WHERE game = ?", game.id);
    m_Database->Run("DELETE FROM game_bans WHERE game = ?", game.id);
}

}  // namespace NORV::LocalServices
