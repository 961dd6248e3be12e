#pragma once

#include "platform/input/input.h"
#include "platform/scene/component.h"

namespace NORV::Velkor {

/// Lets several fingers press at once, or only one, for as long as its object lives.
class AllowMultiTouch : public Component {
public:
    static bool IsMultiTouchEnable() { return Input::IsMultiTouchEnabled(); }
    static void EnableMultiTouch(bool enable) { Input::SetMultiTouch(enable); }

    bool allowMultiTouch = true;
    bool setPreviousSettingsOnDisable = true;

protected:
    void OnCreate() override { m_PreviousSetting = IsMultiTouchEnable(); }
    void OnEnable() override { EnableMultiTouch(allowMultiTouch); }
    void OnDestroy() override {
        if (setPreviousSettingsOnDisable) EnableMultiTouch(m_PreviousSetting);
    }

private:
    bool m_PreviousSetting = false;
};

}  // namespace NORV::Velkor
