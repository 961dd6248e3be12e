#include "local_services/http_host.h"

#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <deque>
#include <filesystem>
#include <list>
#include <mutex>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "local_services/caller_weight.h"
#include "local_services/fair_workers.h"
#include "platform/backend_client/records.h"
#include "platform/base/crypto.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/net/address_key.h"

namespace NORV::LocalServices {
namespace {

constexpr size_t WorkerCount = 8;
/// For the calls of the system's own servers: the chat server asks about each player who signs in to it.
constexpr size_t ServerWorkerCount = 4;
/// A request longer than this, such as a player's whole saved data, is answered on workers of its own: a crowd that
/// keeps sending the largest requests it may spends its turns there, where each takes a worker for as long as its
/// body takes to read and store, and the short calls of everyone else never wait for a worker behind them.
constexpr size_t LargeRequestBytes = 64 << 10;
constexpr size_t LargeRequestWorkerCount = 4;
/// Connections that the system holds for the services before they take them in: room for a crowd's thousand at once,
/// so that a newcomer's connection is queued rather than turned away for a second while the services work through
/// them. The system holds it at its own limit.
constexpr int ListenBacklog = 4096;
/// Connections taken in at a time, so that the bounds below are kept again before a flood can take more sockets.
constexpr int AcceptsPerRound = 512;
/// A request must have come whole within this time of its connection, or it is dropped unanswered.
constexpr auto RequestDeadline = std::chrono::seconds(10);
/// Beyond these, the oldest connection that is still sending from the address with the greatest claim on them (by
/// connections, or bytes) is dropped: one caller who opens ever more never pushes out another's slow upload, nor a
/// crowd of addresses that each hold as much as a quiet one his sign-in.
constexpr size_t MaxPendingConnections = 1024;
constexpr size_t MaxPendingBytes = 256 << 20;
constexpr size_t MaxHeadBytes = 64 << 10;
/// Whole requests of one address that wait for a worker. Beyond them its further requests stay unread where they are,
/// under the bounds above, until one of its own is taken up: a caller who sends as fast as he can piles up neither
/// memory nor sockets, and players behind one router who call together only wait their turns. One request is let
/// through however large, when its address has none waiting.
constexpr size_t MostWaitingCallsPerAddress = 64;
constexpr size_t MostWaitingBytesPerAddress = 64 << 20;
/// Connections of the servers' door still being read; a newcomer beyond them pushes out the oldest that has not sent
/// its whole call in this long, where a server sends its call as soon as it has connected, on a busy machine too: a
/// caller who sends a byte now and then is no more proven than one who says nothing.
constexpr size_t MostDoorConnections = 32;
constexpr auto DoorSendingTime = std::chrono::seconds(1);
/// What the door's connections still being read may hold together: one call of the largest size and the small ones
/// that servers send beside it. Beyond it, the connection that holds the most goes.
constexpr size_t MostDoorBytes = 16 << 20;
/// The door's file in its folder.
constexpr char DoorName[] = "servers.sock";
/// The door's callers run on this machine, and their calls count as those of its loopback address.
constexpr char DoorCaller[] = "127.0.0.1";
/// A player sends his call as soon as he has connected, on a busy machine too: a connection that has not sent its
/// whole call in this long is what a newcomer to a full server comes in over first, whether it said nothing or sends
/// a byte now and then.
constexpr auto SendingTime = std::chrono::seconds(1);
/// How long a newcomer's connection is left to send its call before it is as open to be pushed out as those that
/// have not sent theirs either: a caller's call follows his connection at once, on a phone's link too.
constexpr auto ReadingTime = std::chrono::milliseconds(100);
/// Once a request has been handed to a worker, the little that is still to be read or written must move on.
constexpr int StreamTimeoutMs = 2000;
constexpr int PollIntervalMs = 20;

/// A connection whose whole request has been read, to the worker that answers it: the request from memory, then the
/// socket.
class BufferedStream final : public httplib::Stream {
public:
    BufferedStream(int socket, std::string bytes) : m_Socket(socket), m_Bytes(std::move(bytes)) {}

    bool is_readable() const override { return m_Read < m_Bytes.size() || Wait(POLLIN); }
    bool is_writable() const override { return Wait(POLLOUT); }

