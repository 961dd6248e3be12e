#pragma once

#include "backend/backend_manager.h"
#include "backend/data/account_events.h"
#include "backend/data/backend_events.h"
#include "backend/data/cloud_function.h"

namespace NORV::Velkor {

class BackendPlayerScriptableData;
class RemoteSettingsData;
class UserBanScriptableData;

struct LoginKeys {
    std::vector<std::string> titleDataKeys;
    std::vector<std::string> readonlyDataKeys;
};
DECLARE_JSON(LoginKeys);

/// Signs in to the back-end, creating the account if need be, and decides whether the game may start. A new account
/// first receives its default inventory, and is then signed in a second time.
class LoginService : public BackendService {
public:
    LoginService();

    void LoginWithAndroidDevice(const std::string& deviceId) { Login({CredentialKind::AndroidDevice, deviceId}); }
    void LoginWithIosDevice(const std::string& deviceId) { Login({CredentialKind::IosDevice, deviceId}); }
    void LoginWithCustomId(const std::string& customId);
    void LoginWithOpenId(const std::string& idToken) { Login({CredentialKind::OpenId, idToken, ConnectionId}); }
    void LoginWithGoogleAccount(const std::string& serverCode) { Login({CredentialKind::GooglePlay, serverCode}); }
    void LoginWithGameCenter(const std::string& playerId) { Login({CredentialKind::GameCenter, playerId}); }
    /// `onFailure` runs ahead of the usual handling.
    void LoginWithApple(const std::string& token, Action<> onFailure) {
        Login({CredentialKind::Apple, token}, onFailure);
    }

    void LinkBackendWithOpenId(const std::string& idToken) { Link({CredentialKind::OpenId, idToken, ConnectionId}); }
    void LinkWithGoogleAccount(const std::string& serverCode) { Link({CredentialKind::GooglePlay, serverCode}); }
    void LinkBackendWithGameCenter(const std::string& playerId) { Link({CredentialKind::GameCenter, playerId}); }
    void LinkBackendWithApple(const std::string& token) { Link({CredentialKind::Apple, token}); }

    /// The outcome of every link, with its message.
    Multicast<bool, const std::string&> linkingProfileResponse;

private:
    /// The back-end's name for its trust in the account service.
    static constexpr const char* ConnectionId = "NorvUsers";

    void Login(Credential credential, Action<> onFailure = {});
    void Link(Credential credential);
    void OnLoginSuccess(const LoginResult& result);
    void OnLoginFail(const BackendError& error);
    void GrantDefaultInventories(const LoginResult& result);
    Routine CompleteLogin(LoginResult result);
    /// Stores the remote settings; false when they keep this build from starting.
    bool ApplyRemoteSettings(const LoginResult& result);
    bool VerifyVersionInfo();
    bool VerifyGameInUnderMaintenance();
    void ApplyLaterData(const LoginResult& result);
    void RefreshFeatureBans(const std::string& bansJson);

    Asset<BackendLoginScriptableEvent> m_LoginEvent;
    Asset<BackendErrorScriptableEvent> m_LoginErrorEvent;
    Asset<BackendPlayerScriptableData> m_BackendPlayer;
    Asset<RemoteSettingsData> m_RemoteSettings;
    Asset<UserBanScriptableData> m_UserBan;

    LoginKeys m_Keys;
    /// The first of a new player's two sign-ins created the account.
    bool m_IsNewlyCreated = false;
    /// The account whose default inventory was asked for just before this sign-in.
    std::string m_GrantedPlayerId;
};

}  // namespace NORV::Velkor
