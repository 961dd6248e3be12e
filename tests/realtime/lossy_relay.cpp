/*
 * Relays UDP datagrams between one client and a server through a single loopback socket, losing
 * some and delaying the rest. The constructor binds a free port and starts Run on a thread, which
 * in turn sends what is due, waits up to 1 ms for a datagram, and drops or queues it. The cut flag
 * and the drop count are atomic because other threads use them while Run works.
 */
#include "realtime/lossy_relay.h"

#include <arpa/inet.h>
#include <poll.h>
#include <unistd.h>

#include <map>

#include "platform/base/random.h"

namespace NORV::Testing {
namespace {

constexpr float LossShare = 0.1f;
constexpr int MaxDelayMilliseconds = 150;

sockaddr_in Loopback(uint16_t port) {
    return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
}

}  // namespace

LossyRelay::LossyRelay(uint16_t serverPort) : m_Socket(socket(AF_INET, SOCK_DGRAM, 0)) {
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof(address);
    if (bind(m_Socket, reinterpret_cast<sockaddr*>(&address), size) != 0)
        throw std::runtime_error("No port for the relay");
    getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &size);
    m_Port = ntohs(address.sin_port);
    m_Thread = std::jthread([this, serverPort](std::stop_token stop) { Run(stop, serverPort); });
}

LossyRelay::~LossyRelay() {
    // Assigning an empty jthread stops and joins the old one, so the socket is closed only after
    // Run has finished with it.
    m_Thread = {};
    close(m_Socket);
}

void LossyRelay::Run(std::stop_token stop, uint16_t serverPort) {
    using namespace std::chrono;
    RandomGenerator random(1);
    uint16_t clientPort = 0;
    // Sorted by due time, so a datagram with a short delay overtakes an earlier one with a long
    // delay.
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
        // Noted before the drop below, so even a lost datagram tells where the server's replies
        // go.
        if (!isFromServer) clientPort = ntohs(from.sin_port);
        if (m_IsCut || random.Chance(LossShare)) {
            ++m_Dropped;
            continue;
        }
        delayed.emplace(steady_clock::now() + milliseconds(random.Range(0, MaxDelayMilliseconds + 1)),
                        std::pair(isFromServer ? clientPort : serverPort, std::string(buffer, length)));
    }
}

}  // namespace NORV::Testing
