#pragma once

/// The client of the back-end. It holds the services' address and the signed-in player's ticket.
///
///     BackendClient::Instance().Send(GetProfileRequest{.PlayerId = id}, {this, &Card::OnProfile}, {this,
///     &Card::OnError});
///
/// Every call ends in exactly one of its two callbacks: later, on the main thread, and within the time-out. It goes
/// through even if the callbacks' owner dies meanwhile. operations.h lists the requests.

#include "platform/backend_client/operations.h"
#include "platform/base/delegate.h"
#include "platform/scene/data_asset.h"
#include "platform/scene/routine.h"

namespace NORV {

struct WebResponse;

using BackendErrorAction = Action<const BackendError&>;

/// The message of an error for want of an answer (no connection, a time-out): a string key, which the game's
/// strings hold in every language. What the transport said is in the error's "cause" detail.
inline constexpr std::string_view UnreachableMessage = "Server Unreachable";

/// Whether the game makes a request of its own accord, not for something that the player did: such a request declares
/// `static constexpr bool IsUnprompted = true`.
template <class Request>
constexpr bool IsUnprompted() {
    if constexpr (requires { Request::IsUnprompted; }) {
        return Request::IsUnprompted;
    } else {
        return false;
    }
}

template <class Result>
struct BackendAnswer {
    std::optional<BackendError> error;
    /// Empty when there is an error.
    Result result;
};

class BackendClient : public DataAsset {
public:
    static BackendClient& Instance() { return DataAssets::Get<BackendClient>(); }

    BackendClient();

    /// "http://host:port". The account and picture services are found there too. With `localSocket`, calls go
    /// through that local socket's path instead of the network, naming that address all the same.
    void SetAddress(std::string address, std::string localSocket = {});
    const std::string& Address() const { return m_Address; }
    /// Makes this the client of a server, which proves itself with the secret instead of signing in.
    void SetServerSecret(std::string secret) { m_ServerSecret = std::move(secret); }

    /// `isUnprompted`: a refusal for want of room is not reported (`outOfSpaceReported`), as for a request that the
    /// game makes of its own accord, or one whose caller tells it in its own words.
    template <class Request>
    void Send(const Request& request, Action<const typename Request::Result&> onResult = {},
              BackendErrorAction onError = {}, bool isUnprompted = IsUnprompted<Request>()) {
        const Reader read = [onResult](const Json& answer) -> std::function<void()> {
            return [onResult, result = FromJsonTree<typename Request::Result>(answer)] { onResult(result); };
        };
        Post({Request::Operation, ToJson(request), read, std::move(onError), isUnprompted});
    }

    /// The same, for a routine to await.
    template <class Request, class Result = typename Request::Result>
    Completion<BackendAnswer<Result>> Ask(const Request& request) {
        const Completion<BackendAnswer<Result>> answer;
        Send(request, {this, [answer](const Result& result) { answer.Set({.result = result}); }},
             {this, [answer](const BackendError& error) { answer.Set({.error = error}); }});
        return answer;
    }

    /// The services' settings. They are fetched ahead of the first call; `WithSettings` waits for that.
    const ClientSettings& Settings() const { return m_Settings; }
    /// Calls back with null once the settings are known, at once if they are, or with the reason why they are not.
    void WithSettings(Action<const BackendError*> action);

    bool IsSignedIn() const { return !m_SessionTicket.empty(); }
    /// Empty before the sign-in. For the picture service, which asks for it in the body.
    const std::string& SessionTicket() const { return m_SessionTicket; }
    /// Later calls fail until the next sign-in.
    void ForgetCredentials() { m_SessionTicket.clear(); }

    /// The server's time, in UTC, with every successful answer and ahead of that answer's callback.
    Multicast<DateTime> serverTimeReported;
    /// A call, or an upload beside the back-end, was refused because the server has no room to keep what it adds;
    /// ahead of that call's own error callback. Not for an unprompted call, which the player has no part in.
    Multicast<> outOfSpaceReported;
    /// The back-end answered again after a call that found it unreachable or out of space, so that what waited for it
    /// (a receipt) can go now.
    Multicast<> reachedAgain;
    /// In real seconds.
    double timeout = 15;

private:
    /// Reads an answer, throwing `JsonError` if it cannot, and returns the step that hands it to the caller.
    using Reader = std::function<std::function<void()>(const Json&)>;

    struct Call {
        std::string operation;
        std::string body;
        Reader read;
        BackendErrorAction onError;
        bool isUnprompted = false;
    };

    void Post(Call call);
    void Transmit(Call call);
    void OnAnswer(const Call& call, const WebResponse& response);
    void FinishSettings(const BackendError* error);
    void NoteReached();

    std::string m_Address;
    std::string m_LocalSocket;
    std::string m_SessionTicket;
    std::string m_ServerSecret;
    ClientSettings m_Settings;
    bool m_HasSettings = false;
    bool m_IsAway = false;
    std::vector<Action<const BackendError*>> m_AwaitingSettings;
};

}  // namespace NORV
