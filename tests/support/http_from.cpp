/*
 * Speaks HTTP/1.1 over raw sockets so that the caller can choose the source address. PostFrom
 * joins the two halves: SocketFrom binds the address, then PostOn connects, sends, hands over to
 * ReplyOn and closes the socket. Failures do not throw: a missing socket, a refused connection or
 * an unreadable answer comes back as a Reply with status 0.
 */
#include "support/http_from.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>

#include <array>

#include "platform/base/crypto.h"
#include "platform/base/text.h"

namespace NORV::Testing {

Reply PostFrom(const std::string& from, int port, const std::string& path, const std::string& token,
               const std::string& body) {
    return PostOn(SocketFrom(from), port, path, token, body);
}

int SocketFrom(const std::string& from) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return -1;
    // The port stays 0, so the kernel picks a free one and many sockets can share one address.
    sockaddr_in own{.sin_family = AF_INET};
    inet_pton(AF_INET, from.c_str(), &own.sin_addr);
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&own), sizeof(own)) == 0) return socket;
    ::close(socket);
    return -1;
}

Reply PostOn(int socket, int port, const std::string& path, const std::string& token, const std::string& body) {
    Reply reply;
    if (socket < 0) return reply;
    // Bounds each single send or receive, not the whole call, so a silent server cannot hang a
    // test for ever.
    const timeval patience{.tv_sec = 60};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
    setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof(patience));
    sockaddr_in server{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&server), sizeof(server)) == 0) {
        const std::string request = fmt::format(
            "POST {} HTTP/1.1\r\nHost: 127.0.0.1:{}\r\nAuthorization: Bearer {}\r\nContent-Type: application/json\r\n"
            "Content-Length: {}\r\n\r\n{}",
            path, port, token, body.size(), body);
        for (size_t sent = 0; sent < request.size();) {
            // A send may take only part of the request, so the loop goes on from there.
            // MSG_NOSIGNAL turns a connection closed by the server into an error here instead of a
            // SIGPIPE that would end the process.
            const ssize_t count = ::send(socket, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (count <= 0) break;
            sent += static_cast<size_t>(count);
        }
        reply = ReplyOn(socket);
    }
    ::close(socket);
    return reply;
}

Reply ReplyOn(int socket) {
    Reply reply;
    std::string answer;
    std::array<char, 64 << 10> chunk;
    // Ends when the peer closes, on an error or at the socket's receive timeout; what came until
    // then is still parsed.
    for (ssize_t count; (count = ::recv(socket, chunk.data(), chunk.size(), 0)) > 0;)
        answer.append(chunk.data(), count);
    const size_t headEnd = answer.find("\r\n\r\n");
    if (answer.starts_with("HTTP/1.1 ") && headEnd != std::string::npos) {
        // For "HTTP/1.1 200 OK", a blank line and "{}", headEnd is 15 of 21 bytes: the status is
        // characters 9 to 11, and the body has 21 - 15 - 4 = 2 bytes.
        reply.status = ParseInt(answer.substr(9, 3)).value_or(0);
        reply.bytes = answer.size() - headEnd - 4;
        // Without exceptions, a body that is not JSON becomes a discarded value, and the status
        // still reaches the caller.
        reply.body = Json::parse(answer.substr(headEnd + 4), nullptr, false);
    }
    return reply;
}

Json UploadFileBody(const std::string& ticket, std::size_t bytes) {
    // The length is given because the literal contains zero bytes; read as a C string it would end
    // after 7 characters.
    static const std::string Gif{
        "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
        "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
        43};
    return {{"fileId", "design"},
            {"path", "Decals"},
            {"fileData", Crypto::ToBase64(Gif + std::string(bytes - Gif.size(), '\0'))},
            {"sessionTicket", ticket}};
}

}  // namespace NORV::Testing
