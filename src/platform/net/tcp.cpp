/*
 * Wraps non-blocking IPv4 sockets: a listener binds in its constructor, and Accept hands out
 * connections that own their descriptor. Read and Write close the connection themselves on
 * failure, which sets m_Socket to -1, so callers need only look at IsOpen.
 */
#include "platform/net/tcp.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <sys/socket.h>
#include <unistd.h>

#include <system_error>

namespace NORV {
namespace {

std::string AddressText(const sockaddr_in& address) {
    char text[INET_ADDRSTRLEN] = {};
    return inet_ntop(AF_INET, &address.sin_addr, text, sizeof(text));
}

}  // namespace

std::string TcpConnection::Read(size_t maxBytes) {
    if (!IsOpen() || maxBytes == 0) return {};
    std::string bytes(maxBytes, '\0');
    const ssize_t count = recv(m_Socket, bytes.data(), maxBytes, 0);
    // Zero bytes mean that the other side has finished; EAGAIN and EINTR only mean nothing for
    // now.
    if (count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR)) Close();
    bytes.resize(std::max<ssize_t>(count, 0));
    return bytes;
}

bool TcpConnection::Write(std::string_view bytes) {
    // Without MSG_NOSIGNAL, sending to a closed peer would raise SIGPIPE and could end the
    // process.
    if (IsOpen() && send(m_Socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()))
        Close();
    return IsOpen();
}

void TcpConnection::Close() {
    // The exchange makes a second Close, such as the destructor's, do nothing.
    if (IsOpen()) close(std::exchange(m_Socket, -1));
}

TcpListener::TcpListener(const std::string& address, uint16_t port, int backlog)
    : m_Socket(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
    sockaddr_in local{.sin_family = AF_INET, .sin_port = htons(port)};
    auto* generic = reinterpret_cast<sockaddr*>(&local);
    socklen_t size = sizeof(local);
    const int reuse = 1;
    // inet_pton sets no errno for malformed text, so this is what the exception then reports.
    errno = EINVAL;
    if (inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1 ||
        setsockopt(m_Socket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse)) != 0 ||
        bind(m_Socket, generic, size) != 0 || listen(m_Socket, backlog) != 0 ||
        getsockname(m_Socket, generic, &size) != 0) {
        // Saved before close can change it. The destructor does not run when a constructor throws,
        // hence the close here.
        const int error = errno;
        close(m_Socket);
        throw std::system_error(error, std::generic_category(), fmt::format("{}:{}", address, port));
    }
    // getsockname has refilled `local`, so port 0 becomes the one that the system chose.
    m_Port = ntohs(local.sin_port);
}

TcpListener::~TcpListener() {
    close(m_Socket);
}

std::unique_ptr<TcpConnection> TcpListener::Accept() {
    sockaddr_in remote{};
    socklen_t size = sizeof(remote);
    const int accepted = accept4(m_Socket, reinterpret_cast<sockaddr*>(&remote), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (accepted < 0) return nullptr;
    return std::make_unique<TcpConnection>(accepted, fmt::format("{}:{}", AddressText(remote), ntohs(remote.sin_port)));
}

std::string LastLocalAddress() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return {};
    std::string last;
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        // An interface without an address has a null ifa_addr.
        if (entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET) {
            last = AddressText(*reinterpret_cast<const sockaddr_in*>(entry->ifa_addr));
        }
    }
    freeifaddrs(interfaces);
    return last;
}

}  // namespace NORV
