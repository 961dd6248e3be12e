#pragma once

#include <vector>

#include "core/data/scriptable_event.h"
#include "platform/physics/contact.h"
#include "platform/scene/component.h"

namespace NORV::Velkor {

/// Raises its event with true when something enters its trigger, and with false once, when the trigger has been empty
/// for a moment or it is disabled.
class TriggerScriptableEventExecutor : public Component, public ContactListener {
public:
    static constexpr double TriggerLostTimeout = 0.2;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    Asset<BoolScriptableEvent> boolScriptableEvent;

protected:
    void OnFrame() override;
    void OnDisable() override;

private:
    std::vector<Ref<Collider>> m_Inside;
    bool m_IsTriggered = false;
    double m_LastStayTime = 0;
};

}  // namespace NORV::Velkor
