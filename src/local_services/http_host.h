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
    /// The files that a new player's game takes at once as it starts, which a start must leave room for beside those
    /// kept back. Measured with the shipped catalogue: the game asks for every picture of it together with its first
    /// calls, 148 connections at once, and the services open a few more files to answer them (three readers of the
    /// database, each with its log, and the pictures being sent); with room for a catalogue that grows a little.
    static constexpr int OnePlayersFiles = 192;
    /// What the servers' own first calls may hold open for a moment as a start counts its files (a connection of the
    /// door, a reader of the database with its log): the limit that a refusal names leaves room for them too, so that
    /// a start with as many files never meets the refusal again.
    static constexpr int PassingFiles = 8;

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
    /// Once every server of the process has started: throws, naming the limit of open files that would do, where the
    /// files that the process may still open leave no room for `OnePlayersFiles` beside the `ReservedFiles`, so that
    /// services which could not take a new player's start in never say that they listen.
    void CheckOpenFiles() const;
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
    std::atomic<bool> m_IsStopping = false;
    /// Reads the requests.
    std::thread m_Thread;
};

}  // namespace NORV::LocalServices
