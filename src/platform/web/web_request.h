#pragma once

/// HTTP and HTTPS requests, made from the main thread and answered on it.
///
///     WebRequest request = WebRequest::Post(url, ToJson(call));
///     request.headers["Authorization"] = token;
///     m_Call = request.Send({this, &Client::OnAnswer});           // never answered inside the call
///     const WebResponse picture = co_await WebRequest::Get(url).Fetch();
///
/// A request ends without an answer when it is aborted or its callback's owner dies. Compressed answers are decoded,
/// and GET follows redirects. A scripted run holds the clock while a request is under way.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/base/delegate.h"
#include "platform/base/ordered_map.h"
#include "platform/scene/routine.h"

namespace NORV {

enum class WebResult {
    Success,
    /// No whole answer came: a bad address, no connection, a time-out or too large a body.
    ConnectionError,
    /// The server answered with a status of 400 or more; its body is kept.
    ProtocolError,
};

struct WebResponse {
    bool Succeeded() const { return result == WebResult::Success; }
    /// Empty when there is none. The name's letter case does not matter.
    std::string Header(std::string_view name) const;

    WebResult result = WebResult::ConnectionError;
    int status = 0;
    std::string error;
    std::string body;
    /// By lower-case name.
    OrderedMap<std::string, std::string> headers;
};

/// A request that has been sent. Dropping the handle does not abort it.
class WebCall {
public:
    bool IsPending() const { return m_Transfer.IsAlive(); }
    void Abort() const;

private:
    friend struct WebRequest;

    Lifetime m_Transfer;
};

struct WebRequest {
    static WebRequest Get(std::string url);
    static WebRequest Post(std::string url, std::string body, std::string contentType = "application/json");

    WebCall Send(Action<const WebResponse&> onAnswer) const;
    /// Stopping the awaiting routine aborts the request.
    RoutineOf<WebResponse> Fetch() const;

    std::string url;
    bool isPost = false;
    OrderedMap<std::string, std::string> headers;
    std::string body;
    /// The path of a local socket to reach the server through instead of the network; the URL still names its host
    /// and path. Empty for none.
    std::string localSocket;
    /// For the whole exchange, in real seconds.
    double timeout = 30;
    /// After decoding.
    size_t maxResponseBytes = 32 << 20;
};

}  // namespace NORV
