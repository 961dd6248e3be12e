#pragma once

#include "platform/scene/component.h"

namespace NORV {

/// A component that listens to events while it is enabled. An override of OnEnable or OnDisable must call its base.
class VelkorBehaviour : public Component {
protected:
    void OnEnable() override { AddListeners(); }
    void OnDisable() override { RemoveListeners(); }

    virtual void AddListeners() {}
    virtual void RemoveListeners() {}
};

}  // namespace NORV
