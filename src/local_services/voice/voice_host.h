#pragma once

#include <atomic>
#include <set>
#include <thread>

#include "local_services/voice/voice_relay.h"

namespace NORV::LocalServices {

/// Runs the voice relay on a UDP port and a thread of its own.
class VoiceHost : private VoiceLink {
public:
    /// Port 0 takes a free one. Throws when the port cannot be used.
    VoiceHost(const std::string& address, uint16_t port, VoiceRelaySettings settings);
    ~VoiceHost() override;

    uint16_t Port() const { return m_Port; }
    /// The processor time that its thread has used.
    double CpuSeconds();
    uint64_t ForwardedFrames() const { return m_Forwarded; }

private:
    void Send(PeerId peer, std::string_view bytes, Delivery delivery) override;
    void Close(PeerId peer, uint32_t code) override;
    bool SetSignedIn(PeerId peer, std::span<const PeerId> replacing) override {
        return m_Socket.SetSignedIn(peer, replacing);
    }
    void Run(std::stop_token stop);
    void Receive(int waitMilliseconds);

    /// Players signed in at once; a service that takes none tells each connection that it is full at once.
    size_t m_MostConnections;
    DatagramHost m_Socket;
    uint16_t m_Port;
    VoiceRelay m_Relay;
    /// Those that the relay knows of; a refused one is not among them.
    std::set<PeerId> m_Connected;
    std::atomic<uint64_t> m_Forwarded = 0;
    /// Last, so that it ends first.
    std::jthread m_Thread;
};

}  // namespace NORV::LocalServices
