/*
 * Turns the comings and goings of colliders in a trigger into one true and one false event. An
 * entry enables the component, OnFrame disables it once the trigger has stayed empty past the
 * timeout, and OnDisable raises the false, so both ways of ending share one path.
 */
#include "core/utility/trigger_scriptable_event_executor.h"

#include "platform/physics/collider.h"

namespace NORV::Velkor {

void TriggerScriptableEventExecutor::OnTriggerEnter(Collider& other) {
    m_Inside.push_back(&other);
    m_LastStayTime = Time::Now();
    if (std::exchange(m_IsTriggered, true)) return;
    SetEnabled(true);
    boolScriptableEvent->Raise(true);
}

// Raises nothing itself: a new entry before the timeout carries on the same stay.
void TriggerScriptableEventExecutor::OnTriggerExit(Collider& other) {
    std::erase(m_Inside, Ref(&other));
}

void TriggerScriptableEventExecutor::OnFrame() {
    // A collider that is destroyed or switched off leaves without an exit.
    std::erase_if(m_Inside, [](const Ref<Collider>& collider) { return !collider || !collider->IsActiveAndEnabled(); });
    if (!m_Inside.empty()) m_LastStayTime = Time::Now();
    if (Time::Now() - m_LastStayTime > TriggerLostTimeout) SetEnabled(false);
}

void TriggerScriptableEventExecutor::OnDisable() {
    m_Inside.clear();
    if (std::exchange(m_IsTriggered, false)) boolScriptableEvent->Raise(false);
}

}  // namespace NORV::Velkor
