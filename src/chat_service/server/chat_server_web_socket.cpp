/*
 * Runs a small WebSocket server for monitoring tools, driven by the chat server's frames. OnFrame
 * accepts connections, passes the bytes of each through its MonitoringSession, writes back what
 * that returns, forwards waiting log lines and last of all drops closed sockets. A session goes
 * from the HTTP upgrade to the secret and then to settings, and ends in Closed on an error, a
 * wrong secret or a close frame. The settings decide what a tool is sent and stay off until the
 * secret has matched. Log lines pass from the log's listener to the frame through a vector under a
 * mutex.
 */
#include "chat_service/server/chat_server_web_socket.h"

#include <map>

#include "chat_service/server/chat_channel_manager.h"
#include "chat_service/server/party_manager.h"
#include "platform/base/crypto.h"
#include "platform/base/json_record.h"
#include "platform/base/text.h"
#include "platform/net/address_key.h"

namespace NORV::Chat::Server {

DEFINE_JSON(ClientSetting, (), (sendLogs, sendOnlineCounts, sendChannelDetails));

namespace {

constexpr double SecretTimeoutSeconds = 10;
/// Connections that have not given the secret yet, from one address and from all. A newcomer beyond its address's
/// share pushes out that address's oldest, and one beyond them all the oldest of the address that holds the most, so
/// that silent connections from one place can keep neither a tool nor another place's tool out.
constexpr size_t MaxWaitingClients = 16;
constexpr size_t MaxWaitingPerAddress = 4;
constexpr double CountsIntervalSeconds = 5;
constexpr int ListenBacklog = 10;
// Must stay below 65,536, since Frame writes a length in two bytes at most.
constexpr size_t LongestPiece = 1022;

// Of RFC 6455.
constexpr char AcceptSalt[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
// The final-frame bit 0x80 plus the kind of frame: a text, kind 1, is 0x81.
enum FirstByte : uint8_t { TextFrame = 0x81, CloseFrame = 0x88, PingFrame = 0x89, PongFrame = 0x8A };
constexpr uint8_t MaskBit = 0x80;
// A 7-bit length below 126 is the payload's size itself; 126 says that the size follows in two
// bytes, 127 in eight.
constexpr size_t TwoByteLength = 126, EightByteLength = 127, MaskSize = 4;

/// The address of a remote end without its port, as limits count it.
std::string HostOf(const TcpConnection& socket) {
    const std::string_view remote = socket.RemoteAddress();
    // The last colon is the one before the port, so the colons within an IPv6 address stay.
    // Without a colon, rfind gives npos and the whole text is kept.
    return AddressKey(remote.substr(0, remote.rfind(':')));
}

// Frames from a server carry no mask. A payload of 5 bytes gets the length byte 5; one of 300 gets
// 126, then 1 and 44, high byte first (1 * 256 + 44).
std::string Frame(FirstByte kind, std::string_view payload) {
    std::string frame{static_cast<char>(kind), static_cast<char>(std::min(payload.size(), TwoByteLength))};
    if (payload.size() >= TwoByteLength)
        frame += {static_cast<char>(payload.size() >> 8), static_cast<char>(payload.size())};
    return frame.append(payload);
}

}  // namespace

// Each frame is marked final, so a text longer than LongestPiece reaches the tool as several
// messages. An empty text gives no frame.
std::string MonitoringSession::Frames(std::string_view text) {
    std::string frames;
    while (!text.empty()) {
        // The cut moves back while it stands on a UTF-8 continuation byte (10xxxxxx). If a
        // three-byte character fills bytes 1021 to 1023, byte 1022 is such a byte and 1021 is not,
        // so the piece takes 1,021 bytes and the character opens the next one. Stopping at 1 lets
        // even malformed text shrink on each pass; a length of 0 would loop forever.
        size_t length = std::min(text.size(), LongestPiece);
        while (length < text.size() && length > 1 && (text[length] & 0xC0) == 0x80) --length;
        frames += Frame(TextFrame, text.substr(0, length));
        text.remove_prefix(length);
    }
    return frames;
}

// One call may finish the handshake and several frames, as the loop goes on while a reader uses
// something up. A reader that needs more bytes returns false and leaves them in m_Buffer for the
// next call.
std::string MonitoringSession::Receive(std::string_view bytes) {
    m_Buffer += bytes;
    std::string answer;
    while (m_State != ClientState::Closed &&
           (m_State == ClientState::Opening ? ReadHandshake(answer) : ReadFrame(answer))) {
    }
    // What is left here is one unfinished handshake or frame, so whole frames that came together
    // do not count towards the limit.
    if (m_State != ClientState::Closed && m_Buffer.size() > BufferSize)
        Fail("Error in OnReceive: the message is too long");
    return answer;
}

bool MonitoringSession::ReadHandshake(std::string& answer) {
    constexpr std::string_view KeyHeader = "Sec-WebSocket-Key: ", End = "\r\n\r\n";
    const size_t end = m_Buffer.find(End);
    if (end == std::string::npos) return false;
    const size_t header = m_Buffer.find(KeyHeader);
    // npos is the largest size_t, so this catches a missing header as well as one found only after
    // the request's end.
    if (header > end) return Fail("Error accepting client connection: the request has no key");

    const size_t start = header + KeyHeader.size();
    // The search for the line's end succeeds at the blank line at the latest, because the header
    // starts before it.
    const std::string key = m_Buffer.substr(start, m_Buffer.find("\r\n", start) - start);
    answer +=
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
        Crypto::ToBase64(Crypto::Sha1(key + AcceptSalt)) + "\r\n\r\n";
    // Bytes behind the blank line already belong to the first frame and stay for ReadFrame.
    m_Buffer.erase(0, end + End.size());
    m_State = ClientState::Connecting;
    return true;
}

// Uses nothing up until the whole frame is there; until then each call reads its header afresh.
bool MonitoringSession::ReadFrame(std::string& answer) {
    // Without the cast to uint8_t, bytes from 0x80 up would become huge numbers where char is
    // signed.
    const auto byte = [this](size_t index) -> size_t { return static_cast<uint8_t>(m_Buffer[index]); };
    if (m_Buffer.size() < 2) return false;
    size_t length = byte(1) & ~MaskBit;
    if (length == EightByteLength) return Fail("Payload too large, not supported.");
    if (!(byte(1) & MaskBit)) return Fail("Payload data is not masked, not supported.");
    const size_t maskAt = length == TwoByteLength ? 4 : 2;
    if (m_Buffer.size() < maskAt) return false;
    if (length == TwoByteLength) length = byte(2) << 8 | byte(3);
    // A text of 2 bytes needs 2 + 4 + 2 = 8 bytes in the buffer, one of 300 needs 4 + 4 + 300 =
    // 308.
    if (m_Buffer.size() < maskAt + MaskSize + length) return false;

    std::string payload = m_Buffer.substr(maskAt + MaskSize, length);
    for (size_t i = 0; i < length; ++i) payload[i] ^= m_Buffer[maskAt + i % MaskSize];
    const size_t kind = byte(0);
    // Mask and kind must be read before this, since the erase moves the next frame to index 0.
    m_Buffer.erase(0, maskAt + MaskSize + length);

    if (kind == CloseFrame) {
        answer += Frame(CloseFrame, {});
        m_State = ClientState::Closed;
    } else if (kind == PingFrame) {
        // Tools that get no answer to their keep-alive hang up.
        answer += Frame(PongFrame, payload);
    } else {
        OnText(payload);
    }
    return true;
}

void MonitoringSession::OnText(const std::string& text) {
    // No text of a tool is logged: the log goes to every tool that asks for it, and a text may hold the secret or
    // what a tool was given of players' words.
    if (m_State == ClientState::Connecting) {
        // Without a secret of its own the server verifies nobody, not even a tool that sends an
        // empty text.
        const bool isVerified = !m_Secret.empty() && Crypto::SecretsEqual(text, m_Secret);
        m_State = isVerified ? ClientState::Verified : ClientState::Closed;
        if (isVerified) {
            Log::Info("Verified: {}", m_Peer);
        } else {
            Log::Warning("The monitoring connection of {} gave a wrong secret and is closed", m_Peer);
        }
        return;
    }
    const auto setting = TryFromJson<ClientSetting>(text);
    if (!setting)
        return Log::Warning("{} sent a text of {} bytes that is no setting; it is ignored", m_Peer, text.size());
    // Replaces the earlier setting as a whole; a text that does not parse has left it as it was.
    m_Setting = *setting;
    std::vector<std::string> wanted;
    if (m_Setting.sendLogs) wanted.emplace_back("logs");
    if (m_Setting.sendOnlineCounts) wanted.emplace_back("online counts");
    if (m_Setting.sendChannelDetails) wanted.emplace_back("channel details");
    Log::Info("Monitoring setting of {}: {}", m_Peer, wanted.empty() ? "nothing" : Join(wanted, ", "));
}

// Returns false so that a reader can return the call itself and so end Receive's loop. The socket
// is closed by Serve, which sees the state.
bool MonitoringSession::Fail(std::string_view reason) {
    // What a tool sent wrong is its fault, not the server's.
    Log::Warning("{} ({})", reason, m_Peer);
    m_State = ClientState::Closed;
    return false;
}

void ChatServerWebSocket::OnCreate() {
    Network().onServerStarted.Add(this, &ChatServerWebSocket::OnServerStarted);
}

void ChatServerWebSocket::OnServerStarted() {
    Log::Info("Server started staring web socket");
    try {
        const ConnectionAddressData& place = Network().connectionData;
        // If this throws, m_ServerSocket stays empty and OnFrame does nothing from then on.
        m_ServerSocket.emplace(place.ServerListenAddress, m_Port != 0 ? m_Port : place.Port, ListenBacklog);
    } catch (const std::system_error& error) {
        return Log::Error("Failed to create WebSocket server: {}", error.what());
    }
    Log::Info("WebSocket server started on TCP port {}.", m_ServerSocket->Port());
    // Installed only once the socket listens: without it OnFrame returns early, and nothing would
    // empty m_LogLines.
    m_LogListener.emplace([this](const LogLine& line) {
        std::lock_guard lock(m_LogMutex);
        m_LogLines.push_back(line);
    });
    CallRepeating(CountsIntervalSeconds, CountsIntervalSeconds, {this, &ChatServerWebSocket::SendCounts},
                  TimeKind::Real);
}

void ChatServerWebSocket::OnFrame() {
    if (!m_ServerSocket) return;
    AcceptClients();
    for (SocketClient& client : m_ClientSockets) Serve(client);
    ForwardLog();
    // Sockets closed while accepting or serving stay in the list until here, so the loops above
    // never lose the element they stand on.
    m_ClientSockets.remove_if([](const SocketClient& client) {
        if (!client.clientSocket->IsOpen()) Log::Info("Client disconnected: " + client.clientSocket->RemoteAddress());
        return !client.clientSocket->IsOpen();
    });
}

void ChatServerWebSocket::AcceptClients() {
    using enum MonitoringSession::ClientState;
    const auto isWaiting = [](const SocketClient& client) {
        return client.clientSocket->IsOpen() && client.session.State() != Verified;
    };
    while (std::unique_ptr<TcpConnection> socket = m_ServerSocket->Accept()) {
        Log::Info("Client connected: " + socket->RemoteAddress());
        // Counted anew for each newcomer, as the one before has joined the list and may have
        // closed another.
        std::map<std::string, size_t> waitingFrom;
        size_t waiting = 0;
        for (const SocketClient& client : m_ClientSockets) {
            if (isWaiting(client)) ++waitingFrom[HostOf(*client.clientSocket)], ++waiting;
        }
        std::string crowded;
        // With four waiting from one address, its fifth closes the oldest of the four. The lookup
        // also adds the newcomer's address with a count of 0, which cannot win below, where others
        // hold at least 16 together.
        if (waitingFrom[HostOf(*socket)] >= MaxWaitingPerAddress) {
            crowded = HostOf(*socket);
        } else if (waiting >= MaxWaitingClients) {
            crowded = std::ranges::max_element(waitingFrom, {}, &std::pair<const std::string, size_t>::second)->first;
        }
        if (!crowded.empty()) {
            Log::Warning("Too many monitoring connections from {} wait for their secret; its oldest is closed",
                         crowded);
            // Newcomers are appended, so the first match is the oldest. There is one, since a
            // crowded address has at least one waiting client.
            std::ranges::find_if(m_ClientSockets, [&](const SocketClient& client) {
                return isWaiting(client) && HostOf(*client.clientSocket) == crowded;
            })->clientSocket->Close();
        }
        // Read before the braces below, which move the socket away first.
        std::string peer = socket->RemoteAddress();
        m_ClientSockets.push_back(
            {std::move(socket), MonitoringSession(m_ServerSecret, std::move(peer)), Time::UnscaledNow()});
    }
}

void ChatServerWebSocket::Serve(SocketClient& client) {
    using enum MonitoringSession::ClientState;
    TcpConnection& socket = *client.clientSocket;
    const std::string answer = client.session.Receive(socket.Read(MonitoringSession::BufferSize));
    // Written before the state is looked at, so that the reply to a close frame goes out ahead of
    // the closing.
    if (!answer.empty()) socket.Write(answer);
    if (client.session.State() == Closed) return socket.Close();
    // The time runs from accepting, so handshake and secret share the ten seconds.
    if (client.session.State() != Verified && Time::UnscaledNow() - client.connectedAt > SecretTimeoutSeconds) {
        Log::Warning("Timeout: Server key not received within 10 seconds from {}", socket.RemoteAddress());
        socket.Close();
    }
}

void ChatServerWebSocket::ForwardLog() {
    // Indexed by the number of the line's type, so the order must follow that enum.
    static constexpr const char* TypeNames[] = {"Error", "Assert", "Warning", "Log", "Exception"};
    std::vector<LogLine> lines;
    {
        // The lock covers the swap alone. Anything logged while sending comes back to the
        // listener, which takes the same mutex and would deadlock; such lines go out next frame
        // instead.
        std::lock_guard lock(m_LogMutex);
        lines.swap(m_LogLines);
    }
    // Comes after the swap, so that lines are dropped while no tool is connected instead of piling
    // up.
    if (m_ClientSockets.empty()) return;
    for (const LogLine& line : lines) {
        const Json data{{"LogType", TypeNames[static_cast<int>(line.type)]},
                        {"Condition", line.text},
                        {"Stacktrace", line.stackTrace}};
        SendObjectToClients(&ClientSetting::sendLogs, {{"DataType", "Logs"}, {"LogData", data}});
    }
}

void ChatServerWebSocket::SendCounts() {
    if (m_ClientSockets.empty()) return;
    SendObjectToClients(&ClientSetting::sendOnlineCounts,
                        {{"DataType", "OnlineCounts"}, {"OnlineCounts", Sibling<NetworkUserManager>().OnlineCount()}});

    const ChatChannelManager::ChannelMap& channels = Sibling<ChatChannelManager>().Channels();
    // Parties share the object with the channels but not their count: two channels with 3 and 5
    // subscribers give ChannelCounts 2 and three entries, the numbers in them as strings.
    Json details{{"PartyCounts", std::to_string(Sibling<PartyManager>().PartyCount())}};
    for (const auto& [name, channel] : channels) details.emplace(name, std::to_string(channel->Subscribers().size()));
    SendObjectToClients(
        &ClientSetting::sendChannelDetails,
        {{"DataType", "ChannelDetails"}, {"ChannelCounts", channels.size()}, {"ChannelDetails", details}});
}

void ChatServerWebSocket::SendObjectToClients(bool ClientSetting::* wanted, const Json& object) {
    const std::string frames = MonitoringSession::Frames(JsonText(object));
    // Only a verified tool can have changed its setting.
    for (SocketClient& client : m_ClientSockets) {
        if (client.session.Setting().*wanted) client.clientSocket->Write(frames);
    }
}

}  // namespace NORV::Chat::Server
