#pragma once

// A class as a run-time value: a map key with a name. TypeId::Of<T>() needs only a forward declaration of T.

#include <compare>
#include <functional>
#include <string>
#include <typeinfo>

namespace NORV {

class TypeId {
public:
    /// No class; its names are empty.
    TypeId() = default;

    template <class T>
    static TypeId Of() {
        static const TypeId id = OfPointer(typeid(T*));
        return id;
    }

    /// The exact class of a polymorphic object.
    template <class T>
    static TypeId OfObject(const T& object) {
        return FromMangledName(typeid(object).name());
    }

    static TypeId OfPointer(const std::type_info& pointerType);

    /// "CarManager"
    const std::string& Name() const;
    /// "NORV.Velkor.CarManager"
    const std::string& FullName() const;

    explicit operator bool() const { return m_Names != nullptr; }
    auto operator<=>(const TypeId&) const = default;
    size_t Hash() const { return std::hash<const void*>()(m_Names); }

private:
    struct Names;

    static TypeId FromMangledName(const char* mangled);

    const Names* m_Names = nullptr;
};

}  // namespace NORV

template <>
struct std::hash<NORV::TypeId> {
    size_t operator()(NORV::TypeId id) const { return id.Hash(); }
};
