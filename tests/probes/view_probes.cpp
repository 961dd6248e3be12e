#include "driver/driver.h"
#include "driver/interface_inspector.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/controls.h"
#include "platform/scene/scene.h"
#include "probes/probes.h"
#include "ui/framework/views/base_view.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/framework/views/view_container.h"
#include "ui/framework/widgets/ui_input_blocker.h"
#include "ui/shell/startup_views.h"

namespace NORV::Testing {
namespace {

Ref<BaseView> FindActiveView(const std::string& className) {
    for (const Ref<BaseView>& view : Scenes::FindAll<BaseView>()) {
        if (view->GetType().Name() == className) return view;
    }
    return {};
}

/// For a screen that no button leads to: one of the garage's or of play's, or else one of the layer above.
void OpenView(const std::string& className) {
    for (const Velkor::ViewLayer layer :
         {Velkor::ViewLayer::Main, Velkor::ViewLayer::Gameplay, Velkor::ViewLayer::Global}) {
        const Ref<UIManager> manager = Velkor::ViewManagerOf(layer);
        if (!manager) continue;
        for (const ViewContainer::ViewItem& item : manager->GetViewContainer().views) {
            if (item.viewType.Name() == className) return manager->ShowView(item.viewType);
        }
    }
    throw ScenarioFailure("no layer has " + className);
}

bool IsInputBlocked() {
    const Ref<Velkor::UiInputBlocker> blocker = Scenes::FindFirst<Velkor::UiInputBlocker>();
    return blocker && blocker->IsBlocking();
}

}  // namespace

void AddViewProbes(Driver& driver) {
    driver.AddCommand("wait view", [&](const Words& words) {
        // A view that fades in reports no animation, so its group's alpha tells when it is all there.
        const auto standsStill = [&] {
            const Ref<BaseView> view = FindActiveView(words.Text(0));
            if (!view || !view->IsOpen() || view->IsAnimationPlaying()) return false;
            const Ref<CanvasGroup> group = view->Object().GetComponent<CanvasGroup>();
            return !group || group->Alpha() >= 1;
        };
        driver.WaitUntil(standsStill, "that view");
    });
    driver.AddCommand("wait gone", [&](const Words& words) {
        driver.WaitUntil([&] { return !FindActiveView(words.Text(0)); }, "that view to go");
    });

    driver.AddCommand("open view", [](const Words& words) { OpenView(words.Text(0)); });
    // For a popup that may or may not have come up by itself, as a player would close it: by its own close button
    // when it has one, so that the popup does what that button does, again for each popup that it has queued; nothing
    // when it is not open.
    driver.AddCommand("close view", [&driver](const Words& words) {
        const std::string name = words.Text(0);
        const Ref<BaseView> view = FindActiveView(name);
        if (!view || !view->IsOpen()) return;
        const Ref<SceneObject> close = view->Object().FindDescendant("Close");
        if (!close || !close->GetComponent<Button>()) return view->Hide(false, true);
        driver.WaitUntil(
            [&] {
                const Ref<BaseView> open = FindActiveView(name);
                if (!open || !open->IsOpen()) return true;
                if (const Ref<Button> button = close->GetComponent<Button>();
                    close->IsActive() && button->IsInteractable())
                    button->Click();
                return false;
            },
            "that view to close");
    });

    driver.AddProbe("views", [] {
        Driver::Value names = Driver::Value::array();
        for (const Ref<BaseView>& view : Scenes::FindAll<BaseView>()) names.push_back(view->GetType().Name());
        return names;
    });
    driver.AddProbe("login.usableButtons", [] {
        return std::ranges::count_if(Scenes::FindFirst<Velkor::LoginView>()->loginButtons,
                                     [](const Ref<Button>& button) { return button->IsInteractable(); });
    });
    driver.AddProbe("ui.blocked", IsInputBlocked);
    // The controls that a finger would reach and that would answer it.
    driver.AddProbe("ui.touchable", [] {
        Driver::Value names = Driver::Value::array();
        for (const Ref<Selectable>& control : Interface::TouchableControls()) {
            if (control->CanBeUsed()) names.push_back(control->Object().Name());
        }
        return names;
    });
    // An error line means that something failed: an ordinary start logs none.
    driver.AddProbe("log.first_error", [&driver] { return driver.FirstErrorLine(); });
    driver.AddProbe("ui.spinner", [] { return bool(FindActiveView("ProcessingView")); });
    driver.AddProbe("ui.backStack", [] { return Asset<ViewNavigation>()->stackableViews.size(); });
}

}  // namespace NORV::Testing
