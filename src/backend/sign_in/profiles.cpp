/*
 * Obtains, keeps and forgets the credential for each way of signing in, and hands it to the login
 * service. `Login` only secures the credential and reports through its callback; `LoginToBackend`
 * and `LinkBackendAccount` then send what is in `m_ProfileId` or the preferences, so they belong
 * after a successful `Login`. The e-mail kind also answers the screens' account requests, which
 * supply its token, and passes on the name chosen at sign-up after the next back-end login.
 */
#include "backend/sign_in/profiles.h"

#include "backend/data/backend_events.h"
#include "backend/data/linked_accounts.h"
#include "backend/services/login_service.h"
#include "backend/sign_in/device_info.h"
#include "backend/sign_in/norv_open_id_manager.h"
#include "platform/backend_client/records.h"
#include "platform/base/files.h"
#include "platform/base/preferences.h"
#include "platform/base/random.h"
#include "platform/base/text.h"
#include "platform/phone/store_account.h"
#include "social/data/profile_events.h"
#include "ui/data/message_data.h"

namespace NORV::Velkor {
namespace {

constexpr const char* GoogleTokenKey = "GooglePlaySignInToken";
constexpr const char* AppleTokenKey = "AppleSignInToken";
constexpr const char* AppleHasFailedKey = "AppleSignInAutoLoginPatch";
constexpr const char* EmailKey = "Email";

}  // namespace

// Draws a new number on each call, so a caller that needs a steady name has to keep the result.
// `GameCenterSignIn` falls back on this while it has no user name.
std::string Profile::GetProfileUserName() const {
    constexpr int NumberCount = 1000;
    return "Guest" + std::to_string(Random::Range(0, NumberCount));
}

// Cannot fail, and calls back before returning, so the back-end request may start inside this
// call.
void GuestProfile::Login(Action<bool> onLogin) {
    m_ProfileId = DeviceId();
    onLogin(true);
}

void GuestProfile::LoginToBackend() {
    m_LoginService->LoginWithAndroidDevice(m_ProfileId);
}

void GuestProfile::LinkBackendAccount() {
    Log::Info(":: Link guest account here ::");
}

// With `customId` "dev" and the assets in /work/Blue/Assets the result is "devBlue", so copies of
// the project in different folders sign in as different guests. With `loginExclusive` it is "dev"
// everywhere, and an empty `customId` gives the real device id.
std::string GuestProfile::DeviceId() const {
    if (customId.empty()) return DeviceInfo::GetDeviceId();
    if (loginExclusive) return customId;
    const std::string projectName = Files::AssetsFolder().parent_path().filename();
    Log::Info("Project Name: " + projectName);
    return customId + projectName;
}

void GoogleSignIn::Initialize(Ref<LoginService> loginService) {
    Profile::Initialize(loginService);
    Log::Info("Google Play games Service Initialize");
}

void GoogleSignIn::Login(Action<bool> onLogin) {
    // The desktop's store remembers nobody, but its code stays good, so a returning player is not asked again.
    const bool isInUse = Asset(SelectedPlayerProfile)->Value() == static_cast<int>(GetProfileType());
    if (isInUse && Preferences::HasKey(GoogleTokenKey)) return onLogin(true);

    const auto onAuthenticated = [onLogin](bool success) {
        if (!success) {
            Log::Error("Failed to retrieve Google play games authorization code");
            return onLogin(false);
        }
        Log::Info("Login with Google Play games successful.");
        // Stored before the callback, which may go straight on to `LoginToBackend`, and that reads
        // the code from the preferences.
        Preferences::SetString(GoogleTokenKey, StoreAccount::ServerCode());
        onLogin(true);
    };
    StoreAccount::Authenticate({this, onAuthenticated});
}

void GoogleSignIn::LoginToBackend() {
    m_LoginService->LoginWithGoogleAccount(Preferences::GetString(GoogleTokenKey));
}

void GoogleSignIn::LinkBackendAccount() {
    m_LoginService->LinkWithGoogleAccount(Preferences::GetString(GoogleTokenKey));
}

// Without the stored code, the next `Login` has to go through the store again.
void GoogleSignIn::Logout() {
    Preferences::DeleteKey(GoogleTokenKey);
}

std::string GoogleSignIn::GetProfileUserName() const {
    if (StoreAccount::IsAuthenticated()) return StoreAccount::UserName();
    Log::Error("Required Login First");
    return "";
}

void GameCenterSignIn::Login(Action<bool> onLogin) {
    // Sets the name and id before calling back, since the callback may send `m_ProfileId` at once.
    // A failure leaves the earlier values alone.
    const auto connect = [this, onLogin](bool isAuthenticated) {
        if (isAuthenticated) {
            Log::Info("Authenticate success");
            m_UserName = StoreAccount::UserName();
            m_ProfileId = StoreAccount::UserId();
        }
        onLogin(isAuthenticated);
    };
    // A player the store already knows takes the same path directly, so the callback then runs
    // before `Login` returns.
    StoreAccount::IsAuthenticated() ? connect(true) : StoreAccount::Authenticate({this, connect});
}

void GameCenterSignIn::LoginToBackend() {
    m_LoginService->LoginWithGameCenter(m_ProfileId);
}

void GameCenterSignIn::LinkBackendAccount() {
    m_LoginService->LinkBackendWithGameCenter(m_ProfileId);
}

std::string GameCenterSignIn::GetProfileUserName() const {
    return m_UserName.empty() ? Profile::GetProfileUserName() : m_UserName;
}

// The request listener does the work that `Login` depends on: an e-mail request obtains the token
// and stores the address, and a later `Login` merely checks that both are still there.
void Email::Initialize(Ref<LoginService> loginService) {
    Profile::Initialize(loginService);
    Asset<BackendLoginWithEmailEvent>()->AddListener(this, &Email::OnEmailRequest);
    Asset<BackendLoginScriptableEvent>()->AddListener(this, &Email::OnBackendLogin);
}

void Email::Login(Action<bool> onLogin) {
    const Ref<NorvOpenIdManager> accounts = NorvOpenIdManager::Instance();
    m_Email = Preferences::GetString(EmailKey);
    // Both parts are needed: an address without a live token fails, and so does a token without a
    // remembered address. On failure `m_ProfileId` is left unchanged.
    const bool isFresh = !m_Email.empty() && !accounts->IsTokenExpired();
    if (isFresh) m_ProfileId = accounts->NorvOpenIdToken();
    onLogin(isFresh);
}

void Email::LoginToBackend() {
    m_LoginService->LoginWithOpenId(m_ProfileId);
}

void Email::LinkBackendAccount() {
    m_LoginService->LinkBackendWithOpenId(m_ProfileId);
}

void Email::Logout() {
    NorvOpenIdManager::Instance()->LogOut();
    Preferences::DeleteKey(EmailKey);
}

void Email::OnEmailRequest(const EmailRequest& request) {
    const Ref<NorvOpenIdManager> accounts = NorvOpenIdManager::Instance();
    if (const auto* reset = std::get_if<ResetEmailPasswordRequest>(&request)) {
        // A reset issues no token: the player signs in with the new password afterwards.
        accounts->ResetPasswordOnEmail(reset->email, reset->verificationCode, reset->password, reset->requestResponse);
    } else if (const auto* joining = std::get_if<RegisterWithEmailRequest>(&request)) {
        // The first name doubles as the player name to ask for once the back-end account exists.
        accounts->RegisterUserWithEmail(joining->firstName, joining->lastName, joining->email, joining->password,
                                        joining->verificationCode, KeepAddress(*joining, joining->firstName));
    } else {
        // The one alternative left. `std::get` throws if the variant holds anything else, so a new
        // kind of request needs its own branch above.
        const auto& login = std::get<LoginWithEmailRequest>(request);
        accounts->LoginWithEmail(login.email, login.password, KeepAddress(login));
    }
}

AccountAction Email::KeepAddress(const LoginWithEmailRequest& request, std::string chosenName) {
    m_Email = request.email;
    // The answer may come after the request is gone, so address, name and responder are captured
    // by value.
    return {this, [this, email = request.email, chosenName = std::move(chosenName), respond = request.requestResponse](
                      bool success, const std::string& message) {
                if (success) {
                    // On success the message is the token itself, not a text for the player.
                    m_ProfileId = message;
                    // A plain sign-in passes no name, which also clears one left over from an
                    // earlier sign-up.
                    m_ChosenName = Trim(chosenName);
                    Preferences::SetString(EmailKey, email);
                }
                // Comes last because the receiver may start the sign-in at once, and `Login` reads
                // the address from the preferences.
                respond(success, message);
            }};
}

// Runs on every back-end login event, whichever kind caused it; an empty `m_ChosenName` means
// there is nothing to do.
void Email::OnBackendLogin(const LoginResult& login) {
    if (m_ChosenName.empty()) return;
    // Taken and cleared in one step, so the name is tried at one login only. " Mia " was trimmed
    // to "Mia" at sign-up; an account without a display name asks for "Mia" now, and the next
    // login finds nothing waiting.
    const std::string name = std::exchange(m_ChosenName, {});
    // An account that has a name already, as one linked to a named player, keeps it.
    if (login.Profile && !IsBlank(login.Profile->DisplayName)) return;
    // Listens before raising the request, so that an answer given during `Raise` is not missed.
    Asset<UpdatePlayerNameResponseEvent>()->AddListener(this, &Email::OnChosenNameAnswered);
    Asset(Events::RequestToUpdatePlayerName)->Raise(name);
}

void Email::OnChosenNameAnswered(const UpdatePlayerNameResponseArgs& answer) {
    // Stops at the first answer, so later renames from elsewhere raise no toast here.
    Asset<UpdatePlayerNameResponseEvent>()->RemoveListener(this, &Email::OnChosenNameAnswered);
    if (!answer.isSuccess) Asset<ShowToastMessageEvent>()->Raise({answer.message, MessageType::Warning});
}

void AppleSignIn::LoginToBackend() {
    // Handed to the login service to run. Once it has, the preferences no longer hold the token,
    // so it cannot be sent or linked again.
    const auto forgetToken = [] {
        Preferences::DeleteKey(AppleTokenKey);
        Preferences::SetBool(AppleHasFailedKey, true);
    };
    m_LoginService->LoginWithApple(Preferences::GetString(AppleTokenKey), {this, forgetToken});
}

void AppleSignIn::LinkBackendAccount() {
    m_LoginService->LinkBackendWithApple(Preferences::GetString(AppleTokenKey));
}

void AppleSignIn::Logout() {
    Preferences::DeleteKey(AppleTokenKey);
}

}  // namespace NORV::Velkor
