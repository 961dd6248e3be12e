#pragma once
/// Polymorphic records of the title data name their class in a "type" text: the class name, a comma and the module.

#include <memory>

#include "platform/base/json.h"
#include "platform/base/log.h"
#include "platform/base/type_id.h"

namespace NORV::Velkor::StoredType {

inline constexpr std::string_view Module = "MainGame";

std::string Of(TypeId type, std::string_view separator = ", ");
std::string ClassName(std::string_view type);
/// Empty when the text names none.
std::string ModuleName(std::string_view type);
/// The object's "type" text; empty when it has none.
std::string TextOf(const JsonReader& in);
/// Logs the object's type, and fails its read with `message`.
[[noreturn]] void FailUnknown(const JsonReader& in, std::string message = "Unknown value type at mission action");

/// Reads the object as the class of that name. Null when none of `Classes` has it.
template <class Base, class... Classes>
std::shared_ptr<Base> ReadClass(const std::string& className, const JsonReader& in) {
    std::shared_ptr<Base> record;
    ((TypeId::Of<Classes>().Name() == className && (record = std::make_shared<Classes>(in.As<Classes>()))) || ...);
    return record;
}

/// Reads the object as the class that its own "type" names. Null JSON gives null.
template <class Base, class... Classes>
std::shared_ptr<Base> Read(const JsonReader& in) {
    if (in.IsNull()) return nullptr;
    std::shared_ptr<Base> record = ReadClass<Base, Classes...>(ClassName(TextOf(in)), in);
    if (!record) FailUnknown(in);
    return record;
}

}  // namespace NORV::Velkor::StoredType
