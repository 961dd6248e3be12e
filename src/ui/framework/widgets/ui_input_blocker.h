#pragma once

#include "platform/scene/component.h"

namespace NORV {
class BaseView;
}

namespace NORV::Velkor {

/// Keeps touches off the interface while a new view first comes and goes, and while any feature asks for it.
class UiInputBlocker final : public Component {
public:
    bool enableDebugLogs = false;
    std::vector<TypeId> viewsToIgnoreInUiBlocker;
    /// Enabled while there is a reason to block.
    std::vector<Ref<Component>> behavioursToControl;

    bool IsBlocking() const { return m_ToggleCount + m_ViewGenerationCounter > 0; }

private:
    class ViewWatch;

    void OnCreate() override;
    void OnToggleUiBlocker(bool block);
    void OnViewGenerationComplete(Ref<BaseView> view);
    void SetUiBlocker();

    /// Counted apart, so that a stray release by a feature cannot close a view's reason.
    int m_ToggleCount = 0;
    int m_ViewGenerationCounter = 0;
};

}  // namespace NORV::Velkor
