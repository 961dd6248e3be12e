#pragma once
/// The ways of signing in. Each obtains its own kind of credential on the phone, signs in to the back-end with it,
/// links it to the account, and forgets it. No password is ever stored.

#include "backend/data/account_events.h"

namespace NORV {
struct LoginResult;
}  // namespace NORV

namespace NORV::Velkor {

class LoginService;
struct UpdatePlayerNameResponseArgs;

class Profile : public Owner {
public:
    virtual ~Profile() = default;

    virtual void Initialize(Ref<LoginService> loginService) { m_LoginService = loginService; }
    virtual ProfileType GetProfileType() const = 0;
    /// Obtains the credential; the callback may run before this returns.
    virtual void Login(Action<bool> onLogin) = 0;
    virtual void LoginToBackend() = 0;
    virtual void LinkBackendAccount() = 0;
    virtual void Logout() {}
    /// A name to show for the player; a made-up guest name unless the kind knows one.
    virtual std::string GetProfileUserName() const;

protected:
    Ref<LoginService> m_LoginService;
    /// The credential that `LoginToBackend` sends.
    std::string m_ProfileId;
};

/// An identity that is bound to the phone.
class GuestProfile : public Profile {
public:
    ProfileType GetProfileType() const override { return ProfileType::Guest; }
    void Login(Action<bool> onLogin) override;
    void LoginToBackend() override;
    void LinkBackendAccount() override;

    /// For developers: stands for the device, followed by the name of the game's folder unless `loginExclusive`.
    std::string customId;
    bool loginExclusive = false;

private:
    std::string DeviceId() const;
};

class GoogleSignIn : public Profile {
public:
    void Initialize(Ref<LoginService> loginService) override;
    ProfileType GetProfileType() const override { return ProfileType::GameService; }
    void Login(Action<bool> onLogin) override;
    void LoginToBackend() override;
    void LinkBackendAccount() override;
    void Logout() override;
    std::string GetProfileUserName() const override;
};

class GameCenterSignIn : public Profile {
public:
    ProfileType GetProfileType() const override { return ProfileType::GameCenter; }
    void Login(Action<bool> onLogin) override;
    void LoginToBackend() override;
    void LinkBackendAccount() override;
    std::string GetProfileUserName() const override;

private:
    std::string m_UserName;
};

/// An account of the account service. `Login` succeeds while the token of the last e-mail request is fresh.
class Email : public Profile {
public:
    void Initialize(Ref<LoginService> loginService) override;
    ProfileType GetProfileType() const override { return ProfileType::Email; }
    void Login(Action<bool> onLogin) override;
    void LoginToBackend() override;
    void LinkBackendAccount() override;
    void Logout() override;
    std::string GetProfileUserName() const override { return m_Email; }
    const std::string& PlayerEmail() const { return m_Email; }

private:
    void OnEmailRequest(const EmailRequest& request);
    /// Remembers the address once the account service has issued a token for it, and a new account's name.
    AccountAction KeepAddress(const LoginWithEmailRequest& request, std::string chosenName = {});
    /// A new account takes the name chosen at sign-up at its first sign-in, through the same rename as any other.
    void OnBackendLogin(const LoginResult& login);
    /// A name that the back-end refused, as one already taken, is not given silently: the player is told why.
    void OnChosenNameAnswered(const UpdatePlayerNameResponseArgs& answer);

    std::string m_Email;
    /// Chosen at sign-up; waits for the back-end account that the sign-in makes.
    std::string m_ChosenName;
};

/// Android phones do not offer it, so its `Login` fails here.
class AppleSignIn : public Profile {
public:
    ProfileType GetProfileType() const override { return ProfileType::AppleSignIn; }
    void Login(Action<bool> onLogin) override { onLogin(false); }
    void LoginToBackend() override;
    void LinkBackendAccount() override;
    void Logout() override;
};

}  // namespace NORV::Velkor
