/*
 * Turns vectors, rotations and flags into compact codes in a DataStreamWriter and back from a
 * DataStreamReader. Coarse vectors map each axis linearly from its bounds onto an 8 or 16-bit
 * code, while coarse rotations send three components and rebuild the fourth from unit length. Each
 * write function has a read function that takes the same bytes in the same order, so change them
 * in pairs. Running out of buffer raises no exception here and shows only in the stream's failure
 * mark.
 */
#include "realtime/data/data_stream_utility.h"

// Every device must arrive at the same codes.
#pragma STDC FP_CONTRACT OFF

namespace NORV::RealtimeMultiplayer {
namespace {

constexpr float RotationScale = 32767;
constexpr int SignedOffset = 32768;
constexpr int IndexMask = 3;
constexpr int NegatedFlag = 4;
constexpr Vector3 EulerMin{0};
constexpr Vector3 EulerMax{36000};

Vector4 ComponentsOf(Quaternion rotation) {
    return {rotation.x, rotation.y, rotation.z, rotation.w};
}

Quaternion RotationOf(Vector4 parts) {
    return {parts.w, parts.x, parts.y, parts.z};
}

/// Ties go to the lower index.
int LargestIndex(Vector4 parts) {
    // Dropping the largest magnitude keeps the rebuilt component at 0.5 or more for a unit
    // rotation, where the square root in Restore loses little precision.
    int largest = 0;
    for (int index = 1; index < 4; ++index) {
        if (std::abs(parts[index]) > std::abs(parts[largest])) largest = index;
    }
    return largest;
}

/// Where the nth kept component belongs.
int KeptIndex(int nth, int dropped) {
    // With component 1 dropped, nth 0, 1, 2 give 0, 2, 3.
    return nth < dropped ? nth : nth + 1;
}

Vector4 Restore(Vector3 kept, int dropped) {
    Vector4 parts;
    for (int nth = 0; nth < 3; ++nth) parts[KeptIndex(nth, dropped)] = kept[nth];
    // Rounded codes can push the sum of squares just above 1, and the max keeps the root from
    // becoming NaN. The result is never negative, so the sign has to be settled by the callers.
    parts[dropped] = std::sqrt(std::max(0.0f, 1 - Dot(kept, kept)));
    return parts;
}

int Quantize(float value, float min, float max, float steps) {
    const float share = (value - min) / (max - min);
    // Values outside the bounds stop at the end codes. A NaN share, as from equal bounds, fails
    // the comparison and takes the top code instead of reaching the rounding.
    return RoundToInt((share <= 1 ? std::max(share, 0.0f) : 1.0f) * steps);
}

bool IsSixteenBit(NetworkPrecision precision) {
    return precision == NetworkPrecision::Medium || precision == NetworkPrecision::Low;
}

// Runs before any byte moves, so a throw leaves the stream untouched. A length of 0 or less
// passes, and the loops then do nothing.
void RequireFlags(size_t available, int length) {
    if (length > 0 && static_cast<size_t>(length) > available) throw std::out_of_range("Too few flags");
}

}  // namespace

QuaternionCompressor::Packed QuaternionCompressor::Compress(Quaternion rotation) {
    Vector4 parts = ComponentsOf(rotation);
    Packed packed{.index = static_cast<uint8_t>(LargestIndex(parts))};
    // A rotation and its negation turn alike, so flipping the signs lets Restore assume a positive
    // root. (0, -0.8, 0, 0.6) becomes (0, 0.8, 0, -0.6), with index 1 and codes 0, 0, -19660.
    if (parts[packed.index] < 0) parts = -parts;
    for (int nth = 0; nth < 3; ++nth) {
        const float scaled = parts[KeptIndex(nth, packed.index)] * RotationScale;
        // Converting a NaN or an out-of-range float to int16_t is undefined, hence the check and
        // the clamp. The fraction is cut off, not rounded.
        packed.codes[nth] = std::isfinite(scaled) ? Clamp<float>(scaled, INT16_MIN, INT16_MAX) : 0;
    }
    return packed;
}

Quaternion QuaternionCompressor::Decompress(const Packed& packed) {
    const Vector3 kept = Vector3(packed.codes[0], packed.codes[1], packed.codes[2]) / RotationScale;
    return RotationOf(Restore(kept, packed.index & IndexMask));
}

namespace DataStreamUtility {

void WriteVector(DataStreamWriter& writer, Vector3 value, NetworkPrecision precision, Vector3 min, Vector3 max) {
    for (int axis = 0; axis < 3; ++axis) {
        if (IsSixteenBit(precision)) {
            writer.Write(QuantizeU16(value[axis], min[axis], max[axis]));
        } else if (precision == NetworkPrecision::UltraLow) {
            writer.Write(QuantizeU8(value[axis], min[axis], max[axis]));
        } else {
            writer.Write(value[axis]);
        }
    }
}

// Past the end of the data, High yields 0 for an axis but the coarse forms yield its lower bound,
// since code 0 stands for min.
Vector3 ReadVector(DataStreamReader& reader, NetworkPrecision precision, Vector3 min, Vector3 max) {
    Vector3 value;
    for (int axis = 0; axis < 3; ++axis) {
        if (IsSixteenBit(precision)) {
            value[axis] = DequantizeU16(reader.Read<uint16_t>(), min[axis], max[axis]);
        } else if (precision == NetworkPrecision::UltraLow) {
            value[axis] = DequantizeU8(reader.Read<uint8_t>(), min[axis], max[axis]);
        } else {
            value[axis] = reader.Read<float>();
        }
    }
    return value;
}

void WriteEulerVector(DataStreamWriter& writer, Vector3 angles, NetworkPrecision precision) {
    if (precision > NetworkPrecision::UltraLow) {
        throw std::out_of_range(fmt::format("precision is out of range: {}", static_cast<int>(precision)));
    }
    WriteVector(writer, angles, precision, EulerMin, EulerMax);
}

Vector3 ReadEulerVector(DataStreamReader& reader, NetworkPrecision precision) {
    return ReadVector(reader, precision, EulerMin, EulerMax);
}

void WriteQuaternion(DataStreamWriter& writer, Quaternion rotation, NetworkPrecision precision) {
    if (precision == NetworkPrecision::UltraLow) return WriteQuaternionSmallestThree(writer, rotation);
    if (!IsSixteenBit(precision)) {
        for (const float part : {rotation.x, rotation.y, rotation.z, rotation.w}) writer.Write(part);
        return;
    }
    // Also 7 bytes, like the UltraLow form, but with another code scale and no sign flag, so the
    // two cannot be read as each other.
    const QuaternionCompressor::Packed packed = QuaternionCompressor::Compress(rotation);
    writer.Write(packed.index);
    for (const int16_t code : packed.codes) writer.Write(code);
}

Quaternion ReadQuaternion(DataStreamReader& reader, NetworkPrecision precision) {
    if (precision == NetworkPrecision::UltraLow) return ReadQuaternionSmallestThree(reader);
    if (!IsSixteenBit(precision)) {
        const Vector3 axisPart = ReadVector(reader);
        return RotationOf({axisPart, reader.Read<float>()});
    }
    QuaternionCompressor::Packed packed{.index = reader.Read<uint8_t>()};
    for (int16_t& code : packed.codes) code = reader.Read<int16_t>();
    return QuaternionCompressor::Decompress(packed);
}

void WriteQuaternionSmallestThree(DataStreamWriter& writer, Quaternion rotation) {
    Vector4 parts = ComponentsOf(rotation);
    // Scaling to unit length first lets Restore find the dropped component for input of any
    // nonzero length.
    parts /= glm::length(parts);
    const int dropped = LargestIndex(parts);
    const bool isNegated = parts[dropped] < 0;
    if (isNegated) parts = -parts;
    // For (0, -0.8, 0, 0.6) the head is 1 | 4 = 5, and the flipped w of -0.6 is sent as 13107 -
    // 32768 = -19661.
    writer.Write<uint8_t>(dropped | (isNegated ? NegatedFlag : 0));
    for (int nth = 0; nth < 3; ++nth) writer.Write(QuantizeS16(parts[KeptIndex(nth, dropped)], -1, 1));
}

Quaternion ReadQuaternionSmallestThree(DataStreamReader& reader) {
    const auto head = reader.Read<uint8_t>();
    Vector3 kept;
    for (int nth = 0; nth < 3; ++nth) kept[nth] = DequantizeS16(reader.Read<int16_t>(), -1, 1);
    const Vector4 parts = Restore(kept, head & IndexMask);
    // The flag brings back the original signs, and the division removes the length error left by
    // rounding.
    return RotationOf((head & NegatedFlag ? -parts : parts) / glm::length(parts));
}

void WriteBool(DataStreamWriter& writer, bool value) {
    writer.Write<uint8_t>(value);
}

bool ReadBool(DataStreamReader& reader) {
    return reader.Read<uint8_t>() != 0;
}

void WriteBoolArray(DataStreamWriter& writer, std::span<const bool> values, int length) {
    RequireFlags(values.size(), length);
    for (int first = 0; first < length; first += 8) {
        uint8_t bits = 0;
        // Of 10 flags, the last two land in bits 0 and 1 of a second byte, whose other bits stay
        // 0.
        for (int index = first; index < std::min(first + 8, length); ++index) bits |= values[index] << (index - first);
        writer.Write(bits);
    }
}

void ReadBoolArray(DataStreamReader& reader, std::span<bool> values, int length) {
    RequireFlags(values.size(), length);
    uint8_t bits = 0;
    for (int index = 0; index < length; ++index) {
        if (index % 8 == 0) bits = reader.Read<uint8_t>();
        values[index] = bits >> (index % 8) & 1;
    }
}

// For 90 in 0 to 36000 the share is 0.0025, times 255 is 0.64, so the code is 1 and reads back as
// about 141.2.
uint8_t QuantizeU8(float value, float min, float max) {
    return Quantize(value, min, max, UINT8_MAX);
}

uint16_t QuantizeU16(float value, float min, float max) {
    return Quantize(value, min, max, UINT16_MAX);
}

// Shifts the unsigned code so that min becomes -32768 and max 32767; DequantizeS16 adds the same
// offset back.
int16_t QuantizeS16(float value, float min, float max) {
    return QuantizeU16(value, min, max) - SignedOffset;
}

float DequantizeU8(uint8_t code, float min, float max) {
    return LerpUnclamped(min, max, static_cast<float>(code) / UINT8_MAX);
}

float DequantizeU16(uint16_t code, float min, float max) {
    return LerpUnclamped(min, max, static_cast<float>(code) / UINT16_MAX);
}

float DequantizeS16(int16_t code, float min, float max) {
    return DequantizeU16(code + SignedOffset, min, max);
}

}  // namespace DataStreamUtility
}  // namespace NORV::RealtimeMultiplayer
