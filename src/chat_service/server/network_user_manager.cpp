/*
 * Keeps the connected users and tells others of their coming, going, status, name and payload.
 * NetworkUserManager owns each user in one map by id and refers to it from a second map by client;
 * the two are filled and emptied together. Status changes pass to UserStatusManager, which paces
 * them and sends them to the user's watchers. Back-end answers arrive in callbacks, by which time
 * a user may have gone, so these look him up again or test their reference first.
 */
#include "chat_service/server/network_user_manager.h"

#include "chat_service/server/chat_channel_manager.h"
#include "chat_service/server/chat_server.h"
#include "chat_service/server/line_pace.h"
#include "chat_service/server/party_manager.h"
#include "chat_service/server/private_message_manager.h"
#include "chat_service/server/server_add_ons.h"

namespace NORV::Chat::Server {
namespace {

/// For steps that send what a user has written: one that does not fit its writer must not undo the others.
void Attempt(const std::function<void()>& step) {
    Log::Guarded("a user's coming or going", step);
}

}  // namespace

Receivers ClientsOf(const UserList& users) {
    std::vector<ClientId> clients;
    clients.reserve(users.size());
    for (const auto& [id, user] : users) clients.push_back(user->clientId);
    return clients;
}

void NetworkUserManager::OnCreate() {
    Network().onClientDisconnected.Add(this, &NetworkUserManager::OnClientDisconnect);
}

void NetworkUserManager::OnStart() {
    CallAfter(banReviewSeconds, {this, &NetworkUserManager::ReviewBans}, TimeKind::Real);
}

void NetworkUserManager::ReviewBans() {
    // Set up again before anything else, so the next review comes whatever becomes of this one.
    CallAfter(banReviewSeconds, {this, &NetworkUserManager::ReviewBans}, TimeKind::Real);
    std::vector<std::string> ids;
    for (const auto& [id, user] : m_NetworkUsers) ids.push_back(id);
    // Without an answer the flags stay as they are. With one, a ban is lifted as well as set: for
    // a and b asked and only b banned, a becomes false and b true. Users who came after the
    // question are not among those asked and keep the flag they came with.
    const auto onBans = [this](const std::set<std::string>* banned, const std::vector<std::string>& asked) {
        if (!banned) return;
        for (const std::string& id : asked) {
            if (const auto found = m_NetworkUsers.find(id); found != m_NetworkUsers.end())
                found->second.isChatBanned = banned->contains(id);
        }
    };
    if (const auto backend = GetComponentInParent<BackendServerManager>()) backend->FindChatBans(ids, {this, onBans});
}

Ref<NetworkUser> NetworkUserManager::GetNetworkUserFromUserId(const std::string& userId) const {
    const auto found = m_NetworkUsers.find(userId);
    // Relies on each user's client being in m_Clients; at() throws if the two maps ever disagree.
    return found == m_NetworkUsers.end() ? nullptr : m_Clients.at(found->second.clientId);
}

Ref<NetworkUser> NetworkUserManager::GetNetworkUserFromClientId(ClientId client) const {
    const auto found = m_Clients.find(client);
    return found == m_Clients.end() ? nullptr : found->second;
}

void NetworkUserManager::AddOrUpdateUser(ClientId client, const ConnectionRequest& request, bool isChatBanned) {
    // The older connection is taken down here and now, so that its channels, party and watching
    // are gone before the id is used again; otherwise the lookup below would hand its old entry to
    // the new client. A later report of the same disconnection finds no user and is just logged.
    if (const Ref<NetworkUser> older = GetNetworkUserFromUserId(request.user.userId)) {
        Network().DisconnectClient(older->clientId, ResumedElsewhereReason);
        OnClientDisconnect(older->clientId);
    }
    NetworkUser& user = m_NetworkUsers[request.user.userId];
    // Assigns the ChatUser part alone; the fields that the server adds are set one by one.
    static_cast<ChatUser&>(user) = request.user;
    user.clientId = client;
    user.address = Network().AddressOf(client);
    user.isChatBanned = isChatBanned;
    // The pointer stays valid as other users come and go, since an unordered_map does not move its
    // elements. This must come before the status update, which finds the user through both maps.
    m_Clients[client] = &user;

    Attempt([&] { UpdateUserStatus(user, {request.statusCode, request.statusMessage}); });
    Sibling<PrivateMessageManager>().CheckUserHistoryMessages(user);
    if (request.channelsToSubscribe.empty()) return;
    Attempt([&] {
        Sibling<ChatChannelManager>().SubscribeChannel(
            user, {ChannelType::Public, request.channelsToSubscribe, request.historyToRetrieve});
    });
}

void NetworkUserManager::OnClientDisconnect(ClientId client) {
    const Ref<NetworkUser> user = GetNetworkUserFromClientId(client);
    // Also the way out for a client that was never approved or has already been replaced.
    if (!user) return Log::Info("DC : {} : ", client);

    const std::string userId = user->userId;
    // Goes over a copy, so that unsubscribing may change the user's own list meanwhile.
    for (const Ref<ServerChannel>& channel : std::vector(user->subscribedChannel))
        Log::Info(channel->UnSubscribe(*user));
    // Set before OnUserGone, which sends the user's status as it stands; code 0 stands for
    // offline.
    user->userStatus = {0, "Offline"};
    Sibling<UserStatusManager>().OnUserGone(*user);
    if (user->teamParty) user->teamParty->RemoveMember(*user);
    Sibling<PartyManager>().OnUserGone(*user);
    Sibling<UserStatusManager>().RemoveDisconnectedPlayerObserving(userId);
    // The reference goes before the user it points to. The id was copied above because the log
    // line below outlives him.
    m_Clients.erase(client);
    m_NetworkUsers.erase(userId);
    Log::Info("DC Backend : " + userId);
}

void NetworkUserManager::UpdateUserStatus(NetworkUser& user, ChatUserStatus status) {
    // Code 0 is kept for users who have gone, so a request for it gets the default status, and its
    // message is dropped too.
    if (status.statusCode == 0) {
        Log::Error("Cant set less then 1 status code");
        status = {};
    }
    // A status that cannot be sent would also break the answer to every friends request that names this user.
    Encode(OnUserStatusChanged{status.statusCode, user.userId, status.message}, NetworkUtility::RequestBufferSize);
    // Reached only if the encoding above did not throw; otherwise the earlier status stays.
    user.userStatus = std::move(status);
    Sibling<UserStatusManager>().OnUserStatusUpdate(user);
}

void NetworkUserManager::UpdateUserData(NetworkUser& user, const UpdateUserDataRequest& request) {
    if (request.updateUserDataRequestType == UpdateUserDataRequestType::UpdateUserName) {
        // However many requests come during a look-up, they lead to one more after it, which is
        // enough as a request carries no name that counts.
        if (user.isAskingName) {
            user.isNameAskedAgain = true;
            return;
        }
        return AskName(user);
    }
    if (request.updateUserDataRequestType != UpdateUserDataRequestType::UpdateExtraPayload) return;
    if (user.isVouchingPayload) {
        // Overwrites what waited: if B and then C come while A is looked up, C alone follows.
        user.payloadToVouch = request.extraPayload;
        return;
    }
    VouchForPayload(user, request.extraPayload);
}

void NetworkUserManager::AskName(NetworkUser& user) {
    // Set before the look-up starts, so that an answer given within the call can still clear it.
    user.isAskingName = true;
    // A name is the back-end's, whatever the request says: it asks after a rename there.
    const auto onName = [this, user = Ref<NetworkUser>(&user)](const std::string* name) {
        if (!user) return;
        // Cleared even when no answer came, or no later request would ever be looked up.
        user->isAskingName = false;
        TakeFromBackEnd(*user, &NetworkUser::userName, name);
        // The mark is cleared before asking again, so that requests during the new look-up can set
        // it anew.
        if (std::exchange(user->isNameAskedAgain, false)) AskName(*user);
    };
    Sibling<BackendServerManager>().FindDisplayName(user.userId, {this, onName});
}

void NetworkUserManager::VouchForPayload(NetworkUser& user, std::string payload) {
    user.isVouchingPayload = true;
    const auto onPayload = [this, user = Ref<NetworkUser>(&user)](const std::string* vouched) {
        if (!user) return;
        user->isVouchingPayload = false;
        TakeFromBackEnd(*user, &NetworkUser::extraPayload, vouched);
        // The optional tells an empty payload that waits from none at all. It is emptied before
        // the next look-up, which may have to keep a newer one there.
        if (std::optional<std::string> next = std::exchange(user->payloadToVouch, std::nullopt))
            VouchForPayload(*user, std::move(*next));
    };
    Sibling<BackendServerManager>().VouchForPayload(user.userId, payload, {this, onPayload});
}

void NetworkUserManager::TakeFromBackEnd(NetworkUser& user, std::string NetworkUser::* field,
                                         const std::string* value) {
    // No answer and an unchanged value both end here, so members and channels hear of real changes
    // only.
    if (!value || *value == user.*field) return;
    user.*field = *value;
    AnnounceUserData(user);
}

void NetworkUserManager::AnnounceUserData(NetworkUser& user) {
    if (user.teamParty) user.teamParty->UpdatePartyToMembers();
    for (const Ref<ServerChannel>& channel : user.subscribedChannel) {
        if (const auto users = channel->AddOn<ChatUserPayload>()) users->UpdateChatUserData(user);
    }
}

void UserStatusManager::AddUserFriends(const NetworkUser& user, const AddUserFriendsMessage& request) {
    AddUserFriendsMessageResponse answer;
    std::set<std::string> answered;
    std::set<std::string>& watched = m_Watched[user.userId];
    // A full list still gets answers for those already on it. With 499 watched and a limit of 500,
    // the first of two new friends is added and the second skipped.
    for (const std::string& friendId : request.friendsId) {
        // Beyond his share, a player's list would only fill the server's memory.
        if (watched.size() >= mostWatchedPerUser && !watched.contains(friendId)) continue;
        // Both maps change together and once per pair, so asking again does not make a watcher
        // hear everything twice. Friends who are offline are watched too, though the answer leaves
        // them out.
        if (watched.insert(friendId).second) m_UserFriendConfig[friendId].push_back(user.userId);
        const Ref<NetworkUser> other = Sibling<NetworkUserManager>().GetNetworkUserFromUserId(friendId);
        // A friend named twice in one request is answered once.
        if (!other || !answered.insert(friendId).second) continue;
        answer.statuses.push_back({friendId, other->userStatus});
        // Told that he is there, the watcher is to hear that he went.
        if (other->userStatus.statusCode != 0) m_HeardThere.insert(friendId);
    }
    SendUnnamedMessage(user.clientId, std::move(answer), NetworkUtility::MaxBufferSize);
}

void UserStatusManager::OnUserStatusUpdate(const NetworkUser& user) {
    // While one waits for the pace, a call is due already: it sends whatever is latest then.
    if (m_Unheard.insert(user.userId).second) Announce(user.userId);
}

void UserStatusManager::Announce(const std::string& userId) {
    // Nothing is left to tell if the user went while the call was due, or if another call has
    // already sent his status.
    if (!m_Unheard.contains(userId)) return;
    const Ref<NetworkUser> user = Sibling<NetworkUserManager>().GetNetworkUserFromUserId(userId);
    if (!user) {
        m_Unheard.erase(userId);
        return;
    }
    // The id stays in m_Unheard while waiting, so further changes start no calls of their own. Of
    // 12 changes at once, ten go out, the eleventh waits about a second, and what is sent then is
    // the twelfth.
    if (!TakeOrRetry(m_Announcements, userId, {this, [this, userId] { Announce(userId); }})) return;
    m_Unheard.erase(userId);
    Send(userId, user->userStatus);
}

// Skips the pace, and needs the offline status already set on the user: any other code would mark
// him as there again.
void UserStatusManager::OnUserGone(const NetworkUser& user) {
    m_Unheard.erase(user.userId);
    // Watchers who were never told that he came, his statuses having waited, need not hear that he went.
    if (m_HeardThere.contains(user.userId)) Send(user.userId, user.userStatus);
}

void UserStatusManager::Send(const std::string& userId, const ChatUserStatus& status) {
    // Noted even when nobody watches him, so the mark follows the last status sent, not who
    // received it.
    if (status.statusCode == 0) {
        m_HeardThere.erase(userId);
    } else {
        m_HeardThere.insert(userId);
    }
    const auto watchers = m_UserFriendConfig.find(userId);
    if (watchers == m_UserFriendConfig.end()) return;
    std::vector<ClientId> clients;
    for (const std::string& id : watchers->second) {
        if (const auto watcher = Sibling<NetworkUserManager>().GetNetworkUserFromUserId(id))
            clients.push_back(watcher->clientId);
    }
    SendUnnamedMessage(clients, OnUserStatusChanged{status.statusCode, userId, status.message});
}

// Walks the user's own list, so only the watcher lists that name him are touched. Those who watch
// him stay in m_UserFriendConfig and hear of him when he returns.
void UserStatusManager::RemoveDisconnectedPlayerObserving(const std::string& userId) {
    for (const std::string& watched : m_Watched[userId]) {
        std::vector<std::string>& watchers = m_UserFriendConfig[watched];
        std::erase(watchers, userId);
        // Dropping empty lists keeps the map from growing with each id that was ever watched.
        if (watchers.empty()) m_UserFriendConfig.erase(watched);
    }
    m_Watched.erase(userId);
}

}  // namespace NORV::Chat::Server
