#pragma once

// The steps of the servers' fuzzers: a byte for the client, a byte for what it does, a length u16 and that many bytes
// (fewer at the end of the input); and the fake clients that play them.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/base/log.h"
#include "platform/net/datagram_host.h"

namespace NORV::Testing {

struct FuzzStep {
    uint8_t client = 0;
    uint8_t action = 0;
    std::string_view body;
};

/// Takes the next step off the front of the input; nothing once too little is left.
inline std::optional<FuzzStep> NextFuzzStep(std::string_view& input) {
    if (input.size() < 4) return std::nullopt;
    const size_t asked = static_cast<uint8_t>(input[2]) | static_cast<uint8_t>(input[3]) << 8;
    const size_t length = asked < input.size() - 4 ? asked : input.size() - 4;
    const FuzzStep step{static_cast<uint8_t>(input[0]), static_cast<uint8_t>(input[1]), input.substr(4, length)};
    input.remove_prefix(4 + length);
    return step;
}

/// Plays every step of the input in turn: `play(client, action, body)`, the client numbered from 1 to `clients`.
template <typename Client, typename Play>
void PlayFuzzSteps(const uint8_t* data, size_t size, Client clients, const Play& play) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (const std::optional<FuzzStep> step = NextFuzzStep(input))
        play(static_cast<Client>(1 + step->client % clients), step->action, step->body);
}

/// The clients of a server that knows no socket: the server reaches them through `Link`, and whatever it sends any of
/// them must pass `Check`, which aborts (or throws) on what a client could not read. A fuzzer's own set derives from
/// it, and its constructor brings its clients in through `Open` and the server's own messages.
template <typename Link, typename Server>
class FuzzClients : public Link {
public:
    template <typename Settings>
    explicit FuzzClients(Settings settings) : server(*this, std::move(settings)) {}

    /// Connects one more client, numbered after the last.
    PeerId Open() {
        server.OnConnected(++lastPeer);
        return lastPeer;
    }

    Server server;
    PeerId lastPeer = 0;

protected:
    virtual void Check(std::string_view bytes) = 0;

    void Send(PeerId, std::string_view bytes, Delivery) override { Check(bytes); }
    void Close(PeerId, uint32_t) override {}
};

/// A fuzzer's entry: a fresh set of clients, quiet logs, and every step of the input played as
/// `play(clients, peer, action, body)`, the peer one of those that the set opened.
template <typename Clients, typename Play>
int FuzzClientSteps(const uint8_t* data, size_t size, const Play& play) {
    Log::SetConsoleEnabled(false);
    Clients clients;
    PlayFuzzSteps(data, size, clients.lastPeer,
                  [&](PeerId peer, uint8_t action, std::string_view body) { play(clients, peer, action, body); });
    return 0;
}

}  // namespace NORV::Testing
