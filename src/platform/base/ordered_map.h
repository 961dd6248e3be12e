/*
 * Keeps entries in a linked list, which gives the order, and for hashable keys also an index from
 * key to list position. Lookups go through find, and additions through try_emplace, which writes
 * to both containers; removals must likewise reach both. List nodes never move, so the index can
 * hold iterators, and for text keys views into the stored strings.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace NORV {

/// A map that is walked in the order its keys were first added. It has the standard containers' operations and a few
/// of its own at the end. References to entries stay valid until the entry is removed. Keys without a `std::hash`
/// need only `==`, and are searched one by one.
template <class Key, class Value>
class OrderedMap {
    using Entries = std::list<std::pair<const Key, Value>>;
    /// Text keys are looked up, and indexed, without a copy.
    using KeyView = std::conditional_t<std::is_same_v<Key, std::string>, std::string_view, Key>;
    // False when std::hash is disabled for the key type, as it then has no default constructor.
    // Each addition searches first, so adding 100 such keys costs 0 + 1 + ... + 99 = 4950
    // comparisons.
    static constexpr bool IsIndexed = std::is_default_constructible_v<std::hash<KeyView>>;
    struct NoIndex {};

public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<const Key, Value>;
    using iterator = typename Entries::iterator;
    using const_iterator = typename Entries::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) {
        // A repeated key keeps its first place but takes the last value: {a, 1}, {b, 2}, {a, 3} is
        // walked as a = 3, b = 2.
        for (const auto& [key, value] : entries) insert_or_assign(key, value);
    }
    // Adds the entries one by one, because a memberwise copy would leave the index pointing into
    // the other map's list.
    OrderedMap(const OrderedMap& other) {
        for (const auto& [key, value] : other) try_emplace(key, value);
    }
    // The full copy is made before this map is touched, so assigning a map to itself works and a
    // copy that throws changes nothing here.
    OrderedMap& operator=(const OrderedMap& other) { return *this = OrderedMap(other); }
    OrderedMap(OrderedMap&&) noexcept = default;
    OrderedMap& operator=(OrderedMap&&) noexcept = default;

    iterator begin() { return m_Entries.begin(); }
    iterator end() { return m_Entries.end(); }
    const_iterator begin() const { return m_Entries.begin(); }
    const_iterator end() const { return m_Entries.end(); }
    size_t size() const { return m_Entries.size(); }
    bool empty() const { return m_Entries.empty(); }

    iterator find(const KeyView& key) {
        if constexpr (IsIndexed) {
            const auto found = m_Index.find(key);
            return found == m_Index.end() ? end() : found->second;
        } else {
            return std::find_if(begin(), end(), [&](const value_type& entry) { return entry.first == key; });
        }
    }
    const_iterator find(const KeyView& key) const { return const_cast<OrderedMap*>(this)->find(key); }
    bool contains(const KeyView& key) const { return find(key) != end(); }

    Value& at(const KeyView& key) {
        if (Value* value = Find(key)) return *value;
        throw std::out_of_range("The given key was not present in the map.");
    }
    const Value& at(const KeyView& key) const { return const_cast<OrderedMap*>(this)->at(key); }
    // A missing key is added with a value-initialised Value, such as 0 for a number. To look
    // without adding, use Find or at.
    Value& operator[](const KeyView& key) { return try_emplace(key).first->second; }

    template <class... Args>
    std::pair<iterator, bool> try_emplace(const KeyView& key, Args&&... args) {
        // When the key exists, the arguments are not used, so a value passed with std::move is
        // still whole in the caller's hands.
        if (const auto found = find(key); found != end()) return {found, false};
        const auto added = m_Entries.emplace(end(), std::piecewise_construct, std::forward_as_tuple(key),
                                             std::forward_as_tuple(std::forward<Args>(args)...));
        // Indexes the stored key rather than the parameter: for text, the parameter may view a
        // string that dies after the call, while the entry's own string lives as long as its index
        // record.
        if constexpr (IsIndexed) m_Index.emplace(added->first, added);
        return {added, true};
    }
    std::pair<iterator, bool> emplace(const KeyView& key, Value value) { return try_emplace(key, std::move(value)); }
    std::pair<iterator, bool> insert_or_assign(const KeyView& key, Value value) {
        const auto found = find(key);
        if (found == end()) return try_emplace(key, std::move(value));
        // The entry is reused, so its place in the order and references to it stay as they were.
        found->second = std::move(value);
        return {found, false};
    }

    iterator erase(iterator entry) {
        // The index goes first, since the key it is searched by lives in the entry that the next
        // line destroys. The returned iterator is the following entry, so a loop can remove while
        // it walks.
        if constexpr (IsIndexed) m_Index.erase(entry->first);
        return m_Entries.erase(entry);
    }
    size_t erase(const KeyView& key) {
        const auto found = find(key);
        if (found == end()) return 0;
        erase(found);
        return 1;
    }
    void clear() {
        if constexpr (IsIndexed) m_Index.clear();
        m_Entries.clear();
    }

    /// Adds an entry whose key must be new.
    Value& Add(const KeyView& key, Value value) {
        const auto [entry, added] = try_emplace(key, std::move(value));
        // The existing entry is unchanged when this throws.
        if (!added) throw std::invalid_argument("An item with the same key has already been added.");
        return entry->second;
    }
    /// The key's value, or null.
    Value* Find(const KeyView& key) {
        const auto found = find(key);
        return found == end() ? nullptr : &found->second;
    }
    const Value* Find(const KeyView& key) const { return const_cast<OrderedMap*>(this)->Find(key); }
    // Returns a copy, which stays usable after the entry is removed.
    Value ValueOr(const KeyView& key, Value fallback) const {
        const Value* value = Find(key);
        return value ? *value : std::move(fallback);
    }
    std::vector<Key> Keys() const {
        std::vector<Key> keys;
        for (const value_type& entry : m_Entries) keys.push_back(entry.first);
        return keys;
    }
    std::vector<Value> Values() const {
        std::vector<Value> values;
        for (const value_type& entry : m_Entries) values.push_back(entry.second);
        return values;
    }

    // Order counts: a, b differs from b, a even with equal values.
    bool operator==(const OrderedMap& other) const { return m_Entries == other.m_Entries; }

private:
    // Keys are const here, so that none can change behind the index's back.
    Entries m_Entries;
    std::conditional_t<IsIndexed, std::unordered_map<KeyView, iterator>, NoIndex> m_Index;
};

template <class Key, class Value>
using CustomDictionary = OrderedMap<Key, Value>;

}  // namespace NORV
