/*
 * Writes the "type" text of a record and takes it apart again: TextOf fetches it, ClassName gives
 * ReadClass the bare name to compare, and FailUnknown ends the read when nothing matches.
 */
#include "gameplay/data/stored_type.h"

#include "platform/base/text.h"

namespace NORV::Velkor::StoredType {

std::string Of(TypeId type, std::string_view separator) {
    return std::string(type.Name()).append(separator).append(Module);
}

std::string ClassName(std::string_view type) {
    // Without a comma, find gives npos and substr keeps the whole text.
    return Trim(type.substr(0, type.find(',')));
}

std::string ModuleName(std::string_view type) {
    const size_t comma = type.find(',');
    return comma == std::string_view::npos ? std::string() : Trim(type.substr(comma + 1));
}

std::string TextOf(const JsonReader& in) {
    const std::optional<JsonReader> type = in.IsObject() ? in.Find("type") : std::nullopt;
    return type && type->IsText() ? type->AsText() : std::string();
}

void FailUnknown(const JsonReader& in, std::string message) {
    Log::Error("Unknown value type : {}", TextOf(in));
    in.Fail(std::move(message));
}

}  // namespace NORV::Velkor::StoredType
