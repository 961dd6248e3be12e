#include "local_services/realtime/realtime_host.h"

#include <pthread.h>

#include "realtime/rpc/frame.h"

namespace NORV::LocalServices {
namespace {

constexpr int BusyWaitMilliseconds = 2;
constexpr int IdleWaitMilliseconds = 50;
/// So that a flood cannot hold up the snapshots.
constexpr int MostEventsPerRound = 512;
constexpr double FarewellSeconds = 1;
/// Places beyond the players that are signed in, to the lobby and the games together, for connections on their way to
/// sign in, so that a newcomer always reaches a full server and can take a place there (see
/// DatagramHost::SetSignedIn).
constexpr size_t SparePeers = 128;

RealtimeSettings WithGameAddress(RealtimeSettings settings, const std::string& address, uint16_t port) {
    // Listening on every address, the server cannot know by which one a client reaches it.
    settings.master.gameAddress = address == "0.0.0.0" ? "" : address;
    settings.master.gamePort = port;
    return settings;
}

}  // namespace

RealtimeHost::RealtimeHost(const std::string& address, uint16_t port, RealtimeSettings settings)
    : m_Socket({.address = address,
                .port = port,
                .maxPeers = static_cast<size_t>(settings.rules.maxConnections) + SparePeers,
                .maxSignedIn = static_cast<size_t>(settings.rules.maxConnections),
                .maxMessageBytes = Rt::MaxFrameBytes,
                .timeoutSeconds = settings.rules.timeoutSeconds,
                // A player whose place a newcomer takes hears what one refused by a full game does.
                .displacedFarewell = Rt::FrameOf(Rt::DisConnectedCauseRpc{Rt::ServerCode::GameFull}),
                .displacedCloseCode = static_cast<uint32_t>(Rt::DisconnectReason::ClosedByRemote)}),
      m_Port(m_Socket.Port()),
      m_Server(*this, WithGameAddress(std::move(settings), address, m_Port)),
      m_Thread([this](std::stop_token stop) { Run(stop); }) {}

double RealtimeHost::CpuSeconds() {
    clockid_t clock;
    timespec used{};
    if (pthread_getcpuclockid(m_Thread.native_handle(), &clock) == 0) clock_gettime(clock, &used);
    return used.tv_sec + used.tv_nsec * 1e-9;
}

void RealtimeHost::Send(PeerId peer, std::string_view bytes, Delivery delivery) {
    m_Socket.Send(peer, bytes, delivery);
}

void RealtimeHost::Close(PeerId peer, Rt::DisconnectReason reason) {
    m_Socket.Close(peer, static_cast<uint32_t>(reason));
}

void RealtimeHost::Run(std::stop_token stop) {
    while (!stop.stop_requested()) {
        Log::Guarded("the realtime server", [this] {
            Receive(m_Server.HasClients() ? BusyWaitMilliseconds : IdleWaitMilliseconds);
            m_Server.Update();
        });
    }
    m_Server.ShutDown();
    for (const RealTime end = RealTimeAfter(FarewellSeconds); !m_Peers.empty() && RealTimeAfter(0) < end;) {
        Log::Guarded("the realtime server", [this] { Receive(BusyWaitMilliseconds); });
    }
}

void RealtimeHost::Receive(int waitMilliseconds) {
    for (int count = 0; count < MostEventsPerRound; ++count) {
        const std::optional<DatagramEvent> event = m_Socket.Poll(count == 0 ? waitMilliseconds : 0);
        if (!event) return;
        switch (event->kind) {
            case DatagramEvent::Kind::Connected:
                m_Peers.insert(event->peer);
                m_Server.OnConnected(event->peer, m_Socket.AddressOf(event->peer));
                break;
            case DatagramEvent::Kind::Message:
                m_Server.OnMessage(event->peer, event->bytes);
                break;
            case DatagramEvent::Kind::Disconnected:
                m_Peers.erase(event->peer);
                m_Server.OnDisconnected(event->peer);
                break;
        }
    }
}

}  // namespace NORV::LocalServices
