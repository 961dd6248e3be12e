#pragma once

// The steps of the servers' fuzzers: a byte for the client, a byte for what it does, a length u16 and that many bytes
// (fewer at the end of the input).

#include <cstdint>
#include <optional>
#include <string_view>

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

}  // namespace NORV::Testing
