#pragma once

#include <optional>
#include <set>
#include <unordered_map>

#include "chat_service/common/endpoints.h"
#include "platform/base/rate_limit.h"

namespace NORV::Chat::Server {

class ServerChannel;
class TeamParty;

/// A verified user on one connection.
struct NetworkUser : ChatUser, Owner {
    ClientId clientId = 0;
    /// Of its connection, as limits per address count it.
    std::string address;
    std::vector<Ref<ServerChannel>> subscribedChannel;
    Ref<TeamParty> teamParty;
    ChatUserStatus userStatus;
    /// By the back-end's record: nothing that the user writes reaches anyone.
    bool isChatBanned = false;
    /// A new name or payload is looked up at the back-end one at a time: what comes meanwhile waits, the latest
    /// only, so that a flood of them costs the back-end one look-up.
    bool isAskingName = false, isNameAskedAgain = false;
    bool isVouchingPayload = false;
    std::optional<std::string> payloadToVouch;
};

/// Users by id, in the order in which they came.
using UserList = OrderedMap<std::string, Ref<NetworkUser>>;

Receivers ClientsOf(const UserList& users);

class NetworkUserManager final : public ChatBase {
public:
    /// How often the bans of everyone connected are read again, so that a ban holds soon after it is given.
    double banReviewSeconds = 5;

    /// Empty for a user or a client that is not connected.
    Ref<NetworkUser> GetNetworkUserFromUserId(const std::string& userId) const;
    Ref<NetworkUser> GetNetworkUserFromClientId(ClientId client) const;
    size_t OnlineCount() const { return m_NetworkUsers.size(); }

    /// For a client that has just been approved. It replaces an older connection of the same account.
    void AddOrUpdateUser(ClientId client, const ConnectionRequest& request, bool isChatBanned = false);
    void OnClientDisconnect(ClientId client);
    void UpdateUserStatus(NetworkUser& user, ChatUserStatus status);
    /// The payload as sent; the name as the back-end has it.
    void UpdateUserData(NetworkUser& user, const UpdateUserDataRequest& request);

private:
    void AskName(NetworkUser& user);
    void VouchForPayload(NetworkUser& user, std::string payload);
    /// Sets the user's field to what the back-end answered, if it answered, and tells those who show it of a change.
    void TakeFromBackEnd(NetworkUser& user, std::string NetworkUser::* field, const std::string* value);
    void AnnounceUserData(NetworkUser& user);
    void OnCreate() override;
    void OnStart() override;
    void ReviewBans();

    std::unordered_map<ClientId, Ref<NetworkUser>> m_Clients;
    std::unordered_map<std::string, NetworkUser> m_NetworkUsers;
};

/// Tells users of the status of those that they watch.
class UserStatusManager final : public ChatBase {
public:
    /// Players whom one player may watch: as many as his list at the back-end holds.
    size_t mostWatchedPerUser = 500;

    /// Watches them, on top of those watched before, and answers with the statuses of the connected ones.
    void AddUserFriends(const NetworkUser& user, const AddUserFriendsMessage& request);
    /// Tells the user's watchers of his latest status, at the pace of his statuses: beyond it the status waits, and
    /// only his latest goes when the pace allows.
    void OnUserStatusUpdate(const NetworkUser& user);
    /// Tells them at once that he has gone, if they were told that he was there.
    void OnUserGone(const NetworkUser& user);
    void RemoveDisconnectedPlayerObserving(const std::string& userId);

private:
    void Announce(const std::string& userId);
    void Send(const std::string& userId, const ChatUserStatus& status);

    /// Each player's statuses that reach his watchers, a person's changes of his presence.
    RateLimits m_Announcements{{.burst = 10, .perSecond = 1}};
    /// The users whose latest status waits for the pace; a call is due for each.
    std::set<std::string> m_Unheard;
    /// Users whose watchers were last told a status other than offline.
    std::set<std::string> m_HeardThere;
    /// For each watched user, its watchers; and the other way round.
    std::unordered_map<std::string, std::vector<std::string>> m_UserFriendConfig;
    std::unordered_map<std::string, std::set<std::string>> m_Watched;
};

}  // namespace NORV::Chat::Server
