#include "support/datagram_probe.h"

#include <arpa/inet.h>
#include <enet/enet.h>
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
        // A header for no peer yet, with the time of sending, and one connect command, as a client's first datagram.
        const enet_uint16 header[2] = {
            htons(int(ENET_PROTOCOL_MAXIMUM_PEER_ID) | int(ENET_PROTOCOL_HEADER_FLAG_SENT_TIME)),
            htons(static_cast<enet_uint16>(i))};
        ENetProtocolConnect connect{};
        connect.header.command = int(ENET_PROTOCOL_COMMAND_CONNECT) | int(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE);
        connect.header.channelID = 0xFF;
        connect.header.reliableSequenceNumber = htons(1);
        connect.incomingSessionID = connect.outgoingSessionID = 0xFF;
        connect.mtu = htonl(ENET_HOST_DEFAULT_MTU);
        connect.windowSize = htonl(ENET_PROTOCOL_MAXIMUM_WINDOW_SIZE);
        connect.channelCount = htonl(2);
        connect.packetThrottleInterval = htonl(ENET_PEER_PACKET_THROTTLE_INTERVAL);
        connect.packetThrottleAcceleration = htonl(ENET_PEER_PACKET_THROTTLE_ACCELERATION);
        connect.packetThrottleDeceleration = htonl(ENET_PEER_PACKET_THROTTLE_DECELERATION);
        connect.connectID = m_NextConnection++;
        char datagram[sizeof header + sizeof connect];
        std::memcpy(datagram, header, sizeof header);
        std::memcpy(datagram + sizeof header, &connect, sizeof connect);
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
