#pragma once

#include "backend/data/account_events.h"
#include "core/base/manager.h"
#include "platform/base/json.h"

namespace NORV::Velkor {

/// The client of the account service, which keeps e-mail and mobile accounts and issues the token that signs in to the
/// back-end. Each request answers once, later; the message of a failure is a key of the "Error Code Table".
class NorvOpenIdManager : public VelkorManager {
public:
    using Text = const std::string&;

    static Ref<NorvOpenIdManager> Instance() { return GetManager<NorvOpenIdManager>(); }

    // On success these keep the token, which is also their message.
    void RegisterUserWithEmail(Text firstName, Text lastName, Text email, Text password, Text code, AccountAction done);
    void RegisterUserWithMobile(Text firstName, Text lastName, Text mobile, Text password, Text code,
                                AccountAction done);
    void LoginWithEmail(Text email, Text password, AccountAction done);
    void LoginWithMobile(Text mobile, Text password, AccountAction done);

    // These start a registration.
    void SendOtpOnEmail(Text email, AccountAction done);
    void SendOtpOnMobile(Text mobile, AccountAction done);
    void VerifyOtpOnEmail(Text email, Text code, AccountAction done);
    void VerifyOtpOnMobile(Text mobile, Text code, AccountAction done);
    // These start a password reset.
    void ForgotPasswordOnEmail(Text email, AccountAction done);
    void ForgotPasswordOnMobile(Text mobile, AccountAction done);
    void ResetPasswordOnEmail(Text email, Text code, Text newPassword, AccountAction done);
    void ResetPasswordOnMobile(Text mobile, Text code, Text newPassword, AccountAction done);

    std::string NorvOpenIdToken() const;
    /// Also when there is no token. There is no refresh: the player signs in again.
    bool IsTokenExpired() const;
    void LogOut();

private:
    /// Gets the answer's record and its text.
    using SuccessAction = std::function<void(const Json&, const std::string&)>;

    void Register(Text firstName, Text lastName, const char* contactKey, Text contact, Text password, Text code,
                  AccountAction done);
    void RequestToken(const char* endpoint, const Json& body, AccountAction done);
    void RequestStep(const char* endpoint, const Json& body, AccountAction done);
    void Send(const char* endpoint, const Json& body, SuccessAction onSuccess, AccountAction done);
};

}  // namespace NORV::Velkor
