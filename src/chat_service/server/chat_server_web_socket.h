#pragma once

// A WebSocket on the chat server's port number, or on a port of its own, through which monitoring tools read its
// counts and its log.

#include <list>
#include <mutex>

#include "chat_service/common/endpoints.h"
#include "platform/net/tcp.h"

namespace NORV::Chat::Server {

/// What a tool has asked to receive.
struct ClientSetting {
    bool sendLogs = false;
    bool sendOnlineCounts = false;
    bool sendChannelDetails = false;
};

/// One tool's side of the conversation, without its socket.
class MonitoringSession {
public:
    enum class ClientState { Opening, Connecting, Verified, Closed };

    /// No handshake or frame may be longer.
    static constexpr size_t BufferSize = 1024;

    /// `peer` names the tool's end, address and port, in the log.
    explicit MonitoringSession(std::string secret, std::string peer = "a monitoring tool")
        : m_Secret(std::move(secret)), m_Peer(std::move(peer)) {}

    /// Takes bytes as they arrive, in pieces of any size, and returns those to send back.
    std::string Receive(std::string_view bytes);
    ClientState State() const { return m_State; }
    const ClientSetting& Setting() const { return m_Setting; }

    /// A text as complete text frames of at most 1,022 bytes, none of which splits a character.
    static std::string Frames(std::string_view text);

private:
    /// Each returns whether it has used something up.
    bool ReadHandshake(std::string& answer);
    bool ReadFrame(std::string& answer);
    void OnText(const std::string& text);
    bool Fail(std::string_view reason);

    std::string m_Secret;
    std::string m_Peer;
    std::string m_Buffer;
    ClientState m_State = ClientState::Opening;
    ClientSetting m_Setting;
};

class ChatServerWebSocket final : public ChatBase {
public:
    /// On TCP `port`, or on the number of the server's own port for 0.
    ChatServerWebSocket(std::string secret, uint16_t port) : m_ServerSecret(std::move(secret)), m_Port(port) {}

private:
    struct SocketClient {
        std::unique_ptr<TcpConnection> clientSocket;
        MonitoringSession session;
        double connectedAt = 0;
    };

    void OnCreate() override;
    void OnFrame() override;
    void OnServerStarted();
    void AcceptClients();
    void Serve(SocketClient& client);
    void ForwardLog();
    void SendCounts();
    void SendObjectToClients(bool ClientSetting::* wanted, const Json& object);

    std::string m_ServerSecret;
    uint16_t m_Port;
    std::optional<TcpListener> m_ServerSocket;
    std::list<SocketClient> m_ClientSockets;

    /// Lines wait here for the next frame, so that sending never runs inside the log.
    std::mutex m_LogMutex;
    std::vector<LogLine> m_LogLines;
    std::optional<Log::Sink> m_LogListener;
};

}  // namespace NORV::Chat::Server
