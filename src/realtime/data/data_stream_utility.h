#pragma once

// The forms in which observers put positions, rotations and flags into a view's block. Nothing on the wire says
// which form follows: both ends must use the same precision and bounds.

#include <span>

#include "platform/base/math.h"
#include "realtime/data/data_stream.h"

namespace NORV::RealtimeMultiplayer {

enum class NetworkPrecision : uint8_t { High, Medium, Low, UltraLow };
inline constexpr int NetworkPrecisionCount = 4;

/// A unit rotation without its largest component, which follows from the other three.
namespace QuaternionCompressor {

struct Packed {
    /// Of the dropped component: x, y, z, w.
    uint8_t index = 0;
    std::array<int16_t, 3> codes{};
};

Packed Compress(Quaternion rotation);
Quaternion Decompress(const Packed& packed);

}  // namespace QuaternionCompressor

namespace DataStreamUtility {

inline constexpr Vector3 ShortMinValue{-2500, -1000, -9999};
inline constexpr Vector3 ShortMaxValue{2500, 1000, 9999};

/// 12, 6, 6 or 3 bytes, by precision.
void WriteVector(DataStreamWriter& writer, Vector3 value, NetworkPrecision precision = NetworkPrecision::High,
                 Vector3 min = ShortMinValue, Vector3 max = ShortMaxValue);
Vector3 ReadVector(DataStreamReader& reader, NetworkPrecision precision = NetworkPrecision::High,
                   Vector3 min = ShortMinValue, Vector3 max = ShortMaxValue);

/// Degrees. The range is a hundred turns, so UltraLow moves in steps of 141 degrees.
void WriteEulerVector(DataStreamWriter& writer, Vector3 angles, NetworkPrecision precision);
Vector3 ReadEulerVector(DataStreamReader& reader, NetworkPrecision precision);

/// 16 bytes at High, otherwise 7.
void WriteQuaternion(DataStreamWriter& writer, Quaternion rotation,
                     NetworkPrecision precision = NetworkPrecision::High);
Quaternion ReadQuaternion(DataStreamReader& reader, NetworkPrecision precision = NetworkPrecision::High);
/// The UltraLow form, which keeps the sign.
void WriteQuaternionSmallestThree(DataStreamWriter& writer, Quaternion rotation);
Quaternion ReadQuaternionSmallestThree(DataStreamReader& reader);

/// One byte; anything but 0 is true.
void WriteBool(DataStreamWriter& writer, bool value);
bool ReadBool(DataStreamReader& reader);
/// The first `length` flags, eight to a byte.
void WriteBoolArray(DataStreamWriter& writer, std::span<const bool> values, int length);
void ReadBoolArray(DataStreamReader& reader, std::span<bool> values, int length);

uint8_t QuantizeU8(float value, float min, float max);
uint16_t QuantizeU16(float value, float min, float max);
int16_t QuantizeS16(float value, float min, float max);
float DequantizeU8(uint8_t code, float min, float max);
float DequantizeU16(uint16_t code, float min, float max);
float DequantizeS16(int16_t code, float min, float max);

}  // namespace DataStreamUtility
}  // namespace NORV::RealtimeMultiplayer
