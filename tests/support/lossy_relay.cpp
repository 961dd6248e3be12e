#include "support/lossy_relay.h"

#include <arpa/inet.h>
#include <poll.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "platform/base/random.h"

namespace NORV::Testing {
namespace {

sockaddr_in Loopback(uint16_t port) {
    return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
}

/// Whether the datagram is a server's answer to a connection request: its first command verifies the connection. The
/// header is big-endian: the peer id with flags, of which the top one says that the time of sending follows.
bool IsConnectionAnswer(const char* datagram, ssize_t length) {
    if (length < 2) return false;
    const bool hasSentTime = static_cast<uint8_t>(datagram[0]) & 0x80;
    const ssize_t commandAt = hasSentTime ? 4 : 2;
    constexpr uint8_t VerifyConnect = 3;
    return length > commandAt && (static_cast<uint8_t>(datagram[commandAt]) & 0x0F) == VerifyConnect;
}

/// Whether the datagram carries a message that asks to be acknowledged, a reliable one or a ping: only such a datagram
/// holds the time of its sending, which the top flag of the header says.
bool CarriesReliable(const char* datagram, ssize_t length) {
    return length >= 2 && (static_cast<uint8_t>(datagram[0]) & 0x80);
}

}  // namespace

LossyRelay::LossyRelay(uint16_t serverPort, LossyLink link) : m_Socket(socket(AF_INET, SOCK_DGRAM, 0)), m_Link(link) {
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof(address);
    if (bind(m_Socket, reinterpret_cast<sockaddr*>(&address), size) != 0)
        throw std::runtime_error("No port for the relay");
    getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &size);
    m_Port = ntohs(address.sin_port);
    m_Thread =
        std::jthread([this, serverPort, seed = link.seed](std::stop_token stop) { Run(stop, serverPort, seed); });
}

LossyRelay::~LossyRelay() {
    m_Thread = {};
    close(m_Socket);
}

void LossyRelay::SetLink(const LossyLink& link) {
    const std::lock_guard lock(m_LinkLock);
    m_Link = link;
}

LossyLink LossyRelay::Link() const {
    const std::lock_guard lock(m_LinkLock);
    return m_Link;
}

void LossyRelay::CutFor(double seconds) {
    using namespace std::chrono;
    m_CutUntil = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(seconds));
}

void LossyRelay::LoseStreamFor(double seconds) {
    using namespace std::chrono;
    m_StreamLostUntil = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(seconds));
}

void LossyRelay::Run(std::stop_token stop, uint16_t serverPort, uint64_t seed) {
    using namespace std::chrono;
    RandomGenerator random(seed);
    steady_clock::time_point cutUntil;
    // Each socket of the client reaches the server from a port of its own, as through a phone's address translation,
    // and hears only what the server sends to that port: a connection that the client has given up, and whose close
    // the server never heard, cannot speak into the client's next one.
    std::map<uint16_t, int> upstreamOf;
    std::map<int, uint16_t> clientOf;
    struct Datagram {
        int socket;
        uint16_t port;
        std::string bytes;
    };
    std::multimap<steady_clock::time_point, Datagram> delayed;
    std::vector<pollfd> sockets;
    while (!stop.stop_requested()) {
        for (; !delayed.empty() && delayed.begin()->first <= steady_clock::now(); delayed.erase(delayed.begin())) {
            const Datagram& datagram = delayed.begin()->second;
            const sockaddr_in to = Loopback(datagram.port);
            sendto(datagram.socket, datagram.bytes.data(), datagram.bytes.size(), 0,
                   reinterpret_cast<const sockaddr*>(&to), sizeof(to));
        }
        sockets.assign(1, {m_Socket, POLLIN});
        for (const auto& [socket, clientPort] : clientOf) sockets.push_back({socket, POLLIN});
        if (poll(sockets.data(), sockets.size(), 1) <= 0) continue;

        for (const pollfd& ready : sockets) {
            if (!(ready.revents & POLLIN)) continue;
            char buffer[2048];
            sockaddr_in from;
            socklen_t size = sizeof(from);
            const ssize_t length =
                recvfrom(ready.fd, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &size);
            if (length < 0) continue;
            const bool isFromServer = ready.fd != m_Socket;
            if (isFromServer && ntohs(from.sin_port) != serverPort) continue;
            int upstream = ready.fd;
            if (!isFromServer) {
                const uint16_t clientPort = ntohs(from.sin_port);
                auto mapping = upstreamOf.find(clientPort);
                if (mapping == upstreamOf.end()) {
                    const int opened = socket(AF_INET, SOCK_DGRAM, 0);
                    const sockaddr_in any = Loopback(0);
                    if (bind(opened, reinterpret_cast<const sockaddr*>(&any), sizeof(any)) != 0) {
                        close(opened);
                        continue;
                    }
                    mapping = upstreamOf.emplace(clientPort, opened).first;
                    clientOf.emplace(opened, clientPort);
                }
                upstream = mapping->second;
            }
            const LossyLink link = Link();
            const auto now = steady_clock::now();
            const bool isStreamLost =
                !isFromServer && now < m_StreamLostUntil.load() && !CarriesReliable(buffer, length);
            if (m_IsCut || now < cutUntil || now < m_CutUntil.load() || isStreamLost || random.Chance(link.lossShare)) {
                ++m_Dropped;
                continue;
            }
            if (isFromServer && IsConnectionAnswer(buffer, length)) {
                if (const int cut = m_CutAtAnswerMilliseconds.exchange(0))
                    cutUntil = steady_clock::now() + milliseconds(cut);
            }
            const auto at = steady_clock::now() +
                            milliseconds(random.Range(link.minDelayMilliseconds, link.maxDelayMilliseconds + 1));
            delayed.emplace(at, isFromServer ? Datagram{m_Socket, clientOf.at(ready.fd), std::string(buffer, length)}
                                             : Datagram{upstream, serverPort, std::string(buffer, length)});
        }
    }
    for (const auto& [socket, clientPort] : clientOf) close(socket);
}

}  // namespace NORV::Testing
