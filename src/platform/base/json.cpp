/*
 * Turns JSON text into typed values and back by way of a parsed tree. `ReadText` and `ReadTuning`
 * parse the whole text and wrap its root in a reader; `Child`, `Find` and the ForEach methods step
 * down from there, and each child points back at its parent so that a failure can say where it
 * happened. The options go along to the children and decide how strict the conversions are, and
 * whether a bad entry ends the read or is reported and skipped. Writers fill places in one tree,
 * which `JsonText` prints. Readers and writers point into the tree, so it must outlive them.
 */
#include "platform/base/json.h"

#include <fmt/format.h>

#include <cmath>
#include <set>
#include <vector>

#include "platform/base/date_time.h"
#include "platform/base/files.h"
#include "platform/base/math.h"
#include "platform/base/text.h"

namespace NORV {
namespace {

// Gives the string inside the tree without a copy. The library throws its own type error for
// another kind of value, so callers check `IsText` first.
const std::string& TextOf(const Json& value) {
    return value.get_ref<const std::string&>();
}

/// Copying, comparing and printing a tree recurse, so its depth is bounded when it is parsed.
constexpr int MaxDepth = 128;

// Scans the raw text before the parser builds anything: 128 nested lists and objects pass, the
// 129th throws. Brackets inside strings do not count.
void CheckDepth(std::string_view text) {
    int depth = 0;
    int line = 1;
    size_t lineStart = 0;
    bool inString = false;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\n') {
            ++line;
            lineStart = at + 1;
        } else if (inString) {
            // Skips the escaped character, so that the quote in \" does not end the string.
            if (c == '\\') ++at;
            inString = c != '"';
        } else if (c == '"') {
            inString = true;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if ((c == '[' || c == '{') && ++depth > MaxDepth) {
            // The column counts bytes from the start of the line, beginning at 1.
            throw JsonError("", fmt::format("Nested too deeply at line {}, column {}.", line, at - lineStart + 1));
        }
    }
}

/// Fails on the second of two equal keys in one object, which the library would quietly let the later one win.
class DoubledKeys {
public:
    bool operator()(int, Json::parse_event_t event, const Json& parsed) {
        // One set of keys for each object still open, the innermost last. So {"a":{"a":1}} passes,
        // since the inner "a" goes into a set of its own, while {"a":1,"a":2} fails on the second
        // "a".
        if (event == Json::parse_event_t::object_start) m_Keys.emplace_back();
        if (event == Json::parse_event_t::object_end) m_Keys.pop_back();
        if (event == Json::parse_event_t::key && !m_Keys.back().insert(TextOf(parsed)).second)
            throw JsonError("", "An object holds one key twice.");
        // True tells the parser to keep the value; false would drop it from the tree.
        return true;
    }

private:
    std::vector<std::set<std::string, std::less<>>> m_Keys;
};

Json Parse(std::string_view text, bool allowComments, bool refuseDoubledKeys = false) {
    try {
        if (refuseDoubledKeys) {
            DoubledKeys doubled;
            return Json::parse(text, [&](int depth, Json::parse_event_t event, Json& parsed) {
                return doubled(depth, event, parsed);
            });
        }
        return Json::parse(text, nullptr, true, allowComments);
    } catch (const Json::exception& error) {
        // Drop the library's tag, and the excerpt, which could be long or hold a secret.
        std::string_view reason = error.what();
        // The library's message has the form "[tag] reason; last read: excerpt". What stays is the
        // middle, from after the first "] " up to "; last read", or to the end where there is no
        // excerpt. The JsonError of `DoubledKeys` is not a library exception and passes this
        // handler unchanged.
        reason.remove_prefix(reason.find("] ") + 2);
        throw JsonError("", std::string(reason.substr(0, reason.find("; last read"))));
    }
}

// Being noreturn, it can end a function that must return a value, as in `AsBool` and `AsDouble`.
[[noreturn]] void FailExpecting(const JsonReader& in, std::string_view expected) {
    in.Fail(fmt::format("Expected {}, found {}.", expected, in.KindName()));
}

}  // namespace

// The base class is initialised first, so the full message is built from both strings before they
// are moved into the members.
JsonError::JsonError(std::string path, std::string reason)
    : std::runtime_error(path.empty() ? reason : path + ": " + reason),
      m_Path(std::move(path)),
      m_Reason(std::move(reason)) {}

// Keeps the parent, key and index, so errors from the substituted value are still reported at this
// reader's place.
JsonReader JsonReader::With(const Json& value, const JsonReadOptions& options) const {
    JsonReader reader = *this;
    reader.m_Value = &value;
    reader.m_Options = &options;
    return reader;
}

