#pragma once

// Lifetimes. Listeners, timers and answers routinely outlive their targets, so nothing in the game stores a bare
// pointer to an object that can die: it stores a Ref, or a callback bound to an Owner (delegate.h).
//
//     Ref<Text> label = object.GetComponent<Text>();
//     if (label) label->SetText("...");   // false once the text is destroyed; using an empty Ref throws

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <typeinfo>

namespace NORV {

/// Tells whether an Owner is still alive. Cheap to copy, and safe to keep for ever.
class Lifetime {
public:
    Lifetime() = default;

    bool IsAlive() const { return m_Cell != nullptr && *m_Cell == m_Generation; }
    bool operator==(const Lifetime&) const = default;

private:
    friend class Owner;

    uint32_t* m_Cell = nullptr;
    uint32_t m_Generation = 0;
};

/// Base of everything that callbacks can be bound to: components, data assets, plain objects. A class that cannot
/// derive from it keeps one as a member. A copy is a new owner.
class Owner {
public:
    Owner() = default;
    Owner(const Owner&) {}
    Owner& operator=(const Owner&) { return *this; }
    ~Owner() { EndLifetime(); }

    Lifetime GetLifetime() const;
    bool IsAlive() const { return !m_HasEnded; }

protected:
    /// Empties every Ref to this object and drops every callback bound to it, ahead of the destructor.
    void EndLifetime();

private:
    mutable Lifetime m_Lifetime;
    bool m_HasEnded = false;
};

/// The owner of things that last as long as the application runs.
Owner* ApplicationOwner();

/// Ends the lifetime of the present ApplicationOwner(); the next call returns a new one.
void ResetApplicationOwner();

class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowMissingReference(const std::type_info& pointerType);

/// A pointer that reads as empty once its target is destroyed. T may be incomplete where the Ref is only stored.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(U* target) : m_Target(target), m_Lifetime(target ? target->GetLifetime() : Lifetime()) {}

    template <class U>
        requires(!std::same_as<U, T> && std::convertible_to<U*, T*>)
    Ref(const Ref<U>& other) : m_Target(other.Get()), m_Lifetime(other.GetLifetime()) {}

    /// For an interface, or a part of an owner, that is not an Owner itself.
    Ref(T* target, Lifetime lifetime) : m_Target(target), m_Lifetime(target ? lifetime : Lifetime()) {}

    /// Null when empty.
    T* Get() const { return m_Lifetime.IsAlive() ? m_Target : nullptr; }
    Lifetime GetLifetime() const { return m_Lifetime; }
    explicit operator bool() const { return m_Lifetime.IsAlive(); }

    T* operator->() const {
        if (!m_Lifetime.IsAlive()) ThrowMissingReference(typeid(T*));
        return m_Target;
    }
    T& operator*() const { return *operator->(); }

    /// The target as another class or interface; empty when it is none.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()), m_Lifetime);
    }

    /// All empty references are equal, so key maps by InstanceId() rather than by Ref.
    bool operator==(const Ref& other) const { return Get() == other.Get(); }

private:
    T* m_Target = nullptr;
    Lifetime m_Lifetime;
};

template <class T>
Ref(T*) -> Ref<T>;

}  // namespace NORV
