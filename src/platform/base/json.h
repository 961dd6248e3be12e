#pragma once

/// JSON for the whole game. A record is a plain struct with one line in its header and one in a `.cpp`:
///
///     struct Offer : Item { std::string id; int price = 0; std::optional<DateTime> endsAt; };   // offer.h
///     DECLARE_JSON(Offer);
///
///     DEFINE_JSON(Offer, (Item), (id, price, endsAt));    // offer.cpp; json_record.h lists the options
///
///     std::string text = ToJson(offer);                   // {"id":"a","price":3,"endsAt":null}
///     auto offers = FromJson<std::vector<Offer>>(text);   // throws JsonError, which names the place
///     auto tuning = LoadTuning<CameraTuning>("tuning/camera.json");
///
/// Members can be numbers, bools, text, enumerations, `DateTime`, `TimeSpan`, vectors, colours, curves, raw `Json`,
/// other records, and optionals, smart pointers, lists, arrays, sets and maps of those.
///
/// Writing is compact, in declared order (bases first), with nulls, exact 64-bit integers, floats with a fraction,
/// enumerations as numbers and map keys as names. Reading keeps the defaults of absent members, skips unknown ones,
/// ignores the letter case of member names, takes enumerations by number or name, and reads null as empty text or an
/// empty list. Any thread may convert.
///
/// What a client wrote, where a server checks it or passes it on to other games, is read by `FromClientJson` alone,
/// in the servers and in every game, so that what a server checked is what the others read:
///
///     auto car = FromClientJson<CarDescription>(sent);     // exact names and types; a doubled key throws
///
/// For a form of its own, a type declares these two in its namespace, in place of the macros:
///
///     void ReadJson(const JsonReader& in, Thing& value);
///     void WriteJson(const JsonWriter& out, const Thing& value);

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/base/date_time.h"
#include "platform/base/enum_names.h"
#include "platform/base/math.h"
#include "platform/base/ordered_map.h"

namespace NORV {

/// An untyped tree that keeps the order of its keys.
using Json = nlohmann::ordered_json;

class JsonError : public std::runtime_error {
public:
    JsonError(std::string path, std::string reason);

    /// Where it went wrong, such as "cars[2].price"; empty at the root and for malformed text.
    const std::string& Path() const { return m_Path; }
    const std::string& Reason() const { return m_Reason; }

private:
    std::string m_Path;
    std::string m_Reason;
};

struct JsonReadOptions {
    /// When set, a member, element or map entry that cannot be read is reported here and skipped.
    std::function<void(const JsonError&)> onError = nullptr;
    /// For our own files, where an unknown key is a typing mistake.
    bool rejectUnknownKeys = false;
    /// Enumerations must be text; an unknown name reads as the zero member.
    bool safeEnums = false;
    /// Map entries whose key is no member of the key's enumeration are dropped; anything but an object is empty.
    bool safeEnumKeys = false;
    /// For what strangers send: a text must be a JSON string, a number a JSON number and a flag true or false,
    /// rather than whatever can be read as one.
    bool strictTypes = false;
    /// Member names, map keys, enumeration names and type labels match only in their exact letter case; a key
    /// spelt otherwise is an unknown one.
    bool exactKeys = false;
    /// Text in which an object holds one key twice cannot be read at all, rather than the later one winning.
    bool refuseDoubledKeys = false;

