#pragma once

#include "platform/scene/component.h"

namespace NORV {

/// Shows one of two objects. Bind OnToggle to a button.
class CustomToggle : public Component {
public:
    /// Switches on again at every enable.
    bool isReset = false;
    bool isOn = false;
    Ref<SceneObject> onObject, offObject;

    void OnToggle() { Set(!isOn); }

protected:
    void OnEnable() override { Set(isOn || isReset); }

private:
    void Set(bool on) {
        isOn = on;
        onObject->SetActive(on);
        offObject->SetActive(!on);
    }
};

}  // namespace NORV