// The child keeps a pointer to this reader, which must stay alive and in place while the child is
// used. An index of -1 marks an object's member, known by its key instead.
JsonReader JsonReader::Child(const Json& value, std::string_view key, int index) const {
    JsonReader child(value, *m_Options);
    child.m_Parent = this;
    child.m_Key = key;
    child.m_Index = index;
    return child;
}

// Built by recursion from the root, whose path is empty, and only when an error needs it. Member
// "items" gives "items", its third element "items[2]", and that element's member "name" gives
// "items[2].name".
std::string JsonReader::Path() const {
    if (!m_Parent) return {};
    const std::string parent = m_Parent->Path();
    if (m_Index >= 0) return fmt::format("{}[{}]", parent, m_Index);
    return fmt::format("{}{}{}", parent, parent.empty() ? "" : ".", m_Key);
}

void JsonReader::Fail(std::string reason) const {
    throw JsonError(Path(), std::move(reason));
}

// Without an `onError` the first failure ends the whole read. With one, a JsonError costs just the
// entry being visited and the loop goes on; other exceptions still pass through.
void JsonReader::Recovering(JsonVisitor<> read) const {
    if (!m_Options->onError) return read();
    try {
        read();
    } catch (const JsonError& error) {
        m_Options->onError(error);
    }
}

bool JsonReader::IsNull() const {
    return m_Value->is_null();
}
bool JsonReader::IsText() const {
    return m_Value->is_string();
}
bool JsonReader::IsList() const {
    return m_Value->is_array();
}
bool JsonReader::IsObject() const {
    return m_Value->is_object();
}

std::string_view JsonReader::KindName() const {
    if (m_Value->is_boolean()) return "Boolean";
    // The library counts unsigned numbers as integers too, so they need no case of their own.
    if (m_Value->is_number_integer()) return "Integer";
    if (m_Value->is_number_float()) return "Float";
    if (IsText()) return "String";
    if (IsList()) return "StartArray";
    return IsObject() ? "StartObject" : "Null";
}

bool JsonReader::AsBool() const {
    if (m_Value->is_boolean()) return m_Value->get<bool>();
    if (m_Options->strictTypes) FailExpecting(*this, "true or false");
    if (m_Value->is_number_integer()) return m_Value->get<int64_t>() != 0;
    if (const auto value = IsText() ? ParseBool(TextOf(*m_Value)) : std::nullopt) return *value;
    FailExpecting(*this, "true or false");
}

// Takes integers, floats without a fraction (3.0 but not 3.5) even under `strictTypes`, and number
// text when types are not strict. The result must lie within min and max, both included.
int64_t JsonReader::AsInt64(int64_t min, int64_t max) const {
    std::optional<int64_t> value;
    // Must come before the signed read: an unsigned value above the int64_t range would turn
    // negative there and might then pass the range check.
    if (m_Value->is_number_unsigned() && m_Value->get<uint64_t>() > static_cast<uint64_t>(max)) {
        Fail("The number is out of range.");
    } else if (m_Value->is_number_integer()) {
        value = m_Value->get<int64_t>();
    } else if (m_Value->is_number_float()) {
        const double number = m_Value->get<double>();
        // 2^63 is the first double too large for int64_t, and casting it would be undefined. NaN
        // fails the first test and the infinities fail the second.
        if (number == std::trunc(number) && std::abs(number) < 0x1p63) value = static_cast<int64_t>(number);
    } else if (IsText() && !m_Options->strictTypes) {
        value = ParseInt64(TextOf(*m_Value));
    }
    if (!value) FailExpecting(*this, "a whole number");
    if (*value < min || *value > max) Fail("The number is out of range.");
    return *value;
}

uint64_t JsonReader::AsUInt64() const {
    // The direct read keeps values above the int64_t range. Everything else goes through `AsInt64`
    // with a minimum of 0, which refuses negative numbers.
    return m_Value->is_number_unsigned() ? m_Value->get<uint64_t>() : static_cast<uint64_t>(AsInt64(0));
}

double JsonReader::AsDouble() const {
    if (m_Value->is_number()) return m_Value->get<double>();
    if (const auto value = IsText() && !m_Options->strictTypes ? ParseDouble(TextOf(*m_Value)) : std::nullopt)
        return *value;
    FailExpecting(*this, "a number");
}

// Null reads as empty text even under `strictTypes`. Otherwise a number or boolean gives its JSON
// spelling, so 12 becomes "12", while lists and objects are refused.
std::string JsonReader::AsText() const {
    if (IsText()) return TextOf(*m_Value);
    if (IsNull()) return {};
    if (m_Value->is_structured() || m_Options->strictTypes) FailExpecting(*this, "text");
    return JsonText(*m_Value);
}

