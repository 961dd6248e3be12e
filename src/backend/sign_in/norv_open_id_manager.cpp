/*
 * Talks to the account service over HTTP and keeps the token it issues, with an expiry time, in
 * the preferences. The public methods only build a body and choose an endpoint. `RequestToken`
 * handles registration and sign-in, which must yield a token, and `RequestStep` handles codes and
 * passwords, which yield a message. Both go through `Send`, which waits for the back-end settings,
 * posts the body and lets `ReadFailure` decide whether the success handler or the caller's action
 * runs.
 */
#include "backend/sign_in/norv_open_id_manager.h"

#include "backend/data/open_id_error_code.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/preferences.h"
#include "platform/web/web_request.h"

namespace NORV::Velkor {
namespace {

constexpr const char* TokenKey = "NorvOpenIdToken";
constexpr const char* TokenExpiryKey = "NorvOpenIdTokenExpiry";
// Counted from the moment the answer arrives, by the phone's clock and not by anything in the
// token. A token received on Monday at 00:00 UTC counts as expired from Sunday at 21:00 UTC.
constexpr int TokenLifetimeHours = 165;
constexpr const char* NoConnection = "NO_CONNECTION_ERROR";

constexpr const char* RegisterUserUrl = "/account/register";
constexpr const char* LoginUserUrl = "/account/login";
constexpr const char* OtpSendUrl = "/account/send-code";
constexpr const char* OtpVerifyUrl = "/account/verify-code";
constexpr const char* ForgotPasswordUrl = "/account/forgot-password";
constexpr const char* ResetPasswordUrl = "/account/reset-password";

// An empty name is sent as JSON null, not as an empty string.
Json TextOrNull(const std::string& text) {
    return text.empty() ? Json() : Json(text);
}

// Gives nothing if the member is absent or is not text. `find` also accepts a record that is not
// an object and then finds nothing, so callers need not check that first.
std::optional<std::string> TextMember(const Json& record, const char* key) {
    const auto found = record.find(key);
    return found != record.end() && found->is_string() ? std::optional(found->get<std::string>()) : std::nullopt;
}

/// The message of a failure; nothing for a success. Neither may quote the answer, which can hold a token.
std::optional<std::string> ReadFailure(const WebResponse& response, const Json& answer) {
    constexpr int Ok = 200;
    const auto found = answer.find("code");
    const bool hasCode = found != answer.end() && found->is_number_integer();
    // The 0 is only a filler: `code` is used below only where `hasCode` is true.
    const auto code = static_cast<OpenIDErrorCode>(hasCode ? found->get<int>() : 0);
    if (!response.Succeeded()) {
        // A failed response without a readable code is reported as a connection error, whatever
        // its cause.
        const std::string message = hasCode ? EnumName(code) : NoConnection;
        Log::Error(message);
        return message;
    }
    // Success needs both status 200 and the code `SUCCESS`. Any other code becomes the name of its
    // enum value, which serves as the message key.
    if (response.status == Ok && hasCode) {
        return code == OpenIDErrorCode::SUCCESS ? std::nullopt : std::optional(EnumName(code));
    }
    // Reached when the status is not 200 or the code is missing. The service's own message is used
    // only in the first case; a 200 without a code falls through to the parsing error.
    if (const auto message = TextMember(answer, "message"); message && response.status != Ok) return message;
    Log::Error("The account service's answer cannot be read");
    return "Parsing error";
}

}  // namespace

void NorvOpenIdManager::RegisterUserWithEmail(Text firstName, Text lastName, Text email, Text password, Text code,
                                              AccountAction done) {
    Register(firstName, lastName, "email", email, password, code, done);
}

void NorvOpenIdManager::RegisterUserWithMobile(Text firstName, Text lastName, Text mobile, Text password, Text code,
                                               AccountAction done) {
    Register(firstName, lastName, "mobile", mobile, password, code, done);
}

void NorvOpenIdManager::LoginWithEmail(Text email, Text password, AccountAction done) {
    RequestToken(LoginUserUrl, {{"email", email}, {"password", password}}, done);
}

void NorvOpenIdManager::LoginWithMobile(Text mobile, Text password, AccountAction done) {
    RequestToken(LoginUserUrl, {{"mobile", mobile}, {"password", password}}, done);
}

// The e-mail and mobile variants from here on share an endpoint and differ only in the key that
// holds the contact.
void NorvOpenIdManager::SendOtpOnEmail(Text email, AccountAction done) {
    RequestStep(OtpSendUrl, {{"email", email}}, done);
}

void NorvOpenIdManager::SendOtpOnMobile(Text mobile, AccountAction done) {
    RequestStep(OtpSendUrl, {{"mobile", mobile}}, done);
}

void NorvOpenIdManager::VerifyOtpOnEmail(Text email, Text code, AccountAction done) {
    RequestStep(OtpVerifyUrl, {{"email", email}, {"verification_code", code}}, done);
}

void NorvOpenIdManager::VerifyOtpOnMobile(Text mobile, Text code, AccountAction done) {
    RequestStep(OtpVerifyUrl, {{"mobile", mobile}, {"verification_code", code}}, done);
}

void NorvOpenIdManager::ForgotPasswordOnEmail(Text email, AccountAction done) {
    RequestStep(ForgotPasswordUrl, {{"email", email}}, done);
}

void NorvOpenIdManager::ForgotPasswordOnMobile(Text mobile, AccountAction done) {
    RequestStep(ForgotPasswordUrl, {{"mobile", mobile}}, done);
}

// A reset stores no token, so the player still has to sign in with the new password.
void NorvOpenIdManager::ResetPasswordOnEmail(Text email, Text code, Text newPassword, AccountAction done) {
    RequestStep(ResetPasswordUrl, {{"email", email}, {"verification_code", code}, {"new_password", newPassword}}, done);
}

void NorvOpenIdManager::ResetPasswordOnMobile(Text mobile, Text code, Text newPassword, AccountAction done) {
    RequestStep(ResetPasswordUrl, {{"mobile", mobile}, {"verification_code", code}, {"new_password", newPassword}},
                done);
}

std::string NorvOpenIdManager::NorvOpenIdToken() const {
    return Preferences::GetString(TokenKey);
}

bool NorvOpenIdManager::IsTokenExpired() const {
    return DateTime::UtcNow().Ticks() >= Preferences::GetInt64(TokenExpiryKey);
}

// Only clears what is stored on the phone; no request is sent to the account service.
void NorvOpenIdManager::LogOut() {
    Preferences::DeleteKey(TokenKey);
    Preferences::DeleteKey(TokenExpiryKey);
}

// `contactKey` is "email" or "mobile" and becomes a key of the body, so one method serves both
// kinds of account.
void NorvOpenIdManager::Register(Text firstName, Text lastName, const char* contactKey, Text contact, Text password,
                                 Text code, AccountAction done) {
    const Json body = {{"first_name", TextOrNull(firstName)},
                       {"last_name", TextOrNull(lastName)},
                       {contactKey, contact},
                       {"password", password},
                       {"verification_code", code}};
    RequestToken(RegisterUserUrl, body, done);
}

void NorvOpenIdManager::RequestToken(const char* endpoint, const Json& body, AccountAction done) {
    const auto keepToken = [done](const Json& answer, const std::string& text) {
        // `value` throws unless the answer is an object. That holds here, because `ReadFailure`
        // lets an answer through only after finding a code in it.
        const std::optional<std::string> token = TextMember(answer.value("data", Json()), "token");
        if (!token) return done(false, text);
        // The token and its expiry are stored before the action runs, so the action can already
        // use `NorvOpenIdToken` and `IsTokenExpired`.
        Preferences::SetString(TokenKey, *token);
        Preferences::SetInt64(TokenExpiryKey, DateTime::UtcNow().AddHours(TokenLifetimeHours).Ticks());
        done(true, *token);
    };
    Send(endpoint, body, keepToken, done);
}

void NorvOpenIdManager::RequestStep(const char* endpoint, const Json& body, AccountAction done) {
    const auto report = [done](const Json& answer, const std::string& text) {
        // Without a message in the answer, the action gets the whole text of the answer instead.
        done(true, TextMember(answer, "message").value_or(text));
    };
    Send(endpoint, body, report, done);
}

void NorvOpenIdManager::Send(const char* endpoint, const Json& body, SuccessAction onSuccess, AccountAction done) {
    const auto onAnswer = [onSuccess, done](const WebResponse& response) {
        // With exceptions turned off, a body that is not JSON gives a discarded value, in which
        // `ReadFailure` finds no code.
        const Json answer = Json::parse(response.body, nullptr, false);
        const std::optional<std::string> failure = ReadFailure(response, answer);
        failure ? done(false, *failure) : onSuccess(answer, response.body);
    };
    // The body is turned into text now, because the caller's Json may be gone when the settings
    // arrive. `endpoint` is kept as a bare pointer, so it must be a constant such as those above,
    // not a temporary string.
    const auto post = [this, endpoint, text = JsonText(body), onAnswer, done](const BackendError* unreachable) {
        if (unreachable) {
            Log::Error(NoConnection);
            return done(false, NoConnection);
        }
        // The address and the API token are read here, inside the callback, because they can be
        // relied on only once `WithSettings` has reported without an error.
        const BackendClient& client = BackendClient::Instance();
        WebRequest request = WebRequest::Post(client.Address() + endpoint, text);
        request.headers["Authorization"] = "Bearer " + client.Settings().AccountApiToken;
        request.headers["Accept"] = "*/*";
        request.headers["Accept-Encoding"] = "gzip, deflate, br";
        request.timeout = client.timeout;
        request.Send({this, onAnswer});
    };
    BackendClient::Instance().WithSettings({this, post});
}

}  // namespace NORV::Velkor
