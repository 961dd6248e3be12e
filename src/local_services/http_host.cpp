#include "local_services/http_host.h"

#include <httplib.h>

#include "platform/backend_client/records.h"
#include "platform/base/log.h"

namespace NORV::LocalServices {
namespace {

constexpr size_t WorkerCount = 8;
constexpr int ListenBacklog = 512;

/// The library's backlog is five connections, beyond which a busy moment costs callers a whole second.
class Server : public httplib::Server {
public:
    void WidenBacklog() { ::listen(svr_sock_, ListenBacklog); }
};

std::string ErrorBody(BackendErrorCode code, const char* message) {
    return ToJson(BackendError::Make(code, message));
}

HttpCall ReadCall(const httplib::Request& request, size_t prefixLength) {
    constexpr std::string_view Scheme = "Bearer ";
    const std::string authorization = request.get_header_value("Authorization");
    std::string host = request.get_header_value("Host");
    // The name ends up inside JSON texts.
    std::erase_if(host, [](unsigned char letter) { return !std::isalnum(letter) && !std::strchr(".:-[]", letter); });
    return {.rest = request.path.substr(prefixLength),
            .body = request.body,
            .bearer = authorization.starts_with(Scheme) ? authorization.substr(Scheme.size()) : "",
            .baseUrl = "http://" + host};
}

}  // namespace

HttpHost::HttpHost() = default;

HttpHost::~HttpHost() {
    Stop();
}

void HttpHost::Post(std::string prefix, Handler handler) {
    m_Routes.push_back({true, std::move(prefix), std::move(handler)});
}

void HttpHost::Get(std::string prefix, Handler handler) {
    m_Routes.push_back({false, std::move(prefix), std::move(handler)});
}

int HttpHost::Start(const std::string& address, int port) {
    auto server = std::make_unique<Server>();
    server->new_task_queue = [] { return new httplib::ThreadPool(WorkerCount); };
    server->set_tcp_nodelay(true);
    // A kept connection would hold a worker, and delay the stop by seconds.
    server->set_keep_alive_max_count(1);
    server->set_payload_max_length(MaxBodyBytes);
    // The default also lets a second server share the port, and take half of the calls.
    server->set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });

    for (const Route& route : m_Routes) {
        const auto answer = [&route](const httplib::Request& request, httplib::Response& response) {
            HttpAnswer answer{500, ErrorBody(BackendErrorCode::InternalError, "The service could not do that")};
            Log::Guarded(route.prefix, [&] { answer = route.handler(ReadCall(request, route.prefix.size())); });
            response.status = answer.status;
            response.set_content(answer.body, answer.contentType);
        };
        const std::string pattern = route.prefix + "[^\n]{0,300}";
        route.isPost ? server->Post(pattern, answer) : server->Get(pattern, answer);
    }
    server->set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        // Otherwise answers are compressed at the slowest level, which costs several times the whole call.
        const_cast<httplib::Request&>(request).headers.erase("Accept-Encoding");
        // The library bounds only the bodies that state their length and are not compressed.
        if (!request.has_header("Transfer-Encoding") && !request.has_header("Content-Encoding") &&
            (request.method == "GET" || request.has_header("Content-Length"))) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        response.status = 411;
        response.set_content(ErrorBody(BackendErrorCode::InvalidParams, "The body must be plain and state its length"),
                             "application/json");
        return httplib::Server::HandlerResponse::Handled;
    });
    server->set_error_handler(httplib::Server::Handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return;
        response.set_content(response.status == 413
                                 ? ErrorBody(BackendErrorCode::RequestTooLarge, "The request is too large")
                                 : ErrorBody(BackendErrorCode::UnknownOperation, "There is no such operation"),
                             "application/json");
    }));
    server->set_post_routing_handler([](const httplib::Request&, httplib::Response& response) {
        response.set_header("Date", Clock::UtcNow().ToString("R"));
    });

    const int boundPort = port == 0                             ? server->bind_to_any_port(address)
                          : server->bind_to_port(address, port) ? port
                                                                : -1;
    if (boundPort < 0) throw std::runtime_error(fmt::format("Cannot listen on {}:{}", address, port));
    server->WidenBacklog();

    m_Thread = std::thread([listener = server.get()] { listener->listen_after_bind(); });
    // Until it runs, the server would ignore a request to stop.
    while (!server->is_running()) std::this_thread::yield();
    m_Server = std::move(server);
    return boundPort;
}

void HttpHost::Stop() {
    if (!m_Server) return;
    m_Server->stop();
    m_Thread.join();
    m_Server.reset();
}

}  // namespace NORV::LocalServices
