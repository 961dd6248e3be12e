/*
 * Drives signing in, linking and signing out over a set of interchangeable profiles. A sign-in has
 * two stages: the profile obtains its credential and reports to `OnProfileLogin`, which then signs
 * in to the back-end or links the credential to the account in use. `m_CurrentProfile` is the
 * profile being tried, while the stored selection is the one a failed link falls back on. The
 * back-end's answers update the list of linked kinds and are reported to analytics.
 */
#include "backend/sign_in/profile_manager.h"

#include "backend/services/login_service.h"
#include "core/data/player_config.h"
#include "services/data/analytics_log_event.h"
#include "services/data/notification_badge_data.h"

namespace NORV::Velkor {

void ProfileManager::OnStart() {
    // `CheckProfile` comes last: it reads the selection and may go straight on to a back-end call,
    // which needs the login service that `Initialize` hands to each profile.
    m_SelectedProfileType->Initialize();
    const Ref<LoginService> loginService = GetManager<BackendManager>()->GetService<LoginService>();
    loginService->linkingProfileResponse.Add(this, &ProfileManager::OnLinkBackendAccountResponse);
    for (const auto& [type, profile] : m_Profiles) profile->Initialize(loginService);
    CheckProfile();
}

void ProfileManager::AddListeners() {
    m_LoginRequestEvent->AddListener(this, &ProfileManager::OnLoginRequest);
    m_LogoutRequestEvent->AddListener(this, &ProfileManager::OnLogOutRequest);
    m_BackendLoginEvent->AddListener(this, &ProfileManager::OnPlayerBackendLogin);
    m_BackendLoginErrorEvent->AddListener(this, &ProfileManager::OnPlayerBackendLoginFailed);
    m_PlayerCreatedEvent->AddListener(this, &ProfileManager::CheckProfile);
}

Profile* ProfileManager::GetProfile(ProfileType type) const {
    const auto found = m_Profiles.find(type);
    return found == m_Profiles.end() ? nullptr : found->second.get();
}

void ProfileManager::CheckProfile() {
    // The stored number is cast to the enum unchecked; this lookup catches both an empty selection
    // and a kind that is not offered.
    if (!GetProfile(SelectedProfileType())) return m_ProfileNotFoundEvent->Raise();
    SetProfile(SelectedProfileType());
}

void ProfileManager::SetProfile(ProfileType type) {
    m_CurrentProfile = GetProfile(type);
    // Treated like a refused credential, so linking and signing in each recover in their usual
    // way.
    if (!m_CurrentProfile) return OnProfileLogin(false);
    Asset<PlayerConfigScriptableData>()->Value().loginProfileType = type;
    m_CurrentProfile->Login({this, &ProfileManager::OnProfileLogin});
}

void ProfileManager::OnLoginRequest(const LoginRequest& request) {
    // Kept in a member because the credential may arrive after this method has returned. While
    // linking, the selection stays as it is until the back-end accepts.
    m_IsLinkingProfile = request.isLinkingAccount;
    // First, since a credential step that fails at once has to clear it again.
    if (!m_IsLinkingProfile) SetSelectedProfileType(request.profileType);
    SetProfile(request.profileType);
}

void ProfileManager::OnProfileLogin(bool success) {
    if (success && m_CurrentProfile) {
        return m_IsLinkingProfile ? m_CurrentProfile->LinkBackendAccount() : m_CurrentProfile->LoginToBackend();
    }
    // The player is still signed in with the old kind. A guest whose e-mail link fails has Email
    // as current profile here and gets Guest back.
    if (m_IsLinkingProfile) {
        m_CurrentProfile = GetProfile(SelectedProfileType());
        return;
    }
    // Clearing the selection makes the next `CheckProfile` ask for a choice instead of repeating
    // the failed kind.
    SetSelectedProfileType(ProfileType::None);
    m_CurrentProfile = nullptr;
    m_ProfileNotFoundEvent->Raise();
}

void ProfileManager::OnPlayerBackendLogin(const LoginResult& result) {
    const DataRecord* stored = result.UserData.Find(m_LinkedAccounts->playerDataKey);
    // A missing record reads as an empty array and unreadable JSON as an empty list, so the kind
    // just used is still added below.
    const auto linked = TryFromJson<std::vector<ProfileType>>(stored ? stored->Value : "[]");
    m_LinkedAccounts->InitializeSignedIn(linked.value_or(std::vector<ProfileType>()));
    UpdateLinkedAccounts();
    StartRoutine(ReportLogin(true, ""));
}

void ProfileManager::OnPlayerBackendLoginFailed(const BackendError& error) {
    StartRoutine(ReportLogin(false, error.CodeName + " - " + error.Message));
}

// Appends the selected kind unless it is listed: [Guest] with Email selected becomes [Guest,
// Email], and the next sign-in sends nothing. `OnLogOutRequest` relies on the newest being last.
void ProfileManager::UpdateLinkedAccounts() {
    std::vector<ProfileType> linked = m_LinkedAccounts->Value();
    if (std::ranges::count(linked, SelectedProfileType()) > 0) return;
    linked.push_back(SelectedProfileType());
    const auto onAnswer = [](const UpdateUserDataResult*, const BackendError* error) {
        if (error) return Log::Error("Backend error on update linked account : " + error->Message);
        Log::Info("Successfully updated linked profile types to user data on backend");
    };
    m_LinkedAccounts->UpdateData(std::move(linked), {this, onAnswer});
}

void ProfileManager::OnLinkBackendAccountResponse(bool success, const std::string& message) {
    if (success) {
        // Has to precede `UpdateLinkedAccounts`, which adds whatever kind is selected.
        SetSelectedProfileType(m_CurrentProfile->GetProfileType());
        UpdateLinkedAccounts();
    } else {
        m_CurrentProfile = GetProfile(SelectedProfileType());
    }
    Asset<BackendLinkingAccountResponseEvent>()->Raise(
        {success, message, success ? SelectedProfileType() : ProfileType::None});
    m_Analytics->Log("account_link", {{"accounk_link_type", CurrentProfileName()},
                                      {"accounk_link_success", success ? 1 : 0},
                                      {"accounk_link_failure_reason", success ? "" : message},
                                      {"login_email", CurrentEmail()}});
}

void ProfileManager::OnLogOutRequest(ProfileType type) {
    if (Profile* profile = GetProfile(type)) profile->Logout();
    // Works on a copy. Signing out of Email with [Guest, Email] leaves [Guest], and Guest becomes
    // selected and current without a new `Login`; signing out of Guest then empties the list and
    // clears the preferences.
    std::vector<ProfileType> linked = m_LinkedAccounts->Value();
    std::erase(linked, type);

    const bool wasLast = linked.empty();
    if (wasLast) {
        Log::Info("There is no profile remaining here");
        Preferences::DeleteAll();
        m_SelectedProfileType->Value() = static_cast<int>(ProfileType::None);
    } else {
        if (Profile* remaining = GetProfile(linked.back())) {
            SetSelectedProfileType(linked.back());
            m_CurrentProfile = remaining;
        }
        Asset<NotificationBadgeData>()->RemovePref();
    }
    // The back-end session ends only once this update is answered, even with an error, whereas the
    // response event is raised on success alone.
    const auto onAnswer = [type, wasLast](const UpdateUserDataResult*, const BackendError* error) {
        if (!error) Asset<LogoutProfileResponseEvent>()->Raise(type);
        Log::Info("Updating linked data on logout profile");
        if (const auto backend = GetManager<BackendManager>(); backend && wasLast) backend->LogOutFromBackend();
    };
    m_LinkedAccounts->UpdateData(std::move(linked), {this, onAnswer});
}

// `failureReason` is taken by value because the caller's temporary is gone when the routine
// resumes. Name and e-mail are read after the delay, from the profile current by then.
Routine ProfileManager::ReportLogin(bool success, std::string failureReason) {
    constexpr double DelaySeconds = 0.5;
    co_await Seconds(DelaySeconds);
    m_Analytics->Log("login", {{"login_type", CurrentProfileName()},
                               {"login_success", success ? 1 : 0},
                               {"login_failure_reason", failureReason},
                               {"login_email", CurrentEmail()}});
}

std::string ProfileManager::CurrentProfileName() const {
    return EnumName(m_CurrentProfile ? m_CurrentProfile->GetProfileType() : ProfileType::None);
}

std::string ProfileManager::CurrentEmail() const {
    // The cast also gives null when there is no current profile, so both cases report an empty
    // address.
    const auto* email = dynamic_cast<const Email*>(m_CurrentProfile);
    return email ? email->PlayerEmail() : "";
}

}  // namespace NORV::Velkor
