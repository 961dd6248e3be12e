#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace NORV::Testing {

/// Stands between one client and a server on loopback. In both directions it drops a tenth of the datagrams, and
/// delays each of the others by up to 150 ms, which also reorders them.
class LossyRelay {
public:
    explicit LossyRelay(uint16_t serverPort);
    ~LossyRelay();

    uint16_t Port() const { return m_Port; }
    int Dropped() const { return m_Dropped; }
    /// While cut, nothing gets through either way, as when a phone loses its network.
    void SetCut(bool isCut) { m_IsCut = isCut; }

private:
    void Run(std::stop_token stop, uint16_t serverPort);

    int m_Socket;
    uint16_t m_Port = 0;
    std::atomic<int> m_Dropped = 0;
    std::atomic<bool> m_IsCut = false;
    std::jthread m_Thread;
};

}  // namespace NORV::Testing
