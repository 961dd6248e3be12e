#pragma once
/// The HTTP server that the back-end, account and upload services share. Handlers run on its worker threads, where
/// the calls of each address take turns with those of the others.

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}  // namespace httplib

namespace NORV::LocalServices {

class FairWorkers;

struct HttpCall {
    /// What follows the route's prefix in the path.
    std::string rest;
    std::string body;
    /// The token of an "Authorization: Bearer" header.
    std::string bearer;
    /// "http://host:port", as this caller reaches the services.
    std::string baseUrl;
    /// The caller's IP address, as its connection comes from and as limits count it (an IPv6 one by its /64, see
    /// AddressKey): what the services pace their costly work by. Empty only for a call made inside the process.
    std::string address;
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
    /// Open files of the process that no player's connection is given, however many players call at once: room for
    /// the system's own servers' calls on their door, and for the database's readers and logs.
    static constexpr int ReservedFiles = 64;
    /// What is kept back at least, where the limit of open files leaves too little room for all of the above: a
    /// database reader with its log, a file that a call writes, and a few of the servers' calls.
    static constexpr int LeastReservedFiles = 8;
    /// Connections that one player's game has open at once, as it starts: what a start must leave room for.
    static constexpr int OnePlayersFiles = 4;

    HttpHost();
    ~HttpHost();

    /// Routes every path that starts with `prefix`. Routes are added before `Start`.
    void Post(std::string prefix, Handler handler);
    void Get(std::string prefix, Handler handler);
    /// Answers the calls of a route added before on `workers` threads of its own rather than on those that every
    /// other call needs: for work as slow as hashing a password, which then holds only its own.
    void GiveOwnWorkers(const std::string& prefix, std::size_t workers);
    /// Answers the calls that bear `secret` as their "Authorization: Bearer" token, as the system's own servers send
    /// it and no player has it, on workers of their own, whatever the route: however many players keep the other
    /// workers busy, a server's call never waits in their turns. It also opens the servers' own door, a local socket
    /// in `doorFolder` where only such calls are answered. The folder is made for the services' own user alone (mode
    /// 0700), so that nobody else on the machine can so much as connect there; where its path is too long for a
    /// socket's, the door is in a private folder of the user's runtime or temporary folder instead. Its connections
    /// come out of the files kept back from players, so a crowd that holds every socket players may have keeps no
    /// server out. Set before `Start`; an empty secret for none.
    void TrustBearer(std::string secret, std::filesystem::path doorFolder) {
        m_TrustedBearer = std::move(secret);
        m_DoorFolder = std::move(doorFolder);
    }

    /// Listens on `port`, or on a free one for 0, and returns the port; with a trusted bearer, opens the servers'
    /// door too. Throws when either cannot be had.
    int Start(const std::string& address, int port);
    /// The path of the servers' own door, the same across a stop; empty while there has been none.
    const std::filesystem::path& ServersDoor() const { return m_DoorPath; }
    /// Divides the files that the process may still open, once every server of its own has started, between players'
    /// connections and those kept back: `ReservedFiles` where there is room for as many players' files beside them,
    /// otherwise half of what is free and at least `LeastReservedFiles`. Throws, naming the limit that would do, where
    /// that leaves no room for `OnePlayersFiles`. Until it is called, `ReservedFiles` are kept back.
    void ShareOpenFiles();
    /// Finishes the calls under way. The host can be started again.
    void Stop();
    bool IsRunning() const { return m_Server != nullptr; }

private:
    struct Route {
        bool isPost;
        std::string prefix;
        Handler handler;
        /// 0 for the shared workers.
        std::size_t ownWorkers = 0;
    };

    /// Closes the servers' door's socket, and takes it from its folder.
    void CloseDoor();

    std::vector<Route> m_Routes;
    std::string m_TrustedBearer;
    std::unique_ptr<httplib::Server> m_Server;
    std::filesystem::path m_DoorFolder;
    std::filesystem::path m_DoorPath;
    /// The private folder made for the door when `m_DoorFolder`'s path is too long, removed with the host.
    std::filesystem::path m_MadeDoorFolder;
    /// The servers' door's listening socket, -1 for none.
    int m_ServersListener = -1;
    /// The shared workers, then one pool for each route that has workers of its own, then the servers' own.
    std::vector<std::unique_ptr<FairWorkers>> m_Workers;
    /// Those that answer the long requests that would otherwise go to the shared workers.
    std::unique_ptr<FairWorkers> m_LargeRequestWorkers;
    /// The files at the top of the limit that players' connections are not given.
    std::atomic<int> m_ReservedFiles = ReservedFiles;
    std::atomic<bool> m_IsStopping = false;
    /// Reads the requests.
    std::thread m_Thread;
};

}  // namespace NORV::LocalServices
