/*
 * Turns audio frames into bytes and back: a kind byte, the header fields in the order of the
 * struct, then the Opus packet up to the end of the message. Nothing in a message names its fields
 * or gives the packet's length, so encoder and decoder must keep the same order. SetListener
 * patches an encoded AudioDown in place, so one encoding can serve several listeners.
 */
#include "social/data/voice_wire.h"

#include <cctype>
#include <cstring>

#include "platform/net/buffer.h"

namespace NORV::Velkor::VoiceWire {

std::string Encode(const AudioUp& frame) {
    BufferWriter writer(MaxMessageBytes);
    writer.Write(static_cast<uint8_t>(Kind::AudioUp));
    writer.Write(frame.slot);
    writer.Write(frame.sequence);
    // A longer packet is cut at the limit. An empty one is written too, but the decoders return
    // nothing for it.
    writer.WriteBytes(frame.opus.substr(0, MaxOpusBytes));
    return writer.Bytes();
}

std::string Encode(const AudioDown& frame) {
    BufferWriter writer(MaxMessageBytes);
    writer.Write(static_cast<uint8_t>(Kind::AudioDown));
    writer.Write(frame.slot);
    writer.Write(frame.speaker);
    writer.Write(frame.sequence);
    writer.Write(frame.gain);
    writer.Write(frame.pan);
    writer.WriteBytes(frame.opus.substr(0, MaxOpusBytes));
    return writer.Bytes();
}

void SetListener(std::string& encodedDown, uint16_t slot, uint8_t gain, int8_t pan) {
    // kind u8, slot u16, speaker u32, sequence u16, gain u8, pan i8
    if (encodedDown.size() < 11) return;
    // Offset 1 is not aligned for a uint16_t, hence the copy by bytes.
    std::memcpy(encodedDown.data() + 1, &slot, sizeof(slot));
    // Offset 9 is 1 + 2 + 4 + 2, the fields before the gain. Speaker, sequence and packet stay as
    // they were.
    encodedDown[9] = static_cast<char>(gain);
    encodedDown[10] = static_cast<char>(pan);
}

std::optional<AudioUp> DecodeAudioUp(std::string_view bytes) {
    // Running out of bytes throws BufferError, so a message cut short in its header ends like one
    // of another kind.
    try {
        BufferReader reader(bytes);
        if (reader.Read<uint8_t>() != static_cast<uint8_t>(Kind::AudioUp)) return std::nullopt;
        AudioUp frame;
        frame.slot = reader.Read<uint16_t>();
        frame.sequence = reader.Read<uint16_t>();
        frame.opus = reader.Rest();
        if (frame.opus.empty() || frame.opus.size() > MaxOpusBytes) return std::nullopt;
        return frame;
    } catch (const BufferError&) {
        return std::nullopt;
    }
}

std::optional<AudioDown> DecodeAudioDown(std::string_view bytes) {
    try {
        BufferReader reader(bytes);
        if (reader.Read<uint8_t>() != static_cast<uint8_t>(Kind::AudioDown)) return std::nullopt;
        AudioDown frame;
        frame.slot = reader.Read<uint16_t>();
        frame.speaker = reader.Read<uint32_t>();
        frame.sequence = reader.Read<uint16_t>();
        frame.gain = reader.Read<uint8_t>();
        frame.pan = reader.Read<int8_t>();
        frame.opus = reader.Rest();
        // Rest takes whatever follows the header, so the packet's size is checked here: 1 to 1275
        // bytes.
        if (frame.opus.empty() || frame.opus.size() > MaxOpusBytes) return std::nullopt;
        return frame;
    } catch (const BufferError&) {
        return std::nullopt;
    }
}

bool IsChannelName(std::string_view name) {
    if (name.empty() || name.size() > MaxChannelNameLength) return false;
    // The test against 128 keeps the result to ASCII whatever the locale, and unsigned char keeps
    // negative values from isalnum, where they are undefined.
    return std::ranges::all_of(name, [](unsigned char letter) { return letter < 128 && std::isalnum(letter); });
}

}  // namespace NORV::Velkor::VoiceWire
