/*
 * Runs one connection to the server as a chain of states, from Connecting through Handshake and
 * Approval to Connected, with Disconnected at its end. Receive polls the transport, and Handle and
 * Accept turn what comes into state changes, inbox records and the newest snapshot; the deadlines
 * are tested after that. Whatever ends the connection just notes m_EndReason, and End clears up in
 * a Receive that finds the inbox empty. EndTick must therefore close each tick, or records left in
 * the inbox hold the end back.
 */
#include "realtime/client/client_world.h"

#include "platform/base/json_record.h"
#include "realtime/data/connection_records.h"

namespace NORV::RealtimeMultiplayer {

DEFINE_JSON(NetworkSettings, (), (networkTickRate, timeoutSeconds, approvalSeconds, helloSeconds, closeSeconds));

namespace {

using SteadyClock = std::chrono::steady_clock;

std::chrono::milliseconds Milliseconds(double seconds) {
    return std::chrono::milliseconds(std::lround(seconds * 1000));
}

DisconnectReason ReasonOf(uint32_t closeCode, ConnectionState state) {
    using enum DisconnectReason;
    // Code 0 carries no reason of the server, so the state decides: before the first answer the
    // attempt has failed, after it the connection has timed out.
    if (closeCode == 0) return state == ConnectionState::Connecting ? TooManyAttempts : Timeout;
    // Just these three codes are passed on as they are; another nonzero code becomes
    // ClosedByRemote.
    for (const DisconnectReason reason : {InvalidRpc, ProtocolError, ApprovalTimeout}) {
        if (closeCode == static_cast<uint32_t>(reason)) return reason;
    }
    return ClosedByRemote;
}

}  // namespace

void ClientWorld::Connect(const std::string& address, uint16_t port) {
    m_Address = address;
    m_Port = port;
    if (!Open()) return FailAttempt();
    Enter(ConnectionState::Connecting);
}

bool ClientWorld::Open() {
    // The old host goes, with any connection it held, and m_Server is then an id of the new one.
    // On failure the new host stays, so the callers set m_EndReason, which keeps Receive from
    // polling it.
    m_Host = std::make_unique<DatagramHost>(
        DatagramSettings{.maxMessageBytes = MaxFrameBytes, .timeoutSeconds = settings.timeoutSeconds});
    const std::optional<PeerId> server = m_Host->Connect(m_Address, m_Port);
    if (!server) return false;
    m_Server = *server;
    return true;
}

void ClientWorld::AskAgain() {
    m_AskAgainAt.reset();
    Log::Info("The server at {0}:{1} answered the attempt but said no hello; asking again", m_Address, m_Port);
    if (!Open()) m_EndReason = DisconnectReason::TooManyAttempts;
}

void ClientWorld::FailAttempt() {
    Enter(ConnectionState::Connecting);
    m_EndReason = DisconnectReason::TooManyAttempts;
}

void ClientWorld::RequestDisconnect() {
    if (!HasConnection() || m_EndReason || std::exchange(m_IsClosing, true)) return;
    SetDeadline(m_Host ? settings.closeSeconds : 0, DisconnectReason::ClosedLocally);
    // The server sees this close from the far side, so it is told ClosedByRemote, while the game's
    // own reason is ClosedLocally.
    if (m_Host) m_Host->Close(m_Server, static_cast<uint32_t>(DisconnectReason::ClosedByRemote));
}

void ClientWorld::SendFrame(std::string frame) {
    if (!m_Host) return;
    if (m_State == ConnectionState::Connected) return m_Host->Send(m_Server, frame);
    m_AwaitingApproval.push_back(std::move(frame));
}

void ClientWorld::SendApproval(const FixedList4096Bytes& approvalData) {
    if (m_Host) m_Host->Send(m_Server, FrameOf(ConnectionApprovalRpc{approvalData}));
}

void ClientWorld::SendCommand(std::string_view command) {
    if (m_Host) m_Host->Send(m_Server, Frame{.kind = FrameKind::Stream, .body = command}.ToBytes(), Delivery::Latest);
}

void ClientWorld::Flush() {
    if (m_Host) m_Host->Flush();
}

void ClientWorld::Receive() {
    while (m_Host && !m_EndReason) {
        const std::optional<DatagramEvent> event = m_Host->Poll();
        if (!event) break;
        Handle(*event);
    }
    // The deadlines come after the events, so an approval that is read in this tick clears
    // m_Deadline before it is tested.
    const SteadyClock::time_point now = SteadyClock::now();
    if (!m_EndReason && m_Deadline && now >= m_Deadline->at) m_EndReason = m_Deadline->reason;
    if (!m_EndReason && !m_IsClosing && m_AskAgainAt && now >= *m_AskAgainAt) AskAgain();
    // The last records get a tick of their own, so that their listeners hear them before the end.
    if (m_EndReason && m_Inbox.empty()) End();
}

void ClientWorld::Handle(const DatagramEvent& event) {
    if (event.kind == DatagramEvent::Kind::Message) return Accept(event.bytes);
    if (event.kind == DatagramEvent::Kind::Connected) {
        // The server's allowance for the approval starts once it has the connection too: from here to the approval
        // the game waits as long, through silence as well.
        const double approvalSeconds = std::max(settings.approvalSeconds, settings.timeoutSeconds);
        m_Host->SetTimeout(m_Server, approvalSeconds);
        const SteadyClock::time_point now = SteadyClock::now();
        if (!m_ApprovalDueAt) m_ApprovalDueAt = now + Milliseconds(approvalSeconds);
        SetDeadline(*m_ApprovalDueAt, DisconnectReason::HandshakeTimeout);
        // Asking again is worth it only while a new connection still has time for its hello and approval.
        const SteadyClock::time_point askAgainAt = now + Milliseconds(settings.helloSeconds);
        // With the default 20 and 9 s, a first answer at 0 s sets this to 9 s, and a second at 9.5
        // s sets it to 18.5 s. A third at 19 s would give 28 s, past the limit of 20 s, and sets
        // nothing.
        if (askAgainAt < *m_ApprovalDueAt) m_AskAgainAt = askAgainAt;
        // A connection asked for again goes on from the handshake where the first left it.
        if (m_State != ConnectionState::Handshake) Enter(ConnectionState::Handshake);
        return;
    }
    m_EndReason = m_IsClosing ? DisconnectReason::ClosedLocally : ReasonOf(event.closeCode, m_State);
}

void ClientWorld::Accept(std::string_view bytes) {
    m_ReceivedBytes += bytes.size();
    const std::optional<Frame> frame = Frame::Parse(bytes);
    if (!frame) return Log::Warning("A malformed message of the server was dropped");
    // A record that was sent again carries an old time. The difference stays right when the clock wraps.
    if (!m_ServerTime || static_cast<int32_t>(frame->time - *m_ServerTime) > 0) m_ServerTime = frame->time;

    switch (frame->kind) {
        case FrameKind::Hello:
            return AcceptHello(frame->body);
        case FrameKind::Approved:
            return Approve();
        case FrameKind::Record:
            m_Inbox.emplace_back(frame->recordId, frame->body);
            return;
        case FrameKind::Stream:
            // Four bytes are cut off, so a body of 10 leaves 6. A body shorter than four is
            // ignored, and the earlier snapshot stays.
            if (frame->body.size() >= sizeof(uint32_t)) m_Snapshot = frame->body.substr(sizeof(uint32_t));
            return;
        case FrameKind::Clock:
            return;
    }
}

void ClientWorld::AcceptHello(std::string_view body) {
    if (m_State >= ConnectionState::Approval) return;
    if (DataStreamReader(body).Read<uint16_t>() != ProtocolVersion) {
        m_EndReason = DisconnectReason::BadProtocolVersion;
        return;
    }
    m_AskAgainAt.reset();
    // The moment stays and the reason changes: from here a missed deadline means that the
    // approval, not the hello, failed to come.
    if (m_ApprovalDueAt) SetDeadline(*m_ApprovalDueAt, DisconnectReason::ApprovalTimeout);
    Enter(ConnectionState::Approval);
}

void ClientWorld::Approve() {
    if (m_State != ConnectionState::Approval) return;
    m_Deadline.reset();
    if (m_Host) m_Host->SetTimeout(m_Server, settings.timeoutSeconds);
    Enter(ConnectionState::Connected);
    // The state has to be Connected by now, or SendFrame would put each frame back in the queue.
    for (std::string& frame : std::exchange(m_AwaitingApproval, {})) SendFrame(std::move(frame));
}

std::vector<std::string> ClientWorld::TakeBytes(RecordId id) {
    std::vector<std::string> taken;
    for (auto& [recordId, bytes] : m_Inbox) {
        if (recordId != id) continue;
        taken.push_back(std::move(bytes));
        // Taken entries stay in place under id 0 until EndTick, so a second Take does not find
        // them, and the inbox still counts as filled.
        recordId = 0;
    }
    return taken;
}

void ClientWorld::EndTick() {
    m_Inbox.clear();
    m_Snapshot.reset();
}

void ClientWorld::Enter(ConnectionState state) {
    m_State = state;
    m_Events.push_back({state});
}

void ClientWorld::SetDeadline(double seconds, DisconnectReason reason) {
    SetDeadline(SteadyClock::now() + Milliseconds(seconds), reason);
}

void ClientWorld::SetDeadline(SteadyClock::time_point at, DisconnectReason reason) {
    m_Deadline = {at, reason};
}

void ClientWorld::End() {
    m_State = ConnectionState::Disconnected;
    // Needs m_EndReason to be set. The exchange empties it, so that the next connection does not
    // end at once.
    m_Events.push_back({m_State, *std::exchange(m_EndReason, std::nullopt)});
    m_Host.reset();
    m_Deadline.reset();
    m_ApprovalDueAt.reset();
    m_AskAgainAt.reset();
    m_ServerTime.reset();
    m_Snapshot.reset();
    m_AwaitingApproval.clear();
    m_IsClosing = m_IsInGame = false;
}

}  // namespace NORV::RealtimeMultiplayer
