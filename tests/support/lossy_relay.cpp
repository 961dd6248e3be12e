#include "support/lossy_relay.h"

#include <arpa/inet.h>
#include <poll.h>
#include <unistd.h>

#include <map>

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

void LossyRelay::Run(std::stop_token stop, uint16_t serverPort, uint64_t seed) {
    using namespace std::chrono;
    RandomGenerator random(seed);
    uint16_t clientPort = 0;
    steady_clock::time_point cutUntil;
    std::multimap<steady_clock::time_point, std::pair<uint16_t, std::string>> delayed;
    while (!stop.stop_requested()) {
        for (; !delayed.empty() && delayed.begin()->first <= steady_clock::now(); delayed.erase(delayed.begin())) {
            const auto& [port, bytes] = delayed.begin()->second;
            const sockaddr_in to = Loopback(port);
            sendto(m_Socket, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
        }
        if (pollfd request{m_Socket, POLLIN}; poll(&request, 1, 1) <= 0) continue;

        char buffer[2048];
        sockaddr_in from;
        socklen_t size = sizeof(from);
        const ssize_t length = recvfrom(m_Socket, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &size);
        if (length < 0) continue;
        const bool isFromServer = ntohs(from.sin_port) == serverPort;
        if (!isFromServer) clientPort = ntohs(from.sin_port);
        const LossyLink link = Link();
        const auto now = steady_clock::now();
        if (m_IsCut || now < cutUntil || now < m_CutUntil.load() || random.Chance(link.lossShare)) {
            ++m_Dropped;
            continue;
        }
        if (isFromServer && IsConnectionAnswer(buffer, length)) {
            if (const int cut = m_CutAtAnswerMilliseconds.exchange(0))
                cutUntil = steady_clock::now() + milliseconds(cut);
        }
        delayed.emplace(
            steady_clock::now() + milliseconds(random.Range(link.minDelayMilliseconds, link.maxDelayMilliseconds + 1)),
            std::pair(isFromServer ? clientPort : serverPort, std::string(buffer, length)));
    }
}

}  // namespace NORV::Testing
