#pragma once

// The arguments of a view call. They carry no tags: the sender writes each by its own type, and the receiver reads by
// the method's, so a uint8_t, an enumeration and an int are three different things. A type that is not listed here
// does not compile. An array and a list are both a std::vector.

#include <tuple>

#include "realtime/data/data_stream_utility.h"

namespace NORV::RealtimeMultiplayer::RpcSerializerUtility {

template <class T, class... Choices>
concept OneOf = (std::is_same_v<T, Choices> || ...);

template <class T>
concept PlainNumber = OneOf<T, int32_t, int64_t, float, double, uint16_t, char16_t, uint8_t>;

template <class T>
concept Dictionary = requires { typename T::mapped_type; };

template <class T>
concept List = std::is_same_v<T, std::vector<typename T::value_type>>;

inline void RequireCount(size_t count, size_t limit, std::string_view complaint) {
    if (count > limit) throw std::length_error(fmt::format("{}: {}", complaint, count));
}

template <class T>
void SerializeObject(DataStreamWriter& writer, const T& value) {
    if constexpr (PlainNumber<T>) {
        writer.Write(value);
    } else if constexpr (std::is_enum_v<T>) {
        writer.Write(static_cast<int32_t>(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        writer.Write<uint8_t>(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        RequireCount(std::string_view(value).size(), UINT16_MAX, "String length exceeds ushort.MaxValue");
        writer.WriteSized(value);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        DataStreamUtility::WriteVector(writer, value);
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        DataStreamUtility::WriteQuaternion(writer, value);
    } else if constexpr (Dictionary<T>) {
        RequireCount(value.size(), UINT8_MAX, "Dictionary count exceeds byte.MaxValue");
        writer.Write<uint8_t>(value.size());
        for (const auto& [key, item] : value) {
            SerializeObject(writer, key);
            SerializeObject(writer, item);
        }
    } else {
        static_assert(List<T>, "Unsupported type for serialization");
        RequireCount(value.size(), UINT8_MAX, "List count exceeds byte.MaxValue");
        writer.Write<uint8_t>(value.size());
        for (const typename T::value_type& item : value) SerializeObject(writer, item);
    }
}

/// Past the end of the data, everything reads as zero or empty.
template <class T>
T DeserializeObject(DataStreamReader& reader) {
    if constexpr (PlainNumber<T>) {
        return reader.Read<T>();
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(reader.Read<int32_t>());
    } else if constexpr (std::is_same_v<T, bool>) {
        return reader.Read<uint8_t>() == 1;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return std::string(reader.ReadSized());
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return DataStreamUtility::ReadVector(reader);
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        return DataStreamUtility::ReadQuaternion(reader);
    } else if constexpr (Dictionary<T>) {
        T map;
        for (int left = reader.Read<uint8_t>(); left > 0; --left) {
            const auto key = DeserializeObject<typename T::key_type>(reader);
            map[key] = DeserializeObject<typename T::mapped_type>(reader);
        }
        return map;
    } else {
        static_assert(List<T>, "Unsupported type for deserialization");
        T list(reader.Read<uint8_t>());
        for (auto&& item : list) item = DeserializeObject<typename T::value_type>(reader);
        return list;
    }
}

/// Throws when they do not fit a call.
template <class... Arguments>
FixedList1280Bytes SerializeParameters(const Arguments&... arguments) {
    DataStreamWriter writer(FixedList1280Bytes::Capacity);
    (SerializeObject(writer, arguments), ...);
    if (writer.HasFailedWrites()) throw std::length_error("FixedList1280Bytes is full.");
    FixedList1280Bytes bytes;
    bytes.Append(writer.Bytes());
    return bytes;
}

}  // namespace NORV::RealtimeMultiplayer::RpcSerializerUtility
