#pragma once

#include "platform/scene/component.h"

namespace NORV {
class BaseView;
class UITweenPreset;
}  // namespace NORV

namespace NORV::Velkor {

/// A tab bar. Its lists run side by side, by tab index, and may differ in length.
class TabGroupHandler : public Component {
public:
    /// Each is active while its tab is selected.
    std::vector<Ref<SceneObject>> selectedButtons;
    std::vector<Ref<BaseView>> selectedView;
    std::vector<Ref<UITweenPreset>> uiTweenPresets;
    std::vector<Action<>> buttonCallbackEvent;
    bool selectDefaultOnEnable = true;
    int defaultSelectIndex = 0;
    /// The view that holds the bar, for analytics.
    Ref<BaseView> parentView;
    Multicast<int> onTabSelect;

    /// -1 while none is selected.
    int SelectedIndex() const { return m_SelectedIndex; }
    void OnSelectTab(int index);
    /// Selects without calling back.
    void HighlightSelectedTab(int index) { SelectTab(index); }
    /// Hides the selected tab's view.
    void Hide();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SelectTab(int index);
    Ref<BaseView> ViewAt(int index) const;

    int m_SelectedIndex = -1;
};

}  // namespace NORV::Velkor
