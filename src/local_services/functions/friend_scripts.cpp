// A friendship is two entries, one in each player's list, which only these scripts write, and always together. A
// player's own list holds what the player did (friends, requests sent, blocks set); requests that others send are held
// apart, so that no number of strangers fills it, and blocks that others set are theirs to count.

#include <algorithm>

#include "backend/data/friends.h"
#include "local_services/backend/party_fellows.h"
#include "local_services/functions/register_functions.h"
#include "local_services/storage/database.h"
#include "platform/base/store_bound.h"

namespace NORV::LocalServices {
namespace {

using namespace Velkor;

/// Friends, requests sent and blocks set.
constexpr int MaxEntriesPerPlayer = 500;
/// Requests that others sent and the player has not answered.
constexpr int MostPendingPerPlayer = 100;
constexpr char TooManyRequestsWaiting[] = "That player has too many friend requests waiting";
/// What the two entries of one relation take on the disk, as measured: a relation counts against the disk's bound of
/// the address kept with it, that of the call that wrote it last, and comes back to it when it goes.
constexpr std::uint64_t RelationBytes = 268;

/// The caller's side of a relation to another player.
class Relation {
public:
    /// `ownEntry` is the argument's record of the caller's own entry; the other side follows from it.
    Relation(FunctionCall& call, const Json& ownEntry)
        : m_Call(call),
          m_Realm(call.realm),
          m_Database(call.realm.database),
          m_Own(call.player.Id()),
          m_Other(Player::Get(call.realm, ownEntry.at("FriendBackendId")).Id()),
          m_Address(call.address),
          m_Now(call.realm.now) {
        if (ownEntry.at("BackendId") != m_Own) {
            throw Refusal(BackendErrorCode::NotAuthorized, "A player changes only their own friendships");
        }
        Require(m_Own != m_Other, "A player cannot be their own friend");
    }

    FriendType Type() const {
        const auto tag = m_Database.Text("SELECT tag FROM friends WHERE player = ? AND friend = ?", m_Own, m_Other);
        return ParseEnum<FriendType>(tag.value_or("")).value_or(FriendType::None);
    }

    void Set(FriendType own, FriendType other) {
        const bool isNew = Type() == FriendType::None;
        const std::optional<std::string> keptFrom =
            m_Database.Text("SELECT address FROM friends WHERE player = ? AND friend = ?", m_Own, m_Other);
        Put(m_Own, m_Other, own);
        Put(m_Other, m_Own, other);
        if (isNew) return m_Call.TakeRoom(RelationBytes);
        // An answer from another address keeps its address with both entries, which the room comes back to when the
        // relation goes, and which a restart counts it against: so it holds the room from now on.
        if (keptFrom) m_Call.TakeOverRoom(*keptFrom, RelationBytes);
    }

    void Remove() {
        GiveRoomOf(m_Own, m_Other);
        m_Database.Run("DELETE FROM friends WHERE (player = ?1 AND friend = ?2) OR (player = ?2 AND friend = ?1)",
                       m_Own, m_Other);
    }

private:
    void Put(const std::string& holder, const std::string& other, FriendType type) {
        if (type == FriendType::Pending) {
            DropOldestPending(holder, other);
        } else if (type != FriendType::BlockedBy &&
                   m_Database.Integer(
                       "SELECT count(*) FROM friends WHERE player = ? AND friend != ? AND tag IN (?, ?, ?)", holder,
                       other, EnumName(FriendType::Friend), EnumName(FriendType::Request),
                       EnumName(FriendType::Blocked)) >= MaxEntriesPerPlayer) {
            throw Refusal(BackendErrorCode::DataLimitExceeded, "The friends list is full");
        }
        m_Database.Run("INSERT INTO friends VALUES (?, ?, ?3, ?4) ON CONFLICT DO UPDATE SET tag = ?3, address = ?4",
                       holder, other, EnumName(type), m_Address);
    }

    /// Makes room for one more request to the holder, or refuses it: beyond the most that he holds, the oldest of
    /// those that came from the caller's own address goes, from both lists, so that guests made from one address push
    /// out only their own; a request from an address that holds none of them is refused, and its sender told, so that
    /// no crowd of addresses pushes out what others asked first. A stranger's request never takes the place of a
    /// fellow member's; a fellow's takes that of a stranger's, the oldest of the address that holds the most of them,
    /// else the oldest fellow's of his own address, and is refused only when all that wait are fellows' of others.
    void DropOldestPending(const std::string& holder, const std::string& other) {
        const std::string pending = EnumName(FriendType::Pending);
        const int64_t since = FellowsSince(m_Now);
        const bool isFellow = AreFellowMembers(m_Database, m_Now, holder, other);
        while (m_Database.Integer("SELECT count(*) FROM friends WHERE player = ? AND friend != ? AND tag = ?", holder,
                                  other, pending) >= MostPendingPerPlayer) {
            // A request that waits counts as a fellow's while the two were in a party lately.
            std::optional<std::string> oldest;
            if (isFellow) {
                oldest = m_Database.Text(
                    "WITH strangers AS (SELECT friend, address, rowid AS position FROM friends AS f WHERE player = ?1 "
                    "AND friend != ?2 AND tag = ?3 AND NOT EXISTS (SELECT 1 FROM party_fellows WHERE player = ?1 "
                    "AND fellow = f.friend AND seen >= ?4)) "
                    "SELECT friend FROM strangers WHERE address = (SELECT address FROM strangers GROUP BY address "
                    "ORDER BY count(*) DESC, min(position) LIMIT 1) ORDER BY position LIMIT 1",
                    holder, other, pending, since);
            }
            if (!oldest) {
                oldest = m_Database.Text(
                    "SELECT friend FROM friends AS f WHERE player = ?1 AND friend != ?2 AND tag = ?3 AND address = ?4 "
                    "AND EXISTS (SELECT 1 FROM party_fellows WHERE player = ?1 AND fellow = f.friend AND seen >= ?5) "
                    "= ?6 ORDER BY rowid LIMIT 1",
                    holder, other, pending, m_Address, since, isFellow ? 1 : 0);
            }
            if (!oldest) throw Refusal(BackendErrorCode::DataLimitExceeded, TooManyRequestsWaiting);
            GiveRoomOf(holder, *oldest);
            m_Database.Run("DELETE FROM friends WHERE (player = ?1 AND friend = ?2) OR (player = ?2 AND friend = ?1)",
                           holder, *oldest);
            TellDropped(*oldest, holder);
        }
    }

