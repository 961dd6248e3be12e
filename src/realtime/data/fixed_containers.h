#pragma once

// Texts, lists and maps of fixed capacity with inline storage, so that a record is a plain value of bounded size.

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/base/ordered_map.h"

namespace NORV::RealtimeMultiplayer {

using TextMap = OrderedMap<std::string, std::string>;

/// UTF-8 of at most `MaxBytes` bytes. Longer text is cut after its last whole character, without a report.
template <size_t MaxBytes>
class FixedString {
public:
    static constexpr size_t Capacity = MaxBytes;

    FixedString() = default;
    FixedString(const char* text) : FixedString(std::string_view(text)) {}
    FixedString(const std::string& text) : FixedString(std::string_view(text)) {}
    FixedString(std::string_view text) {
        size_t length = std::min(text.size(), MaxBytes);
        while (length > 0 && length < text.size() && (text[length] & 0xC0) == 0x80) --length;
        m_Length = text.copy(m_Bytes.data(), length);
    }

    std::string_view View() const { return {m_Bytes.data(), m_Length}; }
    std::string ToString() const { return std::string(View()); }
    bool IsEmpty() const { return m_Length == 0; }

    bool operator==(const FixedString& other) const { return View() == other.View(); }
    /// The other text is not cut first.
    bool operator==(const std::convertible_to<std::string_view> auto& text) const { return View() == text; }

private:
    uint16_t m_Length = 0;
    std::array<char, MaxBytes> m_Bytes{};
};

using FixedString32Bytes = FixedString<29>;
using FixedString64Bytes = FixedString<61>;
using FixedString128Bytes = FixedString<125>;

template <class T, int MaxCount>
class FixedList {
public:
    using value_type = T;
    static constexpr int Capacity = MaxCount;

    FixedList() = default;
    FixedList(std::initializer_list<T> items) { AddAll(items); }

    int Count() const { return m_Count; }
    bool IsEmpty() const { return m_Count == 0; }
    bool IsFull() const { return m_Count == Capacity; }
    void Clear() { m_Count = 0; }

    /// False, and nothing changes, when it is full.
    bool Add(const T& item) {
        if (IsFull()) return false;
        m_Slots[m_Count++] = item;
        return true;
    }
    /// Takes as many as fit; false when some did not.
    template <class Range>
    bool AddAll(const Range& items) {
        for (const auto& item : items) {
            if (!Add(static_cast<T>(item))) return false;
        }
        return true;
    }
    bool RemoveAt(int index) {
        if (index < 0 || index >= m_Count) return false;
        std::copy(begin() + index + 1, end(), m_Slots.begin() + index);
        --m_Count;
        return true;
    }

    const T& operator[](int index) const { return GetAt(index < m_Count ? index : Capacity); }
    /// These two reach every slot, also those beyond the count.
    const T& GetAt(int index) const { return m_Slots.at(index); }
    void SetAt(int index, const T& item) { m_Slots.at(index) = item; }

    /// -1 when absent.
    int IndexOf(const T& item) const {
        const T* found = std::find(begin(), end(), item);
        return found == end() ? -1 : found - begin();
    }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    const T* begin() const { return m_Slots.data(); }
    const T* end() const { return m_Slots.data() + m_Count; }
    bool operator==(const FixedList& other) const { return std::equal(begin(), end(), other.begin(), other.end()); }

