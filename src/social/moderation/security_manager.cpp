/*
 * Turns ban, lift and ban-list events into back-end calls and carries the answers into the shared
 * ban list, the stored count and the chat. A request is kept in a member while its call runs,
 * because the answer handler needs the callback and player details that the answer does not bring.
 * A successful ban or lift ends with a private notice to the player concerned. The same class on
 * that player's phone receives it in OnPrivateMessageReceived and reads the bans again. Login and
 * the end of a day keep the count in step.
 */
#include "social/moderation/security_manager.h"

#include "backend/data/backend_events.h"
#include "backend/data/backend_player.h"
#include "backend/data/cloud_function.h"
#include "backend/data/remote_settings.h"
#include "core/data/scene_flow.h"
#include "core/data/user_ban_data.h"
#include "core/data/variables.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/preferences.h"
#include "platform/localization/localization.h"
#include "social/data/banned_users_data.h"
#include "social/data/chat_events.h"
#include "social/data/in_app_chat_service.h"
#include "social/data/moderation_records.h"

namespace NORV::Velkor {
namespace {

/// The stored count of the moderator's bans today.
constexpr char CurrentBansPreference[] = "CurrentAdminBansCount";

const BackendPlayer& Me() {
    return Asset<BackendPlayerScriptableData>()->Value();
}

/// The back-end's answers are string keys; a refusal of its own words is told as a failure.
std::string ShownMessage(const std::string& message) {
    return Localization::Find(message) ? message : "Something went wrong";
}

// Gates only the fetching of the ban list. Bans and lifts are sent without this check and the
// back-end answers them with a refusal if need be.
bool IsBanListModerator() {
    const auto& list = Asset<RemoteSettingsData>()->remoteSettings.gameSettings.LiveOpsAdminBackendIDList;
    return std::ranges::find(list, Me().BackendId()) != list.end();
}

}  // namespace

int SecurityManager::CurrentBans() {
    return Preferences::GetInt(CurrentBansPreference);
}

void SecurityManager::OnManagerCreate() {
    // Bound to the manager, so they end with it.
    Asset<BanUserScriptableEvent>()->AddListener(this, &SecurityManager::OnBanUser);
    Asset<BackendLoginScriptableEvent>()->AddListener(this, &SecurityManager::OnBackendLogin);
    Asset<PrivateMessageEvent>()->AddListener(this, &SecurityManager::OnPrivateMessageReceived);
    Asset<UnBanUserScriptableEvent>()->AddListener(this, &SecurityManager::OnUnBanUser);
    Asset<GetBannedUsersListEvent>()->AddListener(this, &SecurityManager::OnGetBannedUserList);
    Asset(Events::DayComplete)->AddListener(this, &SecurityManager::OnDayCompleteEvent);
}

// Fetches the list with no callback of its own, so a moderator's list is filled before any screen
// asks for it. Login data without the count leaves the stored one as it was.
void SecurityManager::OnBackendLogin(const LoginResult& login) {
    GetBannedUsersList();
    if (const DataRecord* bans = login.ReadOnlyData.Find(Constant::CurrentAdminBansKey)) {
        Preferences::SetInt(CurrentBansPreference, std::atoi(bans->Value.c_str()));
    }
}

// The callback must be stored before the call, since a player who is not a moderator is answered
// inside GetBannedUsersList itself.
void SecurityManager::OnGetBannedUserList(const Action<bool>& callback) {
    m_BannedUsersResponseAction = callback;
    GetBannedUsersList();
}

void SecurityManager::GetBannedUsersList() {
    // The back-end answers only its moderators; the others are not asked.
    if (!IsBanListModerator()) {
        // The member is emptied before the callback runs, so each callback is called once and may
        // ask for the list again from inside without its new request being wiped.
        if (m_BannedUsersResponseAction) std::exchange(m_BannedUsersResponseAction, {})(false);
        return;
    }
    CallPlain<GetBannedListResult>(Constant::FunctionGetBannedList, BackendCommonFunctionRequest(),
                                   {this, &SecurityManager::OnBannedList});
}

void SecurityManager::OnBannedList(const FunctionAnswer<GetBannedListResult>& answer) {
    // Taken out first, so that no path below leaves a used callback behind. It is empty when the
    // fetch came from a login.
    const Action<bool> callback = std::exchange(m_BannedUsersResponseAction, {});
    if (answer.error) {
        Log::Error("error in ban list response : " + answer.Message());
        if (callback) callback(false);
        return;
    }
    // A refusal leaves the earlier list in place. The list is set before the callback runs, so a
    // screen can read it from there.
    if (answer.Succeeded()) Asset<BannedUsersData>()->SetValue(answer.result.banData);
    if (callback) callback(answer.Succeeded());
    Log::Info("ban list response is " + answer.result.errorMessage);
}

void SecurityManager::OnBanUser(const BanUser& request) {
    m_BanUser = request;
    AddBan();
}

void SecurityManager::AddBan() {
    // A duration of 0 hours means a ban without end. Otherwise the end is an absolute time in
    // ticks: 24 hours from a DateTimeVariable of noon gives noon of the next day.
    const int64_t until = m_BanUser.banDurationHours == 0
                              ? ModuleBanStatus::WithoutEnd
                              : Asset<DateTimeVariable>()->Value().AddHours(m_BanUser.banDurationHours).Ticks();
    // A player already in the list has a record in the back-end, whose id goes along with the
    // request; for anyone else the text "null" is sent in its place.
    const BanData* known = Asset<BannedUsersData>()->Find(m_BanUser.backendID);
    const BanUserModuleRequest request{
        .DatabaseID = known ? known->DatabaseID : "null",
        .BackendIDToBan = m_BanUser.backendID,
        .BanData = {{EnumName(m_BanUser.moduleBanType), m_BanUser.reason, until}},
    };
    CallWrapped<BanUserModuleResult>(Constant::FunctionBanUserModule, request, {this, &SecurityManager::OnBanAnswer});
}

// Each path answers the requester once: a failed call with the general message, a refusal or a
// success with the back-end's own key, passed through ShownMessage.
void SecurityManager::OnBanAnswer(const FunctionAnswer<BanUserModuleResult>& answer) {
    const auto respond = [this](bool isSuccess, const std::string& message) {
        if (m_BanUser.response) m_BanUser.response(isSuccess, ShownMessage(message));
    };
    if (answer.error) {
        Log::Error("error in ban user module response : " + answer.Message());
        return respond(false, "Something went wrong");
    }
    const BanUserModuleResult& result = answer.result;
    // A refusal is answered too, so that the screen that waits for it can let go.
    if (!answer.Succeeded()) {
        Log::Info("response is " + result.errorMessage);
        return respond(false, result.errorMessage);
    }
    // The call can succeed without the player being banned. That is told as a success, but the
    // list, the count and the chat stay untouched.
    if (!result.IsPlayerBanned) return respond(true, result.errorMessage);

    BanData banned{result.DatabaseID, result.PlayerId, result.BannedBy, result.activeModuleBanStatusList};
    // Overwriting a known entry keeps one entry per player, since Find looks entries up by player.
    // The pointer is not used after the push_back in the other branch, which may move the entries.
    if (BanData* known = Asset<BannedUsersData>()->Find(result.PlayerId)) {
        *known = std::move(banned);
    } else {
        Asset<BannedUsersData>()->Value().push_back(std::move(banned));
    }
    SendBanMessages();
    // Takes the back-end's total instead of adding one, so bans made on another device are counted
    // too.
    Preferences::SetInt(CurrentBansPreference, result.currentBansCount);
    Log::Info("response is " + result.errorMessage);
    respond(true, result.errorMessage);
}

// Reads m_BanUser for the name, avatar and tag, which the answer does not hold, so it has to run
// while that request is still the current one.
void SecurityManager::SendBanMessages() {
    const auto notice = std::make_shared<RefreshDataPrivateMessage>();
    notice->refreshDataType = RefreshDataType::Banned;
    Asset<InAppChatServiceData>()->Service().SendPrivateMessage(m_BanUser.backendID, notice, true);

    const auto announcement = std::make_shared<ChannelAnnouncementMessage>();
    announcement->playerTagData = m_BanUser.playerTagData;
    announcement->SetAnnouncementMessage(AnnouncementUserBannedConfig{.bannedPlayerName = m_BanUser.playerName,
                                                                      .adminName = Me().DisplayName(),
                                                                      .adminId = Me().BackendId(),
                                                                      .bannedAvatarUrl = m_BanUser.avatarUrl,
                                                                      .bannedUserId = m_BanUser.backendID});
    // The private notice above makes the banned phone act; this one goes to the global channel and
    // names both the player and the moderator.
    Asset<SendChannelMessageScriptableEvent>()->Raise({Constant::GlobalChannel, announcement, true});
}

// Unlike a ban, a lift names one module, so a player banned in two modules stays banned in the
// other. Without a known entry DatabaseID keeps its default.
void SecurityManager::OnUnBanUser(const UnBanUser& request) {
    m_UnBanUser = request;
    m_BackendId = request.playerId;
    const BanData* known = Asset<BannedUsersData>()->Find(request.playerId);
    UnBanUserModuleRequest lift{.BackendIDToUnBan = request.playerId, .moduleBanType = request.moduleBanType};
    if (known) lift.DatabaseID = known->DatabaseID;
    CallWrapped<UnBanUserModuleResult>(Constant::FunctionUnBanUserModule, lift,
                                       {this, &SecurityManager::OnUnBanAnswer});
}

void SecurityManager::OnUnBanAnswer(const FunctionAnswer<UnBanUserModuleResult>& answer) {
    const auto respond = [this](bool isSuccess, const std::string& message, bool isFree) {
        if (m_UnBanUser.response) m_UnBanUser.response(isSuccess, ShownMessage(message), isFree);
    };
    if (answer.error) {
        Log::Error("error in unban user module response : " + answer.Message());
        return respond(false, "Something went wrong", false);
    }
    const UnBanUserModuleResult& result = answer.result;
    Log::Info("unban user module response is " + result.errorMessage);
    if (!answer.Succeeded()) return respond(false, result.errorMessage, false);

    // An answer without activeBanList means that no ban is left. With one, it holds the bans that
    // remain after this lift.
    const bool isFree = !result.activeBanList.has_value();
    const Asset<BannedUsersData> banned;
    // A free player leaves the list; one who is still banned elsewhere keeps the entry with the
    // shorter set of bans. The known pointer is dead once erase_if has run, so nothing may use it
    // after that branch.
    if (BanData* known = banned->Find(m_BackendId)) {
        if (isFree) {
            std::erase_if(banned->Value(), [&](const BanData& ban) { return ban.PlayerId == m_BackendId; });
        } else {
            known->moduleBanStatusList = *result.activeBanList;
        }
    }
    // Sent whether or not the list held the player, and also when other bans remain, since the
    // phone then has to read the remaining ones.
    const auto notice = std::make_shared<RefreshDataPrivateMessage>();
    notice->refreshDataType = RefreshDataType::Unbanned;
    notice->customData = m_UnBanUser.moduleBanType;
    Asset<InAppChatServiceData>()->Service().SendPrivateMessage(m_BackendId, notice, true);
    respond(true, result.errorMessage, isFree);
}

// Other chat messages fail the cast and are ignored, as are the player's own messages, which are
// recognised by the flag or by the sender's id.
void SecurityManager::OnPrivateMessageReceived(const ChatMessagePtr& message) {
    const auto* notice = dynamic_cast<const RefreshDataPrivateMessage*>(message.get());
    if (!notice || message->isMineMessage || message->senderId == Me().BackendId()) return;
    if (notice->refreshDataType != RefreshDataType::Banned && notice->refreshDataType != RefreshDataType::Unbanned) {
        return;
    }
    // The notice is only a signal. The bans themselves are read from the player's read-only data,
    // so the content of the message never sets them.
    BackendClient::Instance().Send(GetReadOnlyDataRequest{.Keys = {Constant::ModuleBanStatusKey}},
                                   {this,
                                    [](const DataResult& result) {
                                        // Stays empty when there is no record, and the assignment
                                        // below then clears the bans held on the phone. On a
                                        // failed request the old bans stay.
                                        std::vector<ModuleBanStatus> bans;
                                        if (const DataRecord* stored = result.Data.Find(Constant::ModuleBanStatusKey)) {
                                            bans =
                                                TryFromJson<std::vector<ModuleBanStatus>>(stored->Value).value_or(bans);
                                        }
                                        Asset<UserBanScriptableData>()->Value().moduleBanStatusList = std::move(bans);
                                    }},
                                   {this, [](const BackendError& error) {
                                        Log::Error("Error in getting user data after ban : {0}", EnumName(error.Code));
                                        Log::Error("Error message is " + error.Message);
                                    }});
}

void SecurityManager::OnDayCompleteEvent() {
    m_IsDayComplete = true;
    ResetCurrentAdminBansCount();
}

void SecurityManager::ResetCurrentAdminBansCount() {
    // Taking the flag and clearing it in one step lets one finished day cause one reset; a call
    // without a finished day does nothing.
    if (!std::exchange(m_IsDayComplete, false)) return;
    // The back-end keeps the real count and starts it again each day; the phone's copy follows.
    UpdateUserReadOnlyData(Constant::CurrentAdminBansKey, "0", DataPermission::Private,
                           {this, [](const FunctionAnswer<UpdateUserReadOnlyDataResult>& answer) {
                                if (!answer.Succeeded()) {
                                    return Log::Info("Error in updating CurrentAdminBans : " + answer.Message());
                                }
                                Log::Info("updated CurrentAdminBans");
                                // Zeroed only after the back-end has accepted the "0". Otherwise
                                // the phone keeps its old count until the next ban or login brings
                                // one.
                                Preferences::SetInt(CurrentBansPreference, 0);
                            }});
}

}  // namespace NORV::Velkor
