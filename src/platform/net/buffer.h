/*
 * Appends integers and raw bytes to a bounded string, and takes them off the front of a view.
 * Integers pass through WriteBytes and ReadBytes, which hold the bounds checks. Nothing records
 * types or lengths, so a reader must ask for the same types in the order they were written.
 */
#pragma once

// Little-endian bytes in and out of one message. Both sides throw BufferError rather than pass the end.

#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace NORV {

class BufferError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// It never grows beyond its capacity.
class BufferWriter {
public:
    explicit BufferWriter(size_t capacity) : m_Capacity(capacity) {}

    void WriteBytes(std::string_view bytes) {
        // Subtracting cannot wrap, as the size never exceeds the capacity; adding a huge size
        // could.
        if (bytes.size() > m_Capacity - m_Bytes.size()) throw BufferError("Writing past the end of the buffer");
        m_Bytes += bytes;
    }

    template <class T>
        requires std::is_integral_v<T>
    void Write(T value) {
        WriteBytes({reinterpret_cast<const char*>(&value), sizeof(value)});
    }

    const std::string& Bytes() const { return m_Bytes; }

private:
    size_t m_Capacity;
    std::string m_Bytes;
};

/// The bytes must outlive it.
class BufferReader {
public:
    explicit BufferReader(std::string_view bytes) : m_Rest(bytes) {}

    // The result points into the caller's bytes. A failed read consumes nothing.
    std::string_view ReadBytes(size_t count) {
        if (count > m_Rest.size()) throw BufferError("Reading past the end of the buffer");
        const std::string_view bytes = m_Rest.substr(0, count);
        m_Rest.remove_prefix(count);
        return bytes;
    }

    // No bool, since a byte other than 0 or 1 would make an invalid one.
    template <class T>
        requires std::is_integral_v<T> && (!std::is_same_v<T, bool>)
    T Read() {
        T value;
        // Copied because the bytes may not be aligned for T.
        std::memcpy(&value, ReadBytes(sizeof(value)).data(), sizeof(value));
        return value;
    }

    std::string_view Rest() const { return m_Rest; }

private:
    std::string_view m_Rest;
};

}  // namespace NORV
