/*
 * Converts records to and from JSON trees by walking a schema, which holds a key, a byte offset,
 * flags and read and write functions for each member, so nothing here knows the record's type. A
 * schema is filled first, with bases and members ahead of the options that look them up. Reading a
 * record in place and creating one from its type label meet in ReadMembers; both ways of writing
 * meet in WriteMembers. Records travel as untyped pointers, so each must point at the start of the
 * class its schema describes.
 */
#include "platform/base/json_record.h"

#include <boost/core/demangle.hpp>

#include "platform/base/text.h"

namespace NORV {

JsonSchema::JsonSchema(const std::type_info& recordType, void* (*createRecord)(), void (*destroyRecord)(void*))
    : type(recordType), create(createRecord), destroy(destroyRecord) {}
JsonSchema::JsonSchema(const JsonSchema&) = default;
JsonSchema::~JsonSchema() = default;

// Copies what the base lists at this moment, so the base must be complete by now. Offsets become
// relative to the derived record: a member at 8 in a base that lies at 16 is listed at 24.
void JsonSchema::AddBase(const JsonSchema& base, ptrdiff_t offset) {
    for (Member member : base.members) {
        member.offset += offset;
        members.push_back(member);
    }
    for (const AfterLoadStep& step : base.afterLoad) afterLoad.push_back({step.offset + offset, step.run});
}

void JsonSchema::AddMember(const Member& member) {
    members.push_back(member);
}

void JsonSchema::AddSubtype(Subtype subtype) {
    subtypes.push_back(std::move(subtype));
}

void JsonSchema::AddAfterLoad(void (*run)(void*)) {
    afterLoad.push_back({0, run});
}

// Reaches only the members listed so far, copied base members among them; the base's own schema
// stays as it was.
void JsonSchema::FlagAllMembers(MemberFlag flag) {
    for (Member& member : members) member.flags |= flag;
}

JsonSchema::Member& JsonSchema::MemberAt(ptrdiff_t offset) {
    const auto found = std::ranges::find(members, offset, &Member::offset);
    if (found != members.end()) return *found;
    throw std::logic_error("A JSON option of " + boost::core::demangle(type.name()) + " names an unlisted member.");
}

namespace Detail {
namespace {

using Member = JsonSchema::Member;

void* At(void* record, ptrdiff_t offset) {
    return static_cast<std::byte*>(record) + offset;
}

const void* At(const void* record, ptrdiff_t offset) {
    return static_cast<const std::byte*>(record) + offset;
}

// An exact match is sought through the whole list first, so of two members that differ only in
// letter case, each is still found by its own spelling.
const Member* FindMember(const JsonSchema& schema, std::string_view key, const JsonReadOptions& options) {
    for (const Member& member : schema.members) {
        if (member.key == key) return &member;
    }
    if (options.exactKeys) return nullptr;
    for (const Member& member : schema.members) {
        if (member.key.size() == key.size() && EqualsIgnoreCase(member.key, key)) return &member;
    }
    return nullptr;
}

// Empty text counts as null. A parse failure is raised again from here so that it names the member
// that held the text.
Json ParseNested(const JsonReader& in) {
    const std::string text = in.AsText();
    try {
        if (text.empty()) return Json();
        return in.Options().refuseDoubledKeys ? ParseClientJson(text) : ParseJson(text);
    } catch (const JsonError& error) {
        in.Fail(error.Reason());
    }
}

void ReadMember(const Member& member, const JsonReader& in, void* record) {
    if (member.flags & JsonSchema::NeverRead) return;
    void* value = At(record, member.offset);
    if (!(member.flags & (JsonSchema::SafeEnum | JsonSchema::SafeEnumKeys | JsonSchema::AsText))) {
        return member.read(in, value);
    }
    // The options are copied because the flags hold for this member and what lies below it, not
    // for its siblings. A flag can switch a safe mode on but never off.
    JsonReadOptions options = in.Options();
    options.safeEnums |= (member.flags & JsonSchema::SafeEnum) != 0;
    options.safeEnumKeys |= (member.flags & JsonSchema::SafeEnumKeys) != 0;
    // The parsed tree is a temporary that lives until the end of this statement, so the reader
    // made from it must not be kept. A value that is not text is read directly below.
    if ((member.flags & JsonSchema::AsText) && in.IsText())
        return member.read(in.With(ParseNested(in), options), value);
    member.read(in.With(in.Value(), options), value);
}

void ReadMembers(const JsonSchema& schema, const JsonReader& in, void* record, std::string_view typeKey) {
    // Null leaves the record as it was and skips the required members and the after-load steps
    // too.
    if (in.IsNull()) return;
    in.ForEachMember([&](std::string_view key, const JsonReader& value) {
        if (const Member* member = FindMember(schema, key, in.Options())) return ReadMember(*member, value, record);
        if (in.Options().rejectUnknownKeys && key != typeKey) value.Fail("Unknown key.");
    });
    // Asks the input rather than the record, where a default and a value that was read look alike.
    for (const Member& member : schema.members) {
        if (!(member.flags & JsonSchema::Required)) continue;
        const auto value = in.Find(member.key);
        if (!value || value->IsNull()) in.Fail("Required property '" + std::string(member.key) + "' not found.");
    }
    // Comes last, because the steps may rely on filled members. Each gets the address of the class
    // that added it.
    for (const auto& step : schema.afterLoad) step.run(At(record, step.offset));
}

/// Leaving out a zero is safe only where reading would leave a zero too.
bool StartsAtZero(const JsonSchema& schema, const Member& member, std::shared_ptr<void>& freshRecord) {
    if (!schema.create) return true;
    if (!freshRecord) freshRecord.reset(schema.create(), schema.destroy);
    return member.isZero(At(freshRecord.get(), member.offset));
}

const JsonSchema::Subtype* FindSubtype(const JsonSchema& schema, const JsonReader& label) {
    const std::string text = label.AsText();
    const bool isExact = label.Options().exactKeys;
    for (const auto& subtype : schema.subtypes) {
        // A subtype without a label can be written but not chosen by reading.
        if (subtype.label.empty()) continue;
        if (subtype.label == text) return &subtype;
        // An enumeration is read by number, or by name in any letter case unless the reading is exact.
        if (subtype.number &&
            (subtype.number == ParseInt64(text) || (!isExact && EqualsIgnoreCase(subtype.label, text))))
            return &subtype;
    }
    return nullptr;
}

/// Null stands for the schema's own class.
const JsonSchema::Subtype* ChooseSubtype(const JsonSchema& schema, const JsonReader& in) {
    if (schema.typeKey.empty()) return nullptr;
    const auto label = in.Find(schema.typeKey);
    const auto* subtype = label ? FindSubtype(schema, *label) : nullptr;
    if (subtype) return subtype;
    in.Fail(label ? std::string(schema.unknownTypeMessage) + label->AsText() : "Missing type discriminator.");
}

void WriteMembers(const JsonSchema& schema, const JsonWriter& out, const void* record) {
    std::shared_ptr<void> freshRecord;
    for (const Member& member : schema.members) {
        if (member.flags & JsonSchema::NeverWritten) continue;
        const void* value = At(record, member.offset);
        const bool omitsDefault = out.Options().omitDefaults || (member.flags & JsonSchema::OmitDefault);
        if (omitsDefault && member.isZero(value) && StartsAtZero(schema, member, freshRecord)) continue;

        JsonWriteOptions options = out.Options();
        options.enumsByName |= (member.flags & (JsonSchema::ByName | JsonSchema::SafeEnum)) != 0;
        // Written apart from the parent, so that a null can be dropped before its key is added.
        Json written;
        member.write(JsonWriter(written, options), value);
        if (written.is_null() && (options.omitNulls || (member.flags & JsonSchema::OmitNull))) continue;
        // Null stays a JSON null instead of becoming the text "null".
        if ((member.flags & JsonSchema::AsText) && !written.is_null()) written = JsonText(written);
        out.Member(member.key).Value() = std::move(written);
    }
}

}  // namespace

void ReadRecord(const JsonSchema& schema, const JsonReader& in, void* record) {
    ReadMembers(schema, in, record, schema.typeKey);
}

void WriteRecord(const JsonSchema& schema, const JsonWriter& out, const void* record) {
    out.BeginObject();
    WriteMembers(schema, out, record);
}

void ReadNewRecord(const JsonSchema& schema, const JsonReader& in, JsonVisitor<void*> adopt) {
    const auto* subtype = ChooseSubtype(schema, in);
    const JsonSchema& chosen = subtype ? subtype->schema() : schema;
    if (!chosen.create) in.Fail("Cannot create a " + boost::core::demangle(chosen.type.name()) + ".");
    void* record = chosen.create();
    // Ownership passes on before any member is read, so a failure while reading does not leak the
    // record. With a base at offset 8, a record at 1000 is adopted as 1008, while its members are
    // still read from 1000.
    adopt(At(record, subtype ? subtype->baseOffset : 0));
    ReadMembers(chosen, in, record, schema.typeKey);
}

void WriteDerivedRecord(const JsonSchema& schema, const JsonWriter& out, const void* record,
                        const std::type_info& type) {
    for (const auto& subtype : schema.subtypes) {
        const JsonSchema& derived = subtype.schema();
        // Only the exact class matches; a class derived from a listed one does not count as it.
        if (derived.type != type) continue;
        out.BeginObject();
        if (!schema.typeKey.empty() && !subtype.label.empty()) {
            const JsonWriter label = out.Member(schema.typeKey);
            const bool byNumber = subtype.number && !out.Options().enumsByName;
            byNumber ? label.SetInt64(*subtype.number) : label.SetText(subtype.label);
        }
        // Steps back from the base part to the start of the derived record, from which its schema
        // counts offsets.
        return WriteMembers(derived, out, At(record, -subtype.baseOffset));
    }
    if (type != schema.type) {
        throw std::logic_error(boost::core::demangle(type.name()) + " is not listed as a JSON subtype of its base.");
    }
    WriteRecord(schema, out, record);
}

}  // namespace Detail
}  // namespace NORV