    std::string_view Bytes() const
        requires std::same_as<T, uint8_t>
    {
        return {reinterpret_cast<const char*>(begin()), static_cast<size_t>(m_Count)};
    }
    /// All of them, or none and an exception.
    void Append(std::string_view bytes)
        requires std::same_as<T, uint8_t>
    {
        // A list is named after its storage, which includes the counts.
        if (bytes.size() > static_cast<size_t>(Capacity - m_Count)) {
            throw std::length_error(fmt::format("FixedList{}Bytes is full.", (Capacity + 31) / 32 * 32));
        }
        m_Count += bytes.copy(reinterpret_cast<char*>(m_Slots.data() + m_Count), bytes.size());
    }

private:
    std::array<T, MaxCount> m_Slots{};
    int m_Count = 0;
};

template <class T>
using FixedType4CapacityList = FixedList<T, 4>;
template <class T>
using FixedType16CapacityList = FixedList<T, 16>;

using FixedList32Bytes = FixedList<uint8_t, 30>;
using FixedList64Bytes = FixedList<uint8_t, 62>;
using FixedList128Bytes = FixedList<uint8_t, 126>;
using FixedList512Bytes = FixedList<uint8_t, 510>;
using FixedList1280Bytes = FixedList<uint8_t, 1272>;
using FixedList2048Bytes = FixedList<uint8_t, 2040>;
using FixedList4096Bytes = FixedList<uint8_t, 4094>;

using PlayerIdList = FixedList<FixedString32Bytes, 15>;

/// Keeps the order in which its keys were added.
template <class Key, class Value>
class Fixed16CapacityDictionary {
public:
    using value_type = std::pair<Key, Value>;
    static constexpr int Capacity = 16;

    int Count() const { return m_Entries.Count(); }
    bool IsEmpty() const { return m_Entries.IsEmpty(); }
    bool IsFull() const { return m_Entries.IsFull(); }
    void Clear() { m_Entries.Clear(); }

    /// False, and nothing changes, when it is full or has the key.
    bool Add(const Key& key, const Value& value) { return !ContainsKey(key) && m_Entries.Add({key, value}); }
    /// Replaces in place or adds; false for a new key when it is full.
    bool TrySet(const Key& key, const Value& value) {
        const int index = IndexOf(key);
        if (index >= 0) m_Entries.SetAt(index, {key, value});
        return index >= 0 || m_Entries.Add({key, value});
    }
    void Set(const Key& key, const Value& value) {
        if (!TrySet(key, value)) throw std::length_error("Dictionary is full");
    }
    bool Remove(const Key& key) { return m_Entries.RemoveAt(IndexOf(key)); }

    bool ContainsKey(const Key& key) const { return IndexOf(key) >= 0; }
    /// An absent key leaves an empty value.
    bool TryGetValue(const Key& key, Value& value) const {
        const int index = IndexOf(key);
        value = index >= 0 ? m_Entries[index].second : Value();
        return index >= 0;
    }
    const Value& operator[](const Key& key) const { return m_Entries[IndexOf(key)].second; }
    const value_type& GetAtIndex(int index) const { return m_Entries[index]; }

    const value_type* begin() const { return m_Entries.begin(); }
    const value_type* end() const { return m_Entries.end(); }
    bool operator==(const Fixed16CapacityDictionary&) const = default;

    /// Pairs beyond the capacity, and keys that repeat once they are cut, are left out.
    static Fixed16CapacityDictionary From(const TextMap& texts) {
        Fixed16CapacityDictionary dictionary;
        for (const auto& [key, value] : texts) dictionary.Add(key, value);
        return dictionary;
    }
    TextMap ConvertToStringObjectDictionary() const {
        TextMap texts;
        for (const auto& [key, value] : *this) texts.emplace(key.View(), value.ToString());
        return texts;
    }

private:
    int IndexOf(const Key& key) const {
        const value_type* found = std::ranges::find(*this, key, &value_type::first);
        return found == end() ? -1 : found - begin();
    }

    FixedList<value_type, Capacity> m_Entries;
};

using PropertyDictionary = Fixed16CapacityDictionary<FixedString32Bytes, FixedString128Bytes>;

}  // namespace NORV::RealtimeMultiplayer

template <size_t MaxBytes>
struct fmt::formatter<NORV::RealtimeMultiplayer::FixedString<MaxBytes>> : fmt::formatter<std::string_view> {
    auto format(const NORV::RealtimeMultiplayer::FixedString<MaxBytes>& text, auto& context) const {
        return fmt::formatter<std::string_view>::format(text.View(), context);
    }
};