// With `safeEnums` an unknown name reads as 0 and a bare number is refused. Without it an unknown
// name fails, and a number is taken as it is, whether or not the table has it.
int64_t JsonReader::AsEnum(EnumTable table) const {
    if (!IsText()) {
        if (m_Options->safeEnums) Fail(fmt::format("Unexpected token type {} when parsing enum.", KindName()));
        return AsInt64();
    }
    const auto value = Detail::ParseEnum(table, TextOf(*m_Value), m_Options->KeyCase());
    if (!value && !m_Options->safeEnums) Fail("Requested value '" + TextOf(*m_Value) + "' was not found.");
    return value.value_or(0);
}

// An exact match returns at once. A match that differs only in case is kept while the search goes
// on, so "Id" wins over "id" when asked for "Id", wherever it stands; among inexact matches the
// last one visited wins.
std::optional<JsonReader> JsonReader::Find(std::string_view key) const {
    std::optional<JsonReader> found;
    if (!IsObject()) return found;
    for (const auto& [name, value] : m_Value->get_ref<const Json::object_t&>()) {
        if (name == key) return Child(value, name, -1);
        if (!m_Options->exactKeys && EqualsIgnoreCase(name, key)) found = Child(value, name, -1);
    }
    return found;
}

void JsonReader::ForEachElement(JsonVisitor<const JsonReader&> visit) const {
    if (IsNull()) return;
    if (!IsList()) FailExpecting(*this, "a list");
    int index = 0;
    // The index moves on before `visit` runs, so after a skipped element the next ones still
    // report their true positions.
    for (const Json& element : *m_Value) Recovering([&] { visit(Child(element, {}, index++)); });
}

void JsonReader::ForEachMember(JsonVisitor<std::string_view, const JsonReader&> visit) const {
    if (IsNull()) return;
    if (!IsObject()) FailExpecting(*this, "an object");
    for (const auto& member : m_Value->get_ref<const Json::object_t&>()) {
        Recovering([&] { visit(member.first, Child(member.second, member.first, -1)); });
    }
}

void JsonWriter::SetNull() const {
    *m_Value = nullptr;
}
void JsonWriter::SetBool(bool value) const {
    *m_Value = value;
}
void JsonWriter::SetInt64(int64_t value) const {
    *m_Value = value;
}
void JsonWriter::SetUInt64(uint64_t value) const {
    *m_Value = value;
}
void JsonWriter::SetText(std::string_view value) const {
    *m_Value = value;
}
void JsonWriter::BeginList() const {
    *m_Value = Json::array();
}
void JsonWriter::BeginObject() const {
    *m_Value = Json::object();
}

void JsonWriter::SetFloat(float value) const {
    // Through its shortest text, so that 0.1f is written as 0.1.
    SetDouble(ParseDouble(fmt::to_string(value)).value_or(value));
}

// JSON has no number for NaN or the infinities, and the library would print null for them, so they
// are written as text.
void JsonWriter::SetDouble(double value) const {
    if (std::isnan(value)) return SetText("NaN");
    if (std::isinf(value)) return SetText(value > 0 ? "Infinity" : "-Infinity");
    *m_Value = value;
}

// A value the table lacks is written as a number, not as text made of digits.
void JsonWriter::SetEnum(EnumTable table, int64_t value) const {
    const bool byName = m_Options.enumsByName && std::ranges::find(table, value, &EnumEntry::value) != table.end();
    byName ? SetText(Detail::EnumName(table, value)) : SetInt64(value);
}

// Finish one element before adding the next: the list may move its elements as it grows, which
// leaves earlier element writers pointing at freed memory.
JsonWriter JsonWriter::Element() const {
    return {m_Value->emplace_back(), m_Options};
}

// Asking for a key that is already there gives the same place again, so a second write replaces
// the first.
JsonWriter JsonWriter::Member(std::string_view key) const {
    return {(*m_Value)[std::string(key)], m_Options};
}

void ReadJson(const JsonReader& in, std::string& value) {
    value = in.AsText();
}

void WriteJson(const JsonWriter& out, const std::string& value) {
    out.SetText(value);
}

void ReadJson(const JsonReader& in, DateTime& value) {
    const auto parsed = in.IsText() ? DateTime::Parse(in.AsText()) : std::nullopt;
    if (!parsed) FailExpecting(in, "a date");
    value = *parsed;
}

void WriteJson(const JsonWriter& out, const DateTime& value) {
    out.SetText(value.ToIso8601());
}

// Text goes to `TimeSpan::Parse`; a number is a count of seconds. The value is assigned only after
// a successful read, so a failure leaves it as it was.
void ReadJson(const JsonReader& in, TimeSpan& value) {
    const auto parsed = in.IsText() ? TimeSpan::Parse(in.AsText()) : TimeSpan::FromSeconds(in.AsDouble());
    if (!parsed) FailExpecting(in, "a duration");
    value = *parsed;
}

void WriteJson(const JsonWriter& out, const TimeSpan& value) {
    out.SetText(value.ToString());
}

