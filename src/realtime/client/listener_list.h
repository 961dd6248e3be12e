#pragma once

#include "realtime/data/callbacks.h"

namespace NORV::RealtimeMultiplayer {

/// The listeners of one interface, each once, in the order registered. Dead ones drop out by themselves.
template <class Interface>
class ListenerList {
public:
    /// Ignores a target that does not implement the interface.
    void Add(const Ref<INetworkListener>& target) {
        std::erase(m_Listeners, Ref<Interface>());
        const Ref<Interface> listener = target.As<Interface>();
        if (listener && !Holds(listener)) m_Listeners.push_back(listener);
    }
    void Remove(const Ref<INetworkListener>& target) { std::erase(m_Listeners, target.As<Interface>()); }

    /// Listeners may come and go meanwhile. An exception ends the walk and reaches the caller.
    template <class... Parameters, class... Arguments>
    void Invoke(void (Interface::*method)(Parameters...), const Arguments&... arguments) const {
        for (const Ref<Interface>& listener : std::vector(m_Listeners)) {
            if (listener && Holds(listener)) (listener.Get()->*method)(arguments...);
        }
    }
    /// The same, but the exception is logged.
    void InvokeGuarded(auto method, const auto&... arguments) const {
        Log::Guarded("a realtime listener", [&] { Invoke(method, arguments...); });
    }

private:
    bool Holds(const Ref<Interface>& listener) const { return std::ranges::count(m_Listeners, listener) > 0; }

    std::vector<Ref<Interface>> m_Listeners;
};

using ConnectionCallbacks = ListenerList<IConnectionCallbacks>;
using InRoomCallbacks = ListenerList<IInRoomCallbacks>;
using MatchmakingCallbacks = ListenerList<IMatchmakingCallbacks>;

/// Complains about a missing one.
inline bool IsListener(const Ref<INetworkListener>& target) {
    if (!target) Log::Error("Callbacks target cant be emptied");
    return static_cast<bool>(target);
}

}  // namespace NORV::RealtimeMultiplayer
