#pragma once

// TCP over IPv4 that never blocks: ask once a frame.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace NORV {

class TcpConnection {
public:
    TcpConnection(int socket, std::string remoteAddress)
        : m_Socket(socket), m_RemoteAddress(std::move(remoteAddress)) {}
    TcpConnection(const TcpConnection&) = delete;
    ~TcpConnection() { Close(); }

    /// False once either side has closed it, or it has failed.
    bool IsOpen() const { return m_Socket >= 0; }
    const std::string& RemoteAddress() const { return m_RemoteAddress; }

    /// What has arrived, up to that many bytes; may be empty.
    std::string Read(size_t maxBytes);
    /// Closes the connection when the system does not take all of it at once.
    bool Write(std::string_view bytes);
    void Close();

private:
    int m_Socket;
    std::string m_RemoteAddress;
};

class TcpListener {
public:
    /// Throws std::system_error when the address cannot be used.
    TcpListener(const std::string& address, uint16_t port, int backlog);
    TcpListener(const TcpListener&) = delete;
    ~TcpListener();

    uint16_t Port() const { return m_Port; }
    /// Null when nobody is waiting.
    std::unique_ptr<TcpConnection> Accept();

private:
    int m_Socket;
    uint16_t m_Port = 0;
};

/// The last IPv4 address that the system lists for this machine; empty when it has none.
std::string LastLocalAddress();

}  // namespace NORV
