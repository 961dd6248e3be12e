/*
 * Keeps the player's friend list in step with the back-end and turns the UI's friend events into
 * back-end scripts. Sign-in, a sent request and chat notices lead to a fetch that rebuilds
 * `m_Friends`. Each script ends in one outcome, null or an error's name; on success the local list
 * changes, the caller is answered and, except after a block, the other player is told. Search and
 * the batch of cards both go through `GetPlayerProfileByBackendId` and its cache. Dropped requests
 * are read at sign-in, shown as one notice and cleared at the back-end once shown.
 */
#include "backend/services/friends_data_service.h"

#include "backend/data/backend_events.h"
#include "backend/data/backend_player.h"
#include "backend/data/login_payload.h"
#include "backend/take_batch.h"
#include "core/data/player_config.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/text.h"
#include "platform/localization/localization.h"
#include "services/data/notification_badge_data.h"
#include "ui/data/message_data.h"

namespace NORV::Velkor {
namespace {

const std::string& OwnId() {
    return Asset<BackendPlayerScriptableData>()->BackendId();
}

/// Names the entry for `other` in the list of `holder`.
Json Entry(const std::string& holder, const std::string& other) {
    // `Entry("A", "B")` is B as listed by A; swapping the arguments gives the mirror entry in B's
    // list, which is why callers that touch both sides build two.
    return {{"BackendId", holder}, {"FriendBackendId", other}};
}

/// Adds the tags that both players' entries are to get.
Json WithTags(Json argument, const std::string& friendId, FriendType own, FriendType other) {
    (argument["requestSendTag"] = Entry(OwnId(), friendId))["Tags"] = Json::array({EnumName(own)});
    (argument["requestReceivedTag"] = Entry(friendId, OwnId()))["Tags"] = Json::array({EnumName(other)});
    // Keys that the caller had put in stay. With own id A, friend B and the types Request and
    // Pending, the argument now also holds A's entry for B tagged Request and B's entry for A
    // tagged Pending.
    argument["senderName"] = Asset<PlayerConfigScriptableData>()->Value().playerName;
    return argument;
}

/// The name of the error that a script reports, in its log or as its own.
std::optional<std::string> ReadScriptError(const ExecuteScriptResult& result) {
    // A failed API call in the logs takes precedence over the script's own error, which is read
    // only when no log has one.
    for (const ScriptLog& log : result.Logs) {
        const auto apiError = log.Data.find("apiError");
        // An `apiError` without a name still counts as a failure: it gives an empty string, which
        // is not the same as `nullopt`.
        if (apiError != log.Data.end() && apiError->contains("errorMessage")) return apiError->value("error", "");
    }
    return result.Error ? std::optional(result.Error->Error) : std::nullopt;
}

/// The text that a refused friend request shows: one of its own for each refusal that a player can meet, by the
/// error's name, and a plain one for the rest, rather than a name that means nothing to a player.
std::string FriendRequestRefusalText(const std::string& error) {
    // The match is exact, so the empty name that `ReadScriptError` can return also ends at the
    // plain text.
    for (const char* known : {"AlreadyFriends", "DataLimitExceeded", "AccountNotFound"}) {
        if (error == known) return error;
    }
    return "Friend Request Failed";
}

// Leaves the relation alone, so callers that know it must set `friendType` themselves.
void FillCard(FriendProfile& card, const PlayerProfile& profile) {
    card.friendBackendId = profile.PlayerId;
    card.friendName = profile.DisplayName;
    card.avatarUrl = profile.AvatarUrl;
    card.playerTagData = PlayerTagData::ParseTagData(profile.Tags);
    // A statistic that the profile lacks leaves its field as it was: a reused card keeps its last
    // known level and XP, a new one its defaults.
    for (const StatisticValue& statistic : profile.Statistics) {
        if (statistic.Name == "Level") card.friendLevel = statistic.Value;
        if (statistic.Name == "XP") card.friendXp = statistic.Value;
    }
}

/// A player who is already listed keeps presence and relation. A broken entry is left out.
std::vector<FriendProfile> ReadFriends(const std::vector<FriendInfo>& entries, FriendsData& listed) {
    std::vector<FriendProfile> cards;
    for (const FriendInfo& entry : entries) {
        // Only the first tag decides the relation; further tags are ignored, and a first tag that
        // names no `FriendType` makes the entry broken.
        const auto type = entry.Tags.empty() ? std::nullopt : ParseEnum<FriendType>(entry.Tags.front());
        if (!type || !entry.Profile) {
            Log::Error("The friend entry of {} lacks its tag or its profile", entry.PlayerId);
            continue;
        }
        // `known` points into `listed`, not into `cards`, so growing `cards` on the next line
        // can't invalidate it.
        const FriendProfile* known = listed.GetFriendProfileByBackendId(entry.PlayerId);
        FriendProfile& card = cards.emplace_back(known ? *known : FriendProfile());
        FillCard(card, *entry.Profile);
        // Has to follow `FillCard`, which has just written the profile's own name into the same
        // field.
        card.friendName = IsBlank(entry.DisplayName) ? Constant::NamelessFriend : entry.DisplayName;
        card.friendType = *type;
    }
    // Holds nobody but the players in `entries`, so a friend whom the back-end no longer lists
    // drops out when this replaces the old list.
    return cards;
}

}  // namespace

void FriendsDataService::AddListeners() {
    Asset<BackendLoginScriptableEvent>()->AddListener(this, [this](const LoginResult& login) {
        UpdateFriendsData();
        const auto dropped =
            ReadPlayerData<DroppedFriendRequests>(login.ReadOnlyData, Constant::ReadOnlyDroppedFriendRequests);
        // Replaces what an earlier sign-in left, also when the record is absent, so the list never
        // mixes two sign-ins.
        m_DroppedRequests = dropped ? dropped->requests : std::vector<DroppedFriendRequest>();
        // At a sign-in before the game is up, the `GameInitialized` listener below shows the
        // notices; at a later one they are shown from here.
        if (VelkorManager::IsGameInitialized()) ShowDroppedRequests();
    });
    Asset(Events::GameInitialized)->AddListener(this, &FriendsDataService::ShowDroppedRequests);
    Asset<BackendSendFriendRequestEvent>()->AddListener(this, &FriendsDataService::SendFriendRequest);
    Asset<BackendAcceptFriendRequestEvent>()->AddListener(this, &FriendsDataService::AcceptFriendRequest);
    Asset<BackendRejectFriendRequestEvent>()->AddListener(this, &FriendsDataService::RejectFriend);
    Asset<BackendBlockFriendEvent>()->AddListener(this, &FriendsDataService::BlockFriends);
    Asset<RefreshDataReceivedEvent>()->AddListener(this, &FriendsDataService::OnPrivateMessage);
    Asset<BackendSearchOtherPlayerEvent>()->AddListener(this, &FriendsDataService::SearchPlayerByDisplayName);
    Asset<GetOtherBackendPlayersEvent>()->AddListener(
        this, [this](const GetOtherBackendPlayersArgs& args) { StartTask(this, GetPlayersProfilesBatchAsync(args)); });
}

// On failure the old list stays and only the log tells of it.
void FriendsDataService::UpdateFriendsData(Action<> onUpdated) {
    const auto onResult = [this, onUpdated](const FriendsResult& result) {
        // `ReadFriends` needs the old list for presence, so it has to finish reading `m_Friends`
        // before `Initialize` replaces it. The callback comes last and therefore sees the new
        // list.
        m_Friends->Initialize(ReadFriends(result.Friends, *m_Friends));
        m_Friends->friendDataUpdated();
        onUpdated();
    };
    BackendClient::Instance().Send(GetFriendsRequest(), {this, onResult},
                                   {this, [] { Log::Error("Something Wrong In GetFriends List"); }});
}

void FriendsDataService::SendFriendRequest(const SendFriendRequestArg& request) {
    const std::string& friendId = request.friendBackendId;
    Log::Info(":::::: " + OwnId() + " req to " + friendId);
    const Json entries = {{"requestSend", Entry(OwnId(), friendId)}, {"requestReceived", Entry(friendId, OwnId())}};
    // Captures the request by value, because the answer can arrive after the event's argument is
    // gone.
    const auto onOutcome = [this, request](const std::string* error) {
        if (error) return request.responseAction(request.friendBackendId, false, FriendRequestRefusalText(*error));
        // A player who isn't listed yet has no card to change here; the fetch two lines below
        // brings him in.
        SetFriendUpdatedType(request.friendBackendId, FriendType::Request);
        request.responseAction(request.friendBackendId, true, "");
        UpdateFriendsData();
        // On the receiver's side, `OnPrivateMessage` answers this type with a fetch and, if the
        // list agrees, a badge.
        m_SendRefreshDataEvent->Raise({request.friendBackendId, RefreshDataType::PendingFriendRequest});
    };
    RunScript(Constant::SendFriendRequestServerScriptFunctionName,
              WithTags(entries, friendId, FriendType::Request, FriendType::Pending), {this, onOutcome});
}

// Unlike sending, accepting fetches nothing: it only changes the card's type, so a player who
// isn't in the local list stays out of it until the next fetch.
void FriendsDataService::AcceptFriendRequest(const AcceptFriendRequestArg& request) {
    const auto onOutcome = [this, request](const std::string* error) {
        if (error) return request.responseAction(false);
        SetFriendUpdatedType(request.friendBackendId, FriendType::Friend);
        request.responseAction(true);
        m_SendRefreshDataEvent->Raise({request.friendBackendId, RefreshDataType::ApprovedFriendRequest});
        // Adds the friend to this player's chat; the message above makes the other side do the
        // same once its own fetch confirms the friendship.
        m_AddFriendToChatEvent->Raise(request.friendBackendId);
    };
    RunScript(Constant::AcceptFriendRequestServerScriptFunctionName,
              WithTags({}, request.friendBackendId, FriendType::Friend, FriendType::Friend), {this, onOutcome});
}

// The blocked player gets no message, so his list shows `BlockedBy` only after its next fetch. The
// card stays in the own list, as `Blocked`.
void FriendsDataService::BlockFriends(const BlockFriendArg& request) {
    const auto onOutcome = [this, request](const std::string* error) {
        if (!error) SetFriendUpdatedType(request.backendId, FriendType::Blocked);
        request.responseAction(!error);
    };
    RunScript(Constant::BlockFriendRequestServerScriptFunctionName,
              WithTags({}, request.backendId, FriendType::Blocked, FriendType::BlockedBy), {this, onOutcome});
}

void FriendsDataService::RejectFriend(const RejectFriendRequestArg& request) {
    const std::string& friendId = request.friendBackendId;
    const auto onOutcome = [this, request](const std::string* error) {
        if (error) return request.responseAction(false);
        // The card goes before listeners are told and the caller is answered, so both find the
        // list without it.
        m_Friends->RemovePlayerByBackend(request.friendBackendId);
        m_SendRefreshDataEvent->Raise({request.friendBackendId, RefreshDataType::DeniedFriendRequest});
        m_Friends->friendDataUpdated();
        request.responseAction(true);
    };
    RunScript(Constant::RejectFriendRequestServerScriptFunctionName,
              {{"request", Entry(OwnId(), friendId)}, {"request1", Entry(friendId, OwnId())}}, {this, onOutcome});
}

// Joins two kinds of failure into one outcome: a call that never succeeded gives the error's code
// name, and a script that ran but reported trouble gives the name from `ReadScriptError`. A log
// with `"error": "AlreadyFriends"` and an `errorMessage` thus reaches the outcome as
// "AlreadyFriends".
void FriendsDataService::RunScript(const char* name, Json argument, ScriptOutcome outcome) {
    const auto onResult = [outcome](const ExecuteScriptResult& result) {
        const std::optional<std::string> error = ReadScriptError(result);
        // The pointer is to a local, so an outcome may use the name only during the call and must
        // copy it to keep it.
        outcome(error ? &*error : nullptr);
    };
    const auto onError = [outcome](const BackendError& error) {
        Log::Info(":::::::::: " + error.Message + " ::::::::::");
        outcome(&error.CodeName);
    };
    BackendClient::Instance().Send(ExecuteScriptRequest{name, std::move(argument)}, {this, onResult}, {this, onError});
}

// Changes the card in place and notifies listeners even when no card was found.
void FriendsDataService::SetFriendUpdatedType(const std::string& playerId, FriendType type) {
    if (FriendProfile* card = m_Friends->GetFriendProfileByBackendId(playerId)) {
        card->friendType = type;
    } else {
        Log::Error("Didn't get friend profile in friend list.");
    }
    m_Friends->friendDataUpdated();
}

// False for a player who isn't listed, whatever the type asked for.
bool FriendsDataService::HasFriendType(const std::string& playerId, FriendType type) {
    const FriendProfile* card = m_Friends->GetFriendProfileByBackendId(playerId);
    return card && card->friendType == type;
}

void FriendsDataService::ShowDroppedRequests() {
    // Leaves out the receivers already told in this run; if that was all of them, no notice is
    // raised.
    std::erase_if(m_DroppedRequests,
                  [this](const DroppedFriendRequest& request) { return m_ToldReceivers.contains(request.receiverId); });
    if (m_DroppedRequests.empty()) return;
    // One notice stands for the whole list and names only its last entry: for receivers A, B and C
    // it takes the plural text with C's name, while all three ids go into `shown`.
    const std::string& name = m_DroppedRequests.back().receiverName;
    const std::string shownName = IsBlank(name) ? Localized("Guest Driver") : name;
    const char* text = m_DroppedRequests.size() == 1 ? "Friend Request Dropped" : "Friend Requests Dropped";
    Json shown = Json::array();
    for (const DroppedFriendRequest& request : m_DroppedRequests) {
        shown.push_back(request.receiverId);
        m_ToldReceivers.insert(request.receiverId);
    }
    // `name` refers into this list, so clearing has to wait until `shownName` and `shown` hold
    // their copies.
    m_DroppedRequests.clear();
    // Cleared once the player has seen it: a notice that waits its turn behind another, or a game closed before
    // it came, is told again at the next sign-in.
    const auto clear = [this, shown] {
        // After a failure the back-end still has the notices; `m_ToldReceivers` keeps them from
        // being repeated in this run.
        const auto onOutcome = [](const std::string* error) {
            if (error) Log::Warning("The dropped friend requests' notices stay: {}", *error);
        };
        RunScript(Constant::ClearDroppedFriendRequestsScriptFunctionName, {{"receiverIds", shown}}, {this, onOutcome});
    };
    Asset<ShowToastMessageEvent>()->Raise({.messageKey = Localized(text, shownName),
                                           .messageType = MessageType::Warning,
                                           .isNotice = true,
                                           .onShown = {this, clear}});
}

// Anybody can send such a message, so it counts only as far as the back-end's list bears it out.
void FriendsDataService::OnPrivateMessage(const RefreshDataNotice& notice) {
    const std::string sender = notice.playerId;
    if (sender == OwnId()) return;
    // Both callbacks run after the fetch has replaced the list, so they judge the sender by the
    // back-end's tag and not by the message. If the sender isn't tagged Pending there, no badge
    // appears.
    const auto showBadge = [this, sender] {
        if (!HasFriendType(sender, FriendType::Pending)) return;
        // The key ends in the sender's id, so every sender has an entry of his own and a repeated
        // message sets the same one again.
        Asset<NotificationBadgeData>()->setNotificationData(Constant::FriendRequestReceivedNotification + sender,
                                                            {.showCount = true});
    };
    const auto addToChat = [this, sender] {
        if (HasFriendType(sender, FriendType::Friend)) m_AddFriendToChatEvent->Raise(sender);
    };
    switch (notice.type) {
        case RefreshDataType::PendingFriendRequest:
            UpdateFriendsData({this, showBadge});
            break;
        case RefreshDataType::DeniedFriendRequest:
            // Needs no callback: the fetched list no longer holds the sender if the back-end
            // removed the entry.
            UpdateFriendsData();
            break;
        case RefreshDataType::ApprovedFriendRequest:
            UpdateFriendsData({this, addToChat});
            break;
        default:
            Log::Error("Not Get refresh data type.");
    }
    Log::Info("Msg type :: {0} from {1} ({2}).", notice.type, sender, notice.playerName);
}

// Tries the text as a display name first and, only if no account has that name, as a back-end id.
// Any other error ends the search at once.
void FriendsDataService::SearchPlayerByDisplayName(const BackendSearchOtherPlayerArg& search) {
    const auto onFound = [this, search](const FindPlayerResult& found) {
        GetPlayerProfileByBackendId(found.PlayerId, search.responseAction);
    };
    const auto onError = [this, search](const BackendError& error) {
        if (error.Code != BackendErrorCode::AccountNotFound)
            return search.responseAction(false, "something went wrong", nullptr);
        GetPlayerProfileByBackendId(search.searchString, search.responseAction);
    };
    BackendClient::Instance().Send(FindPlayerRequest{search.searchString}, {this, onFound}, {this, onError});
}

void FriendsDataService::GetPlayerProfileByBackendId(const std::string& playerId, FriendProfileAction action) {
    // A hit is answered before this method returns, so callers must be ready for their action to
    // run inside the call. The pointer goes into a `std::map`, whose elements stay in place when
    // others are added.
    if (const auto cached = m_OtherPlayersCache.find(playerId); cached != m_OtherPlayersCache.end()) {
        return action(true, "", &cached->second);
    }
    const auto onResult = [this, playerId, action](const PlayerProfile& profile) {
        Log::Info("Got searched player.");
        // The entry is made only once a profile has arrived, so a failed fetch leaves no empty
        // card behind and a later call asks again.
        FriendProfile& card = m_OtherPlayersCache[playerId];
        FillCard(card, profile);
        action(true, "", &card);
    };
    const auto onError = [action](const BackendError& error) {
        Log::Error("Didn't get player account by backend id.");
        const bool isUnknown = error.Code == BackendErrorCode::AccountNotFound;
        action(false, isUnknown ? "Player account not found" : "something went wrong", nullptr);
    };
    BackendClient::Instance().Send(GetProfileRequest{playerId}, {this, onResult}, {this, onError});
}

// Takes its arguments by value, because the coroutine goes on after the caller's event has ended.
// Twelve ids are asked for in groups of 5, 5 and 2, with a pause of 100 ms after the first and the
// second group.
Routine FriendsDataService::GetPlayersProfilesBatchAsync(GetOtherBackendPlayersArgs args) {
    constexpr int GroupSize = 5;
    constexpr double PauseMilliseconds = 100;

    std::vector<FriendProfile> cards;
    while (!args.backendIds.empty()) {
        std::vector<Completion<FriendProfile>> pending;
        for (const std::string& playerId : TakeBatch(args.backendIds, GroupSize)) {
            // The lambda holds its own copy of the completion, so it doesn't depend on where
            // `pending` keeps its elements as it grows.
            const auto settle = [answer = pending.emplace_back()](bool, const std::string& message,
                                                                  const FriendProfile* card) {
                card ? answer.Set(*card) : answer.Fail(message);
            };
            GetPlayerProfileByBackendId(playerId, {this, settle});
        }
        std::vector<FriendProfile> group;
        try {
            // Awaits in the order of asking, so the cards keep the order of the ids whichever
            // answer comes first.
            for (const Completion<FriendProfile>& answer : pending) group.push_back(co_await answer);
        } catch (const std::runtime_error& failure) {
            Log::Warning("Failed to load profile: {}", failure.what());
            // One failure ends the whole batch and discards its group. If the seventh of twelve
            // ids fails, the caller has had five single cards and now gets `false` with those
            // five.
            co_return args.responseAction(false, failure.what(), cards);
        }
        // The pointer is good only during the call, since the next card may make `cards` move its
        // elements.
        for (const FriendProfile& card : group) args.singleResponseAction(true, "", &cards.emplace_back(card));
        if (!args.backendIds.empty()) co_await Milliseconds(PauseMilliseconds);
    }
    // An empty id list comes straight here and succeeds with no cards.
    args.responseAction(true, "", cards);
}

}  // namespace NORV::Velkor