    LetterCase KeyCase() const { return exactKeys ? LetterCase::Exact : LetterCase::Ignore; }
};

/// How everything a client writes is read, where a server checks it or passes it on: exact names (one spelt
/// otherwise is skipped as unknown), exact types (a value of another type is dropped, and its member keeps its
/// default), and no doubled key (the whole text is refused). `dropped` hears of each value dropped.
JsonReadOptions ClientReading(std::function<void(const JsonError&)> dropped = nullptr);

struct JsonWriteOptions {
    bool omitNulls = false;
    /// Leaves out members that are zero, false, empty text or null, unless the record starts with another value.
    bool omitDefaults = false;
    bool enumsByName = false;
    bool indented = false;
};

/// A call that the callee does not keep; much cheaper to compile than `std::function`.
template <class... Args>
class JsonVisitor {
public:
    template <class Callable>
    JsonVisitor(const Callable& callable)
        : m_Callable(&callable),
          m_Call([](const void* target, Args... args) { (*static_cast<const Callable*>(target))(args...); }) {}
    void operator()(Args... args) const { m_Call(m_Callable, args...); }

private:
    const void* m_Callable;
    void (*m_Call)(const void*, Args...);
};

/// One place in a tree that is being read. The `As…` functions fail with a `JsonError` that names the place.
class JsonReader {
public:
    JsonReader(const Json& value, const JsonReadOptions& options) : m_Value(&value), m_Options(&options) {}

    const Json& Value() const { return *m_Value; }
    const JsonReadOptions& Options() const { return *m_Options; }
    /// The same place, seen with another value or other options. Both must outlive the result.
    JsonReader With(const Json& value, const JsonReadOptions& options) const;
    std::string Path() const;
    [[noreturn]] void Fail(std::string reason) const;
    /// Runs `read`; with an error handler in the options, a failure goes there and no further.
    void Recovering(JsonVisitor<> read) const;

    bool IsNull() const;
    bool IsText() const;
    bool IsList() const;
    bool IsObject() const;
    /// "Null", "Boolean", "Integer", "Float", "String", "StartArray" or "StartObject".
    std::string_view KindName() const;

    bool AsBool() const;
    int64_t AsInt64(int64_t min = std::numeric_limits<int64_t>::min(),
                    int64_t max = std::numeric_limits<int64_t>::max()) const;
    uint64_t AsUInt64() const;
    double AsDouble() const;
    std::string AsText() const;
    int64_t AsEnum(EnumTable table) const;
    template <class T>
    T As() const {
        T value{};
        ReadJson(*this, value);
        return value;
    }

    /// The member of that name, whatever its letter case unless the options want it exact. The result must not
    /// outlive this reader.
    std::optional<JsonReader> Find(std::string_view key) const;
    /// Null counts as empty for both.
    void ForEachElement(JsonVisitor<const JsonReader&> visit) const;
    void ForEachMember(JsonVisitor<std::string_view, const JsonReader&> visit) const;

private:
    JsonReader Child(const Json& value, std::string_view key, int index) const;

    const Json* m_Value;
    const JsonReadOptions* m_Options;
    const JsonReader* m_Parent = nullptr;
    std::string_view m_Key;
    int m_Index = -1;
};

/// One place in a tree that is being written. A child is valid until its next sibling is added.
class JsonWriter {
public:
    JsonWriter(Json& value, const JsonWriteOptions& options) : m_Value(&value), m_Options(options) {}

    Json& Value() const { return *m_Value; }
    const JsonWriteOptions& Options() const { return m_Options; }

