/*
 * Signs the player in and decides whether he may enter the game. An account that lacks its profile
 * or its default inventory first goes through a grant, and `m_GrantedPlayerId` carries that fact
 * to the next sign-in, so that a grant without effect ends in an error instead of a loop.
 * Otherwise `CompleteLogin` checks version and maintenance, asks for the segments, stores the
 * player, raises the login event and only then applies the later data. Account bans are read from
 * a failed sign-in's error, feature bans from the data of a successful one.
 */
#include "backend/services/login_service.h"

#include "backend/data/backend_player.h"
#include "backend/data/remote_settings.h"
#include "core/data/title_configs.h"
#include "core/data/user_ban_data.h"
#include "core/data/variables.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/json_record.h"
#include "platform/phone/device.h"

namespace NORV::Velkor {

DEFINE_JSON(LoginKeys, (), (titleDataKeys, readonlyDataKeys));

namespace {

struct CheckForBanResult : BackendCommonFunctionResult {
    /// Absent when no ban is left.
    std::optional<std::vector<ModuleBanStatus>> activeBanList;
};
DEFINE_JSON(CheckForBanResult, (BackendCommonFunctionResult), (activeBanList));

void LogBackendError(const BackendError& error) {
    Log::Error("Backend Error : " + ToJson(error));
}

// Each detail maps a reason to its end times, of which only the first is read. With no end, or one
// that can't be parsed, the ban is `Indefinite` and `bannedUntil` keeps its old value: `{"Spam":
// []}` gives the reason "Spam" without an end. Of several reasons, the last one stays.
void ReadAccountBan(const BackendError& error, UserBanConfig& ban) {
    for (const auto& [reason, ends] : error.Details) {
        const std::optional<DateTime> end = ends.empty() ? std::nullopt : DateTime::Parse(ends.front());
        ban.reason = reason;
        ban.banType = end ? BanType::Banned : BanType::Indefinite;
        if (end) ban.bannedUntil = *end;
        Log::Warning("Ban Reason : " + reason);
    }
}

}  // namespace

LoginService::LoginService() : m_Keys(LoadTuning<LoginKeys>("tuning/login.json")) {}

void LoginService::LoginWithCustomId(const std::string& customId) {
    Log::Info("Login with custom id");
    Login({CredentialKind::CustomId, customId});
}

void LoginService::Login(Credential credential, Action<> onFailure) {
    const SignInRequest request{.Identity = std::move(credential),
                                .TitleDataKeys = m_Keys.titleDataKeys,
                                .ReadOnlyDataKeys = m_Keys.readonlyDataKeys};
    const auto onError = [this, onFailure](const BackendError& error) {
        // The caller's own handler runs before the error or ban event goes out to everybody else.
        onFailure();
        OnLoginFail(error);
    };
    BackendClient::Instance().Send(request, {this, &LoginService::OnLoginSuccess}, {this, onError});
}

// Both outcomes go to `linkingProfileResponse`; neither signs the player in again nor touches his
// stored data.
void LoginService::Link(Credential credential) {
    const auto onLinkSuccess = [this] { linkingProfileResponse(true, "Successfully Linked Account"); };
    const auto onLinkingFail = [this](const BackendError& error) {
        LogBackendError(error);
        linkingProfileResponse(false, error.Message);
    };
    BackendClient::Instance().Send(LinkAccountRequest{std::move(credential)}, {this, onLinkSuccess},
                                   {this, onLinkingFail});
}

void LoginService::OnLoginSuccess(const LoginResult& result) {
    // The exchange also forgets the grant, so it counts for one sign-in only. After a grant for
    // P1, P1 coming back without the mark is an error, while P2 gets a grant of his own.
    const bool followsGrant = std::exchange(m_GrantedPlayerId, {}) == result.PlayerId;
    if (result.Profile && result.ReadOnlyData.contains(Constant::UserDataDefaultInventoryGranted)) {
        StartTask(this, CompleteLogin(result));
    } else if (followsGrant) {
        OnLoginFail(BackendError::Make(BackendErrorCode::InternalError, "The default inventory was not granted"));
    } else {
        GrantDefaultInventories(result);
    }
}

void LoginService::OnLoginFail(const BackendError& error) {
    // A failed sign-in also forgets the grant, so the next successful one may ask for it again.
    m_GrantedPlayerId.clear();
    LogBackendError(error);
    if (error.Code != BackendErrorCode::AccountBanned) return m_LoginErrorEvent->Raise(error);
    // The ban has to be filled in before the event below, whose listeners may read it. A banned
    // account raises that event in place of the login error.
    ReadAccountBan(error, m_UserBan->Value());
    Asset(Events::BackendAccountBanned)->Raise();
}

void LoginService::GrantDefaultInventories(const LoginResult& result) {
    // Once set, the flag stays: the sign-in that creates the account ends in the grant, and the
    // later one that completes would no longer report it as new.
    m_IsNewlyCreated = m_IsNewlyCreated || result.NewlyCreated;
    const auto onAnswer = [this,
                           playerId = result.PlayerId](const FunctionAnswer<BackendCommonFunctionResult>& answer) {
        if (answer.error) return m_LoginErrorEvent->Raise(*answer.error);
        // Set before the event, because a listener may start the next sign-in at once.
        m_GrantedPlayerId = playerId;
        Asset(Events::PlayerCreated)->Raise();
    };
    CallPlain(Constant::FunctionGrantDefaultInventories, BackendCommonFunctionRequest(), {this, onAnswer});
}

Routine LoginService::CompleteLogin(LoginResult result) {
    try {
        // Ends without a login event or an error; the check that failed has already raised its own
        // message.
        if (!ApplyRemoteSettings(result)) co_return;
        // Without an answer the player is in no segment.
        auto segments = (co_await BackendClient::Instance().Ask(GetSegmentsRequest())).result.Segments;
        // `result` is moved from here, so the lines below read the login back from the stored
        // player.
        m_BackendPlayer->Initialize(BackendPlayer(std::move(result), std::move(segments), m_IsNewlyCreated));
        m_LoginEvent->Raise(m_BackendPlayer->Login());
    } catch (const std::exception& fault) {
        Log::Exception(fault, "signing in");
        m_LoginErrorEvent->Raise(BackendError::Make(BackendErrorCode::Unknown, fault.what()));
        co_return;
    }
    // Outside the `try`, because the login has been reported by now and a fault here must not be
    // announced as a failed sign-in.
    ApplyLaterData(m_BackendPlayer->Login());
}

// Without remote settings the player passes. An outdated game stops at the version check, so only
// one of the two messages is raised.
bool LoginService::ApplyRemoteSettings(const LoginResult& result) {
    const std::string* settings = result.TitleData.Find("RemoteSettings");
    if (!settings) return true;
    m_RemoteSettings->remoteSettings = FromJson<RemoteSettings>(*settings);
    return VerifyVersionInfo() && !VerifyGameInUnderMaintenance();
}

bool LoginService::VerifyVersionInfo() {
    // One pointer to member picks the platform's field in both the remote and the local settings,
    // so the two numbers compared belong to the same platform.
    const auto number = Device::Info().platform == Device::Platform::IPhone ? &VersionSettings::iosVersion
                                                                            : &VersionSettings::androidVersion;
    const int required = m_RemoteSettings->remoteSettings.versionSettings.*number;
    // An equal version passes: with 42 required, 42 goes on and 41 gets the update message.
    if (m_RemoteSettings->localVersionSettings.*number >= required) return true;
    Asset<ShowForceUpdateMessageEvent>()->Raise({static_cast<float>(required)});
    return false;
}

bool LoginService::VerifyGameInUnderMaintenance() {
    const MaintenanceSettings& maintenance = m_RemoteSettings->remoteSettings.maintenanceSettings;
    if (maintenance.isUnderMaintenance)
        Asset<ShowMaintenanceMessageEvent>()->Raise({maintenance.maintenanceExpectedTime});
    return maintenance.isUnderMaintenance;
}

void LoginService::ApplyLaterData(const LoginResult& result) {
    // The game can write its user data, so a bad value there must not keep the bans below from applying.
    if (const DataRecord* counters = result.UserData.Find(Constant::ChallengeCounters)) {
        Log::Guarded(Constant::ChallengeCounters, [&] {
            Asset<ChallengeCountersData>()->Initialize(FromJson<OrderedMap<ChallengeModeType, int>>(counters->Value));
        });
    }
    if (const std::string* whatsNew = result.TitleData.Find("WhatsNewConfig")) {
        Log::Guarded("WhatsNewConfig",
                     [&] { Asset<WhatsNewConfigData>()->SetValue(FromJson<WhatsNewData>(*whatsNew)); });
        Log::Info("Whats new config found");
    } else {
        Log::Info("Whats new config not found in title data");
    }
    if (const DataRecord* bans = result.ReadOnlyData.Find("ModuleBanStatus")) RefreshFeatureBans(bans->Value);
}

// Takes over the list from sign-in at once and asks the back-end for a new one only if some ban in
// it has run out. With bans ending at ticks 500 and 900 and the time at 600, the first has ended,
// so one call goes out.
void LoginService::RefreshFeatureBans(const std::string& bansJson) {
    std::vector<ModuleBanStatus>& bans = m_UserBan->Value().moduleBanStatusList;
    bans = FromJson<std::vector<ModuleBanStatus>>(bansJson);
    const auto isActive = [now = Asset<DateTimeVariable>()->Value()](const ModuleBanStatus& ban) {
        return ban.bannedUntil == ModuleBanStatus::WithoutEnd || ban.bannedUntil > now.Ticks();
    };
    // An empty list also returns here, as `all_of` is true for it.
    if (std::ranges::all_of(bans, isActive)) return Log::Info("no updates required in bans");

    const auto onAnswer = [this](const FunctionAnswer<CheckForBanResult>& answer) {
        // On an error the list from sign-in stays in force, ended bans included.
        if (answer.error) return Log::Info("error in check for bans response : " + answer.Message());
        if (answer.Succeeded()) {
            // A successful answer without a list means that no ban is left, so the stored list is
            // emptied.
            m_UserBan->Value().moduleBanStatusList =
                answer.result.activeBanList.value_or(std::vector<ModuleBanStatus>());
            if (!answer.result.activeBanList) return;
        }
        Log::Info("check for bans response is " + answer.Message());
    };
    CallPlain<CheckForBanResult>("Check For Ban", BackendCommonFunctionRequest(), {this, onAnswer});
}

}  // namespace NORV::Velkor
