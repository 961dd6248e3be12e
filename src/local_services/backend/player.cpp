/*
 * Creates the back-end's tables and implements the operations on one player's rows: profile,
 * inventory, characters, stored data and statistics. A `Player` works through its realm, which
 * supplies the database, the title's rules and the current time; the methods query the database
 * afresh, so a write shows in the next read. Inventory changes pass through `PutItem`, stored data
 * through the limits of `CheckEntry`, and statistics through the period that their rule gives for
 * now. `CreateBackendSchema` must run first, since the queries rely on its columns, unique keys
 * and cascades. Bad input ends in `Require` or a `Refusal`.
 */
#include "local_services/backend/player.h"

#include "local_services/backend/party_fellows.h"

#include "backend/data/player_tag_data.h"
#include "local_services/backend/play_bounds.h"
#include "local_services/backend/play_sessions.h"
#include "local_services/secrets.h"
#include "local_services/storage/database.h"
#include "platform/base/confusables.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/base/word_mask.h"
#include "social/data/bad_word_data.h"

#include <algorithm>
#include <limits>

namespace NORV::LocalServices {
namespace {

// Held in 64 bits so that sums and products are compared with it before they are narrowed to
// `int`.
constexpr std::int64_t MaxAmount = std::numeric_limits<int>::max();
constexpr int IdBytes = 8;
// Both limits count UTF-16 units, as `SetDisplayName` measures them, so a character outside the
// basic plane, such as most emoji, counts as two.
constexpr int MinNameCharacters = 3;
constexpr int MaxNameCharacters = 25;
constexpr std::size_t MaxAddressBytes = 1024;
constexpr std::size_t MaxKeyBytes = 128;
constexpr std::size_t MaxValueBytes = 300'000;
constexpr int MaxKeysPerOwner = 256;
/// All that one player keeps (data of every kind and every car's), keys and values together. An honest player keeps a
/// fraction of it, the largest part being a painted design of at most 128 KiB for each car; and every sign-in returns
/// much of it.
constexpr std::int64_t MaxStoredBytes = 4 << 20;
// The entry of the player's server data in which `Tally` keeps its counts, as one map of name to
// number.
constexpr char TalliesKey[] = "Tallies";

/// `storedBeside` is what the player keeps apart from the entry's present value.
void CheckEntry(const std::string& key, const std::string& value, std::int64_t otherKeys, std::int64_t storedBeside) {
    Require(!key.empty() && key.size() <= MaxKeyBytes, "A data key is empty or too long");
    // `otherKeys` leaves out the key being written: with 255 others the write passes, with 256 it
    // is refused, and an owner who holds 256 keys can still replace one of them.
    if (value.size() > MaxValueBytes || otherKeys >= MaxKeysPerOwner ||
        storedBeside + static_cast<std::int64_t>(key.size() + value.size()) > MaxStoredBytes)
        throw Refusal(BackendErrorCode::DataLimitExceeded, "There is no room for the value of " + key);
}

/// Reads the columns item, stack, type, amount, properties and expires.
InventoryItem ReadItem(const Rows& row) {
    // The columns are read by position, so a query that feeds this must select them in this order.
    // More may follow, as `Page` does with the row's position at index 6.
    InventoryItem item{.Id = row.Text(0), .StackId = row.Text(1), .Type = row.Text(2), .Amount = row.Int(3)};
    if (!row.IsNull(4)) item.DisplayProperties = ParseJson(row.Text(4));
    if (!row.IsNull(5)) item.ExpirationDate = DateTime(row.Integer(5));
    return item;
}

std::vector<InventoryItem> ReadItems(Rows rows) {
    std::vector<InventoryItem> items;
    while (rows.Next()) items.push_back(ReadItem(rows));
    return items;
}

/// Reads the columns key, value and permission.
DataRecords ReadRecords(Rows rows) {
    DataRecords records;
    while (rows.Next()) records[rows.Text(0)] = {rows.Text(1), static_cast<DataPermission>(rows.Int(2))};
    return records;
}

/// What two names that read alike to whoever sees them have in common.
std::string NameLook(const std::string& name) {
    return ConfusableSkeleton(LookOf(name));
}

}  // namespace

void CreateBackendSchema(Database& database) {
    database.RunScript(R"(
        CREATE TABLE IF NOT EXISTS title (key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
        CREATE TABLE IF NOT EXISTS title_patches (key TEXT NOT NULL, patch TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS players (
            id TEXT PRIMARY KEY, name TEXT COLLATE NOCASE UNIQUE, avatar TEXT NOT NULL DEFAULT '',
            tags TEXT NOT NULL DEFAULT '[]', created INTEGER NOT NULL, last_login INTEGER, push_token TEXT,
            ban_reason TEXT, ban_end INTEGER, look TEXT, address TEXT) WITHOUT ROWID;
        CREATE TABLE IF NOT EXISTS credentials (
            digest TEXT PRIMARY KEY, player TEXT NOT NULL REFERENCES players ON DELETE CASCADE) WITHOUT ROWID;
        CREATE INDEX IF NOT EXISTS credentials_by_player ON credentials (player);
        -- "account <id>" or "player <id>": tokens and tickets issued before the time are void.
        CREATE TABLE IF NOT EXISTS revocations (subject TEXT PRIMARY KEY, before INTEGER NOT NULL) WITHOUT ROWID;
        CREATE TABLE IF NOT EXISTS player_data (
            player TEXT NOT NULL REFERENCES players ON DELETE CASCADE, kind INTEGER NOT NULL, key TEXT NOT NULL,
            value TEXT NOT NULL, permission INTEGER NOT NULL, PRIMARY KEY (player, kind, key));
        CREATE TABLE IF NOT EXISTS items (
            position INTEGER PRIMARY KEY, player TEXT NOT NULL REFERENCES players ON DELETE CASCADE,
            collection TEXT NOT NULL, item TEXT NOT NULL, stack TEXT NOT NULL, type TEXT NOT NULL,
            amount INTEGER NOT NULL CHECK (amount >= 0), properties TEXT, expires INTEGER,
            UNIQUE (player, collection, item, stack));
        CREATE TABLE IF NOT EXISTS characters (
            id TEXT PRIMARY KEY, player TEXT NOT NULL REFERENCES players ON DELETE CASCADE, name TEXT NOT NULL,
            UNIQUE (player, name));
        CREATE TABLE IF NOT EXISTS character_data (
            character TEXT NOT NULL REFERENCES characters ON DELETE CASCADE, key TEXT NOT NULL, value TEXT NOT NULL,
            PRIMARY KEY (character, key));
        CREATE TABLE IF NOT EXISTS statistics (
            player TEXT NOT NULL REFERENCES players ON DELETE CASCADE, name TEXT NOT NULL, period INTEGER NOT NULL,
            value INTEGER NOT NULL, reached INTEGER NOT NULL, PRIMARY KEY (player, name)) WITHOUT ROWID;
        CREATE INDEX IF NOT EXISTS leaderboards ON statistics (name, period, value DESC, reached);
        CREATE TABLE IF NOT EXISTS friends (
            player TEXT NOT NULL REFERENCES players ON DELETE CASCADE,
            friend TEXT NOT NULL REFERENCES players ON DELETE CASCADE, tag TEXT NOT NULL,
            address TEXT NOT NULL DEFAULT '', UNIQUE (player, friend));
        CREATE INDEX IF NOT EXISTS friends_by_friend ON friends (friend);
        CREATE TABLE IF NOT EXISTS events (
            position INTEGER PRIMARY KEY, time INTEGER NOT NULL, player TEXT, name TEXT NOT NULL, body TEXT NOT NULL,
            writer TEXT NOT NULL DEFAULT '');
        -- How many of the events each writer holds, and their bytes, so that the one who holds the most is found at
        -- once.
        CREATE TABLE IF NOT EXISTS event_writers (
            writer TEXT PRIMARY KEY, count INTEGER NOT NULL, bytes INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID;
        CREATE INDEX IF NOT EXISTS event_writers_by_count ON event_writers (count);
        -- What each way of earning paid a player in its present hour and day, and what it owes him beyond them.
        CREATE TABLE IF NOT EXISTS earnings (
            player TEXT NOT NULL REFERENCES players ON DELETE CASCADE, way TEXT NOT NULL, item TEXT NOT NULL,
            hour_from INTEGER NOT NULL, hour_paid INTEGER NOT NULL, day_from INTEGER NOT NULL,
            day_paid INTEGER NOT NULL, owed INTEGER NOT NULL, PRIMARY KEY (player, way, item)) WITHOUT ROWID;
    )");
    // Events kept before their writers were get the player's id, or none, as theirs.
    if (!database.Integer("SELECT 1 FROM pragma_table_info('events') WHERE name = 'writer'")) {
        // The order matters: the column is added, then filled, and only then are the events
        // grouped by it for the totals of each writer.
        database.RunScript(R"(
            ALTER TABLE events ADD COLUMN writer TEXT NOT NULL DEFAULT '';
            UPDATE events SET writer = coalesce(player, '');
            INSERT OR REPLACE INTO event_writers (writer, count, bytes)
                SELECT writer, count(*), sum(length(CAST(name AS BLOB)) + length(CAST(body AS BLOB))) FROM events
                GROUP BY writer;
        )");
    }
    // Stands apart from the script that creates the tables, because in an older database the
    // `writer` column exists only after the step above. The indexes on `bytes` and `look` wait for
    // their columns in the same way.
    database.RunScript("CREATE INDEX IF NOT EXISTS events_by_writer ON events (writer, position)");
    // Writers counted before their bytes were get those of the events that they hold.
    if (!database.Integer("SELECT 1 FROM pragma_table_info('event_writers') WHERE name = 'bytes'")) {
        // `length` of a text counts characters, while of a blob it counts bytes, hence the casts:
        // "é" in UTF-8 is one character but two bytes. A writer without events gets 0 from
        // `coalesce`, as the column allows no NULL.
        database.RunScript(R"(
            ALTER TABLE event_writers ADD COLUMN bytes INTEGER NOT NULL DEFAULT 0;
            UPDATE event_writers SET bytes = (SELECT coalesce(sum(length(CAST(name AS BLOB)) +
                length(CAST(body AS BLOB))), 0) FROM events WHERE events.writer = event_writers.writer);
        )");
    }
    database.RunScript("CREATE INDEX IF NOT EXISTS event_writers_by_bytes ON event_writers (bytes)");
    // Entries kept before their addresses were count together, as one unknown address's.
    if (!database.Integer("SELECT 1 FROM pragma_table_info('friends') WHERE name = 'address'"))
        database.RunScript("ALTER TABLE friends ADD COLUMN address TEXT NOT NULL DEFAULT ''");
    // Each name's look, kept beside it, so that a new name is held against every other by one look-up rather than by
    // reading every player's name while all calls wait for the data. Names stored before looks were get theirs here.
    if (!database.Integer("SELECT 1 FROM pragma_table_info('players') WHERE name = 'look'"))
        database.RunScript("ALTER TABLE players ADD COLUMN look TEXT");
    database.RunScript("CREATE INDEX IF NOT EXISTS players_by_look ON players (look)");
    // The address that made each player, against which his rows count on the disk after a restart too. Nothing stored
    // says where players made before it came from: they count against no address, as they did after every start.
    if (!database.Integer("SELECT 1 FROM pragma_table_info('players') WHERE name = 'address'"))
        database.RunScript("ALTER TABLE players ADD COLUMN address TEXT");
    // `PlaySessions` has a foreign key to `players`, which the script above has created by now.
    CreatePartyFellowsSchema(database);
    PlaySessions::CreateSchema(database);
    // The rows are gathered before any is changed, so that the updates do not alter the table and
    // the `look` index while a query is still stepping through them.
    std::vector<std::pair<std::string, std::string>> unseen;
    for (Rows rows = database.Query("SELECT id, name FROM players WHERE look IS NULL AND name IS NOT NULL");
         rows.Next();) {
        unseen.emplace_back(rows.Text(0), rows.Text(1));
    }
    // A filled `look` is not NULL, so later starts pass over the player. It also means that a
    // change to how `NameLook` works would not reach the looks already stored.
    for (const auto& [id, name] : unseen) database.Run("UPDATE players SET look = ? WHERE id = ?", NameLook(name), id);
}

// The new player has no name until `SetDisplayName` gives him one. The unique `name` column admits
// many such players, because SQLite treats NULLs as distinct from each other.
Player Player::Create(const Realm& realm, const std::string& address) {
    Player player(realm, RandomHex(IdBytes));
    realm.database.Run("INSERT INTO players (id, created, address) VALUES (?, ?, ?)", player.m_Id, realm.now.Ticks(),
                       address.empty() ? std::nullopt : std::optional(address));
    return player;
}

// The row is checked before a `Player` is made for an id that came from outside. Methods such as
// `Account` and `Profile` rely on it: they step to the row without asking whether there was one.
std::optional<Player> Player::Find(const Realm& realm, const std::string& id) {
    if (!realm.database.Integer("SELECT 1 FROM players WHERE id = ?", id)) return std::nullopt;
    return Player(realm, id);
}

Player Player::Get(const Realm& realm, const std::string& id) {
    if (std::optional<Player> player = Find(realm, id)) return *player;
    throw Refusal(BackendErrorCode::AccountNotFound, "Account not found");
}

// The `name` column collates `NOCASE`, so "Anna" also finds "ANNA". SQLite folds only the ASCII
// letters this way; the look kept beside the name covers more.
std::optional<Player> Player::FindByName(const Realm& realm, const std::string& displayName) {
    const auto id = realm.database.Text("SELECT id FROM players WHERE name = ?", displayName);
    return id ? std::optional(Player(realm, *id)) : std::nullopt;
}

std::string Player::EntityId() const {
    return "E" + m_Id;
}

AccountInfo Player::Account() const {
    Rows row = m_Realm.database.Query("SELECT name, created FROM players WHERE id = ?", m_Id);
    row.Next();
    const DateTime created = DateTime(row.Integer(1));
    // No separate first login is stored, so the time of creation stands for it.
    return {.PlayerId = m_Id, .DisplayName = row.Text(0), .Created = created, .FirstLogin = created};
}

PlayerProfile Player::Profile() const {
    Rows row = m_Realm.database.Query("SELECT name, avatar, tags, created FROM players WHERE id = ?", m_Id);
    row.Next();
    return {.PlayerId = m_Id,
            .DisplayName = row.Text(0),
            .AvatarUrl = row.Text(1),
            .Tags = FromJson<std::vector<std::string>>(row.Text(2)),
            .Statistics = Statistics(),
            .Locations = {m_Realm.title.Location()},
            .Created = DateTime(row.Integer(3))};
}

// The checks of length and letters apply to the normalized text, the checks for a holder to the
// masked text, which is also what is stored. The result can therefore differ from the request, and
// a caller must go on with the returned name.
std::string Player::SetDisplayName(const std::string& requested) {
    const std::string composed = NormalizedText(requested);
    const int length = Utf16Length(composed);
    Require(length >= MinNameCharacters && length <= MaxNameCharacters, "The name is too short or too long");
    Require(!HasHiddenCharacters(composed), "The name holds an invisible or direction-control character");
    // What others see of it, so that no name shows as a blank or a heap of marks. The message is the game's key.
    Require(IsShowableName(composed) && HasLetter(LookOf(composed)), "Player Name Needs Letters");
    // Others see it with the title's listed words masked, by whichever call it came.
    const Json& authored = m_Realm.title.Data("BadWordsData");
    // Without authored lists the configuration is empty and masking has no words to work with.
    const auto words = authored.is_null() ? Velkor::BadWordsConfig() : FromJsonTree<Velkor::BadWordsConfig>(authored);
    const std::vector<std::string>* lists[] = {&words.englishBadWord, &words.arabicBadWord, &words.badEmojis};
    const std::string name = MaskWords(composed, lists);
    // The holder may be the player himself, which lets him change only the case of his name.
    if (const auto holder = FindByName(m_Realm, name); holder && holder->Id() != m_Id)
        throw Refusal(BackendErrorCode::NameNotAvailable, "Name not available");
    // Nor may it pass for another player's, its marks, fillers and spaces aside.
    const std::string look = NameLook(name);
    // The index on `look` is not unique, so the database would accept two players with the same
    // look; this query is what refuses the second. His own row is left out, so that he can take a
    // name that looks like his present one.
    if (m_Realm.database.Integer("SELECT 1 FROM players WHERE look = ? AND id != ?", look, m_Id))
        throw Refusal(BackendErrorCode::NameNotAvailable, "Name not available");
    // Name and look change in one statement. A look left behind would stay wrong, since the
    // schema's start-up step fills in only those that are NULL.
    m_Realm.database.Run("UPDATE players SET name = ?, look = ? WHERE id = ?", name, look, m_Id);
    return name;
}

void Player::SetAvatarUrl(const std::string& address) {
    const bool isWebAddress =
        address.starts_with("http://") || address.starts_with("https://") || address.starts_with(OwnAddress);
    // An empty address is allowed and clears the picture. The limit counts bytes, not characters.
    Require((address.empty() || isWebAddress) && address.size() <= MaxAddressBytes, "That is no picture address");
    m_Realm.database.Run("UPDATE players SET avatar = ? WHERE id = ?", address, m_Id);
}

std::vector<std::string> Player::Tags() const {
    return FromJson<std::vector<std::string>>(
        m_Realm.database.Text("SELECT tags FROM players WHERE id = ?", m_Id).value_or("[]"));
}

void Player::SetTags(const std::vector<std::string>& tags) {
    m_Realm.database.Run("UPDATE players SET tags = ? WHERE id = ?", ToJson(tags), m_Id);
}

Velkor::PlayerTagData Player::TagData() const {
    return Velkor::PlayerTagData::ParseTagData(Tags());
}

// The tag data lives as one string among the player's ordinary tags, known by its prefix. Any
// earlier one is removed before the new one is added, so repeated calls leave one, and the other
// tags keep their order.
void Player::SetTagData(const Velkor::PlayerTagData& tagData) {
    std::vector<std::string> tags = Tags();
    std::erase_if(tags, [](const std::string& tag) { return tag.starts_with(Velkor::PlayerTagData::TagKey); });
    tags.push_back(tagData.ToTag());
    SetTags(tags);
}

std::vector<PlayerSegment> Player::Segments() const {
    const int level = Statistic("Level");
    const int ageInDays = (m_Realm.now - Account().Created).Days();
    std::vector<PlayerSegment> segments;
    for (const SegmentRule& rule : m_Realm.title.Segments()) {
        // A missing level bound falls back to the level itself, which makes its comparison true.
        // All bounds are inclusive: with levels 5 to 10, both a player at 5 and one at 10 belong.
        // A rule without bounds takes in everyone.
        if (level >= rule.minLevel.value_or(level) && level <= rule.maxLevel.value_or(level) &&
            (!rule.maxAccountAgeDays || ageInDays <= *rule.maxAccountAgeDays))
            segments.push_back({.Id = rule.id, .Name = rule.name});
    }
    return segments;
}

// Replaces whatever ban was stored, its end included: a ban without an end writes NULL over an
// earlier date.
void Player::Ban(const std::string& reason, std::optional<DateTime> end) {
    const auto endTicks = end ? std::optional(end->Ticks()) : std::nullopt;
    m_Realm.database.Run("UPDATE players SET ban_reason = ?, ban_end = ? WHERE id = ?", reason, endTicks, m_Id);
}

// Tables that reference `players` with `ON DELETE CASCADE` lose his rows along with the first
// statement, which SQLite does only while foreign keys are enforced on the connection. `events`
// and `event_writers` have no such reference, so they are cleared by hand. A new table for a
// player's rows needs one or the other.
void Player::Delete() {
    m_Realm.database.Run("DELETE FROM players WHERE id = ?", m_Id);
    m_Realm.database.Run("DELETE FROM events WHERE player = ?", m_Id);
    m_Realm.database.Run("DELETE FROM event_writers WHERE writer = ?", m_Id);
}

// The order is that in which the stacks were first stored: `PutItem` updates a stack in place, so
// a changed amount does not move it.
std::vector<InventoryItem> Player::Items(const std::string& collection) const {
    return ReadItems(
        m_Realm.database.Query("SELECT item, stack, type, amount, properties, expires FROM items "
                               "WHERE player = ? AND collection = ? ORDER BY position",
                               m_Id, collection));
}

InventoryPage Player::Page(const GetInventoryRequest& request) const {
    Require(request.Count >= 1 && request.Count <= MaxItemsPerCall, "A page holds 1 to 50 items");
    // Without a token the page begins after position 0, which comes before the first row, as
    // SQLite numbers them from 1.
    const std::optional<std::int64_t> after =
        request.ContinuationToken.empty() ? 0 : ParseInt64(request.ContinuationToken);
    Require(after.has_value(), "The continuation token is not valid");

    // An empty item id switches that filter off. Continuing by position rather than by a count of
    // rows means that stacks removed between two calls do not make the next page skip others.
    Rows rows = m_Realm.database.Query(
        "SELECT item, stack, type, amount, properties, expires, position FROM items "
        "WHERE player = ?1 AND collection = ?2 AND position > ?3 AND (?4 = '' OR item = ?4) ORDER BY position",
        m_Id, request.CollectionId.empty() ? DefaultCollection : request.CollectionId, *after, request.ItemId);
    InventoryPage page;
    std::int64_t last = 0;
    while (rows.Next()) {
        // One row more than the page holds is fetched to learn whether anything follows. With a
        // count of 2 and positions 4, 9 and 12, the page takes 4 and 9, the third row sets the
        // token to "9", and the next call starts at 12. With only 4 and 9 the token stays empty,
        // which ends the paging.
        if (std::ssize(page.Items) == request.Count) {
            page.ContinuationToken = std::to_string(last);
            break;
        }
        page.Items.push_back(ReadItem(rows));
        last = rows.Integer(6);
    }
    return page;
}

std::vector<InventoryItem> Player::Stacks(const std::string& itemId, const std::string& collection) const {
    return ReadItems(
        m_Realm.database.Query("SELECT item, stack, type, amount, properties, expires FROM items "
                               "WHERE player = ? AND collection = ? AND item = ? ORDER BY position",
                               m_Id, collection, itemId));
}

// Of several stacks this gives the one stored first, by the order of `Stacks`. `Amount`, `Take`
// and `GrantInto` build on it, so they all see the same stack.
std::optional<InventoryItem> Player::FindItem(const std::string& itemId, const std::string& collection) const {
    std::vector<InventoryItem> stacks = Stacks(itemId, collection);
    return stacks.empty() ? std::nullopt : std::optional(std::move(stacks.front()));
}

// Counts the first stack alone, not the sum: stacks of 3 and 5 give 3. The amount can be read
// without a check because `ReadItem` fills it in.
int Player::Amount(const std::string& itemId, const std::string& collection) const {
    const std::optional<InventoryItem> stack = FindItem(itemId, collection);
    return stack ? *stack->Amount : 0;
}

// Looks through all collections and stacks, unlike `Amount`. A stack that `Take` has emptied
// remains as a row, so the amount must be tested too.
bool Player::Owns(const std::string& itemId) const {
    return m_Realm.database.Integer("SELECT 1 FROM items WHERE player = ? AND item = ? AND amount > 0", m_Id, itemId)
        .has_value();
}

// Returns what was added, one entry for each item put in, rather than the new totals. A bundle
// gives the entries of its contents and none of its own.
std::vector<InventoryItem> Player::Grant(const std::string& itemId, int amount, const std::string& collection) {
    Require(amount >= 0, "An amount cannot be negative");
    std::vector<InventoryItem> granted;
    GrantInto(granted, m_Realm.title.Item(itemId), amount, collection);
    return granted;
}

void Player::GrantInto(std::vector<InventoryItem>& granted, const CatalogItem& item, std::int64_t amount,
                       const std::string& collection) {
    // Checked at each depth, before the amount is multiplied again: 100,000 bundles that hold
    // 50,000 of an item make 5,000,000,000, which 64 bits can carry and the next call refuses.
    Require(amount <= MaxAmount, "The amount is too large");
    if (item.IsBundle()) {
        // A bundle is opened at once and never stored itself. Its contents go to the default
        // collection, whichever collection was asked for, and may be bundles in turn.
        for (const ItemReference& content : item.ItemReferences)
            GrantInto(granted, m_Realm.title.Item(content.Id), amount * content.Amount.value_or(1), DefaultCollection);
        return;
    }
    // A car's first stack gets an id of its own, which stands until `GiveCarCharacter` replaces it
    // with the character's id.
    const InventoryItem fresh{
        .Id = item.Id, .StackId = item.ContentType == "Car" ? NewCarStack : DefaultStack, .Amount = 0};
    InventoryItem stack = FindItem(item.Id, collection).value_or(fresh);
    // The sum is taken in 64 bits, so it cannot wrap, and passing this check makes the cast below
    // lossless.
    Require(*stack.Amount + amount <= MaxAmount, "The amount is too large");
    *stack.Amount += static_cast<int>(amount);
    granted.push_back(PutItem(std::move(stack), collection));
    // `PutItem` returns the stack with its new total, while the caller is told the gain: granting
    // 5 to a player with 30 stores 35 and reports 5.
    granted.back().Amount = static_cast<int>(amount);
}

// Draws on the first stack alone and refuses when that one is too small, before anything is
// written. What is taken is also added to the tally "Spent " and the item's id.
void Player::Take(const std::string& itemId, int amount, const std::string& collection) {
    Require(amount >= 0, "An amount cannot be negative");
    // Taking nothing succeeds even without a stack, and leaves no tally.
    if (amount == 0) return;
    std::optional<InventoryItem> stack = FindItem(itemId, collection);
    if (!stack || *stack->Amount < amount)
        throw Refusal(BackendErrorCode::InsufficientFunds, "Not enough " + m_Realm.title.Item(itemId).Name());
    *stack->Amount -= amount;
    // An emptied stack is stored with amount 0 rather than deleted, so it keeps its id, its
    // properties and its place in the order.
    PutItem(std::move(*stack), collection);
    Tally("Spent " + itemId, amount);
}

// Reads the whole map, changes one count and writes the map back, so nothing else may write this
// entry between the two steps, or its change is lost.
void Player::Tally(const std::string& name, std::int64_t amount) {
    auto tallies = Read<OrderedMap<std::string, std::int64_t>>(DataKind::Server, TalliesKey);
    tallies[name] += amount;
    Write(DataKind::Server, TalliesKey, tallies);
}

std::int64_t Player::Tallied(const std::string& name) const {
    return Read<OrderedMap<std::string, std::int64_t>>(DataKind::Server, TalliesKey).ValueOr(name, 0);
}

// Stores the stack as given: the amount replaces the one on record and is not added to it. A
// caller that wants to add must read the stack first, as `GrantInto` does. The returned item has
// the defaults filled in.
InventoryItem Player::PutItem(InventoryItem item, const std::string& collection) {
    // The type comes from the catalogue, whatever the caller put in the item.
    item.Type = m_Realm.title.Item(item.Id).Type;
    item.Amount = item.Amount.value_or(1);
    if (item.StackId.empty()) item.StackId = DefaultStack;
    Require(*item.Amount >= 0, "An amount cannot be negative");
    Require(!collection.empty() && collection.size() <= MaxKeyBytes, "The collection id is empty or too long");

    // Missing properties are stored as NULL rather than as the text "null", so that `ReadItem`
    // leaves them unset.
    const auto properties =
        item.DisplayProperties.is_null() ? std::nullopt : std::optional(JsonText(item.DisplayProperties));
    const auto expires = item.ExpirationDate ? std::optional(item.ExpirationDate->Ticks()) : std::nullopt;
    // The conflict is on the unique key of player, collection, item and stack. An existing row
    // keeps its position and gets a new amount, properties and expiry; passing no expiry therefore
    // clears an old one.
    m_Realm.database.Run(
        "INSERT INTO items (player, collection, item, stack, type, amount, properties, expires) "
        "VALUES (?, ?, ?, ?, ?, ?6, ?7, ?8) "
        "ON CONFLICT DO UPDATE SET amount = ?6, properties = ?7, expires = ?8",
        m_Id, collection, item.Id, item.StackId, item.Type, *item.Amount, properties, expires);
    return item;
}

// Matches the stack id exactly, so other stacks of the same item stay, and a stack that is not
// there changes nothing.
void Player::RemoveItem(const InventoryItem& item, const std::string& collection) {
    m_Realm.database.Run("DELETE FROM items WHERE player = ? AND collection = ? AND item = ? AND stack = ?", m_Id,
                         collection, item.Id, item.StackId);
}

std::vector<CharacterInfo> Player::Characters() const {
    std::vector<CharacterInfo> characters;
    for (Rows row = m_Realm.database.Query("SELECT id, name FROM characters WHERE player = ? ORDER BY rowid", m_Id);
         row.Next();)
        characters.push_back({.Id = row.Text(0), .Name = row.Text(1), .Type = "Car"});
    return characters;
}

// Gives a car that the player owns its character and ties the two by renaming the car's stack to
// the character's id. It can be repeated: the character is found again by the car's name and keeps
// its id.
InventoryItem Player::GiveCarCharacter(const std::string& carId) {
    const CatalogItem& car = m_Realm.title.Item(carId);
    std::vector<InventoryItem> stacks = Stacks(carId);
    // A gift that has not been claimed is a stack of the car, but not the car.
    std::erase_if(stacks, [](const InventoryItem& stack) { return stack.StackId.starts_with("gift_donation"); });
    Require(car.ContentType == "Car" && !stacks.empty(), "The player does not own that car");

    // The unique key of player and name makes a second insert do nothing, and its fresh random id
    // is dropped.
    m_Realm.database.Run("INSERT OR IGNORE INTO characters VALUES (?, ?, ?)", RandomHex(IdBytes), m_Id, car.Name());
    // Read back rather than taken from the insert, because an earlier character keeps the id that
    // it already had.
    const std::string characterId =
        *m_Realm.database.Text("SELECT id FROM characters WHERE player = ? AND name = ?", m_Id, car.Name());
    InventoryItem stack = stacks.front();
    // If another stack of the car already bears the character's id, as when the car was granted
    // again, a plain update would break the unique key. `OR REPLACE` deletes that older row and
    // lets the renamed one take its place.
    m_Realm.database.Run(
        "UPDATE OR REPLACE items SET stack = ? WHERE player = ? AND collection = ? AND item = ? "
        "AND stack = ?",
        characterId, m_Id, DefaultCollection, carId, stack.StackId);
    stack.StackId = characterId;
    return stack;
}

// Another player's character is refused just like one that does not exist, so the answer does not
// tell the two apart.
void Player::RequireCharacter(const std::string& characterId) const {
    if (!m_Realm.database.Integer("SELECT 1 FROM characters WHERE id = ? AND player = ?", characterId, m_Id))
        throw Refusal(BackendErrorCode::CharacterNotFound, "Character not found");
}

DataRecords Player::CharacterData(const std::string& characterId) const {
    RequireCharacter(characterId);
    // Character data has no permission column; the constant 0 stands in as the third column that
    // `ReadRecords` expects.
    return ReadRecords(
        m_Realm.database.Query("SELECT key, value, 0 FROM character_data WHERE character = ?", characterId));
}

void Player::SetCharacterData(const std::string& characterId, const std::string& key, const std::string& value) {
    RequireCharacter(characterId);
    Database& database = m_Realm.database;
    // The size of the entry about to be replaced, or 0 for a new key. Taking it off the player's
    // total keeps it from counting twice: with 1,000 bytes stored, turning an entry of 300 into
    // one of 500 is checked as 700 + 500.
    const std::int64_t present =
        database
            .Integer(
                "SELECT length(CAST(key AS BLOB)) + length(CAST(value AS BLOB)) FROM character_data "
                "WHERE character = ? AND key = ?",
                characterId, key)
            .value_or(0);
    // The number of keys is limited for each character, while the bytes are limited for the player
    // as a whole, across his own data and all his characters'.
    CheckEntry(
        key, value,
        *database.Integer("SELECT count(*) FROM character_data WHERE character = ? AND key != ?", characterId, key),
        StoredBytes() - present);
    database.Run("INSERT OR REPLACE INTO character_data VALUES (?, ?, ?)", characterId, key, value);
}

DataRecords Player::AllData(DataKind kind) const {
    return ReadRecords(m_Realm.database.Query(
        "SELECT key, value, permission FROM player_data WHERE player = ? AND kind = ?", m_Id, static_cast<int>(kind)));
}

std::optional<std::string> Player::Data(DataKind kind, const std::string& key) const {
    return m_Realm.database.Text("SELECT value FROM player_data WHERE player = ? AND kind = ? AND key = ?", m_Id,
                                 static_cast<int>(kind), key);
}

// Replaces the value and the permission together, so a caller who changes only the value must pass
// the old permission again. The limit on keys applies to each kind of data separately.
void Player::SetData(DataKind kind, const std::string& key, const std::string& value, DataPermission permission) {
    Database& database = m_Realm.database;
    const int kindNumber = static_cast<int>(kind);
    const std::int64_t present =
        database
            .Integer(
                "SELECT length(CAST(key AS BLOB)) + length(CAST(value AS BLOB)) FROM player_data "
                "WHERE player = ? AND kind = ? AND key = ?",
                m_Id, kindNumber, key)
            .value_or(0);
    CheckEntry(key, value,
               *database.Integer("SELECT count(*) FROM player_data WHERE player = ? AND kind = ? AND key != ?", m_Id,
                                 kindNumber, key),
               StoredBytes() - present);
    database.Run("INSERT OR REPLACE INTO player_data VALUES (?, ?, ?, ?, ?)", m_Id, kindNumber, key, value,
                 static_cast<int>(permission));
}

// Adds the player's own entries to those of his characters, which are reached through the
// character's owner. The sum over no rows is NULL, and NULL plus a number is NULL, so each half
// needs its own `coalesce`.
std::int64_t Player::StoredBytes() const {
    return *m_Realm.database.Integer(
        "SELECT (SELECT coalesce(sum(length(CAST(key AS BLOB)) + length(CAST(value AS BLOB))), 0) FROM player_data "
        "WHERE player = ?1) + (SELECT coalesce(sum(length(CAST(data.key AS BLOB)) + length(CAST(data.value AS BLOB))), "
        "0) FROM character_data AS data JOIN characters ON characters.id = data.character WHERE characters.player = "
        "?1)",
        m_Id);
}

void Player::RemoveData(DataKind kind, const std::string& key) {
    m_Realm.database.Run("DELETE FROM player_data WHERE player = ? AND kind = ? AND key = ?", m_Id,
                         static_cast<int>(kind), key);
}

std::vector<StatisticValue> Player::Statistics() const {
    std::vector<StatisticValue> statistics;
    for (Rows row = m_Realm.database.Query("SELECT name, value, period FROM statistics WHERE player = ?", m_Id);
         row.Next();) {
        StatisticValue statistic{row.Text(0), row.Int(1), row.Int(2)};
        // A row stays in the table after its period has ended, until the statistic is next set.
        // Such rows are passed over here rather than in the query, because each statistic's rule
        // decides which period is the present one.
        if (statistic.Version == m_Realm.title.Rule(statistic.Name).Period(m_Realm.now))
            statistics.push_back(std::move(statistic));
    }
    return statistics;
}

// A value from an earlier period does not match and reads as 0, which is how a periodic statistic
// starts again without anything being deleted.
int Player::Statistic(const std::string& name) const {
    const auto value =
        m_Realm.database.Integer("SELECT value FROM statistics WHERE player = ? AND name = ? AND period = ?", m_Id,
                                 name, m_Realm.title.Rule(name).Period(m_Realm.now));
    return static_cast<int>(value.value_or(0));
}

// Keeps one row for each statistic, so the first value of a new period overwrites the last one's.
// Setting the same value again within a period changes nothing, `reached` included: 500 set at ten
// and again at eleven stays reached at ten. The leaderboard settles ties by that time, and
// `ReportStatistic` counts play from it.
void Player::SetStatistic(const std::string& name, int value) {
    m_Realm.database.Run(
        "INSERT INTO statistics VALUES (?, ?, ?3, ?4, ?5) ON CONFLICT DO UPDATE "
        "SET period = ?3, value = ?4, reached = ?5 WHERE period != ?3 OR value != ?4",
        m_Id, name, m_Realm.title.Rule(name).Period(m_Realm.now), value, m_Realm.now.Ticks());
}

int Player::AddStatistic(const std::string& name, int amount) {
    // Added in 64 bits and then held within the range: 2,000,000,000 plus 500,000,000 gives
    // 2,147,483,647 instead of wrapping to a negative number.
    const auto sum = static_cast<int>(std::clamp(std::int64_t{Statistic(name)} + amount, -MaxAmount, MaxAmount));
    SetStatistic(name, sum);
    return sum;
}

// Takes a value from the player's own game, so only statistics whose rule allows it pass. Drift
// points are first cut to what the time at play could have earned; then the rule's way of keeping
// decides whether the value replaces, tops or adds to the present one.
void Player::ReportStatistic(const std::string& name, int value) {
    const StatisticRule rule = m_Realm.title.Rule(name);
    if (!rule.reportedByPlayers) throw Refusal(BackendErrorCode::NotAuthorized, "Players do not report that statistic");
    Require(value >= 0, "A statistic cannot be negative");
    const int present = Statistic(name);
    if (rule.driftPoints) {
        // What play earned since the last report, at most; at the first report, since the account was made. Only
        // the time that the player was seen at play counts, and in a new period only what has passed of it.
        const auto reached =
            m_Realm.database.Integer("SELECT reached FROM statistics WHERE player = ? AND name = ?", m_Id, name);
        // The later of the two starts wins. If the last change came two days before a weekly
        // period began, play counts from the beginning of the week, so time from the old period
        // earns nothing in the new one.
        const DateTime since =
            std::max(PlaySessions::From(m_Realm, m_Id, reached ? DateTime(*reached) : Account().Created),
                     rule.PeriodStart(m_Realm.now));
        const double earned = PlayBounds::Game().DriftPoints(PlaySessions::Played(m_Realm, m_Id, since));
        // What a report may claim depends on how it is kept. With 1,000 present and 300 earned, a
        // best may be 1,000, as repeating the old best is no gain; an amount to be added may be
        // 300; and a running total may be 1,300.
        const double most = rule.keep == StatisticRule::Keep::Max   ? std::max<double>(present, earned)
                            : rule.keep == StatisticRule::Keep::Sum ? earned
                                                                    : present + earned;
        // A report that is too high is lowered to the bound and still stored, not refused. The
        // cast drops the fraction, so a bound of 300.7 stores 300.
        if (value > most) {
            Log::Warning("Player {} reported {} {}, more than the server's clock allows", m_Id, value, name);
            value = static_cast<int>(std::min<double>(most, MaxAmount));
        }
    }
    switch (rule.keep) {
        case StatisticRule::Keep::Last:
            return SetStatistic(name, value);
        case StatisticRule::Keep::Max:
            // A report below the present best writes the best again, which `SetStatistic` leaves
            // untouched.
            return SetStatistic(name, std::max(value, present));
        case StatisticRule::Keep::Sum:
            AddStatistic(name, value);
    }
}

std::vector<LeaderboardEntry> Leaderboard(const Realm& realm, const std::string& statistic, int start, int count) {
    constexpr int MaxEntries = 100;
    Require(start >= 0 && count >= 1 && count <= MaxEntries, "A leaderboard page holds 1 to 100 entries");
    std::vector<LeaderboardEntry> entries;
    // Among equal values, the one reached first ranks higher. The `leaderboards` index holds the
    // rows in this very order, so a page needs no sorting.
    Rows rows = realm.database.Query(
        "SELECT player, value FROM statistics WHERE name = ? AND period = ? "
        "ORDER BY value DESC, reached LIMIT ? OFFSET ?",
        statistic, realm.title.Rule(statistic).Period(realm.now), count, start);
    while (rows.Next()) {
        // Positions count from 0 over the whole board: the first entry of a page that starts at 20
        // has position 20, since the size is read before the entry is added.
        entries.push_back({.Position = start + static_cast<int>(entries.size()),
                           .Value = rows.Int(1),
                           .Profile = Player::Get(realm, rows.Text(0)).Profile()});
    }
    return entries;
}

}  // namespace NORV::LocalServices
