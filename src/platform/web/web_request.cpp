/*
 * Runs web requests on curl's multi interface, driven by one Poll in each frame. Send copies the
 * request into a Transfer, which sets up its own curl handle and joins the client's list. Poll
 * lets curl work, finds the Transfer behind each finished handle and calls Finish, which sorts the
 * outcome and posts Answer to the main thread. Answer ends the transfer's lifetime and calls back;
 * a later Poll then removes it from the list.
 */
#include "platform/web/web_request.h"

#include <curl/curl.h>

#include <list>
#include <memory>

#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/base/text.h"
#include "platform/base/url.h"
#include "platform/scene/application.h"
#include "platform/scene/data_asset.h"

namespace NORV {
namespace {

constexpr long MaxRedirects = 5;
constexpr int FirstErrorStatus = 400;
constexpr char WebProtocols[] = "http,https";

/// One request, from its sending to the delivery of its answer.
class Transfer : public Owner {
public:
    Transfer(CURLM* multi, WebRequest request, Action<const WebResponse&> onAnswer)
        : m_Multi(multi), m_Request(std::move(request)), m_OnAnswer(std::move(onAnswer)) {
        // A faulty request never reaches curl, but its answer takes the same posted route as any
        // other.
        if (const char* fault = FindFault()) {
            m_Response.error = fault;
            PostAnswer();
            return;
        }
        Configure();
        curl_multi_add_handle(m_Multi, m_Easy);
    }
    Transfer(const Transfer&) = delete;
    // The order matters: the handle leaves the multi before it is freed, and the header list goes
    // last because the handle refers to it.
    ~Transfer() {
        curl_multi_remove_handle(m_Multi, m_Easy);
        curl_easy_cleanup(m_Easy);
        curl_slist_free_all(m_Headers);
    }

    bool IsWanted() const { return IsAlive() && m_OnAnswer; }
    // Only marks the transfer as over. The next Poll destroys it and with that ends the
    // connection's work.
    void Abort() { EndLifetime(); }

    void Finish(CURLcode outcome) {
        long status = 0;
        curl_easy_getinfo(m_Easy, CURLINFO_RESPONSE_CODE, &status);
        m_Response.status = static_cast<int>(status);
        // A failed transfer drops its partial body, and a message already set by OnBody wins over
        // curl's general one. An error status such as 404 keeps its body and reports the status
        // line as the error.
        if (outcome != CURLE_OK) {
            m_Response.body.clear();
            if (m_Response.error.empty()) m_Response.error = curl_easy_strerror(outcome);
        } else if (status >= FirstErrorStatus) {
            m_Response.result = WebResult::ProtocolError;
            m_Response.error = m_StatusLine;
        } else {
            m_Response.result = WebResult::Success;
        }
        PostAnswer();
    }

private:
    const char* FindFault() const {
        const auto url = Url::Parse(m_Request.url);
        if (!url || !url->IsWeb()) return "Not an http or https address";
        for (const auto& [name, value] : m_Request.headers) {
            // A line break would end the header early and turn the rest into a further header
            // line.
            if ((name + value).find_first_of("\r\n") != std::string::npos) return "A header holds a line break";
        }
        return nullptr;
    }