    ssize_t read(char* ptr, size_t size) override {
        if (m_Read < m_Bytes.size()) {
            const size_t count = m_Bytes.copy(ptr, size, m_Read);
            m_Read += count;
            return static_cast<ssize_t>(count);
        }
        return Wait(POLLIN) ? ::recv(m_Socket, ptr, size, 0) : -1;
    }
    ssize_t write(const char* ptr, size_t size) override {
        return Wait(POLLOUT) ? ::send(m_Socket, ptr, size, MSG_NOSIGNAL) : -1;
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override { AddressOf(&getpeername, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { AddressOf(&getsockname, ip, port); }
    socket_t socket() const override { return m_Socket; }

private:
    bool Wait(short events) const {
        pollfd entry{.fd = m_Socket, .events = events};
        return ::poll(&entry, 1, StreamTimeoutMs) > 0 && (entry.revents & events);
    }
    void AddressOf(int (*name)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const {
        sockaddr_storage address{};
        socklen_t size = sizeof(address);
        if (name(m_Socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) return;
        char host[NI_MAXHOST] = {};
        char service[NI_MAXSERV] = {};
        if (getnameinfo(reinterpret_cast<sockaddr*>(&address), size, host, sizeof(host), service, sizeof(service),
                        NI_NUMERICHOST | NI_NUMERICSERV) != 0)
            return;
        ip = host;
        port = std::atoi(service);
    }

    int m_Socket;
    std::string m_Bytes;
    size_t m_Read = 0;
};

/// The library bounds only the bodies that state their length and are not compressed.
class Server : public httplib::Server {
public:
    /// The library's backlog is five connections, beyond which a busy moment costs callers a whole second.
    void WidenBacklog() { ::listen(svr_sock_, ListenBacklog); }
    int ListeningSocket() const { return svr_sock_; }

    /// Answers one whole request, and closes the connection. `caller` names the caller's address where its socket
    /// has none, as on a local socket.
    void Answer(int socket, std::string request, const char* caller = nullptr) {
        BufferedStream stream(socket, std::move(request));
        bool isClosed = false;
        process_request(stream, true, isClosed, [&](httplib::Request& call) {
            stream.get_remote_ip_and_port(call.remote_addr, call.remote_port);
            if (caller) call.remote_addr = caller;
        });
        ::shutdown(socket, SHUT_WR);
        ::close(socket);
    }
};

/// How long the whole request is, once its head has come. A body of unknown or excessive length is left to the
/// library, which refuses it.
std::optional<size_t> RequestLength(std::string_view bytes) {
    const size_t headEnd = bytes.find("\r\n\r\n");
    if (headEnd == std::string_view::npos) return std::nullopt;
    const std::string head = ToLower(std::string(bytes.substr(0, headEnd)));
    constexpr std::string_view LengthHeader = "\r\ncontent-length:";
    const size_t at = head.find(LengthHeader);
    if (at == std::string::npos || head.find("\r\ntransfer-encoding:") != std::string::npos) return headEnd + 4;
    const size_t valueStart = at + LengthHeader.size();
    const size_t valueEnd = std::min(head.find("\r\n", valueStart), head.size());
    const std::optional<int64_t> length =
        ParseInt64(Trim(std::string_view(head).substr(valueStart, valueEnd - valueStart)));
    if (!length || *length < 0 || static_cast<size_t>(*length) > HttpHost::MaxBodyBytes) return headEnd + 4;
    return headEnd + 4 + static_cast<size_t>(*length);
}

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
            .baseUrl = "http://" + host,
            .address = AddressKey(request.remote_addr)};
}

/// A whole request handed to the workers, until one takes it up or the reader takes it back for a newcomer.
struct Ticket {
    enum State { Waiting, Taken, Shed };
    int socket = -1;
    size_t bytes = 0;
    std::atomic<int> state = Waiting;
};

/// What each address has waiting for a worker, in every pool together, and what it holds open until its answer has
/// gone; taken by the reader, and given back as a worker takes a call up or the reader sheds it.
class WaitingCalls {
public:
    /// The ticket of a call that may wait, or null when the address has too many waiting.
    std::shared_ptr<Ticket> Take(const std::string& address, size_t bytes, int socket) {
        const std::lock_guard lock(m_Mutex);
        Waiting& waiting = m_Waiting[address];
        if (!waiting.tickets.empty() && (waiting.tickets.size() >= MostWaitingCallsPerAddress ||
                                         waiting.bytes + bytes > MostWaitingBytesPerAddress))
            return nullptr;
        auto ticket = std::make_shared<Ticket>();
        ticket->socket = socket;
        ticket->bytes = bytes;
        waiting.tickets.push_back(ticket);
        waiting.bytes += bytes;
        ++waiting.open;
        return ticket;
    }
    /// Whether a worker may answer the call: false once the reader has shed it, and closed its socket.
    bool TakeUp(const std::string& address, Ticket& ticket) {
        int expected = Ticket::Waiting;
        if (!ticket.state.compare_exchange_strong(expected, Ticket::Taken)) return false;
        const std::lock_guard lock(m_Mutex);
        Waiting& waiting = m_Waiting.at(address);
        std::erase_if(waiting.tickets, [&](const auto& held) { return held.get() == &ticket; });
        waiting.bytes -= ticket.bytes;
        return true;
    }
    /// The answer to a call that a worker took up has gone.
    void Close(const std::string& address) {
        const std::lock_guard lock(m_Mutex);
        const auto waiting = m_Waiting.find(address);
        if (--waiting->second.open == 0) m_Waiting.erase(waiting);
        const auto now = std::chrono::steady_clock::now();
        Answered& answered = m_Answered[address];
        answered.calls = answered.Faded(now) + 1;
        answered.at = now;
        if (++m_ClosesSinceForgetting >= ClosesBetweenForgetting) {
            m_ClosesSinceForgetting = 0;
            std::erase_if(m_Answered, [&](const auto& entry) { return entry.second.Faded(now) < ForgottenCalls; });
        }
    }
    /// How many of the address's calls the workers have answered lately, faded: what tells an address that keeps the
    /// workers busy from a quiet one that holds as many connections, with its one call waiting.
    double AnsweredLately(const std::string& address) {
        const std::lock_guard lock(m_Mutex);
        return AnsweredLatelyLocked(address, std::chrono::steady_clock::now());
    }
    /// Connections that the address holds open until their answers have gone.
    size_t Open(const std::string& address) {
        const std::lock_guard lock(m_Mutex);
        const auto waiting = m_Waiting.find(address);
        return waiting == m_Waiting.end() ? 0 : waiting->second.open;
    }
    bool HasCallsWaiting() {
        const std::lock_guard lock(m_Mutex);
        return std::ranges::any_of(m_Waiting, [](const auto& entry) { return !entry.second.tickets.empty(); });
    }
    /// The addresses that have calls waiting for a worker.
    std::vector<std::string> WithCallsWaiting() {
        const std::lock_guard lock(m_Mutex);
        std::vector<std::string> addresses;
        for (const auto& [address, waiting] : m_Waiting) {
            if (!waiting.tickets.empty()) addresses.push_back(address);
        }
        return addresses;
    }
    /// Takes back the address's newest call that no worker has taken up, and returns its socket; -1 for none. Its
    /// job then answers nothing.
    int ShedNewest(const std::string& address) {
        const std::lock_guard lock(m_Mutex);
        const auto waiting = m_Waiting.find(address);
        if (waiting == m_Waiting.end()) return -1;
        std::vector<std::shared_ptr<Ticket>>& tickets = waiting->second.tickets;
        while (!tickets.empty()) {
            const std::shared_ptr<Ticket> ticket = std::move(tickets.back());
            tickets.pop_back();
            int expected = Ticket::Waiting;
            if (!ticket->state.compare_exchange_strong(expected, Ticket::Shed)) continue;
            waiting->second.bytes -= ticket->bytes;
            if (--waiting->second.open == 0) m_Waiting.erase(waiting);
            return ticket->socket;
        }
        return -1;
    }

private:
    struct Waiting {
        /// Of the calls that wait for a worker, oldest first.
        std::vector<std::shared_ptr<Ticket>> tickets;
        size_t bytes = 0;
        size_t open = 0;
    };
    struct Answered {
        double calls = 0;
        std::chrono::steady_clock::time_point at;
        double Faded(std::chrono::steady_clock::time_point now) const {
            return calls * std::exp(-std::chrono::duration<double>(now - at).count() / FairWorkers::MemorySeconds);
        }
    };
    static constexpr double ForgottenCalls = 1e-3;
    static constexpr size_t ClosesBetweenForgetting = 4096;

    double AnsweredLatelyLocked(const std::string& address, std::chrono::steady_clock::time_point now) const {
        const auto answered = m_Answered.find(address);
        return answered == m_Answered.end() ? 0 : answered->second.Faded(now);
    }

    std::mutex m_Mutex;
    std::unordered_map<std::string, Waiting> m_Waiting;
    std::unordered_map<std::string, Answered> m_Answered;
    size_t m_ClosesSinceForgetting = 0;
};

/// The workers that answer the call being answered on this thread: 0 for the shared ones.
thread_local size_t t_Lane = 0;
/// Whether they are the servers' own, which answer every route.
thread_local bool t_IsServersLane = false;

/// The value of a header of a request's head, as sent; empty without it.
std::string HeaderValue(std::string_view bytes, std::string_view name) {
    const std::string_view head = bytes.substr(0, bytes.find("\r\n\r\n"));
    for (size_t lineStart = head.find("\r\n"); lineStart != std::string_view::npos;) {
        lineStart += 2;
        const size_t lineEnd = std::min(head.find("\r\n", lineStart), head.size());
        const std::string_view line = head.substr(lineStart, lineEnd - lineStart);
        if (line.size() > name.size() && line[name.size()] == ':' &&
            std::ranges::equal(line.substr(0, name.size()), name,
                               [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            return Trim(line.substr(name.size() + 1));
        lineStart = lineEnd < head.size() ? lineEnd : std::string_view::npos;
    }
    return {};
}

/// The method and the path of a request's first line, as sent.
std::pair<std::string_view, std::string_view> RequestTarget(std::string_view bytes) {
    const std::string_view line = bytes.substr(0, bytes.find("\r\n"));
    const size_t methodEnd = std::min(line.find(' '), line.size());
    const std::string_view rest = line.substr(std::min(methodEnd + 1, line.size()));
    return {line.substr(0, methodEnd), rest.substr(0, rest.find(' '))};
}

/// A whole answer that turns a caller away, after which the connection closes: `status` is its code and reason.
std::string Refusal(std::string_view status, BackendErrorCode code, const char* message) {
    const std::string body = ErrorBody(code, message);
    return fmt::format(
        "HTTP/1.1 {}\r\nContent-Type: application/json\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}", status,
        body.size(), body);
}

/// Sends a refusal as far as the socket takes it at once, without waiting for a caller who reads nothing, and closes
/// the connection.
void SendAndClose(int socket, const std::string& answer) {
    [[maybe_unused]] const ssize_t sent = ::send(socket, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::close(socket);
}

/// Tells a connection that the services are too busy to take it, and closes it.
void Refuse(int socket) {
    static const std::string answer =
        Refusal("503 Service Unavailable", BackendErrorCode::TooManyRequests, "The services are busy; try again soon");
    SendAndClose(socket, answer);
}

/// What an address holds of what is bounded, and how much the workers have answered of its calls lately: the greater
/// claim gives up its own first. Of addresses that hold as much, it is the one whose calls the workers have answered
/// the most lately: when a crowd holds one connection an address, as a quiet address does with its one sign-in, the
/// crowd's calls go and not his, since a fresh quiet address has been answered nothing lately. Of those answered as
/// much, it is the one whose oldest connection still being read has been so the longest, so that a newcomer who has
/// just come, and is sending his call, is the last of them to go.
struct Claim {
    size_t holds = 0;
    double answered = 0;
    std::chrono::steady_clock::duration beingRead{};
    auto operator<=>(const Claim&) const = default;
};

/// When a connection that is still being read was taken in.
template <typename Pending>
std::chrono::steady_clock::time_point Accepted(const Pending& entry) {
    return entry.deadline - RequestDeadline;
}

/// Whether a connection still being read has had its time to send its whole call, and has not.
template <typename Pending>
bool IsUnproven(const Pending& entry, std::chrono::steady_clock::time_point now) {
    return !entry.isHeld && Accepted(entry) + SendingTime <= now;
}

/// Drops connections still on their way, each time the oldest of the address with the greatest claim on them (by
/// count, or by bytes), while `isOver`.
template <typename Pending, typename IsOver, typename Drop>
void DropGreediest(std::list<Pending>& pending, WaitingCalls& waiting, bool byBytes, const IsOver& isOver,
                   const Drop& drop) {
    struct Held {
        Claim claim;
        std::deque<typename std::list<Pending>::iterator> oldestFirst;
    };
    const auto now = std::chrono::steady_clock::now();
    std::unordered_map<std::string, Held> held;
    for (auto entry = pending.begin(); entry != pending.end(); ++entry) {
        Held& caller = held[entry->address];
        caller.claim.holds += byBytes ? entry->bytes.size() : 1;
        caller.oldestFirst.push_back(entry);
    }
    std::vector<std::pair<Claim, Held*>> greatest;
    for (auto& [address, caller] : held) {
        caller.claim.answered = waiting.AnsweredLately(address);
        caller.claim.beingRead = now - Accepted(*caller.oldestFirst.front());
        greatest.emplace_back(caller.claim, &caller);
    }
    const auto isLess = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::ranges::make_heap(greatest, isLess);
    while (!greatest.empty() && isOver()) {
        std::ranges::pop_heap(greatest, isLess);
        Held& caller = *greatest.back().second;
        greatest.pop_back();
        const auto entry = caller.oldestFirst.front();
        caller.oldestFirst.pop_front();
        caller.claim.holds -= byBytes ? entry->bytes.size() : 1;
        drop(entry);
        if (caller.oldestFirst.empty()) continue;
        caller.claim.beingRead = now - Accepted(*caller.oldestFirst.front());
        greatest.emplace_back(caller.claim, &caller);
        std::ranges::push_heap(greatest, isLess);
    }
}

/// With every socket taken, makes room for a newcomer from `address`, in this order:
/// - over a connection still being read that has had `SendingTime` to send its whole call and has not: of the
///   address that holds the most connections among those that hold one, and of those that hold as many, of the one
///   whose connection has had the longest, that oldest one;
/// - over one that has had `ReadingTime`, likewise, if its address holds as many as the newcomer's then would: it is
///   no more proven than he, whose call may be on its way;
/// - over the newest call that waits for a worker of the address with the greatest claim on connections (waiting and
///   still being read, counted together), if that claim stays greater than the newcomer's once he is in: a newcomer
///   whose address has been answered more lately never comes in over a quiet address's one call.
/// A newcomer who sends his whole call at once is so never pushed out for connections that hold their place without
/// one. False when there is none of these, or when a connection that has not sent its call is still having its time.
template <typename Pending, typename Drop>
bool MakeRoom(std::list<Pending>& pending, WaitingCalls& waiting, const std::string& address,
              std::chrono::steady_clock::time_point now, const Drop& drop) {
    using Entry = typename std::list<Pending>::iterator;
    struct Reading {
        size_t count = 0;
        std::optional<Entry> oldestUnsent;
        std::optional<Entry> oldestUnproven;
    };
    // The list is oldest first.
    std::unordered_map<std::string, Reading> reading;
    for (auto entry = pending.begin(); entry != pending.end(); ++entry) {
        Reading& caller = reading[entry->address];
        ++caller.count;
        if (entry->isHeld) continue;
        if (!caller.oldestUnsent && Accepted(*entry) + ReadingTime <= now) caller.oldestUnsent = entry;
        if (!caller.oldestUnproven && IsUnproven(*entry, now)) caller.oldestUnproven = entry;
    }
    const auto holds = [&](const std::string& caller) {
        const auto found = reading.find(caller);
        return waiting.Open(caller) + (found == reading.end() ? 0 : found->second.count);
    };
    const Claim newcomers{holds(address) + 1, waiting.AnsweredLately(address)};
    // Of the addresses that hold a connection so far along, the oldest of the one that holds the most, and of those
    // that hold as many, the one whose connection has had the longest to send its call; with what it holds.
    const auto greatestOf = [&](std::optional<Entry> Reading::* along) {
        std::optional<Entry> oldest;
        std::tuple<size_t, std::chrono::steady_clock::duration, double> greatest;
        for (const auto& [caller, read] : reading) {
            const std::optional<Entry>& entry = read.*along;
            if (!entry) continue;
            const size_t holding = holds(caller);
            if (oldest && holding < std::get<0>(greatest)) continue;
            if (const auto claim = std::tuple(holding, now - Accepted(**entry), waiting.AnsweredLately(caller));
                !oldest || claim > greatest) {
                oldest = entry;
                greatest = claim;
            }
        }
        return std::pair(oldest, std::get<0>(greatest));
    };

    if (const auto [unproven, held] = greatestOf(&Reading::oldestUnproven); unproven) {
        drop(*unproven);
        return true;
    }
    if (const auto [unsent, held] = greatestOf(&Reading::oldestUnsent); unsent && held >= newcomers.holds) {
        drop(*unsent);
        return true;
    }
    // Nor is a call that waits for a worker pushed out while a connection that has not sent its call is still having
    // its time: the newcomer is told to come back.
    if (std::ranges::any_of(pending,
                            [&](const Pending& entry) { return !entry.isHeld && Accepted(entry) + ReadingTime > now; }))
        return false;
    const std::vector<std::string> withCallsWaiting = waiting.WithCallsWaiting();
    const std::string* greediest = nullptr;
    Claim greatest;
    for (const std::string& caller : withCallsWaiting) {
        const size_t holding = holds(caller);
        if (holding < greatest.holds) continue;
        const auto read = reading.find(caller);
        const std::optional<Entry> oldest = read == reading.end() ? std::nullopt : read->second.oldestUnsent;
        if (const Claim claim{holding, waiting.AnsweredLately(caller),
                              oldest ? now - Accepted(**oldest) : Claim{}.beingRead};
            claim > greatest) {
            greediest = &caller;
            greatest = claim;
        }
    }
    if (!greediest || !(greatest > newcomers)) return false;
    const int socket = waiting.ShedNewest(*greediest);
    if (socket < 0) return false;
    Refuse(socket);
    return true;
}

/// The lowest descriptor that no player's connection is given: what lies above it is kept for the servers' door and
/// the database's readers. Since the system hands out the lowest free descriptor first, a connection given one at or
/// above it means that every one below is taken.
int FirstReservedFile() {
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY) return INT_MAX;
    return static_cast<int>(std::min<rlim_t>(files.rlim_cur, INT_MAX)) - HttpHost::ReservedFiles;
}

/// The socket on the lowest free descriptor, if that is lower than its own: after room was made for it below.
int Lowered(int socket) {
    const int lower = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
    if (lower < 0) return socket;
    if (lower > socket) {
        ::close(lower);
        return socket;
    }
    ::close(socket);
    return lower;
}

/// Tells a caller on the servers' door that bears no server's secret that it is not for him, and closes it.
void RefuseStranger(int socket) {
    static const std::string answer =
        Refusal("403 Forbidden", BackendErrorCode::NotAuthorized, "This door is for the services' own servers");
    SendAndClose(socket, answer);
}

int AcceptFrom(int listener, sockaddr_storage& peer, socklen_t& peerSize) {
    peerSize = sizeof(peer);
    return ::accept4(listener, reinterpret_cast<sockaddr*>(&peer), &peerSize, SOCK_NONBLOCK | SOCK_CLOEXEC);
}

std::string AddressOfPeer(const sockaddr_storage& peer, socklen_t peerSize) {
    char host[NI_MAXHOST] = {};
    getnameinfo(reinterpret_cast<const sockaddr*>(&peer), peerSize, host, sizeof(host), nullptr, 0, NI_NUMERICHOST);
    return AddressKey(host);
}

/// Reads requests on one thread, without blocking, and hands each whole one to a worker: a slow or silent caller
/// holds no worker, and is dropped once its time is up. `serversListener` is the servers' door, or -1.
void ReadRequests(Server& server, int serversListener, const std::function<size_t(std::string_view request)>& laneOf,
                  const std::vector<std::unique_ptr<FairWorkers>>& lanes, FairWorkers& largeRequests,
                  const std::string& trustedBearer, const std::atomic<bool>& isStopping) {
    struct Pending {
        int socket;
        std::chrono::steady_clock::time_point deadline;
        std::string bytes;
        /// The caller's address as limits count it, whose calls take turns with other callers'.
        std::string address;
        /// Whole, and waiting for its address to have room among those that wait for a worker: nothing more is read
        /// of it, so that a caller who closes his side once he has sent loses nothing.
        bool isHeld = false;
    };
    std::list<Pending> pending;
    /// Those of the servers' door still being read. They are bounded on their own and never counted with the
    /// players': only the services' own user can connect there, and a caller who holds connections open on it
    /// pushes out only his own unfinished calls, since a server's call is whole as soon as it has come.
    std::list<Pending> door;
    size_t pendingBytes = 0;
    size_t doorBytes = 0;
    // Shared with the jobs, which may outlive this reader.
    const auto waiting = std::make_shared<WaitingCalls>();
    const auto drop = [&](std::list<Pending>::iterator entry) {
        pendingBytes -= entry->bytes.size();
        ::close(entry->socket);
        return pending.erase(entry);
    };
    const auto dropAtDoor = [&](std::list<Pending>::iterator entry) {
        doorBytes -= entry->bytes.size();
        ::close(entry->socket);
        return door.erase(entry);
    };
    const auto answerServer = [&](Pending& entry, const char* caller) {
        lanes.back()->Enqueue(entry.address, [&server, lane = lanes.size() - 1, socket = entry.socket, caller,
                                              bytes = std::move(entry.bytes)]() mutable {
            t_Lane = lane;
            t_IsServersLane = true;
            t_CallerWeight = 0;
            server.Answer(socket, std::move(bytes), caller);
        });
    };
    const auto isServers = [&](const Pending& entry) {
        return !trustedBearer.empty() &&
               Crypto::SecretsEqual(HeaderValue(entry.bytes, "Authorization"), "Bearer " + trustedBearer);
    };
    /// Reads what has come on the connection; false once it is to be dropped (closed by the caller, or its head
    /// too long). `length` is the whole request's, once its head has come.
    std::array<char, 64 << 10> chunk;
    const auto read = [&](Pending& entry, short revents, std::optional<size_t>& length) {
        if (entry.isHeld && (revents & (POLLERR | POLLHUP))) return false;
        if (revents && !entry.isHeld) {
            const ssize_t count = ::recv(entry.socket, chunk.data(), chunk.size(), 0);
            if (count <= 0 && !(count < 0 && (errno == EAGAIN || errno == EINTR))) return false;
            if (count > 0) entry.bytes.append(chunk.data(), count);
        }
        length = RequestLength(entry.bytes);
        entry.isHeld = length && entry.bytes.size() >= *length;
        return true;
    };
    // Kept open for the moment when the process may open no more: given up, it lets the next connection in.
    int spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    bool isAcceptBlocked = false;
    // Whether the last newcomer found every player's file taken.
    bool isAtShare = false;
    // The door's newcomers wait until its oldest connection has had its time: it is looked at after the interval.
    bool isDoorFull = false;
    std::vector<pollfd> polled;
    const size_t firstEntry = serversListener >= 0 ? 2 : 1;
    while (!isStopping) {
        // While no socket can be had, the queue is looked at again after the poll's interval, not at once.
        polled.assign(1, {.fd = server.ListeningSocket(), .events = static_cast<short>(isAcceptBlocked ? 0 : POLLIN)});
        if (serversListener >= 0)
            polled.push_back({.fd = serversListener, .events = static_cast<short>(isDoorFull ? 0 : POLLIN)});
        for (const Pending& entry : pending)
            polled.push_back({.fd = entry.socket, .events = static_cast<short>(entry.isHeld ? 0 : POLLIN)});
        for (const Pending& entry : door) polled.push_back({.fd = entry.socket, .events = POLLIN});
        if (::poll(polled.data(), polled.size(), PollIntervalMs) < 0 && errno != EINTR) break;
        const auto now = std::chrono::steady_clock::now();

        size_t index = firstEntry;
        for (auto entry = pending.begin(); entry != pending.end(); ++index) {
            std::optional<size_t> length;
            const size_t before = entry->bytes.size();
            const bool isKept = read(*entry, polled[index].revents, length);
            pendingBytes += entry->bytes.size() - before;
            if (!isKept) {
                entry = drop(entry);
            } else if (entry->isHeld && isServers(*entry)) {
                pendingBytes -= entry->bytes.size();
                answerServer(*entry, nullptr);
                entry = pending.erase(entry);
            } else if (const std::shared_ptr<Ticket> ticket =
                           entry->isHeld ? waiting->Take(entry->address, entry->bytes.size(), entry->socket)
                                         : nullptr) {
                pendingBytes -= entry->bytes.size();
                const size_t lane = laneOf(entry->bytes);
                FairWorkers& workers =
                    lane == 0 && entry->bytes.size() > LargeRequestBytes ? largeRequests : *lanes[lane];
                workers.Enqueue(entry->address, [&server, waiting, ticket, lane, address = entry->address,
                                                 socket = entry->socket, bytes = std::move(entry->bytes)]() mutable {
                    // The reader took it back for a newcomer, and has closed its socket.
                    if (!waiting->TakeUp(address, *ticket)) return;
                    t_Lane = lane;
                    server.Answer(socket, std::move(bytes));
                    waiting->Close(address);
                });
                entry = pending.erase(entry);
            } else if (now >= entry->deadline || (!length && entry->bytes.size() > MaxHeadBytes)) {
                entry = drop(entry);
            } else {
                ++entry;
            }
        }
        for (auto entry = door.begin(); entry != door.end(); ++index) {
            std::optional<size_t> length;
            const size_t before = entry->bytes.size();
            const bool isKept = read(*entry, polled[index].revents, length);
            doorBytes += entry->bytes.size() - before;
            if (!isKept) {
                entry = dropAtDoor(entry);
            } else if (entry->isHeld) {
                doorBytes -= entry->bytes.size();
                isServers(*entry) ? answerServer(*entry, DoorCaller) : RefuseStranger(entry->socket);
                entry = door.erase(entry);
            } else if (now >= entry->deadline || (!length && entry->bytes.size() > MaxHeadBytes)) {
                entry = dropAtDoor(entry);
            } else {
                ++entry;
            }
        }
        while (doorBytes > MostDoorBytes)
            dropAtDoor(std::ranges::max_element(door, {}, [](const Pending& entry) { return entry.bytes.size(); }));
        while (!pending.empty() && (pending.size() > MaxPendingConnections || pendingBytes > MaxPendingBytes)) {
            const bool byBytes = pendingBytes > MaxPendingBytes;
            DropGreediest(
                pending, *waiting, byBytes,
                [&] { return byBytes ? pendingBytes > MaxPendingBytes : pending.size() > MaxPendingConnections; },
                drop);
        }

        sockaddr_storage peer{};
        socklen_t peerSize = sizeof(peer);
        // With the door full, a newcomer comes in over its oldest connection that has had time to send its call and
        // has not: that is what is least proven there. Until then newcomers wait in the system's queue, which costs no
        // file.
        if (serversListener >= 0 && ((polled[1].revents & POLLIN) || isDoorFull)) {
            isDoorFull = false;
            for (;;) {
                if (door.size() >= MostDoorConnections) {
                    // What is still at the door has not come whole: it would have gone to a worker.
                    const auto unproven = std::ranges::find_if(door, [&](const Pending& entry) {
                        return entry.deadline - RequestDeadline + DoorSendingTime <= now;
                    });
                    isDoorFull = unproven == door.end();
                    if (isDoorFull) break;
                    dropAtDoor(unproven);
                }
                const int socket = AcceptFrom(serversListener, peer, peerSize);
                if (socket < 0) break;
                door.push_back({socket, now + RequestDeadline, {}, DoorCaller});
            }
        }

        // Once the process may open no more sockets, the spare is taken back as soon as one is free again.
        const bool wasBlocked = std::exchange(isAcceptBlocked, false);
        if (spare < 0) spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (!(polled[0].revents & POLLIN) && !(wasBlocked && spare >= 0)) continue;
        const int firstReserved = FirstReservedFile();
        for (int accepted = 0; accepted < AcceptsPerRound; ++accepted) {
            // While every player's file is taken and the connections that have not sent their calls have not yet had
            // their time, newcomers wait in the system's queue, which costs no file: let in, they would push out the
            // newcomers just taken in, or a call that waits for a worker.
            if (isAtShare) {
                const auto unsent = std::ranges::find_if(pending, [](const Pending& entry) { return !entry.isHeld; });
                if (unsent != pending.end() && Accepted(*unsent) + ReadingTime > now) {
                    isAcceptBlocked = true;
                    break;
                }
            }
            int socket = AcceptFrom(server.ListeningSocket(), peer, peerSize);
            // Every socket that the process may open is taken, by the crowd's calls that wait for a worker: the
            // spare takes the next connection in, rather than leave it in the system's queue behind theirs.
            const bool isFull = socket < 0 && (errno == EMFILE || errno == ENFILE) && spare >= 0;
            if (isFull) {
                ::close(std::exchange(spare, -1));
                socket = AcceptFrom(server.ListeningSocket(), peer, peerSize);
            }
            if (socket < 0) {
                isAcceptBlocked = errno == EMFILE || errno == ENFILE;
                break;
            }
            const int yes = 1;
            setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
            const std::string address = AddressOfPeer(peer, peerSize);
            // Players hold no more than the files below those kept back: beyond them, as with none left at all, a
            // newcomer comes in only over what the address holding the most has.
            const bool isOverShare = socket >= firstReserved;
            isAtShare = isFull || isOverShare;
            if ((isFull || isOverShare) && !MakeRoom(pending, *waiting, address, now, drop)) {
                Refuse(socket);
            } else {
                // Its own moment, which orders it after those taken in before it in this round.
                pending.push_back({isOverShare ? Lowered(socket) : socket,
                                   std::chrono::steady_clock::now() + RequestDeadline,
                                   {},
                                   address});
            }
            if (isFull) spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        }
    }
    if (spare >= 0) ::close(spare);
    for (auto entry = pending.begin(); entry != pending.end();) entry = drop(entry);
    for (auto entry = door.begin(); entry != door.end();) entry = dropAtDoor(entry);
}

}  // namespace

HttpHost::HttpHost() = default;

HttpHost::~HttpHost() {
    Stop();
    std::error_code ignored;
    if (!m_MadeDoorFolder.empty()) std::filesystem::remove(m_MadeDoorFolder, ignored);
}

void HttpHost::Post(std::string prefix, Handler handler) {
    m_Routes.push_back({true, std::move(prefix), std::move(handler)});
}

void HttpHost::Get(std::string prefix, Handler handler) {
    m_Routes.push_back({false, std::move(prefix), std::move(handler)});
}

void HttpHost::GiveOwnWorkers(const std::string& prefix, size_t workers) {
    const auto route = std::ranges::find(m_Routes, prefix, &Route::prefix);
    if (route == m_Routes.end()) throw std::logic_error("There is no route " + prefix);
    route->ownWorkers = workers;
}

namespace {

/// Makes `folder` for this user alone, or throws: one that is there already must be a folder of this user's, not a
/// link, since anybody who could have placed it there could reach the door in it.
void MakeOwnFolder(const std::filesystem::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error(fmt::format("Cannot make {}: {}", folder.string(), std::strerror(errno)));
    struct stat status{};
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        throw std::runtime_error(fmt::format(
            "Cannot open the servers' door in {}: it is no folder of the services' own user", folder.string()));
    if ((status.st_mode & 07777) != 0700 && ::chmod(folder.c_str(), 0700) != 0)
        throw std::runtime_error(fmt::format("Cannot keep {} to its user: {}", folder.string(), std::strerror(errno)));
}

bool FitsSocketAddress(const std::filesystem::path& path) {
    return path.native().size() < sizeof(sockaddr_un::sun_path);
}

/// Where the door is: in `folder`, or in `made` where that path is too long for a socket's, a private folder made
/// once in the user's runtime folder or else the temporary one.
std::filesystem::path DoorPath(const std::filesystem::path& folder, std::filesystem::path& made) {
    if (made.empty() && FitsSocketAddress(folder / DoorName)) {
        MakeOwnFolder(folder);
        return folder / DoorName;
    }
    if (made.empty()) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        const std::filesystem::path base =
            runtime && std::filesystem::path(runtime).is_absolute() ? runtime : std::filesystem::temp_directory_path();
        std::string pattern = base / "velkor-services-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error(fmt::format("Cannot make a folder like {}: {}", pattern, std::strerror(errno)));
        made = pattern;
    }
    if (!FitsSocketAddress(made / DoorName))
        throw std::runtime_error(fmt::format("Cannot open the servers' door: {} is too long a path", made.string()));
    return made / DoorName;
}

/// The door's listening socket at `path`, which the reader takes from without waiting; -1 when it cannot be had. A
/// door left there by services that ended without closing it answers nobody, and is replaced; one that answers is
/// another copy's of the services on the same folder.
int ListenAtDoor(const std::filesystem::path& path) {
    sockaddr_un own{.sun_family = AF_UNIX};
    path.native().copy(own.sun_path, sizeof(own.sun_path) - 1);
    const auto* address = reinterpret_cast<const sockaddr*>(&own);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0) return -1;
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool isTaken = probe >= 0 && ::connect(probe, address, sizeof(own)) == 0;
    if (probe >= 0) ::close(probe);
    if (!isTaken) ::unlink(path.c_str());
    if (isTaken || ::bind(listener, address, sizeof(own)) != 0 || ::chmod(path.c_str(), 0600) != 0 ||
        ::listen(listener, ListenBacklog) != 0) {
        const int error = isTaken ? EADDRINUSE : errno;
        ::close(listener);
        errno = error;
        return -1;
    }
    return listener;
}

}  // namespace

int HttpHost::Start(const std::string& address, int port) {
    auto server = std::make_unique<Server>();
    server->set_payload_max_length(MaxBodyBytes);
    // The default also lets a second server share the port, and take half of the calls.
    server->set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });

    // Lane 0 is the shared workers; a route with workers of its own has the next lane.
    std::vector<size_t> routeLanes;
    m_Workers.clear();
    m_Workers.push_back(std::make_unique<FairWorkers>(WorkerCount));
    for (const Route& route : m_Routes) {
        routeLanes.push_back(route.ownWorkers > 0 ? m_Workers.size() : 0);
        if (route.ownWorkers > 0) m_Workers.push_back(std::make_unique<FairWorkers>(route.ownWorkers));
    }
    if (!m_TrustedBearer.empty()) m_Workers.push_back(std::make_unique<FairWorkers>(ServerWorkerCount));
    m_LargeRequestWorkers = std::make_unique<FairWorkers>(LargeRequestWorkerCount);
    const auto laneOf = [this, routeLanes](std::string_view request) {
        const auto [method, path] = RequestTarget(request);
        for (size_t index = 0; index < m_Routes.size(); ++index) {
            if (method == (m_Routes[index].isPost ? "POST" : "GET") && path.starts_with(m_Routes[index].prefix))
                return routeLanes[index];
        }
        return size_t{0};
    };

    for (size_t index = 0; index < m_Routes.size(); ++index) {
        const auto answer = [&route = m_Routes[index], lane = routeLanes[index]](const httplib::Request& request,
                                                                                 httplib::Response& response) {
            HttpAnswer answer{500, ErrorBody(BackendErrorCode::InternalError, "The service could not do that")};
            if (t_Lane != lane && !t_IsServersLane) {
                // Only a path that is spelt otherwise than the route, as no game spells it, lands on other workers.
                answer = {404, ErrorBody(BackendErrorCode::UnknownOperation, "There is no such operation")};
            } else {
                Log::Guarded(route.prefix, [&] { answer = route.handler(ReadCall(request, route.prefix.size())); });
            }
            response.status = answer.status;
            response.set_content(answer.body, answer.contentType);
        };
        const std::string pattern = m_Routes[index].prefix + "[^\n]{0,300}";
        m_Routes[index].isPost ? server->Post(pattern, answer) : server->Get(pattern, answer);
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

    // The system's own servers run beside the services, as their user: their door is open to nobody else.
    if (!m_TrustedBearer.empty()) {
        m_DoorPath = DoorPath(m_DoorFolder, m_MadeDoorFolder);
        m_ServersListener = ListenAtDoor(m_DoorPath);
        if (m_ServersListener < 0)
            throw std::runtime_error(fmt::format("Cannot listen for the services' own servers at {}: {}",
                                                 m_DoorPath.string(), std::strerror(errno)));
    }
    errno = 0;
    const int boundPort = port == 0                             ? server->bind_to_any_port(address)
                          : server->bind_to_port(address, port) ? port
                                                                : -1;
    if (boundPort < 0) {
        // The library may leave the system's reason in errno, or none.
        const std::string error = errno != 0 ? std::string(": ") + std::strerror(errno) : "";
        CloseDoor();
        throw std::runtime_error(fmt::format("Cannot listen on {}:{}{}", address, port, error));
    }
    server->WidenBacklog();
    // The reader takes what the socket has without waiting.
    ::fcntl(server->ListeningSocket(), F_SETFL, ::fcntl(server->ListeningSocket(), F_GETFL) | O_NONBLOCK);

    m_IsStopping = false;
    m_Thread = std::thread([this, laneOf, listener = server.get()] {
        ReadRequests(*listener, m_ServersListener, laneOf, m_Workers, *m_LargeRequestWorkers, m_TrustedBearer,
                     m_IsStopping);
    });
    m_Server = std::move(server);
    return boundPort;
}

void HttpHost::CheckOpenFiles() const {
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY) return;
    const auto limit = static_cast<int>(std::min<rlim_t>(files.rlim_cur, INT_MAX));
    // Only those below the limit take a descriptor that a connection could have: one that the process was handed
    // above it as it started takes none.
    std::error_code error;
    std::filesystem::directory_iterator listed("/proc/self/fd", error);
    // Less the listing's own; those above the limit would be below a higher one.
    int held = -1;
    int heldAtAnyLimit = -1;
    if (error == std::errc::too_many_files_open || error == std::errc::too_many_files_open_in_system) {
        // Not even the listing could be opened: every file is taken, and a player's connection would find none.
        held = heldAtAnyLimit = limit;
    } else if (error) {
        return;
    }
    for (const std::filesystem::directory_entry& entry : listed) {
        ++heldAtAnyLimit;
        if (ParseInt(entry.path().filename().string()).value_or(INT_MAX) < limit) ++held;
    }
    if (limit - held - ReservedFiles >= OnePlayersFiles) return;
    throw std::runtime_error(fmt::format(
        "Too few open files to take a player's calls in: the services may have {} open files and hold {} of them once "
        "started, keep {} for their own servers and database, and a new player's game takes up to {} at once as it "
        "starts; raise the limit of open files (ulimit -n {}) and start them again",
        limit, held, ReservedFiles, OnePlayersFiles, heldAtAnyLimit + ReservedFiles + OnePlayersFiles + PassingFiles));
}

void HttpHost::Stop() {
    if (!m_Server) return;
    m_IsStopping = true;
    m_Thread.join();
    // Finishes the calls under way.
    m_Workers.clear();
    m_LargeRequestWorkers.reset();
    ::close(static_cast<Server&>(*m_Server).ListeningSocket());
    CloseDoor();
    m_Server.reset();
}

void HttpHost::CloseDoor() {
    if (m_ServersListener < 0) return;
    ::close(std::exchange(m_ServersListener, -1));
    ::unlink(m_DoorPath.c_str());
}

}  // namespace NORV::LocalServices
