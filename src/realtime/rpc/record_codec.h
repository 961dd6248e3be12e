#pragma once

// Records and payloads to bytes and back. Each type is described once, in record_table.inc or record_codec.cpp, and
// its code is made there, so this header knows none of them.

#include <optional>
#include <span>

#include "realtime/data/data_stream.h"

namespace NORV::RealtimeMultiplayer {

using RecordId = uint8_t;

inline constexpr size_t MaxRecordBytes = 4102;

/// The byte form of a record, or of a typed or large payload.
template <class T>
struct Wire {
    static void Write(DataStreamWriter& writer, const T& value);
    /// Throws std::runtime_error for a list count beyond the list's capacity.
    static void Read(DataStreamReader& reader, T& value);
};

struct RecordType {
    RecordId id;
    std::string_view name;
    /// Decodes and encodes again; nothing for bytes that are no such record.
    std::optional<std::string> (*rewrite)(std::string_view bytes);

    /// With the namespace that the protocol gives it.
    std::string FullName() const;
};

/// In the order of their ids, which start at 1.
std::span<const RecordType> AllRecordTypes();

template <class Record>
const RecordType& TypeOfRecord();

template <class T>
std::string Encode(const T& value, size_t capacity = MaxRecordBytes) {
    DataStreamWriter writer(capacity);
    Wire<T>::Write(writer, value);
    if (writer.HasFailedWrites()) throw std::length_error("A record does not fit its buffer");
    return writer.Bytes();
}

/// Nothing when the read fails. Bytes after the last field are ignored.
template <class T>
std::optional<T> Decode(std::string_view bytes) {
    DataStreamReader reader(bytes);
    std::optional<T> value(std::in_place);
    try {
        Wire<T>::Read(reader, *value);
    } catch (const std::runtime_error&) {
        reader.Fail();
    }
    if (reader.HasFailedReads()) value.reset();
    return value;
}

}  // namespace NORV::RealtimeMultiplayer
