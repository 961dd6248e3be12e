/*
 * Carries messages as frames over a DatagramHost, each led by one byte that tells its kind.
 * Receive polls the host once a frame and passes each event to ReceiveAsServer or ReceiveAsClient,
 * which leave ordinary messages to Dispatch. On a server, a peer stays in m_Applicants until
 * Approve or DisconnectClient, and until then only its first approval request is acted on. Entries
 * there exist only while m_Host does, since Shutdown drops both.
 */
#include "platform/net/message_network.h"

#include "platform/net/address_key.h"
#include "platform/scene/application.h"

namespace NORV {
namespace {

// The values go over the wire as the first byte of a frame, so both sides must agree on their
// order.
enum FrameKind : char { ApprovalRequest, Approved, Reason, Unnamed, Named };

// The most that the two-byte length in front of a name can tell.
constexpr size_t MaxNameBytes = 0xFFFF;
constexpr size_t MaxClients = 4095;
/// Places beyond the approved clients, for those that are on their way, so that a newcomer always reaches a full
/// server.
constexpr size_t SpareClients = 64;
/// A flood of messages must not hold up the frame.
constexpr int MostEventsPerFrame = 20'000;

std::string Frame(FrameKind kind, std::string_view body) {
    return static_cast<char>(kind) + std::string(body);
}

}  // namespace

void MessageNetwork::OnCreate() {
    Application::AddSystem(FramePhase::Input, {this, &MessageNetwork::Receive});
    Application::AddSystem(FramePhase::Layout, {this, &MessageNetwork::Flush});
}

void MessageNetwork::Flush() {
    if (m_Host) m_Host->Flush();
}

DatagramSettings MessageNetwork::Settings() const {
    // The 3 are the kind byte and the two bytes of a name's length, so the largest named message
    // still fits.
    return {.maxMessageBytes = MaxPayloadBytes + MaxNameBytes + 3,
            .maxQueuedBytes = maxSendQueueSize,
            .timeoutSeconds = silenceTimeout,
            .displacedFarewell = displacedReason.empty() ? std::string() : Frame(Reason, displacedReason)};
}

void MessageNetwork::StartServer() {
    DatagramSettings settings = Settings();
    settings.address =
        connectionData.ServerListenAddress.empty() ? connectionData.Address : connectionData.ServerListenAddress;
    settings.port = connectionData.Port;
    settings.maxPeers = MaxClients;
    // 4095 - 64 = 4031 approved clients at most.
    settings.maxSignedIn = MaxClients - SpareClients;
    m_Host = std::make_unique<DatagramHost>(settings);
    // Written back before onServerStarted, so that its handlers read the port that the host
    // reports.
    connectionData.Port = m_Host->Port();
    m_IsServer = true;
    onServerStarted.Invoke();
}

void MessageNetwork::StartClient(std::string approvalPayload) {
    // This also clears m_Handlers, so named handlers must be registered after StartClient, not
    // before.
    Shutdown();
    m_IsServer = false;
    m_ApprovalPayload = std::move(approvalPayload);
    // Cleared here and not in Shutdown, so that the reason can still be read once the connection
    // has ended.
    m_DisconnectReason.clear();
    DatagramSettings settings = Settings();
    settings.address = localAddress;
    m_Host = std::make_unique<DatagramHost>(settings);
    m_Server = m_Host->Connect(connectionData.Address, connectionData.Port);
}

void MessageNetwork::Shutdown() {
    m_Host.reset();
    m_Server.reset();
    m_Handlers.clear();
    m_Applicants.clear();
}

bool MessageNetwork::Approve(ClientId client, std::span<const ClientId> replacing) {
    // A client that the host turns down stays an applicant. The first test also shields m_Host,
    // which is set whenever there are applicants.
    if (!m_Applicants.contains(client) || !m_Host->SetSignedIn(client, replacing)) return false;
    m_Applicants.erase(client);
    BufferWriter id(sizeof(client));
    id.Write(client);
    // Sent before onClientConnected, so that the client learns its id ahead of whatever the
    // handlers send it.
    m_Host->Send(client, Frame(Approved, id.Bytes()));
    onClientConnected.Invoke(client);
    return true;
}

std::string MessageNetwork::AddressOf(ClientId client) const {
    const std::string address = m_Host ? m_Host->AddressOf(client) : std::string();
    return address.empty() ? address : AddressKey(address);
}

void MessageNetwork::DisconnectClient(ClientId client, std::string_view reason) {
    if (!m_Host) return;
    // The reason must go ahead of the close: a client shuts down on its Disconnected event and
    // reads nothing after it.
    m_Host->Send(client, Frame(Reason, reason));
    m_Host->Close(client);
    m_Applicants.erase(client);
}

void MessageNetwork::RegisterNamedMessageHandler(const std::string& name, Handler handler) {
    m_Handlers[name] = std::move(handler);
}

void MessageNetwork::SendUnnamedMessage(std::span<const ClientId> receivers, std::string_view payload) {
    Send(receivers, Frame(Unnamed, payload));
}

void MessageNetwork::SendNamedMessage(std::string_view name, std::span<const ClientId> receivers,
                                      std::string_view payload) {
    // Named frames hold kind, name length, name and payload: "chat" with 5 bytes of payload takes
    // 1 + 2 + 4 + 5 = 12 bytes.
    BufferWriter header(MaxNameBytes + sizeof(uint16_t));
    header.Write(static_cast<uint16_t>(name.size()));
    header.WriteBytes(name);
    Send(receivers, Frame(Named, header.Bytes()).append(payload));
}

void MessageNetwork::Send(std::span<const ClientId> receivers, const std::string& frame) {
    // A client has only the server to talk to, so its receivers are ignored.
    if (m_Server) {
        m_Host->Send(*m_Server, frame);
    } else if (m_Host) {
        m_Host->Send(receivers, frame);
    }
}

void MessageNetwork::Dispatch(ClientId sender, std::string_view frame) {
    Log::Guarded("a network message", [&] {
        BufferReader reader(frame);
        const char kind = reader.Read<char>();
        if (kind == Unnamed) return onUnnamedMessage(sender, reader);
        if (kind != Named) return;
        // The length is read first, then that many bytes of name, which leaves the reader at the
        // payload for the handler. A name without a handler is dropped silently.
        const auto handler = m_Handlers.find(reader.ReadBytes(reader.Read<uint16_t>()));
        if (handler != m_Handlers.end()) handler->second(sender, reader);
    });
}

double MessageNetwork::BacklogSeconds() const {
    if (m_WaitingSince) return std::chrono::duration<double>(Moment::clock::now() - *m_WaitingSince).count();
    return m_Host ? m_Host->BacklogSeconds() : 0;
}

void MessageNetwork::Receive() {
    if (!IsActiveAndEnabled()) return;
    // A server whose name could not be resolved counts as one that was not reached.
    if (m_Host && !m_IsServer && !m_Server) return ReceiveAsClient({.kind = DatagramEvent::Kind::Disconnected});
    // m_Host is tested in each round because a callback may call Shutdown.
    for (int i = 0; m_Host && i < MostEventsPerFrame; ++i) {
        const std::optional<DatagramEvent> event = m_Host->Poll();
        if (!event) break;
        if (event->kind == DatagramEvent::Kind::Message) m_WaitingSince = event->waitingSince;
        // Guarded per event, so that an exception neither loses the later events nor skips the
        // reset of m_WaitingSince.
        Log::Guarded("a network event", [&] { m_IsServer ? ReceiveAsServer(*event) : ReceiveAsClient(*event); });
        m_WaitingSince.reset();
    }
    // Comes after the events, so that an approval given in this frame still counts.
    DropOverdueApplicants();
}

void MessageNetwork::ReceiveAsServer(const DatagramEvent& event) {
    if (event.kind == DatagramEvent::Kind::Connected) {
        m_Applicants[event.peer] = {Moment::clock::now()};
        return;
    }
    const auto applicant = m_Applicants.find(event.peer);
    if (event.kind == DatagramEvent::Kind::Disconnected) {
        // An applicant leaves without a callback, as onClientConnected was never raised for it.
        if (applicant == m_Applicants.end()) return onClientDisconnected.Invoke(event.peer);
        m_Applicants.erase(applicant);
    } else if (applicant == m_Applicants.end()) {
        Dispatch(event.peer, event.bytes);
    } else if (event.bytes.starts_with(ApprovalRequest) && !std::exchange(applicant->second.hasAsked, true)) {
        // hasAsked is set only by a frame of the right kind, and a second request is dropped. The
        // handler may erase the applicant by answering at once, so the iterator must not be used
        // after this.
        onApprovalRequested.Invoke(event.peer, event.bytes.substr(1));
    }
}

void MessageNetwork::ReceiveAsClient(const DatagramEvent& event) {
    if (event.kind == DatagramEvent::Kind::Connected)
        return m_Host->Send(event.peer, Frame(ApprovalRequest, m_ApprovalPayload));
    if (event.kind == DatagramEvent::Kind::Disconnected) {
        // Done before the callback, so that a handler can call StartClient at once without its new
        // connection being torn down. m_LocalClientId outlives it.
        Shutdown();
        return onClientDisconnected.Invoke(m_LocalClientId);
    }
    if (event.bytes.starts_with(Approved)) {
        m_LocalClientId = BufferReader(std::string_view(event.bytes).substr(1)).Read<ClientId>();
        onClientConnected.Invoke(m_LocalClientId);
    } else if (event.bytes.starts_with(Reason)) {
        // Only kept here; the callback follows with the Disconnected event.
        m_DisconnectReason = event.bytes.substr(1);
    } else {
        Dispatch(ServerClientId, event.bytes);
    }
}

void MessageNetwork::DropOverdueApplicants() {
    // Ids rise with time, so the first applicant is the oldest.
    const auto limit = std::chrono::duration<double>(approvalTimeout);
    // Applicants that have asked but got no answer are dropped too. DisconnectClient erases the
    // entry, which moves the loop on.
    while (!m_Applicants.empty() && Moment::clock::now() - m_Applicants.begin()->second.since > limit) {
        DisconnectClient(m_Applicants.begin()->first, {});
    }
}

}  // namespace NORV
