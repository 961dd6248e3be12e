#pragma once
/// The friends list, other players' cards, and the requests that change or fetch them.

#include "backend/data/player_tag_data.h"
#include "core/data/scriptable_data.h"
#include "core/data/scriptable_event.h"

namespace NORV::Velkor {

/// What the other player is to the holder of the entry. The back-end stores the name.
enum class FriendType {
    None = 0,
    Friend = 1,
    /// The holder has asked.
    Request = 2,
    /// The other has asked, and waits for an answer.
    Pending = 3,
    Blocked = 4,
    BlockedBy = 5,
};
BOOST_DESCRIBE_ENUM(FriendType, None, Friend, Request, Pending, Blocked, BlockedBy)

enum class PlayerStatus { Offline = 0, Online = 1, InGame = 2 };
BOOST_DESCRIBE_ENUM(PlayerStatus, Offline, Online, InGame)

enum class PlayerRelationType { None = 0, RecentPlay = 1 };

namespace Constant {
/// The name of a friend whose account has none; screens show such a player as a guest.
inline constexpr const char* NamelessFriend = "Player Name Not Found";
}  // namespace Constant

struct FriendProfile {
    std::string friendBackendId;
    std::string friendName;
    int friendLevel = 0;
    int friendXp = 0;
    FriendType friendType = FriendType::None;
    std::string avatarUrl;
    PlayerStatus friendPresenceType = PlayerStatus::Offline;
    PlayerRelationType friendRelationType = PlayerRelationType::None;
    PlayerTagData playerTagData;
};

class FriendsData : public BaseScriptableData<std::vector<FriendProfile>> {
public:
    std::vector<FriendProfile> GetFriendsByFriendType(FriendType type) const;
    /// The last profile with that id, or null. The pointer holds until the list changes.
    FriendProfile* GetFriendProfileByBackendId(const std::string& playerId);
    /// Removes the first profile with that id.
    void RemovePlayerByBackend(const std::string& playerId);
    /// Confirmed friends only.
    std::vector<FriendProfile> GetFriendsByStatus(PlayerStatus status) const;
    std::vector<FriendProfile> GetFriendByRelation(PlayerRelationType relation) const;

    /// Any profile of the list has changed.
    Multicast<> friendDataUpdated;
};

struct SendFriendRequestArg {
    std::string friendBackendId;
    /// The friend's id, success, and on failure the key of the text that says why.
    Action<const std::string&, bool, const std::string&> responseAction;
};

struct AcceptFriendRequestArg {
    std::string friendBackendId;
    Action<bool> responseAction;
};

struct RejectFriendRequestArg {
    std::string friendBackendId;
    Action<bool> responseAction;
};

struct BlockFriendArg {
    std::string backendId;
    Action<bool> responseAction;
};

/// Success, a message on failure, and the profile or null.
using FriendProfileAction = Action<bool, const std::string&, const FriendProfile*>;

struct BackendSearchOtherPlayerArg {
    /// A display name or a player id.
    std::string searchString;
    FriendProfileAction responseAction;
};

struct GetOtherBackendPlayersArgs {
    std::vector<std::string> backendIds;
    /// For each profile, as its group arrives.
    FriendProfileAction singleResponseAction;
    /// Once, at the end.
    Action<bool, const std::string&, const std::vector<FriendProfile>&> responseAction;
};

class BackendSendFriendRequestEvent : public ScriptableEvent<SendFriendRequestArg> {};
class BackendAcceptFriendRequestEvent : public ScriptableEvent<AcceptFriendRequestArg> {};
/// Also ends a friendship.
class BackendRejectFriendRequestEvent : public ScriptableEvent<RejectFriendRequestArg> {};
class BackendBlockFriendEvent : public ScriptableEvent<BlockFriendArg> {};
class BackendSearchOtherPlayerEvent : public ScriptableEvent<BackendSearchOtherPlayerArg> {};
class GetOtherBackendPlayersEvent : public ScriptableEvent<GetOtherBackendPlayersArgs> {};

/// What a control message, sent through the chat, asks the other phone to look at again.
enum class RefreshDataType {
    ApprovedFriendRequest = 0,
    DeniedFriendRequest = 1,
    PendingFriendRequest = 2,
    KickOutFromRoom = 3,
    Banned = 4,
    DonationSent = 5,
    Unbanned = 6,
    DecalTextureUploaded = 7,
};
BOOST_DESCRIBE_ENUM(RefreshDataType, ApprovedFriendRequest, DeniedFriendRequest, PendingFriendRequest, KickOutFromRoom,
                    Banned, DonationSent, Unbanned, DecalTextureUploaded)

struct RefreshDataNotice {
    /// The receiver of one that is sent, the sender of one that arrives.
    std::string playerId;
    RefreshDataType type = RefreshDataType::ApprovedFriendRequest;
    /// The sender's.
    std::string playerName;
};

/// The chat sends it as a private message that stays out of the history.
class SendRefreshDataEvent : public ScriptableEvent<RefreshDataNotice> {};
/// The chat raises it for each such message that arrives.
class RefreshDataReceivedEvent : public ScriptableEvent<RefreshDataNotice> {};

namespace Events {
/// The id of a new friend, whose presence the chat is to follow.
inline constexpr AssetKey<StringScriptableEvent> AddFriendToChatServer{"AddFriendToChatServer"};
}  // namespace Events

/// A friend request of the player's that the receiver's list dropped for one that others sent, so that the game tells
/// him once.
struct DroppedFriendRequest {
    std::string receiverId;
    /// As it was when the request was dropped; empty for a player without a name.
    std::string receiverName;
};
/// Read-only data of a player, kept by the back-end: one for each receiver, the latest last.
struct DroppedFriendRequests {
    std::vector<DroppedFriendRequest> requests;
};
DECLARE_JSON(DroppedFriendRequest);
DECLARE_JSON(DroppedFriendRequests);

namespace Constant {
inline constexpr const char* SendFriendRequestServerScriptFunctionName = "sendFriendRequest";
inline constexpr const char* AcceptFriendRequestServerScriptFunctionName = "changeFriendsTags";
inline constexpr const char* BlockFriendRequestServerScriptFunctionName = "changeFriendsTags";
inline constexpr const char* RejectFriendRequestServerScriptFunctionName = "removeFriend";
/// Takes `receiverIds`: the caller's notices of dropped requests to them, which his game has shown.
inline constexpr const char* ClearDroppedFriendRequestsScriptFunctionName = "clearDroppedFriendRequests";
inline constexpr const char* ReadOnlyDroppedFriendRequests = "DroppedFriendRequests";
/// Receivers of whom a player keeps a notice, the oldest going first beyond it.
inline constexpr size_t MostDroppedFriendRequests = 30;
}  // namespace Constant

}  // namespace NORV::Velkor
