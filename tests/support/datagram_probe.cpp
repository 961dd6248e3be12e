#include "support/datagram_probe.h"

#include "platform/net/datagram_host.h"

namespace NORV::Testing {

std::optional<uint32_t> CloseCodeOfNewConnection(DatagramHost& client, uint16_t port) {
    if (!client.Connect("127.0.0.1", port)) return 0;
    // A refusal follows the connection at once; one that holds for half a second has held.
    int roundsLeft = 300;
    for (int round = 0; round < roundsLeft; ++round) {
        while (const auto event = client.Poll(10)) {
            if (event->kind == DatagramEvent::Kind::Disconnected) return event->closeCode;
            if (event->kind == DatagramEvent::Kind::Connected) roundsLeft = round + 50;
        }
    }
    return roundsLeft == 300 ? std::optional<uint32_t>(0) : std::nullopt;
}

}  // namespace NORV::Testing
