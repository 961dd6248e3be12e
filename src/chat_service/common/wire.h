#pragma once

// The chat protocol's field encodings. Each record lists its fields once, in a Transfer that both reads and writes.

#include <vector>

#include "platform/base/date_time.h"
#include "platform/net/buffer.h"

namespace NORV::Chat {

/// The capacities of the writers that messages are built in.
namespace NetworkUtility {
inline constexpr size_t RequestBufferSize = 1300;
inline constexpr size_t ChannelBufferSize = 3000;
inline constexpr size_t RoomSpeakerSeatBufferSize = 5120;
inline constexpr size_t MaxBufferSize = 2'048'000;
}  // namespace NetworkUtility

class Wire {
public:
    explicit Wire(BufferReader& reader) : m_Reader(&reader) {}
    explicit Wire(BufferWriter& writer) : m_Writer(&writer) {}

    bool IsReading() const { return m_Reader != nullptr; }

    template <class... Fields>
    void operator()(Fields&... fields) {
        (Field(fields), ...);
    }

    /// ASCII, at one byte a character.
    void IdText(std::string& text);

    /// The count, as a Count, and then the elements.
    template <class Count, class T>
    void List(std::vector<T>& list) {
        Count count = static_cast<Count>(list.size());
        if (!IsReading() && count != list.size()) throw BufferError("Writing past the end of the buffer");
        Field(count);
        Elements(list, count);
    }

    /// A list whose count has gone before. It grows only as elements are read, so a false count allocates nothing.
    template <class T>
    void Elements(std::vector<T>& list, size_t count) {
        for (size_t i = 0; i < count; ++i) Field(IsReading() ? list.emplace_back() : list.at(i));
    }

private:
    void Field(bool& value);
    /// UTF-16, after its length in code units.
    void Field(std::string& text);
    void Field(DateTime& time);

    template <class T>
    void Field(T& value) {
        if constexpr (std::is_enum_v<T>) {
            auto number = static_cast<uint8_t>(value);
            Field(number);
            if (IsReading()) value = static_cast<T>(number);
        } else if constexpr (std::is_integral_v<T>) {
            IsReading() ? void(value = m_Reader->Read<T>()) : m_Writer->Write(value);
        } else {
            value.Transfer(*this);
        }
    }

    BufferReader* m_Reader = nullptr;
    BufferWriter* m_Writer = nullptr;
};

/// The record's type byte and its fields. Throws BufferError when they do not fit.
template <class Record>
std::string Encode(Record record, size_t capacity) {
    BufferWriter writer(capacity);
    writer.Write(static_cast<uint8_t>(Record::Type));
    Wire wire(writer);
    record.Transfer(wire);
    return writer.Bytes();
}

/// Whether the record, as Encode makes it, fits into that many bytes.
template <class Record>
bool Fits(const Record& record, size_t capacity) {
    try {
        Encode(record, capacity);
        return true;
    } catch (const BufferError&) {
        return false;
    }
}

/// The fields that follow a type byte. Throws BufferError when they end early.
template <class Record>
Record Decode(BufferReader& reader) {
    Record record{};
    Wire wire(reader);
    wire(record);
    return record;
}

}  // namespace NORV::Chat
