#pragma once

// Calls of the services' HTTP protocol made by hand, each from a loopback address of its own choosing, as players
// behind different routers would make them, for tests and benchmarks of what many addresses together do.
//
//     const Reply reply = PostFrom("127.0.0.2", port, "/api/GetClientSettings", "", "{}");
//     EXPECT_EQ(reply.status, 200);

#include <cstddef>
#include <string>

#include "platform/base/json.h"

namespace NORV::Testing {

struct Reply {
    /// 0 when no answer came.
    int status = 0;
    Json body;
    std::size_t bytes = 0;
};

/// The body of an `/upload-file` call in the name of the ticket's player: a picture that decodes, of `bytes` bytes in
/// all (at least 43).
Json UploadFileBody(const std::string& ticket, std::size_t bytes);

/// One call over a connection of its own from `from`, an address of the loopback range, with `token` as its bearer.
Reply PostFrom(const std::string& from, int port, const std::string& path, const std::string& token,
               const std::string& body);

/// A socket bound to `from`, made before it is needed, as when the process may open no more later; -1 if it can't be
/// had.
int SocketFrom(const std::string& from);
/// One call over that socket, which it closes.
Reply PostOn(int socket, int port, const std::string& path, const std::string& token, const std::string& body);
/// The answer that comes on a socket whose call has been sent, read until the services close it.
Reply ReplyOn(int socket);

}  // namespace NORV::Testing
