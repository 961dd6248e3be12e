#include "support/datagram_probe.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "platform/net/datagram_host.h"

namespace NORV::Testing {

std::optional<uint32_t> CloseCodeOfNewConnection(DatagramHost& client, uint16_t port) {
    if (!client.Connect("127.0.0.1", port)) return 0;
    // A refusal follows the connection at once; one that holds for half a second has held.
    int roundsLeft = 300;
    for (int round = 0; round < roundsLeft; ++round) {
        while (const auto event = client.Poll(10)) {
            if (event->kind == DatagramEvent::Kind::Disconnected) return event->closeCode;
            if (event->kind == DatagramEvent::Kind::Connected) roundsLeft = round + 50;
        }
    }
    return roundsLeft == 300 ? std::optional<uint32_t>(0) : std::nullopt;
}

ProtocolPeer::ProtocolPeer(uint16_t port, const std::string& fromAddress, bool waits)
    : m_Host(std::make_unique<DatagramHost>(
          DatagramSettings{.address = fromAddress, .maxPeers = 1, .timeoutSeconds = 60})) {
    const std::optional<PeerId> peer = m_Host->Connect("127.0.0.1", port);
    if (peer) m_Peer = *peer;
    if (peer && waits) WaitFor({this}, [this] { return m_IsConnected || closeCode; }, 5);
}

ProtocolPeer::~ProtocolPeer() = default;

void ProtocolPeer::Send(std::string_view bytes) {
    m_Host->Send(m_Peer, bytes);
    m_Host->Flush();
}

void ProtocolPeer::Poll() {
    while (const std::optional<DatagramEvent> event = m_Host->Poll(0)) {
        if (event->kind == DatagramEvent::Kind::Connected) m_IsConnected = true;
        if (event->kind == DatagramEvent::Kind::Message) messages.push_back(event->bytes);
        if (event->kind == DatagramEvent::Kind::Disconnected) {
            m_IsConnected = false;
            closeCode = event->closeCode;
        }
    }
}

HandshakeFlood::HandshakeFlood(const std::string& fromAddress) : m_Socket(socket(AF_INET, SOCK_DGRAM, 0)) {
    sockaddr_in own{.sin_family = AF_INET};
    inet_pton(AF_INET, fromAddress.c_str(), &own.sin_addr);
    if (bind(m_Socket, reinterpret_cast<sockaddr*>(&own), sizeof own) != 0)
        throw std::runtime_error("Cannot send from " + fromAddress);
}

HandshakeFlood::~HandshakeFlood() {
    close(m_Socket);
}

void HandshakeFlood::Send(uint16_t port, int count) {
    sockaddr_in server{.sin_family = AF_INET, .sin_port = htons(port)};
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    for (int i = 0; i < count; ++i) {
        // A client's first datagram, written as a stranger's client would write it: a header for no peer yet (peer id
        // 0xFFF) with the time of sending, and one connect command that asks to be acknowledged, all big-endian.
        uint8_t datagram[52] = {};
        size_t at = 0;
        const auto put16 = [&](uint16_t value) {
            datagram[at++] = uint8_t(value >> 8);
            datagram[at++] = uint8_t(value);
        };
        const auto put32 = [&](uint32_t value) {
            put16(uint16_t(value >> 16));
            put16(uint16_t(value));
        };
        put16(0x0FFF | 0x8000);     // no peer, time of sending follows
        put16(uint16_t(i));         // the time of sending
        datagram[at++] = 2 | 0x80;  // connect, to be acknowledged
        datagram[at++] = 0xFF;      // on no channel
        put16(1);                   // its reliable sequence number
        put16(0);                   // the client's own peer id
        datagram[at++] = 0xFF;      // incoming and outgoing session: none yet
        datagram[at++] = 0xFF;
        put32(1400);   // the default datagram size
        put32(65536);  // the largest window
        put32(2);      // channels
        put32(0);      // incoming and outgoing bandwidth: unlimited
        put32(0);
        put32(5000);  // throttle interval, in milliseconds
        put32(2);     // throttle acceleration and deceleration
        put32(2);
        put32(m_NextConnection++);  // the connection's id
        put32(0);                   // user data
        sendto(m_Socket, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&server), sizeof server);
    }
}

bool WaitFor(const std::vector<ProtocolPeer*>& peers, const std::function<bool()>& condition, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        for (ProtocolPeer* peer : peers) peer->Poll();
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace NORV::Testing
