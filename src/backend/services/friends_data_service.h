#pragma once

#include <map>
#include <set>

#include "backend/backend_manager.h"
#include "backend/data/friends.h"
#include "platform/backend_client/operations.h"

namespace NORV::Velkor {

/// Keeps `FriendsData` equal to the back-end's list, changes friendships, and fetches other players' cards. Nothing
/// polls: after a change the other phone is told, through the chat, to fetch its list again.
class FriendsDataService : public BackendService {
public:
    /// Fetches the list again. `onUpdated` runs only if it arrives.
    void UpdateFriendsData(Action<> onUpdated = {});

protected:
    void AddListeners() override;

private:
    /// Null on success; otherwise the name of the error.
    using ScriptOutcome = Action<const std::string*>;

    void SendFriendRequest(const SendFriendRequestArg& request);
    void AcceptFriendRequest(const AcceptFriendRequestArg& request);
    void BlockFriends(const BlockFriendArg& request);
    void RejectFriend(const RejectFriendRequestArg& request);
    void RunScript(const char* name, Json argument, ScriptOutcome outcome);
    void SetFriendUpdatedType(const std::string& playerId, FriendType type);
    void OnPrivateMessage(const RefreshDataNotice& notice);
    bool HasFriendType(const std::string& playerId, FriendType type);
    /// Tells the player, once the game is up, of his requests that their receivers' full lists dropped since he last
    /// heard, and then has the back-end forget those notices.
    void ShowDroppedRequests();

    void SearchPlayerByDisplayName(const BackendSearchOtherPlayerArg& search);
    void GetPlayerProfileByBackendId(const std::string& playerId, FriendProfileAction action);
    Routine GetPlayersProfilesBatchAsync(GetOtherBackendPlayersArgs args);

    Asset<FriendsData> m_Friends;
    Asset<SendRefreshDataEvent> m_SendRefreshDataEvent;
    Asset<StringScriptableEvent> m_AddFriendToChatEvent{Events::AddFriendToChatServer};
    /// Cards are never fetched twice.
    std::map<std::string, FriendProfile> m_OtherPlayersCache;
    /// As the back-end held them at sign-in, until shown.
    std::vector<DroppedFriendRequest> m_DroppedRequests;
    /// The receivers whose notices this run has already put on the screen's queue: a second sign-in in one run reads
    /// them again until the player has seen them and they are cleared, and must not queue them twice.
    std::set<std::string> m_ToldReceivers;
};

}  // namespace NORV::Velkor
