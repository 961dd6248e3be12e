#pragma once

// Callbacks. Each is bound to an Owner and does nothing once that owner has died, so there is no need to unsubscribe
// for safety's sake.
//
//     Action<bool, std::string> done{this, &Shop::OnBought};
//     Action<int> tick{this, [this](int left) { Show(left); }};
//     Multicast<int> changed;   changed.Add(this, &Meter::OnChanged);   changed.Invoke(3);
//
// The owner is a pointer to an Owner or a Ref. The function may take all of the arguments or none of them.
// Delegates of the same method and owner are equal; a lambda's delegate equals only its own copies.

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/owner.h"

namespace NORV {

/// The part of a delegate that does not depend on its signature.
class DelegateBase {
public:
    DelegateBase() = default;
    DelegateBase(const DelegateBase& other);
    DelegateBase(DelegateBase&& other) noexcept;
    DelegateBase& operator=(DelegateBase other) noexcept;
    ~DelegateBase();

    /// Set, and its owner is alive.
    explicit operator bool() const { return m_Owner.IsAlive(); }
    bool operator==(const DelegateBase& other) const;

    Lifetime OwnerLifetime() const { return m_Owner; }
    /// The class of the owner, for log lines.
    std::string OwnerName() const;

protected:
    struct Target {
        virtual ~Target();

        std::atomic<int> users = 1;
        const std::type_info* ownerPointerType = nullptr;
        bool isMethod = false;
        unsigned char method[2 * sizeof(void*)] = {};
    };

    Target* m_Target = nullptr;
    Lifetime m_Owner;
};

template <class Signature>
class Delegate;

template <class Result, class... Args>
class Delegate<Result(Args...)> : public DelegateBase {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    template <class O, class Function>
    Delegate(O* owner, Function function) {
        if (owner) Bind(owner, owner->GetLifetime(), std::move(function));
    }

    template <class O, class Function>
    Delegate(const Ref<O>& owner, Function function) {
        if (owner) Bind(owner.Get(), owner.GetLifetime(), std::move(function));
    }

    /// Without a living owner nothing is called, and the result is Result().
    Result operator()(Args... args) const { return Call(*this, std::forward<Args>(args)...); }

    /// Calls a delegate of this signature that was stored as its base.
    static Result Call(const DelegateBase& stored, Args... args) {
        if (!stored) return Result();
        Delegate running;  // the call may overwrite the delegate that it came through
        static_cast<DelegateBase&>(running) = stored;
        return static_cast<Callable*>(running.m_Target)->Call(std::forward<Args>(args)...);
    }

private:
    struct Callable : Target {
        virtual Result Call(Args... args) = 0;
    };

    template <class O, class Function>
    struct Bound final : Callable {
        Bound(O* owner, Function function) : owner(owner), function(std::move(function)) {}

        Result Call(Args... args) override {
            if constexpr (std::is_member_function_pointer_v<Function>) {
                if constexpr (requires { (owner->*function)(); } && sizeof...(Args) > 0) {
                    return static_cast<Result>((owner->*function)());
                } else {
                    return static_cast<Result>((owner->*function)(std::forward<Args>(args)...));
                }
            } else if constexpr (requires { function(); } && sizeof...(Args) > 0) {
                return static_cast<Result>(function());
            } else {
                return static_cast<Result>(function(std::forward<Args>(args)...));
            }
        }

        O* owner;
        Function function;
    };

    template <class O, class Function>
    void Bind(O* owner, Lifetime lifetime, Function function) {
        auto* bound = new Bound<O, Function>(owner, std::move(function));
        bound->ownerPointerType = &typeid(O*);
        if constexpr (std::is_member_function_pointer_v<Function>) {
            bound->isMethod = true;
            std::memcpy(bound->method, &bound->function, sizeof(Function));
        }
        m_Target = bound;
        m_Owner = lifetime;
    }
};

template <class... Args>
using Action = Delegate<void(Args...)>;

template <class Result, class... Args>
using Func = Delegate<Result(Args...)>;

/// The part of a Multicast that does not depend on its arguments.
class MulticastBase {
public:
    /// At least one listener is alive.
    explicit operator bool() const { return Count() > 0; }
    size_t Count() const;
    void Clear();
    /// Removes every listener that is bound to this owner.
    void RemoveAll(const Owner* owner);

protected:
    using List = std::vector<DelegateBase>;

    void AddListener(const DelegateBase& listener);
    void RemoveListener(const DelegateBase& listener);
    void ForEach(void (*call)(const DelegateBase&, void*), void* context) const;

private:
    List& Edit();

    /// Shared with the calls under way, and copied only when it changes during one.
    std::shared_ptr<List> m_Listeners;
};

/// Several callbacks in one field. Invoke calls those that were in it when it began, in the order added, and
/// allocates nothing. An exception of a listener reaches the caller.
template <class... Args>
class Multicast : public MulticastBase {
public:
    using Listener = Action<Args...>;

    void Add(const Listener& listener) { AddListener(listener); }
    /// Removes the last equal listener, if there is one.
    void Remove(const Listener& listener) { RemoveListener(listener); }

    template <class O, class Function>
    void Add(const O& owner, Function function) {
        AddListener(Listener(owner, std::move(function)));
    }

    template <class O, class Function>
    void Remove(const O& owner, Function function) {
        RemoveListener(Listener(owner, std::move(function)));
    }

    void operator+=(const Listener& listener) { AddListener(listener); }
    void operator-=(const Listener& listener) { RemoveListener(listener); }

    void Invoke(Args... args) const {
        auto call = [&](const DelegateBase& listener) { Listener::Call(listener, args...); };
        ForEach([](const DelegateBase& listener, void* context) { (*static_cast<decltype(call)*>(context))(listener); },
                &call);
    }
    void operator()(Args... args) const { Invoke(args...); }
};

}  // namespace NORV
