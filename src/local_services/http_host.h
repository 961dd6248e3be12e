#pragma once
/// The HTTP server that the back-end, account and upload services share. Handlers run on its worker threads.

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
class TaskQueue;
}  // namespace httplib

namespace NORV::LocalServices {

struct HttpCall {
    /// What follows the route's prefix in the path.
    std::string rest;
    std::string body;
    /// The token of an "Authorization: Bearer" header.
    std::string bearer;
    /// "http://host:port", as this caller reaches the services.
    std::string baseUrl;
};

struct HttpAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

class HttpHost {
public:
    using Handler = std::function<HttpAnswer(const HttpCall&)>;

    /// A longer body is refused with status 413. It leaves room for the largest upload in Base64.
    static constexpr std::size_t MaxBodyBytes = 12 << 20;

    HttpHost();
    ~HttpHost();

    /// Routes every path that starts with `prefix`. Routes are added before `Start`.
    void Post(std::string prefix, Handler handler);
    void Get(std::string prefix, Handler handler);

    /// Listens on `port`, or on a free one for 0, and returns the port. Throws when it cannot be had.
    int Start(const std::string& address, int port);
    /// Finishes the calls under way. The host can be started again.
    void Stop();
    bool IsRunning() const { return m_Server != nullptr; }

private:
    struct Route {
        bool isPost;
        std::string prefix;
        Handler handler;
    };

    std::vector<Route> m_Routes;
    std::unique_ptr<httplib::Server> m_Server;
    std::unique_ptr<httplib::TaskQueue> m_Workers;
    std::atomic<bool> m_IsStopping = false;
    /// Reads the requests.
    std::thread m_Thread;
};

}  // namespace NORV::LocalServices