    void SetNull() const;
    void SetBool(bool value) const;
    void SetInt64(int64_t value) const;
    void SetUInt64(uint64_t value) const;
    void SetFloat(float value) const;
    void SetDouble(double value) const;
    void SetText(std::string_view value) const;
    void SetEnum(EnumTable table, int64_t value) const;
    void BeginList() const;
    void BeginObject() const;
    JsonWriter Element() const;
    JsonWriter Member(std::string_view key) const;

private:
    Json* m_Value;
    JsonWriteOptions m_Options;
};

class JsonSchema;
template <class T>
struct JsonTag {};

/// Says, in the record's own namespace, that a `.cpp` holds its `DEFINE_JSON`.
#define DECLARE_JSON(Type) const ::NORV::JsonSchema& JsonSchemaOf(::NORV::JsonTag<Type>)

template <class T>
concept JsonRecord = requires { JsonSchemaOf(JsonTag<T>{}); };

namespace Detail {
template <class T>
concept JsonMap = requires { typename T::mapped_type; };
template <class T>
concept JsonCollection = !JsonMap<T> && !std::is_same_v<T, std::string> && !std::is_same_v<T, Json> &&
                         requires(T items, typename T::value_type item) { items.insert(items.end(), std::move(item)); };
template <class T>
concept JsonPointer = requires(T pointer) {
    typename T::element_type;
    pointer.reset(pointer.get());
};

void ReadRecord(const JsonSchema& schema, const JsonReader& in, void* record);
void WriteRecord(const JsonSchema& schema, const JsonWriter& out, const void* record);
/// Makes the class that the type key chooses, hands it to `adopt` as a pointer to the schema's class, and fills it.
void ReadNewRecord(const JsonSchema& schema, const JsonReader& in, JsonVisitor<void*> adopt);
void WriteDerivedRecord(const JsonSchema& schema, const JsonWriter& out, const void* record,
                        const std::type_info& type);
std::optional<int64_t> ReadMapKey(const JsonReader& entry, std::string_view key, EnumTable table);
void ReadFloats(const JsonReader& in, std::string_view names, float* values);
void WriteFloats(const JsonWriter& out, std::string_view names, const float* values);
void ReadText(std::string_view text, const JsonReadOptions& options, JsonVisitor<const JsonReader&> read);
void ReadTuning(std::string_view assetPath, JsonVisitor<const JsonReader&> read);
std::string WriteText(const JsonWriteOptions& options, JsonVisitor<const JsonWriter&> write);
}  // namespace Detail

void ReadJson(const JsonReader& in, std::string& value);
void WriteJson(const JsonWriter& out, const std::string& value);
/// ISO 8601 text, in UTC.
void ReadJson(const JsonReader& in, DateTime& value);
void WriteJson(const JsonWriter& out, const DateTime& value);
/// "d.hh:mm:ss"; a number of seconds is read too.
void ReadJson(const JsonReader& in, TimeSpan& value);
void WriteJson(const JsonWriter& out, const TimeSpan& value);
/// {"r":…,"g":…,"b":…,"a":…}; a list and "#RRGGBB" are read too.
void ReadJson(const JsonReader& in, Color& value);
void WriteJson(const JsonWriter& out, const Color& value);

namespace Detail {
void CopyTree(const Json& from, Json& to);
}
// Templates, because nearly everything converts to `Json` by itself.
template <std::same_as<Json> T>
void ReadJson(const JsonReader& in, T& value) {
    Detail::CopyTree(in.Value(), value);
}
template <std::same_as<Json> T>
void WriteJson(const JsonWriter& out, const T& value) {
    Detail::CopyTree(value, out.Value());
}

template <class T>
    requires std::is_arithmetic_v<T>
void ReadJson(const JsonReader& in, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        value = in.AsBool();
    } else if constexpr (std::is_floating_point_v<T>) {
        value = static_cast<T>(in.AsDouble());
    } else if constexpr (std::is_unsigned_v<T> && sizeof(T) == sizeof(uint64_t)) {
        value = in.AsUInt64();
    } else {
        value = static_cast<T>(in.AsInt64(std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    }
}
template <class T>
    requires std::is_arithmetic_v<T>
void WriteJson(const JsonWriter& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out.SetBool(value);
    } else if constexpr (std::is_same_v<T, float>) {
        out.SetFloat(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        out.SetDouble(value);
    } else if constexpr (std::is_unsigned_v<T>) {
        out.SetUInt64(value);
    } else {
        out.SetInt64(value);
    }
}

template <Enumeration T>
void ReadJson(const JsonReader& in, T& value) {
    value = static_cast<T>(in.AsEnum(EnumTableOf<T>()));
}
template <Enumeration T>
void WriteJson(const JsonWriter& out, const T& value) {
    out.SetEnum(EnumTableOf<T>(), static_cast<int64_t>(value));
}

template <JsonRecord T>
void ReadJson(const JsonReader& in, T& value) {
    Detail::ReadRecord(JsonSchemaOf(JsonTag<T>{}), in, &value);
}
template <JsonRecord T>
void WriteJson(const JsonWriter& out, const T& value) {
    Detail::WriteRecord(JsonSchemaOf(JsonTag<T>{}), out, &value);
}

/// {"x":…,"y":…}; a list is read too.
template <glm::length_t Length, glm::qualifier Q>
void ReadJson(const JsonReader& in, glm::vec<Length, float, Q>& value) {
    Detail::ReadFloats(in, std::string_view("xyzw", Length), &value.x);
}
template <glm::length_t Length, glm::qualifier Q>
void WriteJson(const JsonWriter& out, const glm::vec<Length, float, Q>& value) {
    Detail::WriteFloats(out, std::string_view("xyzw", Length), &value.x);
}
template <glm::qualifier Q>
void ReadJson(const JsonReader& in, glm::qua<float, Q>& value) {
    float parts[] = {value.x, value.y, value.z, value.w};
    Detail::ReadFloats(in, "xyzw", parts);
    value = glm::qua<float, Q>(parts[3], parts[0], parts[1], parts[2]);
}
template <glm::qualifier Q>
void WriteJson(const JsonWriter& out, const glm::qua<float, Q>& value) {
    const float parts[] = {value.x, value.y, value.z, value.w};
    Detail::WriteFloats(out, "xyzw", parts);
}

template <class T>
void ReadJson(const JsonReader& in, std::optional<T>& value) {
    if (in.IsNull()) return value.reset();
    value = in.As<T>();
}
template <class T>
void WriteJson(const JsonWriter& out, const std::optional<T>& value) {
    value ? WriteJson(out, *value) : out.SetNull();
}

template <Detail::JsonPointer T>
void ReadJson(const JsonReader& in, T& value) {
    using Target = std::remove_const_t<typename T::element_type>;
    T result;
    if (in.IsNull()) return value.reset();
    if constexpr (JsonRecord<Target>) {
        Detail::ReadNewRecord(JsonSchemaOf(JsonTag<Target>{}), in,
                              [&](void* record) { result.reset(static_cast<Target*>(record)); });
    } else {
        result.reset(new Target(in.As<Target>()));
    }
    value = std::move(result);
}
template <Detail::JsonPointer T>
void WriteJson(const JsonWriter& out, const T& value) {
    using Target = std::remove_const_t<typename T::element_type>;
    if (!value) return out.SetNull();
    const Target& target = *value;
    if constexpr (JsonRecord<Target> && std::is_polymorphic_v<Target>) {
        Detail::WriteDerivedRecord(JsonSchemaOf(JsonTag<Target>{}), out, &target, typeid(target));
    } else {
        WriteJson(out, target);
    }
}

template <Detail::JsonCollection T>
void ReadJson(const JsonReader& in, T& items) {
    T result;
    in.ForEachElement([&](const JsonReader& element) {
        if constexpr (requires { &T::pop_back; }) {
            result.push_back(element.As<typename T::value_type>());
        } else {
            result.insert(element.As<typename T::value_type>());
        }
    });
    items = std::move(result);
}
template <Detail::JsonCollection T>
void WriteJson(const JsonWriter& out, const T& items) {
    out.BeginList();
    for (const typename T::value_type& item : items) WriteJson(out.Element(), item);
}

template <class T, size_t Size>
void ReadJson(const JsonReader& in, std::array<T, Size>& items) {
    size_t next = 0;
    in.ForEachElement([&](const JsonReader& element) {
        if (next == Size) element.Fail("The list is too long.");
        ReadJson(element, items[next++]);
    });
}
template <class T, size_t Size>
void WriteJson(const JsonWriter& out, const std::array<T, Size>& items) {
    out.BeginList();
    for (const T& item : items) WriteJson(out.Element(), item);
}

template <Detail::JsonMap T>
void ReadJson(const JsonReader& in, T& map) {
    using Key = typename T::key_type;
    using Value = typename T::mapped_type;
    const bool isSafe = Enumeration<Key> && in.Options().safeEnumKeys;
    if (isSafe && !in.IsObject()) return map.clear();
    T result;
    in.ForEachMember([&](std::string_view name, const JsonReader& entry) {
        if constexpr (std::is_same_v<Key, std::string>) {
            result.insert_or_assign(std::string(name), entry.As<Value>());
        } else {
            EnumTable names;
            if constexpr (Enumeration<Key>) names = EnumTableOf<Key>();
            const auto key = Detail::ReadMapKey(entry, name, names);
            if (!key) return;
            const bool isNew = result.insert_or_assign(static_cast<Key>(*key), entry.As<Value>()).second;
            if (isSafe && !isNew) entry.Fail("An item with the same key has already been added.");
        }
    });
    map = std::move(result);
}
template <Detail::JsonMap T>
void WriteJson(const JsonWriter& out, const T& map) {
    using Key = typename T::key_type;
    out.BeginObject();
    for (const auto& [key, value] : map) {
        if constexpr (Enumeration<Key>) {
            WriteJson(out.Member(EnumName(key)), value);
        } else if constexpr (std::is_integral_v<Key>) {
            WriteJson(out.Member(std::to_string(key)), value);
        } else {
            WriteJson(out.Member(key), value);
        }
    }
}

/// Text to tree. Malformed or absurdly nested text throws a `JsonError` with its line and column.
Json ParseJson(std::string_view text);
/// The same for what a client wrote, which a key doubled in any object makes unreadable too.
Json ParseClientJson(std::string_view text);
/// Tree to text. Use this rather than `dump`, which throws on text that is not UTF-8.
std::string JsonText(const Json& tree, bool indented = false);

template <class T>
std::string ToJson(const T& value, const JsonWriteOptions& options = {}) {
    return Detail::WriteText(options, [&](const JsonWriter& out) { WriteJson(out, value); });
}
template <class T>
Json ToJsonTree(const T& value, const JsonWriteOptions& options = {}) {
    Json tree;
    WriteJson(JsonWriter(tree, options), value);
    return tree;
}

/// Overwrites the members that the text holds and keeps the others.
template <class T>
void PopulateFromJson(std::string_view text, T& value, const JsonReadOptions& options = {}) {
    Detail::ReadText(text, options, [&](const JsonReader& in) { ReadJson(in, value); });
}
template <class T>
T FromJson(std::string_view text, const JsonReadOptions& options = {}) {
    T value{};
    PopulateFromJson(text, value, options);
    return value;
}
template <class T>
T FromJsonTree(const Json& tree, const JsonReadOptions& options = {}) {
    return JsonReader(tree, options).As<T>();
}
/// A record that a client wrote, read as `ClientReading` says; throws a `JsonError` for text that cannot be read.
template <class T>
T FromClientJson(std::string_view text, std::function<void(const JsonError&)> dropped = nullptr) {
    return FromJson<T>(text, ClientReading(std::move(dropped)));
}
/// Nothing when the text cannot be read; `error`, if given, then says why.
template <class T>
std::optional<T> TryFromJson(std::string_view text, std::string* error = nullptr) {
    try {
        return FromJson<T>(text);
    } catch (const JsonError& failure) {
        if (error) *error = failure.what();
        return std::nullopt;
    }
}

/// Reads a file under `assets/`, which may hold comments. A missing file, an unknown key or a bad value throws a
/// `JsonError` that names the file and the key.
template <class T>
void LoadTuning(std::string_view assetPath, T& value) {
    Detail::ReadTuning(assetPath, [&](const JsonReader& in) { ReadJson(in, value); });
}
template <class T>
T LoadTuning(std::string_view assetPath) {
    T value{};
    LoadTuning(assetPath, value);
    return value;
}

}  // namespace NORV
