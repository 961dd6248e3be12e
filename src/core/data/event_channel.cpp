/*
 * Holds a channel's listeners and walks them on each raise. Listeners may add and remove from
 * inside a raise, so removal only blanks a slot, and blanks are erased when no raise is under way.
 * The payload travels as an untyped pointer beside the functions that know its type.
 */
#include "core/data/event_channel.h"

#include <algorithm>

#include "platform/base/log.h"

namespace NORV {

BaseEvent::BaseEvent(std::string description) : m_Description(std::move(description)) {}
BaseEvent::~BaseEvent() = default;

std::vector<std::string> BaseEvent::Listeners() const {
    std::vector<std::string> names;
    for (const DelegateBase& listener : m_Listeners) {
        if (listener) names.push_back(listener.OwnerName());
    }
    return names;
}

int BaseEvent::ListenerCount() const {
    return static_cast<int>(std::ranges::count_if(m_Listeners, &DelegateBase::operator bool));
}

void BaseEvent::Add(const DelegateBase& listener) {
    if (!listener) return Log::Error("listener cannot be null");
    if (m_IsDebug) Log::Info("{0}: adding listener {1}", m_Description, listener.OwnerName());
    DropEmptySlots();
    m_Listeners.push_back(listener);
}

void BaseEvent::Remove(const DelegateBase& listener) {
    if (!listener) return Log::Error("removeListener cannot be null");
    if (m_IsDebug) Log::Info("{0}: removing listener {1}", m_Description, listener.OwnerName());
    const auto found = std::ranges::find(m_Listeners, listener);
    // Only the first match goes, so a listener that was added twice stays on once.
    if (found != m_Listeners.end()) *found = {};
    DropEmptySlots();
}

void BaseEvent::RemoveListeners() {
    if (m_IsDebug) Log::Info("{0}: removing listeners", m_Description);
    std::ranges::fill(m_Listeners, DelegateBase());
    DropEmptySlots();
}

void BaseEvent::RemoveListeners(const Owner* owner) {
    for (DelegateBase& listener : m_Listeners) {
        if (listener.OwnerLifetime() == owner->GetLifetime()) listener = {};
    }
    DropEmptySlots();
}

void BaseEvent::RaiseAll(const Call& call) {
    struct RaiseScope {
        int& raisesUnderWay;
        // Counts down even when a listener's exception leaves the raise; otherwise blanks would
        // never be erased again.
        ~RaiseScope() { --raisesUnderWay; }
    } scope{++m_RaisesUnderWay};

    bool isHeard = false;
    // The size is read once, before any call. With three listeners the order is 2, 1, 0, and one
    // added meanwhile lands at index 3 and is not reached.
    for (size_t index = m_Listeners.size(); index-- > 0;) {
        if (!m_Listeners[index]) continue;
        isHeard = true;
        RaiseListener(m_Listeners[index], call);
    }
    if (!isHeard) Log::NoteUnheard(m_Description);
}

void BaseEvent::RaiseListener(const DelegateBase& listener, const Call& call) {
    if (m_IsDebug && call.payload) {
        Log::Info("{0}: raise listener {1} with value {2}", m_Description, listener.OwnerName(),
                  call.describe(call.payload));
    } else if (m_IsDebug) {
        Log::Info("{0}: raise listener {1}", m_Description, listener.OwnerName());
    }
    // Here an exception ends the whole raise, so the listeners at lower indices are not called.
    if (!m_IsSuppressExceptions) return call.invoke(listener, call.payload);
    Log::Guarded(m_Description, [&] { call.invoke(listener, call.payload); });
}

void BaseEvent::DropEmptySlots() {
    // With A, B and C in the list, erasing A while B runs at index 1 would move B to 0 and call it
    // twice. A raise does not sweep when it ends; its blanks wait for the next add or remove.
    if (m_RaisesUnderWay == 0) std::erase_if(m_Listeners, [](const DelegateBase& listener) { return !listener; });
}

}  // namespace NORV
