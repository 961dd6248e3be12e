#pragma once

// A UDP port on loopback that takes datagrams and answers none, for tests of what a host does when nobody answers.
// A host that is never polled will not do: its own thread answers for it.

#include <cstdint>

namespace NORV::Testing {

class DeafPort {
public:
    /// Throws std::system_error when no socket can be had.
    DeafPort();
    ~DeafPort();
    DeafPort(const DeafPort&) = delete;
    DeafPort& operator=(const DeafPort&) = delete;

    uint16_t Port() const { return m_Port; }

private:
    int m_Socket = -1;
    uint16_t m_Port = 0;
};

}  // namespace NORV::Testing
