/*
 * Sends back-end calls as JSON over HTTP and turns each response into the caller's result or error
 * callback. A call waits in `Post` until the client settings are known, gets its proof of identity
 * in `Transmit` and is read in `OnAnswer`. The sign-in answer leaves the ticket that later calls
 * carry, and a flag remembers an unreachable or full server until it answers normally again.
 */
#include "platform/backend_client/backend_client.h"

#include "platform/base/crypto.h"
#include "platform/base/log.h"
#include "platform/web/web_request.h"

namespace NORV {
namespace {

BackendError ReadError(const WebResponse& response) {
    if (response.result == WebResult::ConnectionError) {
        // The transport's own words are for the log; screens show the message to the player as it stands.
        BackendError error = BackendError::Make(BackendErrorCode::ConnectionError, std::string(UnreachableMessage));
        error.Details["cause"] = {response.error};
        return error;
    }
    // A body that is no error record, or one without a code name, falls through to `Unknown` with
    // the transport's message.
    const std::optional<BackendError> error = TryFromJson<BackendError>(response.body);
    if (error && !error->CodeName.empty()) return *error;
    return BackendError::Make(BackendErrorCode::Unknown, response.error);
}

}  // namespace

BackendClient::BackendClient() {
    // A call made before any contact can be wrapped all the same; it then fails for want of a ticket.
    m_Settings.SecurityKey = Crypto::ToBase64(Crypto::RandomBytes(Crypto::AesKeySize));
}

void BackendClient::SetAddress(std::string address, std::string localSocket) {
    while (address.ends_with('/')) address.pop_back();
    m_Address = std::move(address);
    m_LocalSocket = std::move(localSocket);
    // Settings belong to the address they came from, so the next call that needs them fetches them
    // again.
    m_HasSettings = false;
}

void BackendClient::WithSettings(Action<const BackendError*> action) {
    if (m_HasSettings) return action(nullptr);
    m_AwaitingSettings.push_back(std::move(action));
    // The first waiter starts the fetch and later ones just join the list. A failure empties the
    // list too, so the next call tries again.
    if (m_AwaitingSettings.size() > 1) return;

    const auto onSettings = [this](const ClientSettings& settings) {
        m_Settings = settings;
        m_HasSettings = true;
        FinishSettings(nullptr);
    };
    Send(GetClientSettingsRequest(), {this, onSettings},
         {this, [this](const BackendError& error) { FinishSettings(&error); }});
}

void BackendClient::FinishSettings(const BackendError* error) {
    // The list is taken out before the loop, since an action may call `WithSettings` and add to
    // it.
    for (const auto& action : std::exchange(m_AwaitingSettings, {})) {
        Log::Guarded("BackendClient", [&] { action(error); });
    }
}

void BackendClient::Post(Call call) {
    // The settings request must not wait for itself. A server with a secret does not wait for
    // settings either.
    if (call.operation == GetClientSettingsRequest::Operation || !m_ServerSecret.empty())
        return Transmit(std::move(call));
    WithSettings({this, [this, call = std::move(call)](const BackendError* error) {
                      error ? call.onError(*error) : Transmit(call);
                  }});
}

void BackendClient::Transmit(Call call) {
    WebRequest request = WebRequest::Post(m_Address + "/api/" + call.operation, std::move(call.body));
    request.timeout = timeout;
    request.localSocket = m_LocalSocket;
    // The secret wins over a ticket; with neither, the header is left out.
    if (const std::string& proof = m_ServerSecret.empty() ? m_SessionTicket : m_ServerSecret; !proof.empty()) {
        request.headers["Authorization"] = "Bearer " + proof;
    }
    request.Send({this, [this, call = std::move(call)](const WebResponse& response) { OnAnswer(call, response); }});
}

void BackendClient::OnAnswer(const Call& call, const WebResponse& response) {
    if (!response.Succeeded()) {
        const BackendError error = ReadError(response);
        if (error.Code == BackendErrorCode::FunctionNotFound) Log::Missing("cloud function", error.Message);
        if (error.Code == BackendErrorCode::OutOfSpace && !call.isUnprompted)
            Log::Guarded("BackendClient", [&] { outOfSpaceReported.Invoke(); });
        const bool isAway =
            error.Code == BackendErrorCode::ConnectionError || error.Code == BackendErrorCode::OutOfSpace;
        if (isAway) m_IsAway = true;
        call.onError(error);
        if (!isAway) NoteReached();
        return;
    }

    // Reading and delivering are separate steps: a fault in the answer goes to `onError`, while an
    // exception from the caller's own callback, run outside the `try`, cannot trigger `onError` as
    // well.
    std::function<void()> deliver;
    try {
        const Json answer = ParseJson(response.body);
        if (!answer.is_object()) throw JsonError("", "The answer is not a record.");
        deliver = call.read(answer);
        // Stored before delivery, so the sign-in callback can already send calls with the ticket.
        if (call.operation == SignInRequest::Operation) m_SessionTicket = answer.value("SessionTicket", "");
    } catch (const std::exception& fault) {
        call.onError(BackendError::Make(BackendErrorCode::Unknown, fault.what()));
        return NoteReached();
    }
    if (const std::optional<DateTime> serverTime = DateTime::Parse(response.Header("Date"))) {
        Log::Guarded("BackendClient", [&] { serverTimeReported(*serverTime); });
    }
    deliver();
    NoteReached();
}

// The flag is cleared before the event: three failures followed by two answers raise it once, and
// a handler's failing call can set it again.
void BackendClient::NoteReached() {
    // After the answer that showed it, so that its caller has had its say first.
    if (std::exchange(m_IsAway, false)) Log::Guarded("BackendClient", [&] { reachedAgain.Invoke(); });
}

}  // namespace NORV
