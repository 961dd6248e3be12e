#pragma once

// What a server on loopback does with one new connection, for tests of its limits.

#include <cstdint>
#include <optional>

namespace NORV {
class DatagramHost;
}

namespace NORV::Testing {

/// Connects the client, which has no other peer, to the port on loopback: nothing when the connection holds for half
/// a second, else the code with which the server closed it (0 when it never answered, within three seconds). A
/// connection that holds stays while the client lives.
std::optional<uint32_t> CloseCodeOfNewConnection(DatagramHost& client, uint16_t port);

}  // namespace NORV::Testing
