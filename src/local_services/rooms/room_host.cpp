/*
 * Drives the room server from one thread, which in each round hands the socket's events to the
 * server and then lets it update. The server answers through the RoomLink methods here, which pass
 * its messages and closings on to the socket. Server, socket and the set of connected peers are
 * used by that thread without locks once it runs; the count of sent bytes is atomic because others
 * may read it.
 */
#include "local_services/rooms/room_host.h"

#include <pthread.h>

#include <chrono>

#include "online/data/room_service_wire.h"
#include "platform/base/log.h"

namespace NORV::LocalServices {
namespace {

constexpr int BusyWaitMilliseconds = 2;
constexpr int IdleWaitMilliseconds = 50;
/// So that a flood from one client cannot hold up the others.
constexpr int MostEventsPerRound = 512;
/// Places beyond the connections that are signed in, for those on their way to sign in, so that a newcomer always
/// reaches a full service and can take a place there (see DatagramHost::SetSignedIn).
constexpr size_t SparePeers = 128;

}  // namespace

// Members are made in the order of their declaration, not of this list. The socket must read the
// settings before the server takes them by move, and the thread must start last, since Run uses
// all the others at once.
RoomHost::RoomHost(const std::string& address, uint16_t port, RoomServiceSettings settings)
    : m_MostConnections(settings.mostConnections),
      m_Socket({.address = address,
                .port = port,
                .maxPeers = settings.mostConnections + SparePeers,
                .maxSignedIn = settings.mostConnections,
                .maxMessageBytes = RoomWire::MaxMessageBytes,
                .timeoutSeconds = settings.silenceSeconds,
                .displacedCloseCode = static_cast<uint32_t>(RoomWire::CloseCode::Full)}),
      m_Port(m_Socket.Port()),
      m_Server(*this, std::move(settings)),
      m_Thread([this](std::stop_token stop) { Run(stop); }) {}

// Run looks for the stop request only between rounds, so this waits for the current round to end,
// its poll included.
RoomHost::~RoomHost() {
    m_Thread.request_stop();
    m_Thread.join();
}

double RoomHost::CpuSeconds() {
    clockid_t clock;
    timespec used{};
    // If the thread's clock cannot be had, the time stays zero and the result is 0.
    if (pthread_getcpuclockid(m_Thread.native_handle(), &clock) == 0) clock_gettime(clock, &used);
    return used.tv_sec + used.tv_nsec * 1e-9;
}

void RoomHost::Send(PeerId peer, std::string_view bytes, Delivery delivery) {
    m_SentBytes += bytes.size();
    m_Socket.Send(peer, bytes, delivery);
}

void RoomHost::Send(std::span<const PeerId> peers, std::string_view bytes, Delivery delivery) {
    // Counts one copy for each receiver: 100 bytes to 30 peers add 3000.
    m_SentBytes += bytes.size() * peers.size();
    m_Socket.Send(peers, bytes, delivery);
}

void RoomHost::Close(PeerId peer, uint32_t code) {
    m_Socket.Close(peer, code);
}

void RoomHost::Run(std::stop_token stop) {
    const auto start = std::chrono::steady_clock::now();
    while (!stop.stop_requested()) {
        Log::Guarded("the room service", [&] {
            Receive(m_Server.HasClients() ? BusyWaitMilliseconds : IdleWaitMilliseconds);
            // Seconds since the thread began, by a clock that never goes back. Messages taken in
            // Receive are therefore judged by the time of the update before them.
            m_Server.Update(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        });
    }
    m_Socket.Flush();
}

double RoomHost::BacklogSeconds() const {
    // A message held back behind a lost one has waited since its own datagram came, which may be longer.
    if (!m_WaitingSince) return m_Socket.BacklogSeconds();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - *m_WaitingSince).count();
}

void RoomHost::Receive(int waitMilliseconds) {
    for (int count = 0; count < MostEventsPerRound; ++count) {
        // Only the first poll may wait; the others take what is already there, so that Update is
        // not held up.
        const std::optional<DatagramEvent> event = m_Socket.Poll(count == 0 ? waitMilliseconds : 0);
        if (!event) return;
        m_WaitingSince.reset();
        if (event->kind == DatagramEvent::Kind::Message) m_WaitingSince = event->waitingSince;
        switch (event->kind) {
            case DatagramEvent::Kind::Connected:
                if (m_MostConnections == 0) {
                    // Never entered in m_Connected, so whatever else comes from this peer is kept
                    // from the server.
                    m_Socket.Close(event->peer, static_cast<uint32_t>(RoomWire::CloseCode::Full));
                    break;
                }
                m_Connected.insert(event->peer);
                m_Server.OnConnected(event->peer);
                break;
            case DatagramEvent::Kind::Message:
                // A peer that the server itself closed is still in the set; the server no longer
                // knows it and ignores its messages.
                if (m_Connected.contains(event->peer)) m_Server.OnMessage(event->peer, event->bytes);
                break;
            case DatagramEvent::Kind::Disconnected:
                // A close code of 0 is passed on as silence, for which the server removes the
                // player from his room at once; with any other code it keeps his place for a
                // while.
                if (m_Connected.erase(event->peer) > 0) m_Server.OnDisconnected(event->peer, event->closeCode == 0);
                break;
        }
    }
}

}  // namespace NORV::LocalServices