    /// Keeps, in the sender's own data that his game reads at sign-in, that his request to the receiver went: one
    /// notice for each receiver, for his latest receivers.
    void TellDropped(const std::string& senderId, const std::string& receiverId) {
        std::optional<Player> sender = Player::Find(m_Realm, senderId);
        if (!sender) return;
        auto notices = sender->Read<DroppedFriendRequests>(DataKind::ReadOnly, Constant::ReadOnlyDroppedFriendRequests);
        std::erase_if(notices.requests,
                      [&](const DroppedFriendRequest& notice) { return notice.receiverId == receiverId; });
        notices.requests.push_back({receiverId, Player::Get(m_Realm, receiverId).Account().DisplayName});
        if (notices.requests.size() > Constant::MostDroppedFriendRequests)
            notices.requests.erase(notices.requests.begin());
        sender->Write(DataKind::ReadOnly, Constant::ReadOnlyDroppedFriendRequests, notices);
    }

    /// The relation of the two goes: its room comes back to the address that wrote it last.
    void GiveRoomOf(const std::string& holder, const std::string& other) {
        if (const auto address =
                m_Database.Text("SELECT address FROM friends WHERE player = ? AND friend = ?", holder, other))
            m_Call.GiveRoom(*address, RelationBytes);
    }

    const FunctionCall& m_Call;
    const Realm& m_Realm;
    Database& m_Database;
    std::string m_Own;
    std::string m_Other;
    /// Where the caller's call comes from, kept with each entry that it writes.
    std::string m_Address;
    DateTime m_Now;
};

Json SendFriendRequest(FunctionCall& call, const Json& argument) {
    Relation relation(call, argument.at("requestSend"));
    if (relation.Type() != FriendType::None) {
        throw Refusal(BackendErrorCode::AlreadyFriends, "The player is already in the friends list");
    }
    relation.Set(FriendType::Request, FriendType::Pending);
    return Json::object();
}

Json ChangeFriendsTags(FunctionCall& call, const Json& argument) {
    const Json& ownEntry = argument.at("requestSendTag");
    Relation relation(call, ownEntry);
    const std::optional<FriendType> wanted = ParseEnum<FriendType>(ownEntry.at("Tags").at(0).get<std::string>());
    if (wanted == FriendType::Friend) {
        Require(relation.Type() == FriendType::Pending, "There is no request to accept");
        relation.Set(FriendType::Friend, FriendType::Friend);
    } else {
        // Blocking back would hand the block to the blocked player, who could then lift it.
        Require(wanted == FriendType::Blocked && relation.Type() != FriendType::BlockedBy,
                "That change is not allowed");
        relation.Set(FriendType::Blocked, FriendType::BlockedBy);
    }
    return Json::object();
}

Json RemoveFriend(FunctionCall& call, const Json& argument) {
    Relation relation(call, argument.at("request"));
    Require(relation.Type() != FriendType::BlockedBy, "Only the player who set a block can lift it");
    relation.Remove();
    return Json::object();
}

/// Only the caller's own notices: those that his game has shown, and none that came since.
Json ClearDroppedFriendRequests(FunctionCall& call, const Json& argument) {
    const Json& shown = argument.at("receiverIds");
    Require(shown.is_array(), "receiverIds lists the receivers whose notices were shown");
    auto notices = call.player.Read<DroppedFriendRequests>(DataKind::ReadOnly, Constant::ReadOnlyDroppedFriendRequests);
    std::erase_if(notices.requests, [&](const DroppedFriendRequest& notice) {
        return std::find(shown.begin(), shown.end(), Json(notice.receiverId)) != shown.end();
    });
    if (notices.requests.empty()) {
        call.player.RemoveData(DataKind::ReadOnly, Constant::ReadOnlyDroppedFriendRequests);
    } else {
        call.player.Write(DataKind::ReadOnly, Constant::ReadOnlyDroppedFriendRequests, notices);
    }
    return Json::object();
}

}  // namespace

void HoldStoredRelations(Database& database, StoreBound& store) {
    // Both entries of a relation keep the same address; an entry kept before addresses were counts for nobody.
    for (Rows row = database.Query(
             "SELECT address, count(*) FROM friends WHERE address != '' AND player < friend GROUP BY address");
         row.Next();)
        store.Hold(row.Text(0), static_cast<std::uint64_t>(row.Integer(1)) * RelationBytes);
}

void RegisterFriendScripts(CloudFunctions& functions) {
    functions.AddScript(Constant::SendFriendRequestServerScriptFunctionName, SendFriendRequest);
    functions.AddScript(Constant::AcceptFriendRequestServerScriptFunctionName, ChangeFriendsTags);
    functions.AddScript(Constant::RejectFriendRequestServerScriptFunctionName, RemoveFriend);
    functions.AddScript(Constant::ClearDroppedFriendRequestsScriptFunctionName, ClearDroppedFriendRequests);
}

}  // namespace NORV::LocalServices
