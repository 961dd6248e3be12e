#pragma once

#include "platform/scene/component.h"

namespace NORV {

/// A component that listens to events while it is enabled: AddListeners on every enable, RemoveListeners on every
/// disable, which takes away all that AddListeners added. Neither calls a base.
class VelkorBehaviour : public Component {
protected:
    void OnEnable() final { AddListeners(); }
    void OnDisable() final { RemoveListeners(); }

    virtual void AddListeners() {}
    virtual void RemoveListeners() {}
};

}  // namespace NORV
