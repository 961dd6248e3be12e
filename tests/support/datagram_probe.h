#pragma once

// What a server on loopback does with one new connection, for tests of its limits, and a connection that speaks a
// server's protocol by hand, for tests that attack it as a client would.
//
//     ProtocolPeer peer(port);                         // connected, or closed by then
//     peer.Send(R"({"op": "SignIn", "ticket": "x"})");
//     ASSERT_TRUE(WaitFor({&peer}, [&] { return !peer.messages.empty(); }));

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace NORV {
class DatagramHost;
}

namespace NORV::Testing {

/// Connects the client, which has no other peer, to the port on loopback: nothing when the connection holds for half
/// a second, else the code with which the server closed it (0 when it never answered, within three seconds). A
/// connection that holds stays while the client lives.
std::optional<uint32_t> CloseCodeOfNewConnection(DatagramHost& client, uint16_t port);

/// One connection to a server on loopback: made when it is, within five seconds, unless it is told not to wait. It
/// comes from the loopback address given, such as "127.0.0.2", as players behind different addresses would.
class ProtocolPeer {
public:
    explicit ProtocolPeer(uint16_t port, const std::string& fromAddress = {}, bool waits = true);
    ~ProtocolPeer();

    /// Reliably, and at once.
    void Send(std::string_view bytes);
    /// Takes what has come.
    void Poll();

    bool IsConnected() const { return m_IsConnected; }
    /// What the server sent, in order.
    std::vector<std::string> messages;
    /// The server's code when it has closed the connection.
    std::optional<uint32_t> closeCode;

private:
    std::unique_ptr<DatagramHost> m_Host;
    uint64_t m_Peer = 0;
    bool m_IsConnected = false;
};

/// A socket that asks for connections and never finishes one, as an attacker who would hold a server's places.
class HandshakeFlood {
public:
    /// From that loopback address.
    explicit HandshakeFlood(const std::string& fromAddress);
    ~HandshakeFlood();

    /// Each asks for a connection of its own.
    void Send(uint16_t port, int count);

private:
    int m_Socket = -1;
    uint32_t m_NextConnection = 1;
};

/// Polls the peers until the condition holds, in real time; false after that many seconds.
bool WaitFor(const std::vector<ProtocolPeer*>& peers, const std::function<bool()>& condition, double seconds = 10);

}  // namespace NORV::Testing
