#pragma once
/// One account as the server holds it. A `Player` is a cheap handle, valid inside the transaction of one call.
/// Whatever cannot be done throws a `Refusal`, which undoes the whole call.

#include "local_services/backend/refusal.h"
#include "local_services/backend/title_content.h"
#include "platform/backend_client/operations.h"

namespace NORV::Velkor {
struct PlayerTagData;
}

namespace NORV::LocalServices {

class Database;

/// What the players of one call share.
struct Realm {
    Database& database;
    const TitleContent& title;
    DateTime now;
};

enum class DataKind {
    /// Written by the game itself, so never to be trusted.
    User = 0,
    /// Read by the game, written by functions.
    ReadOnly = 1,
    /// Never leaves the server: claim ledgers and the like.
    Server = 2,
};

/// The stack of a car that has no character yet.
inline constexpr const char* NewCarStack = "Car";
/// The tally of engine upgrades tried.
inline constexpr const char* EngineUpgradeTally = "EngineUpgrades";

class Player {
public:
    /// `address` is the one that the new player's rows count against on the disk; none for the server's own.
    static Player Create(const Realm& realm, const std::string& address = {});
    static std::optional<Player> Find(const Realm& realm, const std::string& id);
    /// Refuses with `AccountNotFound`.
    static Player Get(const Realm& realm, const std::string& id);
    /// Names are compared without regard to letter case.
    static std::optional<Player> FindByName(const Realm& realm, const std::string& displayName);

    // Identity.

    const std::string& Id() const { return m_Id; }
    std::string EntityId() const;
    AccountInfo Account() const;
    PlayerProfile Profile() const;
    /// Stores the name in its composed form with the title's bad words masked, which it returns. Refuses a name that
    /// another player has or that looks like one, that is too short or too long, that hides characters or that starts
    /// or ends with a space.
    std::string SetDisplayName(const std::string& name);
    void SetAvatarUrl(const std::string& address);
    std::vector<std::string> Tags() const;
    void SetTags(const std::vector<std::string>& tags);
    Velkor::PlayerTagData TagData() const;
    /// Replaces the "ProfileData" tag.
    void SetTagData(const Velkor::PlayerTagData& tagData);
    std::vector<PlayerSegment> Segments() const;
    /// Locks the account out, until `end` or for good.
    void Ban(const std::string& reason, std::optional<DateTime> end);
    /// Removes the account and all that it holds.
    void Delete();

    // Inventory.

    /// In the order they were first received.
    std::vector<InventoryItem> Items(const std::string& collection = DefaultCollection) const;
    InventoryPage Page(const GetInventoryRequest& request) const;
    std::vector<InventoryItem> Stacks(const std::string& itemId,
                                      const std::string& collection = DefaultCollection) const;
    /// The item's first stack.
    std::optional<InventoryItem> FindItem(const std::string& itemId,
                                          const std::string& collection = DefaultCollection) const;
    /// The amount of the first stack, or 0.
    int Amount(const std::string& itemId, const std::string& collection = DefaultCollection) const;
    /// Whether any collection holds the item.
    bool Owns(const std::string& itemId) const;
    /// Adds to the item's first stack, or starts one; a bundle is unpacked. Returns what was added: the stacks, each
    /// with the amount of this grant, as the game's add mode expects them.
    std::vector<InventoryItem> Grant(const std::string& itemId, int amount = 1,
                                     const std::string& collection = DefaultCollection);
    /// Takes from the first stack, which stays even when empty. Refuses with `InsufficientFunds`.
    void Take(const std::string& itemId, int amount, const std::string& collection = DefaultCollection);
    /// Writes one stack as given, replacing the one with its item and stack ids. Returns it as stored.
    InventoryItem PutItem(InventoryItem item, const std::string& collection = DefaultCollection);
    void RemoveItem(const InventoryItem& item, const std::string& collection = DefaultCollection);

    // Tallies: what the server itself has seen the player do, to bound what the game reports. `Take` tallies
    // "Spent <item id>".

    void Tally(const std::string& name, std::int64_t amount = 1);
    std::int64_t Tallied(const std::string& name) const;

    // Cars' characters.

    std::vector<CharacterInfo> Characters() const;
    /// Makes sure that the owned car has its one character, and that the car's stack carries that character's id.
    InventoryItem GiveCarCharacter(const std::string& carId);
    /// Both refuse with `CharacterNotFound` when the character is not this player's.
    DataRecords CharacterData(const std::string& characterId) const;
    void SetCharacterData(const std::string& characterId, const std::string& key, const std::string& value);

    // Keyed data.

    DataRecords AllData(DataKind kind) const;
    std::optional<std::string> Data(DataKind kind, const std::string& key) const;
    void SetData(DataKind kind, const std::string& key, const std::string& value,
                 DataPermission permission = DataPermission::Private);
    void RemoveData(DataKind kind, const std::string& key);
    /// What the player keeps in data of every kind and every car's, keys and values, in bytes. A write that would take
    /// it past a few megabytes is refused with `DataLimitExceeded`.
    std::int64_t StoredBytes() const;
    /// The entry as a record, or `T()` when there is none.
    template <class T>
    T Read(DataKind kind, const std::string& key) const {
        const std::optional<std::string> text = Data(kind, key);
        return text ? FromJson<T>(*text) : T();
    }
    template <class T>
    void Write(DataKind kind, const std::string& key, const T& value,
               DataPermission permission = DataPermission::Private) {
        SetData(kind, key, ToJson(value), permission);
    }

    // Statistics. Each is also a leaderboard.

    /// Those of the present period.
    std::vector<StatisticValue> Statistics() const;
    /// 0 when the player has none.
    int Statistic(const std::string& name) const;
    void SetStatistic(const std::string& name, int value);
    /// Returns the new value, which stops at the largest that a statistic holds.
    int AddStatistic(const std::string& name, int amount);
    /// Takes a value from the game: only where the statistic's rule allows it, keeping the last, the greatest or the
    /// sum.
    void ReportStatistic(const std::string& name, int value);

private:
    Player(const Realm& realm, std::string id) : m_Realm(realm), m_Id(std::move(id)) {}

    void GrantInto(std::vector<InventoryItem>& granted, const CatalogItem& item, std::int64_t amount,
                   const std::string& collection);
    void RequireCharacter(const std::string& characterId) const;

    Realm m_Realm;
    std::string m_Id;
};

/// The best players of a statistic in the present period; of equal values the earlier one leads.
std::vector<LeaderboardEntry> Leaderboard(const Realm& realm, const std::string& statistic, int start, int count);

/// Creates the tables of a new database.
void CreateBackendSchema(Database& database);

}  // namespace NORV::LocalServices
