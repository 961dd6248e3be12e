#include "support/datagram_probe.h"

#include <chrono>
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

ProtocolPeer::ProtocolPeer(uint16_t port)
    : m_Host(std::make_unique<DatagramHost>(DatagramSettings{.maxPeers = 1, .timeoutSeconds = 60})) {
    const std::optional<PeerId> peer = m_Host->Connect("127.0.0.1", port);
    if (peer) m_Peer = *peer;
    if (peer) WaitFor({this}, [this] { return m_IsConnected || closeCode; }, 5);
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
