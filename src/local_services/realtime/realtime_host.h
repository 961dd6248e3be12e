#pragma once

#include <set>
#include <thread>

#include "local_services/realtime/realtime_server.h"

namespace NORV::LocalServices {

/// Runs the master and game servers on one UDP port and one thread of their own.
class RealtimeHost : private Link {
public:
    /// Port 0 takes a free one. Throws when the port cannot be used.
    RealtimeHost(const std::string& address, uint16_t port, RealtimeSettings settings);
    /// Tells the players, and waits a moment for them to hear it.
    ~RealtimeHost() override = default;

    uint16_t Port() const { return m_Port; }
    /// The processor time that its thread has used.
    double CpuSeconds();

private:
    void Send(PeerId peer, std::string_view bytes, Delivery delivery) override;
    void Close(PeerId peer, Rt::DisconnectReason reason) override;
    bool SetSignedIn(PeerId peer, std::span<const PeerId> replacing) override {
        return m_Socket.SetSignedIn(peer, replacing);
    }
    void Run(std::stop_token stop);
    void Receive(int waitMilliseconds);

    DatagramHost m_Socket;
    uint16_t m_Port;
    RealtimeServer m_Server;
    /// Also those that are closing.
    std::set<PeerId> m_Peers;
    /// Last, so that it ends first.
    std::jthread m_Thread;
};

}  // namespace NORV::LocalServices
