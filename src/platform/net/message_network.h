#pragma once

// Messages between a server and the clients that it has approved: reliable, in one order, and either unnamed or
// addressed to a name. All callbacks come at the start of a frame, while it is enabled. An exception in one is logged
// and ends only that. docs/protocols.md gives the framing.

#include <chrono>
#include <map>

#include "platform/net/buffer.h"
#include "platform/net/datagram_host.h"
#include "platform/scene/component.h"

namespace NORV {

using ClientId = PeerId;
/// How a client names the server.
inline constexpr ClientId ServerClientId = 0;

struct ConnectionAddressData {
    std::string Address = "127.0.0.1";
    uint16_t Port = 7777;
    std::string ServerListenAddress;
};

class MessageNetwork final : public Component {
public:
    using Handler = Action<ClientId, BufferReader&>;

    static constexpr size_t MaxPayloadBytes = 2'048'000;

    ConnectionAddressData connectionData;
    /// On a client, the local address to send from, such as "127.0.0.2"; empty for whichever the system picks.
    std::string localAddress;
    size_t maxSendQueueSize = 64 << 20;
    /// Real seconds within which a new client must have been approved.
    double approvalTimeout = 20;
    /// Real seconds that the other side may stay silent before its connection is dropped. Takes effect at the next
    /// start.
    double silenceTimeout = 10;
    /// On a server, the reason that an approved client hears when a full server gives its place to a newcomer from an
    /// address that holds less than its share (see DatagramHost::SetSignedIn). Takes effect at the next start.
    std::string displacedReason;

    Multicast<> onServerStarted;
    /// With the client's payload. Answer, at once or later, with Approve or DisconnectClient.
    Multicast<ClientId, const std::string&> onApprovalRequested;
    /// Only for approved clients. A client hears of itself, also when it is refused or cannot reach the server.
    Multicast<ClientId> onClientConnected, onClientDisconnected;
    Handler onUnnamedMessage;

    /// Throws when the port cannot be used.
    void StartServer();
    /// Ends an earlier connection first.
    void StartClient(std::string approvalPayload);
    /// Without any callback. All names are unregistered.
    void Shutdown();

    /// False when the client has gone meanwhile, or when the server is nearly full and its address holds its share of
    /// approved clients already (see DatagramHost::SetSignedIn), not counting those in `replacing` (an older connection
    /// of the same account, which the caller disconnects once this one is approved): that one still waits, for
    /// DisconnectClient.
    bool Approve(ClientId client, std::span<const ClientId> replacing = {});
    /// Whether the client still waits for Approve or DisconnectClient.
    bool IsAwaitingApproval(ClientId client) const { return m_Applicants.contains(client); }
    void DisconnectClient(ClientId client, std::string_view reason);
    /// On a client: what the server gave as the reason for the last disconnection; may be empty.
    const std::string& DisconnectReason() const { return m_DisconnectReason; }
    /// On a server: the client's address without its port, as limits per address count it (see AddressKey); empty
    /// for a client that is gone.
    std::string AddressOf(ClientId client) const;

    /// A name has one handler. It may unregister itself while it runs.
    void RegisterNamedMessageHandler(const std::string& name, Handler handler);
    void UnregisterNamedMessageHandler(const std::string& name) { m_Handlers.erase(name); }
    /// Receivers whose connection has ended are skipped.
    void SendUnnamedMessage(std::span<const ClientId> receivers, std::string_view payload);
    void SendNamedMessage(std::string_view name, std::span<const ClientId> receivers, std::string_view payload);
    /// Sends now what would go at the end of the frame.
    void Flush();

    /// How long, in seconds, the message being handled now may have waited on this side: since its datagram may have
    /// come (DatagramEvent::waitingSince), which for one held back behind a lost message is before the lost one came
    /// again. Outside the handling of a message, how long one read now may have: since this side last found nothing
    /// more to read.
    double BacklogSeconds() const;

    /// Hands a message of an approved peer, as it came off the wire, to its handler.
    void Dispatch(ClientId sender, std::string_view frame);

private:
    using Moment = std::chrono::steady_clock::time_point;

    /// A client of the server that is not approved yet.
    struct Applicant {
        Moment since;
        bool hasAsked = false;
    };

    void OnCreate() override;
    void OnDestroy() override { Shutdown(); }
    void Receive();
    void ReceiveAsServer(const DatagramEvent& event);
    void ReceiveAsClient(const DatagramEvent& event);
    void DropOverdueApplicants();
    void Send(std::span<const ClientId> receivers, const std::string& frame);
    DatagramSettings Settings() const;

    std::unique_ptr<DatagramHost> m_Host;
    bool m_IsServer = false;
    std::map<std::string, Handler, std::less<>> m_Handlers;
    std::map<ClientId, Applicant> m_Applicants;

    std::optional<PeerId> m_Server;
    ClientId m_LocalClientId = 0;
    std::string m_ApprovalPayload;
    std::string m_DisconnectReason;
    /// Of the message being handled now.
    std::optional<Moment> m_WaitingSince;
};

}  // namespace NORV
