#include "local_services/voice/voice_host.h"

#include <pthread.h>

#include <chrono>
#include <thread>

#include "platform/base/log.h"
#include "social/data/voice_wire.h"

namespace NORV::LocalServices {
namespace {

/// A frame that comes to a relay at rest is handed on at once; those that come within the next few milliseconds are
/// gathered and go out together. Every round of the socket visits every place of a peer and costs a send to each
/// listener, so that rounds, not frames, are what the relay pays for: gathering cuts them from one for each frame to a
/// few for each window, and adds at most the window to a frame's way.
constexpr auto GatherWindow = std::chrono::milliseconds(4);
/// The socket's own timers (resends, pings) want a round at least this often.
constexpr int BusyWaitMilliseconds = 20;
constexpr int IdleWaitMilliseconds = 50;
/// So that a flood from one client cannot hold up the others.
constexpr int MostEventsPerRound = 1024;
/// Places beyond the players that are signed in, for connections on their way to sign in, so that a newcomer always
/// reaches a full relay and can take a place there (see DatagramHost::SetSignedIn). The socket visits every place of a
/// peer at each poll, so that places cost even while empty.
constexpr size_t SparePeers = 64;

}  // namespace

VoiceHost::VoiceHost(const std::string& address, uint16_t port, VoiceRelaySettings settings)
    : m_MostConnections(settings.mostConnections),
      m_Socket({.address = address,
                .port = port,
                .maxPeers = settings.mostConnections + SparePeers,
                .maxSignedIn = settings.mostConnections,
                .maxMessageBytes = Velkor::VoiceWire::MaxMessageBytes,
                .maxQueuedBytes = 4 << 20,
                .timeoutSeconds = settings.silenceSeconds,
                .displacedCloseCode = static_cast<uint32_t>(Velkor::VoiceWire::CloseCode::Full)}),
      m_Port(m_Socket.Port()),
      m_Relay(*this, std::move(settings)),
      m_Thread([this](std::stop_token stop) { Run(stop); }) {}

VoiceHost::~VoiceHost() {
    m_Thread.request_stop();
    m_Thread.join();
}

double VoiceHost::CpuSeconds() {
    clockid_t clock;
    timespec used{};
    if (pthread_getcpuclockid(m_Thread.native_handle(), &clock) == 0) clock_gettime(clock, &used);
    return used.tv_sec + used.tv_nsec * 1e-9;
}

void VoiceHost::Send(PeerId peer, std::string_view bytes, Delivery delivery) {
    m_Socket.Send(peer, bytes, delivery);
}

void VoiceHost::Close(PeerId peer, uint32_t code) {
    m_Socket.Close(peer, code);
}

void VoiceHost::Run(std::stop_token stop) {
    const auto start = std::chrono::steady_clock::now();
    while (!stop.stop_requested()) {
        Log::Guarded("the voice relay", [&] {
            const bool isBusy = m_Relay.HasClients();
            Receive(isBusy ? BusyWaitMilliseconds : IdleWaitMilliseconds);
            const auto woken = std::chrono::steady_clock::now();
            m_Relay.Update(std::chrono::duration<double>(woken - start).count());
            m_Forwarded = m_Relay.ForwardedFrames();
            if (!isBusy) return;
            // What this round forwarded leaves now; what comes meanwhile waits for the end of the window.
            m_Socket.Flush();
            std::this_thread::sleep_until(woken + GatherWindow);
        });
    }
    m_Socket.Flush();
}

void VoiceHost::Receive(int waitMilliseconds) {
    for (int count = 0; count < MostEventsPerRound; ++count) {
        const std::optional<DatagramEvent> event = m_Socket.Poll(count == 0 ? waitMilliseconds : 0);
        if (!event) return;
        switch (event->kind) {
            case DatagramEvent::Kind::Connected:
                if (m_MostConnections == 0) {
                    m_Socket.Close(event->peer, static_cast<uint32_t>(Velkor::VoiceWire::CloseCode::Full));
                    break;
                }
                m_Connected.insert(event->peer);
                m_Relay.OnConnected(event->peer);
                break;
            case DatagramEvent::Kind::Message:
                if (m_Connected.contains(event->peer)) m_Relay.OnMessage(event->peer, event->bytes);
                break;
            case DatagramEvent::Kind::Disconnected:
                if (m_Connected.erase(event->peer) > 0) m_Relay.OnDisconnected(event->peer);
                break;
        }
    }
}

}  // namespace NORV::LocalServices
