#pragma once

/// Event channels: listener lists that live as fields of one feature's collection asset.
///
///     class DoorEventCollection : public ScriptableEventCollection {
///     public:
///         Event<DoorToggle> onToggle{"onToggle"};
///         Event<> onAllClosed{"onAllClosed"};
///     };
///     m_Doors->onToggle.AddListener(this, &Door::OnToggle);
///     m_Doors->onToggle.Raise({.open = true});
///
/// A raise is synchronous and calls the last listener first. A listener may take the payload or nothing, and may add,
/// remove and raise from inside: one that is removed is no longer called, one that is added waits for the next raise.
/// A listener whose owner has died is never called, so lambdas need no removing.

#include <string>
#include <type_traits>
#include <vector>

#include "platform/base/delegate.h"
#include "platform/scene/data_asset.h"

namespace NORV {

class BaseEvent {
public:
    explicit BaseEvent(std::string description = "Event");
    BaseEvent(const BaseEvent&) = delete;
    virtual ~BaseEvent();

    /// Names the channel in the log.
    const std::string& Description() const { return m_Description; }
    void SetDescription(std::string description) { m_Description = std::move(description); }
    /// Whether a listener's exception is logged, so that the others still run, or reaches the raiser.
    bool IsSuppressExceptions() const { return m_IsSuppressExceptions; }
    void SetSuppressExceptions(bool suppress) { m_IsSuppressExceptions = suppress; }
    /// Logs every add, remove and raise.
    bool IsDebug() const { return m_IsDebug; }
    void SetDebug(bool isDebug) { m_IsDebug = isDebug; }

    /// The classes of the listeners' owners, in the order added.
    std::vector<std::string> Listeners() const;
    int ListenerCount() const;
    void RemoveListeners();
    /// Removes every listener of that owner, lambdas included.
    void RemoveListeners(const Owner* owner);

protected:
    /// A raise with its payload's type erased.
    struct Call {
        void (*invoke)(const DelegateBase& listener, const void* payload);
        const void* payload = nullptr;
        std::string (*describe)(const void* payload) = nullptr;
    };

    void Add(const DelegateBase& listener);
    void Remove(const DelegateBase& listener);
    void RaiseAll(const Call& call);

private:
    void RaiseListener(const DelegateBase& listener, const Call& call);
    void DropEmptySlots();

    /// During a raise a removed listener leaves an empty slot, so that the others keep their places.
    std::vector<DelegateBase> m_Listeners;
    std::string m_Description;
    int m_RaisesUnderWay = 0;
    bool m_IsSuppressExceptions = true;
    bool m_IsDebug = false;
};

/// An object that is added as a listener by itself.
template <class... Payload>
class IEventListener {
public:
    virtual void OnRaised(const Payload&... payload) = 0;

protected:
    ~IEventListener() = default;
};

/// `Event<>` has no payload, `Event<T>` has one.
template <class... Payload>
class Event : public BaseEvent {
    static_assert(sizeof...(Payload) <= 1, "put several values in a record");

public:
    using Listener = Action<const Payload&...>;
    using BaseEvent::BaseEvent;

    void AddListener(const Listener& listener) { Add(listener); }
    void RemoveListener(const Listener& listener) { Remove(listener); }

    template <class O, class Function>
    void AddListener(const O& owner, Function function) {
        Add(Listener(owner, std::move(function)));
    }
    template <class O, class Function>
    void RemoveListener(const O& owner, Function function) {
        Remove(Listener(owner, std::move(function)));
    }

    template <std::derived_from<IEventListener<Payload...>> O>
    void AddListener(O* listener) {
        AddListener(listener, &IEventListener<Payload...>::OnRaised);
    }
    template <std::derived_from<IEventListener<Payload...>> O>
    void RemoveListener(O* listener) {
        RemoveListener(listener, &IEventListener<Payload...>::OnRaised);
    }

    void Raise(const Payload&... payload) { RaiseAll(MakeCall(payload...)); }

private:
    static void Invoke(const DelegateBase& listener, [[maybe_unused]] const void* payload) {
        Listener::Call(listener, *static_cast<const Payload*>(payload)...);
    }
    template <class T>
    static std::string Describe(const void* payload) {
        if constexpr (std::is_same_v<T, std::string>) {
            return *static_cast<const T*>(payload);
        } else if constexpr (std::is_arithmetic_v<T>) {
            return std::to_string(*static_cast<const T*>(payload));
        } else {
            return TypeId::Of<T>().Name();
        }
    }
    static Call MakeCall(const Payload&... payload) {
        return {&Invoke, std::addressof(payload)..., &Describe<Payload>...};
    }
};

class ScriptableEventCollection : public DataAsset {};

}  // namespace NORV