    void Configure() {
        curl_easy_setopt(m_Easy, CURLOPT_PRIVATE, this);
        curl_easy_setopt(m_Easy, CURLOPT_URL, m_Request.url.c_str());
        curl_easy_setopt(m_Easy, CURLOPT_PROTOCOLS_STR, WebProtocols);
        curl_easy_setopt(m_Easy, CURLOPT_REDIR_PROTOCOLS_STR, WebProtocols);
        // A redirected POST is not sent again. Its 302, say, is below 400 and so reaches the
        // caller as a success, with the target among the headers.
        curl_easy_setopt(m_Easy, CURLOPT_FOLLOWLOCATION, m_Request.isPost ? 0L : 1L);
        curl_easy_setopt(m_Easy, CURLOPT_MAXREDIRS, MaxRedirects);
        curl_easy_setopt(m_Easy, CURLOPT_NOSIGNAL, 1L);
        // Seconds become milliseconds. Curl takes 0 as no limit at all, so a timeout of 0.0004 s
        // is raised to 1 ms.
        curl_easy_setopt(m_Easy, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(m_Request.timeout * 1000)));
        curl_easy_setopt(m_Easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(m_Easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_easy_setopt(m_Easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(m_Easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(m_Easy, CURLOPT_HEADERDATA, this);
        // Parsed without a check because FindFault has already turned away addresses that do not
        // parse.
        const std::string host = Url::Parse(m_Request.url)->host;
        if (host == "localhost" || host == "127.0.0.1" || host == "[::1]" || !m_Request.localSocket.empty())
            curl_easy_setopt(m_Easy, CURLOPT_PROXY, "");
        if (!m_Request.localSocket.empty())
            curl_easy_setopt(m_Easy, CURLOPT_UNIX_SOCKET_PATH, m_Request.localSocket.c_str());
        if (m_Request.isPost) {
            // The explicit size lets the body hold zero bytes. Curl does not copy the body, so it
            // must stay unchanged in m_Request until the transfer is over.
            curl_easy_setopt(m_Easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_Request.body.size()));
            curl_easy_setopt(m_Easy, CURLOPT_POSTFIELDS, m_Request.body.data());
        }
        // Without this, a large body waits for the server's leave before it is sent.
        m_Headers = curl_slist_append(nullptr, "Expect:");
        for (const auto& [name, value] : m_Request.headers) {
            m_Headers = curl_slist_append(m_Headers, (name + ": " + value).c_str());
        }
        curl_easy_setopt(m_Easy, CURLOPT_HTTPHEADER, m_Headers);
    }

    static size_t OnBody(char* data, size_t, size_t size, void* target) {
        Transfer& self = *static_cast<Transfer*>(target);
        // Returning fewer bytes than were offered makes curl stop with an error. With a limit of
        // 1000 and 900 bytes held, 100 more are accepted and 101 end the transfer.
        if (self.m_Response.body.size() + size > self.m_Request.maxResponseBytes) {
            self.m_Response.error = "The answer is too large";
            return 0;
        }
        self.m_Response.body.append(data, size);
        return size;
    }

    static size_t OnHeader(char* data, size_t, size_t size, void* target) {
        Transfer& self = *static_cast<Transfer*>(target);
        const std::string_view line(data, size);
        // A status line starts a new response, for example after a redirect, so only the last
        // one's headers remain. Names are stored in lower case, which Header() relies on, and
        // splitting at the first colon keeps later colons in the value.
        if (line.starts_with("HTTP/")) {
            self.m_StatusLine = Trim(line);
            self.m_Response.headers.clear();
        } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
            self.m_Response.headers[ToLower(line.substr(0, colon))] = Trim(line.substr(colon + 1));
        }
        return size;
    }

    void PostAnswer() {
        // Posted before m_Work is released, so that the request is at no moment without one or the
        // other.
        MainThread::Post({this, &Transfer::Answer});
        m_Work.reset();
    }

    void Answer() {
        const WebResponse response = std::move(m_Response);
        // The lifetime ends before the callback, so the transfer already counts as finished while
        // it runs. The object itself stays in the list until Poll removes it.
        EndLifetime();
        m_OnAnswer(response);
    }

    CURLM* m_Multi;
    CURL* m_Easy = curl_easy_init();
    curl_slist* m_Headers = nullptr;
    WebRequest m_Request;
    WebResponse m_Response;
    std::string m_StatusLine;
    Action<const WebResponse&> m_OnAnswer;
    std::optional<PendingWork> m_Work{std::in_place};
};

class WebClient : public DataAsset {
public:
    ~WebClient() override {
        // The transfers detach their handles from m_Multi as they are destroyed, so they must go
        // first.
        m_Transfers.clear();
        curl_multi_cleanup(m_Multi);
    }

    Lifetime Begin(const WebRequest& request, Action<const WebResponse&> onAnswer) {
        return m_Transfers.emplace_back(m_Multi, request, std::move(onAnswer)).GetLifetime();
    }

    void Abort(Lifetime transfer) {
        const auto found = std::ranges::find(m_Transfers, transfer, &Transfer::GetLifetime);
        if (found != m_Transfers.end()) found->Abort();
    }

protected:
    void OnLoad() override { Application::AddSystem(FramePhase::Poll, {this, &WebClient::Poll}); }

private:
    void Poll() {
        // Unwanted transfers go here, before curl runs, and not from within a callback or the loop
        // below.
        m_Transfers.remove_if([](const Transfer& transfer) { return !transfer.IsWanted(); });
        if (m_Transfers.empty()) return;
        int count = 0;
        curl_multi_perform(m_Multi, &count);
        // One pass may finish several transfers. Finish must leave the handle in the multi, since
        // removing it would invalidate the message.
        while (const CURLMsg* message = curl_multi_info_read(m_Multi, &count)) {
            void* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            static_cast<Transfer*>(transfer)->Finish(message->data.result);
        }
    }

    static CURLM* StartLibrary() {
        // The static runs the global set-up once, ahead of the first multi handle and of any
        // Transfer's easy handle.
        [[maybe_unused]] static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
        return curl_multi_init();
    }

    CURLM* m_Multi = StartLibrary();
    // A list, because curl holds pointers to the transfers and their addresses must not change as
    // others come and go.
    std::list<Transfer> m_Transfers;
};

// Takes the request by value, so that the suspended routine has its own copy even if the caller's
// was a temporary.
RoutineOf<WebResponse> AwaitAnswer(WebRequest request) {
    // The callback writes to a local of this routine, so it is tied to an owner that disappears
    // together with the routine.
    Owner waiting;
    std::optional<WebResponse> answer;
    request.Send({&waiting, [&answer](const WebResponse& response) { answer = response; }});
    co_await Until([&answer] { return answer.has_value(); });
    co_return std::move(*answer);
}

}  // namespace

std::string WebResponse::Header(std::string_view name) const {
    return headers.ValueOr(ToLower(name), {});
}

void WebCall::Abort() const {
    if (IsPending()) Asset<WebClient>()->Abort(m_Transfer);
}

WebRequest WebRequest::Get(std::string url) {
    return {.url = std::move(url)};
}

WebRequest WebRequest::Post(std::string url, std::string body, std::string contentType) {
    return {std::move(url), true, {{"Content-Type", std::move(contentType)}}, std::move(body)};
}

WebCall WebRequest::Send(Action<const WebResponse&> onAnswer) const {
    WebCall call;
    call.m_Transfer = Asset<WebClient>()->Begin(*this, std::move(onAnswer));
    return call;
}

RoutineOf<WebResponse> WebRequest::Fetch() const {
    return AwaitAnswer(*this);
}

}  // namespace NORV
