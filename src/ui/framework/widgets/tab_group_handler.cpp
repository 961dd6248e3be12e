/*
 * Switches a tab bar's highlights, tweens and views together. OnSelectTab goes through SelectTab
 * and then runs the tab's callback and onTabSelect, while HighlightSelectedTab stops after
 * SelectTab. m_SelectedIndex remembers whose view Hide and OnDisable act on.
 */
#include "ui/framework/widgets/tab_group_handler.h"

#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/views/velkor_base_view.h"

namespace NORV::Velkor {
namespace {

/// A tab without a class of its own goes by its object's name.
std::string ScreenNameOf(const BaseView& view) {
    const bool isPlain = view.GetType() == TypeId::Of<BaseView>() || view.GetType() == TypeId::Of<VelkorBaseView>();
    return isPlain ? view.Object().Name() : view.GetType().Name();
}

}  // namespace

void TabGroupHandler::OnEnable() {
    // Forgets the earlier tab, so that selecting the default finds no previous view to hide.
    m_SelectedIndex = -1;
    if (selectDefaultOnEnable) OnSelectTab(defaultSelectIndex);
}

void TabGroupHandler::OnDisable() {
    const Ref<BaseView> view = ViewAt(m_SelectedIndex);
    if (selectDefaultOnEnable && view) view->Object().SetActive(false);
}

void TabGroupHandler::OnSelectTab(int index) {
    SelectTab(index);
    if (index >= 0 && index < buttonCallbackEvent.size()) buttonCallbackEvent[index]();
    onTabSelect.Invoke(index);
}

void TabGroupHandler::Hide() {
    if (const Ref<BaseView> view = ViewAt(m_SelectedIndex)) view->Hide(false, false);
}

void TabGroupHandler::SelectTab(int index) {
    const Ref<BaseView> view = ViewAt(index);
    // While the tab's own view is still animating, the selection, highlights and tweens are left
    // as they are.
    if (view && view->Object().IsActive() && view->IsAnimationPlaying()) return;

    // An index without an entry, such as -1, switches off each button in the list.
    for (int i = 0; i < selectedButtons.size(); ++i) selectedButtons[i]->SetActive(i == index);
    for (int i = 0; i < uiTweenPresets.size(); ++i) {
        i == index ? uiTweenPresets[i]->PlayTweenIn() : uiTweenPresets[i]->PlayTweenOut();
    }
    if (view) {
        // Hide reads m_SelectedIndex, so it must run before the new index is stored below.
        // Selecting the same tab again shows its view without hiding it first.
        if (m_SelectedIndex != index) Hide();
        view->Show();
        LogScreenImpression(ScreenNameOf(*view), parentView ? parentView->GetType().Name() : "");
    }
    m_SelectedIndex = index;
}

// Gives null for -1 and for a tab beyond the end of the view list, so callers test the result
// instead of the index.
Ref<BaseView> TabGroupHandler::ViewAt(int index) const {
    return index >= 0 && index < selectedView.size() ? selectedView[index] : nullptr;
}

}  // namespace NORV::Velkor
