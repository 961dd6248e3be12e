/*
 * Binds a loopback UDP socket to a port that the kernel picks and then never reads it. While the
 * object holds the socket, the port stays taken and datagrams to it are received in silence.
 */
#include "support/deaf_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace NORV::Testing {

DeafPort::DeafPort() {
    m_Socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t length = sizeof address;
    if (m_Socket < 0 || bind(m_Socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // Kept before close, which may overwrite errno.
        const int error = errno;
        if (m_Socket >= 0) close(m_Socket);
        throw std::system_error(error, std::generic_category(), "opening a deaf UDP port");
    }
    m_Port = ntohs(address.sin_port);
}

DeafPort::~DeafPort() {
    close(m_Socket);
}

}  // namespace NORV::Testing
