/*
 * Keeps two counts of reasons to block input, one for toggle events and one for view animations,
 * and enables or disables the controlled behaviours by IsBlocking(). A generated view that is not
 * on the ignore list gets a ViewWatch, which adds a reason when an animation starts and takes it
 * back at the end. Each change of either count is followed by SetUiBlocker, which brings the
 * behaviours up to date.
 */
#include "ui/framework/widgets/ui_input_blocker.h"

#include "ui/data/ui_events.h"
#include "ui/framework/views/base_view.h"
#include "ui/framework/views/ui_manager.h"

namespace NORV::Velkor {

/// Sits on a new view and holds one reason during its first show and its first hide. The reason closes however the
/// animation ends: by finishing, by the opposite one starting, or by the view going away.
class UiInputBlocker::ViewWatch final : public Component {
public:
    ViewWatch(UiInputBlocker* blocker, BaseView& view) : m_Blocker(blocker), m_ViewName(view.GetType().Name()) {
        view.OnShowAnimationStart.Add(
            this, [this] { Begin(m_HasShown, "View Show Started --->>> ", "View Show Ended --->>> "); });
        view.OnHideAnimationStart.Add(
            this, [this] { Begin(m_HasHidden, "View Hide Started --->>> ", "View Hide Ended --->>> "); });
        view.OnShowAnimationOverAction.Add(this, &ViewWatch::End);
        view.OnHideAnimationOverAction.Add(this, &ViewWatch::End);
    }

private:
    void OnDisable() override { End(); }

    void Begin(bool& hasHappened, const char* startText, const char* endText) {
        // Closes a reason left open by the opposite animation, so one watch never holds more than
        // one.
        End();
        // The exchange marks the first time even when the object is inactive and no reason is
        // opened. From the second show or hide on, it returns true and the method stops here.
        if (std::exchange(hasHappened, true) || !Object().IsActive()) return;
        m_EndText = endText;
        Count(+1, startText);
    }

    void End() {
        // The text is cleared before Count runs, so a further End does nothing: an animation that
        // finishes and is followed by OnDisable takes one off, not two.
        if (m_EndText) Count(-1, std::exchange(m_EndText, nullptr));
    }

    void Count(int change, const char* text) {
        // The view can outlive the blocker, and then there is no count left to keep.
        if (!m_Blocker) return;
        m_Blocker->m_ViewGenerationCounter += change;
        m_Blocker->SetUiBlocker();
        if (m_Blocker->enableDebugLogs) Log::Error(text + m_ViewName);
    }

    Ref<UiInputBlocker> m_Blocker;
    std::string m_ViewName;
    bool m_HasShown = false;
    bool m_HasHidden = false;
    /// Set while the reason is open.
    const char* m_EndText = nullptr;
};

void UiInputBlocker::OnCreate() {
    Asset<ViewNavigation>()->onViewGenerationComplete.Add(
        this, [this](Ref<BaseView> view, Ref<UIManager>) { OnViewGenerationComplete(view); });
    Asset(Events::ToggleUIInputBlocker)->AddListener(this, &UiInputBlocker::OnToggleUiBlocker);
    SetUiBlocker();
}

void UiInputBlocker::OnToggleUiBlocker(bool block) {
    // Blocks nest: two need two releases. A release without a block stays at max(0, 0 - 1) = 0, so
    // the next block still counts as 1.
    m_ToggleCount = std::max(0, m_ToggleCount + (block ? 1 : -1));
    SetUiBlocker();
    if (enableDebugLogs) Log::Info("Ui Input Blocker Toggled --> {}", block);
}

void UiInputBlocker::OnViewGenerationComplete(Ref<BaseView> view) {
    if (!view || std::ranges::count(viewsToIgnoreInUiBlocker, view->GetType()) > 0) return;
    view->Object().AddComponent<ViewWatch>(this, *view);
}

void UiInputBlocker::SetUiBlocker() {
    if (enableDebugLogs) {
        Log::Info("Ui Blocker Stats --> {0} :::: Generation Count --> {1}", IsBlocking(),
                  m_ToggleCount + m_ViewGenerationCounter);
    }
    // These are enabled while input is blocked, so the list is for components that do the
    // blocking, not for those to be silenced. Entries that are gone are skipped.
    for (const Ref<Component>& behaviour : behavioursToControl) {
        if (behaviour) behaviour->SetEnabled(IsBlocking());
    }
}

}  // namespace NORV::Velkor
