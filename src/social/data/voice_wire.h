#pragma once

// What the game and the voice relay say to each other over UDP; docs/protocols.md describes it for a client's author.
// A message that starts with '{' is a JSON control message, sent reliably. The two audio kinds are binary and may be
// lost: a speaker's frame going up to the relay, and the same frame coming down to one listener, with the gain and
// pan that the relay worked out for that listener from the two players' places.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace NORV::Velkor::VoiceWire {

/// Title data: where the relay listens. An empty address is the back-end's host.
inline constexpr const char* TitleKey = "VoiceServiceConfig";

/// Mono, 48 kHz, in frames of 20 ms.
inline constexpr int SampleRate = 48000;
inline constexpr int FrameSamples = 960;
/// The largest Opus packet, and one message with its header.
inline constexpr size_t MaxOpusBytes = 1275;
inline constexpr size_t MaxMessageBytes = 4096;
/// Channels are named by letters and digits only.
inline constexpr size_t MaxChannelNameLength = 64;
/// Channels that one player may be in at once.
inline constexpr size_t MaxChannelsPerPlayer = 4;
/// In UTF-16 code units, as names are counted: every name that the back-end keeps passes whole.
inline constexpr size_t MaxDisplayNameLength = 64;

enum class Kind : uint8_t { AudioUp = 1, AudioDown = 2, Control = '{' };

/// Why the relay closes a connection.
/// Full: the relay holds as many connections as it takes, and refuses more until one ends.
enum class CloseCode : uint32_t { Malformed = 2, Flooding = 3, SignedOut = 4, Full = 5 };

struct AudioUp {
    /// The slot that "Joined" gave the channel.
    uint16_t slot = 0;
    uint16_t sequence = 0;
    std::string_view opus;
};

struct AudioDown {
    uint16_t slot = 0;
    /// The speaker's number, as "ParticipantAdded" gave it.
    uint32_t speaker = 0;
    uint16_t sequence = 0;
    /// 0 to 255 for silence to full; sent only above 0.
    uint8_t gain = 255;
    /// -127 all left to 127 all right.
    int8_t pan = 0;
    std::string_view opus;
};

std::string Encode(const AudioUp& frame);
std::string Encode(const AudioDown& frame);
/// Rewrites an encoded AudioDown for another listener.
void SetListener(std::string& encodedDown, uint16_t slot, uint8_t gain, int8_t pan);
/// Nothing for bytes that are not a whole frame of that kind; the view points into `bytes`.
std::optional<AudioUp> DecodeAudioUp(std::string_view bytes);
std::optional<AudioDown> DecodeAudioDown(std::string_view bytes);

/// Letters and digits, 1 to 64 of them.
bool IsChannelName(std::string_view name);

}  // namespace NORV::Velkor::VoiceWire
