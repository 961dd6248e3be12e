#pragma once

#include <map>
#include <unordered_map>

#include "platform/base/date_time.h"
#include "realtime/data/fixed_containers.h"

namespace NORV {
class StoreBound;
}  // namespace NORV

namespace NORV::LocalServices {

class Database;

/// What there is to know of a game while nobody plays it.
struct Game {
    std::vector<std::string> Leaders() const;
    bool IsOwner(std::string_view playerId) const { return !ownerId.empty() && ownerId == playerId; }
    bool IsLeader(std::string_view playerId) const;
    bool MayManage(std::string_view playerId) const { return IsOwner(playerId) || IsLeader(playerId); }
    bool IsBanned(const std::string& playerId, DateTime now) const;
    bool HasPassword() const { return !passwordDigest.empty(); }

    std::string id;
    /// Empty for a game of quick play, which ends with its last player.
    std::string ownerId;
    std::string name;
    std::string mode;
    std::string environment;
    std::string roomType;
    std::string passwordDigest;
    int maxPlayers = 0;
    DateTime expiry = DateTime::MaxValue();
    RealtimeMultiplayer::PropertyDictionary properties;
    /// When each ban ends, by player id.
    std::map<std::string, DateTime> bans;
    /// Its owner has deleted it: it plays on for those inside until it expires, but is nobody's room to find any more.
    bool isDeleted = false;
    /// The owner's address as limits count it (`AddressKey`), when he made it; empty for a game of quick play and for
    /// one stored before addresses were.
    std::string ownerAddress;
};

/// Keeps the owned games across a restart. It keeps an expiry and a ban's end as dates of the wall clock, where a
/// running server counts them on its game clock: `clockAhead` is how far the wall clock is ahead of that clock, so
/// that what a game had left is what a restart finds left.
///
/// What each stored game takes on the disk counts against its owner's address in the services' disk bound, from when
/// it is made, and from what is stored when the server starts; a game stored before addresses were counts for nobody.
class GameStore {
public:
    /// Without a database it keeps nothing; without a bound it keeps all it is given.
    explicit GameStore(Database* database, StoreBound* bound = nullptr);

    /// In the order in which they were made. Counts each against its owner's address again.
    std::vector<Game> LoadAll(TimeSpan clockAhead);
    /// False, with nothing written, when the game would grow beyond what the disk's bound leaves its owner's address.
    bool Save(const Game& game, TimeSpan clockAhead);
    void Remove(const Game& game);

private:
    void Write(const Game& game, TimeSpan clockAhead);
    void RemoveDetails(const Game& game);

    Database* m_Database;
    StoreBound* m_Bound;
    /// What each stored game counts for in the bound now, by its id.
    std::unordered_map<std::string, std::uint64_t> m_Counted;
};

}  // namespace NORV::LocalServices
