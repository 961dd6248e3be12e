#pragma once

// The client's one connection, and the mailbox of what it has received in this tick. A tick is Receive, then Take for
// each type of record, then EndTick, which discards whatever nobody took.

#include <chrono>
#include <memory>

#include "platform/base/delegate.h"
#include "platform/base/json.h"
#include "platform/base/log.h"
#include "platform/net/datagram_host.h"
#include "realtime/data/client_state.h"
#include "realtime/rpc/frame.h"

namespace NORV::RealtimeMultiplayer {

struct NetworkSettings {
    /// Commands a second.
    int networkTickRate = 20;
    /// Real seconds for which a server may stay silent once it has approved the connection.
    double timeoutSeconds = 10;
    /// Real seconds from the server's answer to the attempt until the approval, which the connection may spend silent
    /// too. The servers give a new connection as long, so that the game never gives up on one that its server still
    /// waits for.
    double approvalSeconds = 20;
    /// Real seconds from the server's answer to the attempt to its hello, after which the game asks again on a new
    /// connection, within the same approval time. The last step of the handshake is the game's acknowledgement of that
    /// answer, which a lossy link can lose at every try; the servers give up a handshake left half done 8 s after it
    /// began, without a word, while the game, which counts itself connected, would wait for a hello that never comes.
    double helloSeconds = 9;
    /// Real seconds to wait for the server to confirm a close.
    double closeSeconds = 2;
};
DECLARE_JSON(NetworkSettings);

struct ConnectionEvent {
    ConnectionState state = ConnectionState::Unknown;
    /// Of a disconnection.
    DisconnectReason reason = DisconnectReason::ClosedLocally;
};

class ClientWorld : public Owner {
public:
    bool HasConnection() const { return m_State != ConnectionState::Disconnected; }
    ConnectionState State() const { return m_State; }
    /// Ends in a Connected or a Disconnected event. There must be no connection.
    void Connect(const std::string& address, uint16_t port);
    /// An attempt that fails in the next tick.
    void FailAttempt();
    /// What was sent still arrives. The Disconnected event follows in a later tick.
    void RequestDisconnect();

    /// Waits for the approval if need be; without a connection it is dropped.
    template <class Record>
    void Send(const Record& record) {
        SendFrame(FrameOf(record));
    }
    void SendApproval(const FixedList4096Bytes& approvalData);
    void SendCommand(std::string_view command);
    void Flush();

    void Receive();
    /// Takes one message of the server. The transport calls it, and so can a stand-in for the server.
    void Accept(std::string_view bytes);

    /// Calls `handle` for each record of the type, in arrival order. An exception is logged and ends only that call.
    template <class Record>
    void Take(const std::type_identity_t<std::function<void(const Record&)>>& handle) {
        const RecordType& type = TypeOfRecord<Record>();
        for (const std::string& bytes : TakeBytes(type.id)) {
            const std::optional<Record> record = Decode<Record>(bytes);
            if (!record) Log::Warning("A malformed {0} was dropped", type.name);
            if (record) Log::Guarded(type.name, [&] { handle(*record); });
        }
    }
    /// A disconnection comes in a tick without records, and when the connection is already gone.
    std::vector<ConnectionEvent> TakeEvents() { return std::exchange(m_Events, {}); }
    /// The newest, without its leading 32 bits.
    std::optional<std::string> TakeSnapshot() { return std::exchange(m_Snapshot, std::nullopt); }
    void EndTick();

    /// Whether the streams and the view calls flow. A new connection starts without.
    bool IsInGame() const { return m_IsInGame; }
    void SetInGame(bool isInGame) { m_IsInGame = isInGame; }

    /// Nothing until the server has spoken.
    std::optional<uint32_t> ServerTime() const { return m_ServerTime; }
    /// Every message of the server that has arrived, as the transport handed it over.
    uint64_t ReceivedBytes() const { return m_ReceivedBytes; }
    int RoundTripMilliseconds() const { return m_Host ? m_Host->RoundTripMilliseconds(m_Server) : 0; }
    /// Since the server was last heard from: see DatagramHost::SilentSeconds.
    double SilentSeconds() const { return m_Host ? m_Host->SilentSeconds(m_Server) : 0; }

    NetworkSettings settings;

private:
    void Enter(ConnectionState state);
    void Handle(const DatagramEvent& event);
    void AcceptHello(std::string_view body);
    /// Begins the transport's connection; false when the name cannot be resolved or no host can be made.
    bool Open();
    /// Gives up a handshake that the server has left unanswered, and asks again.
    void AskAgain();
    void Approve();
    void SendFrame(std::string frame);
    std::vector<std::string> TakeBytes(RecordId id);
    /// Unless something else happens first, the connection ends then, for that reason.
    void SetDeadline(double seconds, DisconnectReason reason);
    void SetDeadline(std::chrono::steady_clock::time_point at, DisconnectReason reason);
    void End();

    struct Deadline {
        std::chrono::steady_clock::time_point at;
        DisconnectReason reason;
    };

    std::unique_ptr<DatagramHost> m_Host;
    std::string m_Address;
    uint16_t m_Port = 0;
    PeerId m_Server = 0;
    ConnectionState m_State = ConnectionState::Disconnected;
    std::optional<Deadline> m_Deadline;
    /// Of the connection under way, once the server has answered it; asking again keeps it.
    std::optional<std::chrono::steady_clock::time_point> m_ApprovalDueAt;
    /// When to ask again on a new connection, while the server has answered the attempt but said no hello.
    std::optional<std::chrono::steady_clock::time_point> m_AskAgainAt;
    /// Once it is known why the connection ends.
    std::optional<DisconnectReason> m_EndReason;
    bool m_IsClosing = false;
    bool m_IsInGame = false;
    std::optional<uint32_t> m_ServerTime;
    uint64_t m_ReceivedBytes = 0;

    std::vector<std::string> m_AwaitingApproval;
    std::vector<std::pair<RecordId, std::string>> m_Inbox;
    std::vector<ConnectionEvent> m_Events;
    std::optional<std::string> m_Snapshot;
};

}  // namespace NORV::RealtimeMultiplayer
