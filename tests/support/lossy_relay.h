#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

namespace NORV::Testing {

/// How a relay treats each datagram, the same in both directions.
struct LossyLink {
    /// Of the datagrams, dropped at random.
    float lossShare = 0.1f;
    /// Each of the others is delayed by a time drawn between these, which reorders them unless both are the same.
    int minDelayMilliseconds = 0;
    int maxDelayMilliseconds = 150;
    /// Of the draws, so that relays side by side differ.
    uint64_t seed = 1;
};

/// Stands between one client and a server on loopback. By default in both directions it drops a tenth of the datagrams,
/// and delays each of the others by up to 150 ms, which also reorders them. Like a phone's address translation, it
/// gives each socket of the client a port of its own towards the server, and brings back to each only what the server
/// sends to its port.
class LossyRelay {
public:
    explicit LossyRelay(uint16_t serverPort, LossyLink link = {});
    ~LossyRelay();

    uint16_t Port() const { return m_Port; }
    int Dropped() const { return m_Dropped; }
    /// From now on, for the datagrams that come next: its seed is not drawn again.
    void SetLink(const LossyLink& link);
    LossyLink Link() const;
    /// While cut, nothing gets through either way, as when a phone loses its network.
    void SetCut(bool isCut) { m_IsCut = isCut; }
    /// Nothing gets through either way for that long from now, and then what gets through is as before.
    void CutFor(double seconds);
    /// Once the server next answers a connection request of the client, nothing more gets through either way for that
    /// long, as when a phone loses its network just as it reaches a server: the client hears the answer, and the server
    /// never hears that it did.
    void CutAtNextAnswer(double seconds) { m_CutAtAnswerMilliseconds = static_cast<int>(seconds * 1000); }
    /// For that long from now, the client's datagrams that carry no reliable message are lost, and only those: its
    /// stream and its acknowledgements, as when the first datagrams of a link that comes back are lost while the
    /// resends of what it held get through.
    void LoseStreamFor(double seconds);

private:
    void Run(std::stop_token stop, uint16_t serverPort, uint64_t seed);

    int m_Socket;
    mutable std::mutex m_LinkLock;
    LossyLink m_Link;
    std::atomic<std::chrono::steady_clock::time_point> m_CutUntil{};
    std::atomic<std::chrono::steady_clock::time_point> m_StreamLostUntil{};
    uint16_t m_Port = 0;
    std::atomic<int> m_Dropped = 0;
    std::atomic<bool> m_IsCut = false;
    std::atomic<int> m_CutAtAnswerMilliseconds = 0;
    std::jthread m_Thread;
};

}  // namespace NORV::Testing
