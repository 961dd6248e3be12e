/*
 * Gives each class one lasting record of its names, found by its mangled name; a TypeId is a
 * pointer to that record. Equality, order and hash rest on the record's address, so every id must
 * come through FromMangledName, or be the empty one.
 */
#include "platform/base/type_id.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <string_view>

namespace NORV {

struct TypeId::Names {
    std::string name;
    std::string fullName;
};

namespace {

const std::string NoName;

std::string DottedName(const char* mangled) {
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, nullptr);
    std::string name = demangled ? demangled : mangled;
    std::free(demangled);
    for (size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at)) name.replace(at, 2, ".");
    return name;
}

}  // namespace

// Takes a pointer's type because typeid refuses a class that is only declared.
TypeId TypeId::OfPointer(const std::type_info& pointerType) {
    // A pointer's mangled name is its target's, after "P" and, for a const target, "K".
    const char* mangled = pointerType.name() + 1;
    return FromMangledName(*mangled == 'K' ? mangled + 1 : mangled);
}

TypeId TypeId::FromMangledName(const char* mangled) {
    static std::mutex mutex;
    // Never destroyed, so ids stay valid while the program shuts down; a map's entries don't move
    // when others are added.
    static auto* known = new std::map<std::string, Names, std::less<>>;
    std::lock_guard lock(mutex);
    auto found = known->find(std::string_view(mangled));
    if (found == known->end()) {
        const std::string fullName = DottedName(mangled);
        // Looks only before the template arguments: "NORV.Box<NORV.Car>" gives "Box<NORV.Car>".
        // Without a dot, npos + 1 is 0 and the whole name stays.
        const size_t lastDot = fullName.rfind('.', fullName.find('<'));
        found = known->emplace(mangled, Names{fullName.substr(lastDot + 1), fullName}).first;
    }
    TypeId id;
    id.m_Names = &found->second;
    return id;
}

const std::string& TypeId::Name() const {
    return m_Names ? m_Names->name : NoName;
}

const std::string& TypeId::FullName() const {
    return m_Names ? m_Names->fullName : NoName;
}

}  // namespace NORV