void ReadJson(const JsonReader& in, Color& value) {
    if (in.IsText()) {
        const auto parsed = Color::Parse(in.AsText());
        if (!parsed) FailExpecting(in, "a colour");
        value = *parsed;
        return;
    }
    // Colour parts that are not given keep their present value, except alpha, which becomes 1:
    // {"r":0.5} changes red and makes the colour opaque. Null gives no parts at all, so there
    // alpha is kept as well.
    float parts[] = {value.r, value.g, value.b, in.IsNull() ? value.a : 1.0f};
    Detail::ReadFloats(in, "rgba", parts);
    value = {parts[0], parts[1], parts[2], parts[3]};
}

void WriteJson(const JsonWriter& out, const Color& value) {
    const float parts[] = {value.r, value.g, value.b, value.a};
    Detail::WriteFloats(out, "rgba", parts);
}

Json ParseJson(std::string_view text) {
    CheckDepth(text);
    return Parse(text, false);
}

Json ParseClientJson(std::string_view text) {
    CheckDepth(text);
    return Parse(text, false, true);
}

JsonReadOptions ClientReading(std::function<void(const JsonError&)> dropped) {
    // An empty `onError` would make `Recovering` let the first error through, so a caller who does
    // not care about dropped entries gets a function that does nothing.
    if (!dropped) dropped = [](const JsonError&) {};
    return {.onError = std::move(dropped), .strictTypes = true, .exactKeys = true, .refuseDoubledKeys = true};
}

std::string JsonText(const Json& tree, bool indented) {
    // An indent of -1 prints everything on one line. Bytes that are not valid UTF-8 are replaced,
    // where the library's default would throw.
    return tree.dump(indented ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

namespace Detail {

void CopyTree(const Json& from, Json& to) {
    to = from;
}

// Returns nothing for an unknown key when `safeEnumKeys` is set, which leaves it to the caller to
// pass over the entry.
std::optional<int64_t> ReadMapKey(const JsonReader& entry, std::string_view key, EnumTable table) {
    const auto value = ParseEnum(table, key, entry.Options().KeyCase());
    if (!value && !entry.Options().safeEnumKeys) entry.Fail("Not a key of this map.");
    return value;
}

// `values` needs room for one float per letter of `names`. A list fills them in order and may be
// shorter; an object names them by letter, and its other keys are ignored.
void ReadFloats(const JsonReader& in, std::string_view names, float* values) {
    if (in.IsList()) {
        size_t next = 0;
        return in.ForEachElement([&](const JsonReader& element) {
            if (next == names.size()) element.Fail("The list is too long.");
            values[next++] = element.As<float>();
        });
    }
    in.ForEachMember([&](std::string_view key, const JsonReader& member) {
        // The length is checked because `find` also matches longer pieces: "gb" would be found in
        // "rgba" at 1 and set green.
        const size_t index = key.size() != 1              ? std::string_view::npos
                             : member.Options().exactKeys ? names.find(key)
                                                          : names.find(ToLower(key));
        if (index != std::string_view::npos) values[index] = member.As<float>();
    });
}

void WriteFloats(const JsonWriter& out, std::string_view names, const float* values) {
    out.BeginObject();
    for (size_t index = 0; index < names.size(); ++index) out.Member(names.substr(index, 1)).SetFloat(values[index]);
}

void ReadText(std::string_view text, const JsonReadOptions& options, JsonVisitor<const JsonReader&> read) {
    // The parsed tree is a temporary that lives until `read` returns, so `read` must not keep the
    // reader or a view into it.
    read(JsonReader(options.refuseDoubledKeys ? ParseClientJson(text) : ParseJson(text), options));
}

void ReadTuning(std::string_view assetPath, JsonVisitor<const JsonReader&> read) {
    const std::string name = fmt::format("assets/{}", assetPath);
    const auto text = Files::Read(Files::AssetsFolder() / assetPath);
    if (!text) throw JsonError(name, "The file cannot be read.");
    try {
        // Tuning files may hold comments, but no `onError` is set, so the first bad value or
        // unknown key stops the load.
        read(JsonReader(Parse(*text, true), {.rejectUnknownKeys = true}));
    } catch (const JsonError& error) {
        // Puts the file before the path: a fault at "wheels[1]" in "car.json" is reported at
        // "assets/car.json: wheels[1]". A syntax error has no path and gets the file name alone.
        throw JsonError(error.Path().empty() ? name : name + ": " + error.Path(), error.Reason());
    }
}

// The tree starts as null, so a `write` that sets nothing gives the text "null".
std::string WriteText(const JsonWriteOptions& options, JsonVisitor<const JsonWriter&> write) {
    Json tree;
    write(JsonWriter(tree, options));
    return JsonText(tree, options.indented);
}

}  // namespace Detail
}  // namespace NORV
