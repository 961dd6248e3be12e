#pragma once

#include <atomic>
#include <set>
#include <thread>

#include "local_services/rooms/room_server.h"

namespace NORV::LocalServices {

/// Runs the room service on a UDP port and a thread of its own.
class RoomHost : private RoomLink {
public:
    /// Port 0 takes a free one. Throws when the port cannot be used.
    RoomHost(const std::string& address, uint16_t port, RoomServiceSettings settings);
    ~RoomHost() override;

    uint16_t Port() const { return m_Port; }
    /// The processor time that its thread has used.
    double CpuSeconds();
    /// Bytes sent to clients since the start.
    uint64_t SentBytes() const { return m_SentBytes; }

private:
    void Send(PeerId peer, std::string_view bytes, Delivery delivery) override;
    void Send(std::span<const PeerId> peers, std::string_view bytes, Delivery delivery) override;
    void Close(PeerId peer, uint32_t code) override;
    bool SetSignedIn(PeerId peer, std::span<const PeerId> replacing) override {
        return m_Socket.SetSignedIn(peer, replacing);
    }
    double BacklogSeconds() const override;
    std::string AddressOf(PeerId peer) const override { return m_Socket.AddressOf(peer); }
    void Run(std::stop_token stop);
    void Receive(int waitMilliseconds);

    /// Players signed in at once; a service that takes none tells each connection that it is full at once.
    size_t m_MostConnections;
    DatagramHost m_Socket;
    uint16_t m_Port;
    RoomServer m_Server;
    /// Those that the server knows of; a refused one is not among them.
    std::set<PeerId> m_Connected;
    /// Of the message being handled now: since when it may have waited on this side (DatagramEvent).
    std::optional<std::chrono::steady_clock::time_point> m_WaitingSince;
    std::atomic<uint64_t> m_SentBytes = 0;
    /// Last, so that it ends first.
    std::jthread m_Thread;
};

}  // namespace NORV::LocalServices
