#pragma once
/// Reads the records that players send each other through the chat, whose kind travels under "messageType".
/// Only the record's own table of kinds decides what is made; the failures carry the texts that the chat logs.

#include <fmt/format.h>

#include <memory>

#include "platform/base/json.h"

namespace NORV::Velkor {

/// Nothing for JSON null. Throws `JsonError` for text that is no record of a known kind.
template <class Record, Enumeration Kind>
std::shared_ptr<Record> ReadTypedMessage(std::string_view text) {
    const Json object = ParseJson(text);
    if (object.is_null()) return nullptr;
    const auto type = object.find("messageType");
    std::optional<Kind> kind;
    if (type != object.end() && type->is_string()) {
        kind = ParseEnum<Kind>(type->template get<std::string>(), LetterCase::Ignore);
    } else if (type != object.end() && type->is_number_integer()) {
        kind = static_cast<Kind>(type->template get<int64_t>());
    }
    if (!kind) throw JsonError("", "Unable to parse value object");
    try {
        return FromJsonTree<std::shared_ptr<Record>>(object);
    } catch (const JsonError& error) {
        throw JsonError("", fmt::format("Unknown value type '{0}' error message : {1}", EnumName(*kind), error.what()));
    }
}

}  // namespace NORV::Velkor
