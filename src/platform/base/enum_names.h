#pragma once

/// Names of enumeration members. Describe an enumeration beside its declaration,
///
///     enum class Rarity { Common = 1, Rare };
///     BOOST_DESCRIBE_ENUM(Rarity, Common, Rare)       // or, in one: BOOST_DEFINE_ENUM_CLASS(Rarity, Common, Rare)
///
/// and `EnumName`, `ParseEnum`, `EnumValues`, the text formats and JSON all know its names. An enumeration that is not
/// described goes by its numbers.

#include <boost/describe/enum.hpp>
#include <boost/describe/enumerators.hpp>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace NORV {

enum class LetterCase { Exact, Ignore };

struct EnumEntry {
    int64_t value;
    std::string_view name;
};
using EnumTable = std::span<const EnumEntry>;

namespace Detail {
template <template <class...> class List, class... Members>
EnumTable MakeEnumTable(List<Members...>) {
    static constexpr EnumEntry Entries[] = {{static_cast<int64_t>(Members::value), Members::name}...};
    return Entries;
}
std::string EnumName(EnumTable table, int64_t value);
std::optional<int64_t> ParseEnum(EnumTable table, std::string_view text, LetterCase letterCase);
}  // namespace Detail

template <class E>
concept Enumeration = std::is_enum_v<E>;

template <Enumeration E>
EnumTable EnumTableOf() {
    if constexpr (boost::describe::has_describe_enumerators<E>::value) {
        return Detail::MakeEnumTable(boost::describe::describe_enumerators<E>{});
    } else {
        return {};
    }
}

/// The member's name, or the number when no member has that value.
template <Enumeration E>
std::string EnumName(E value) {
    return Detail::EnumName(EnumTableOf<E>(), static_cast<int64_t>(value));
}

/// Reads a member's name or a number.
template <Enumeration E>
std::optional<E> ParseEnum(std::string_view text, LetterCase letterCase = LetterCase::Exact) {
    const auto value = Detail::ParseEnum(EnumTableOf<E>(), text, letterCase);
    return value ? std::optional(static_cast<E>(*value)) : std::nullopt;
}

/// Every member, in declared order.
template <Enumeration E>
std::vector<E> EnumValues() {
    static_assert(boost::describe::has_describe_enumerators<E>::value, "describe it with BOOST_DESCRIBE_ENUM");
    std::vector<E> values;
    for (const EnumEntry& entry : EnumTableOf<E>()) values.push_back(static_cast<E>(entry.value));
    return values;
}

}  // namespace NORV
