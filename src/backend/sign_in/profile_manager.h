#pragma once

#include <map>

#include "backend/data/backend_events.h"
#include "backend/data/linked_accounts.h"
#include "backend/sign_in/profiles.h"
#include "core/base/manager.h"

namespace NORV::Velkor {

class AnalyticsLogEvent;

/// Signs in at start-up the way the player did last, asks for a choice when there is none, and answers the screens'
/// requests to sign in, link and sign out. It does not wait for the game to be initialised.
class ProfileManager : public VelkorManager {
public:
    /// Offers one more way of signing in. Before the manager starts.
    template <class Kind>
    Kind& AddProfile() {
        auto profile = std::make_unique<Kind>();
        Kind& added = *profile;
        m_Profiles[added.GetProfileType()] = std::move(profile);
        return added;
    }

    /// Null for a kind that is not offered.
    Profile* GetProfile(ProfileType type) const;
    ProfileType SelectedProfileType() const { return static_cast<ProfileType>(m_SelectedProfileType->Value()); }

    /// Signs in with the stored kind, or asks for a choice.
    void CheckProfile();

protected:
    void OnStart() override;
    void AddListeners() override;

private:
    void SetProfile(ProfileType type);
    void SetSelectedProfileType(ProfileType type) { m_SelectedProfileType->SetValue(static_cast<int>(type)); }
    void OnLoginRequest(const LoginRequest& request);
    void OnProfileLogin(bool success);
    void OnPlayerBackendLogin(const LoginResult& result);
    void OnPlayerBackendLoginFailed(const BackendError& error);
    void OnLinkBackendAccountResponse(bool success, const std::string& message);
    void OnLogOutRequest(ProfileType type);
    void UpdateLinkedAccounts();
    Routine ReportLogin(bool success, std::string failureReason);
    std::string CurrentProfileName() const;
    std::string CurrentEmail() const;

    Asset<LoginProfileRequestEvent> m_LoginRequestEvent;
    Asset<LogoutProfileRequestEvent> m_LogoutRequestEvent;
    Asset<BackendLoginScriptableEvent> m_BackendLoginEvent;
    Asset<BackendErrorScriptableEvent> m_BackendLoginErrorEvent;
    Asset<SimpleScriptableEvent> m_PlayerCreatedEvent{Events::PlayerCreated};
    Asset<SimpleScriptableEvent> m_ProfileNotFoundEvent{Events::ProfileNotFound};
    Asset<AnalyticsLogEvent> m_Analytics;
    Asset<IntPreferenceData> m_SelectedProfileType{SelectedPlayerProfile};
    Asset<LinkedBackendAccountListData> m_LinkedAccounts;

    std::map<ProfileType, std::unique_ptr<Profile>> m_Profiles;
    Profile* m_CurrentProfile = nullptr;
    /// The request under way links rather than signs in.
    bool m_IsLinkingProfile = false;
};

}  // namespace NORV::Velkor
