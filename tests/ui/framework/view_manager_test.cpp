/*
 * Drives one view manager on the main layer through showing, hiding, stacking, language changes
 * and destruction, then tries a few widgets on boxes placed under the manager's object. The
 * fixture registers small view types and creates the manager and an input blocker, while a log
 * capture collects the messages that some tests look for. Showing and hiding take time, so a test
 * makes its requests, lets frames pass with RunFrames or RunSeconds, and then reads the state.
 * Some tests leave little or no time between requests, so that these overlap.
 */
#include <gmock/gmock.h>

#include "platform/base/random.h"
#include "platform/localization/localization.h"
#include "platform/scene/scene.h"
#include "support/frames.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/views/view_container.h"
#include "ui/framework/views/view_registry.h"
#include "ui/framework/widgets/animation_widgets.h"
#include "ui/framework/widgets/layout_utilities.h"
#include "ui/framework/widgets/tab_group_handler.h"
#include "ui/framework/widgets/ui_input_blocker.h"
#include "ui/framework/widgets/ui_stepper.h"

namespace NORV::Velkor {
namespace {

using namespace Testing;

// The number marks which request a view's data came from.
struct PageData : ViewDataContext {
    int number = 0;
};
class PageView : public VelkorDataView<PageData> {};
class MenuView : public VelkorBaseView {};
class PassingView : public VelkorBaseView {};
// Declared but not registered, so its type id stands for a view that the manager can't find.
class UnregisteredView;

/// Writes down each hook as it comes, and refuses what its switches say.
class RecordingView : public VelkorDataView<PageData> {
public:
    std::vector<std::string> calls;
    bool refusesData = false, refusesHide = false, reshows = true;

protected:
    void OnViewCreate() override { calls.push_back("create"); }
    void OnViewShowing() override { calls.push_back("showing"); }
    // The object's activity goes into the entry, so a hook that comes at the wrong moment changes
    // the recorded list and fails the comparison.
    void OnViewShown() override { calls.push_back(Object().IsActive() ? "shown" : "shown inactive"); }
    void OnViewShowOver() override { calls.push_back("show over"); }
    void OnViewHiding() override { calls.push_back("hiding"); }
    void OnViewHidden() override { calls.push_back("hidden"); }
    void OnViewHideOver() override { calls.push_back(Object().IsActive() ? "hide over active" : "hide over"); }
    bool CanHide() const override { return !refusesHide; }
    bool ReshowsWhileOpen() const override { return reshows; }
    bool OnDataShowing(const PageData& data) override {
        calls.push_back("data showing " + std::to_string(data.number));
        return !refusesData;
    }
    void OnDataShown(const PageData& data) override {
        // Reads the view's stored data, not the argument, to prove that the data is already in
        // place when this hook runs; -1 would mean that none was stored.
        calls.push_back("data shown " + std::to_string(ViewData() ? ViewData()->number : -1));
    }
};

class ViewManagerTest : public testing::Test {
protected:
    ViewManagerTest() {
        RegisterView<PageView>({ViewLayer::Main}, [](PageView&, Kit::Screen screen) { screen.Label(); });
        RegisterView<MenuView>({ViewLayer::Main}, [](MenuView&, Kit::Screen) {});
        // This view is destroyed once hidden, unlike the others, which stay for the next show.
        RegisterView<PassingView>({ViewLayer::Main}, [](PassingView& view, Kit::Screen) { view.destroyOnHide = true; });
        RegisterView<RecordingView>({ViewLayer::Main}, [](RecordingView&, Kit::Screen) {});
        manager = SceneObject::Create("Layer")->AddComponent<VelkorUIManager>(ViewLayer::Main);
        blocker = SceneObject::Create("Blocker")->AddComponent<UiInputBlocker>();
    }

    // The box starts inactive, so a test can add and set up components before it activates them.
    Kit::Box NewBox() { return Kit::Box(*manager->Object().CreateChild("Box", false)); }

    Ref<VelkorUIManager> manager;
    Ref<UiInputBlocker> blocker;
    LogCapture log;
};

// No frame runs between the four requests, so they all meet views that are not made yet. The
// second page request must replace the data of the first, and the menu's hide must cancel its
// show, which leaves one view in the scene, with number 2.
TEST_F(ViewManagerTest, RequestsDuringGenerationMakeOneViewWithTheLatestData) {
    manager->ShowView<PageView>(PageData{.number = 1});
    manager->ShowView<PageView>(PageData{.number = 2});
    manager->ShowView<MenuView>();
    manager->HideView<MenuView>();
    RunSeconds(1);
    ASSERT_EQ(Scenes::FindAll<BaseView>().size(), 1);
    EXPECT_EQ(manager->GetView<PageView>()->ViewData()->number, 2);
}

TEST_F(ViewManagerTest, TheBackStackKeepsTheLatestEntriesWithTheirData) {
    // With room for two entries, hiding pages 1, 2 and 3 pushes out 1. The stack then gives back 3
    // and 2, and the next request finds it empty and falls back to the default view, the menu.
    manager->SetStackableLimit(2);
    manager->defaultStackView = TypeId::Of<MenuView>();
    for (int number : {1, 2, 3}) {
        manager->ShowView<PageView>(PageData{.number = number});
        RunSeconds(0.5);
        manager->HideView<PageView>(true, false);
        RunSeconds(0.5);
    }
    for (int number : {3, 2}) {
        manager->ShowStackableView();
        // The page object exists already, so its data must change within the call; no frame runs
        // before this check.
        EXPECT_EQ(manager->GetView<PageView>()->ViewData()->number, number);
    }
    manager->ShowStackableView();
    EXPECT_TRUE(manager->IsShowing<MenuView>());
}

TEST_F(ViewManagerTest, AChangeOfDirectionRebuildsViewsAsTheyStood) {
    manager->ShowView<PageView>(PageData{.number = 7});
    manager->ShowView<MenuView>();
    RunSeconds(0.5);
    const Ref<PageView> before = manager->GetView<PageView>();
    // The menu is still leaving when the language changes in the next line. The rebuild must not
    // bring it back, and its entry must stay on the back stack.
    manager->HideView<MenuView>(true, false);
    Localization::SetLanguage(Localization::Arabic);
    RunSeconds(0.5);
    // The old reference turns false because the page was destroyed; the page checked below is a
    // new object that took over the open state and the number 7.
    EXPECT_FALSE(before);
    EXPECT_TRUE(manager->IsShowing<PageView>());
    EXPECT_EQ(manager->GetView<PageView>()->ViewData()->number, 7);
    EXPECT_FALSE(manager->IsShowing<MenuView>());
    EXPECT_EQ(Asset<ViewNavigation>()->stackableViews.size(), 1);
}

TEST_F(ViewManagerTest, AViewWithoutARightToLeftTemplateServesBothDirections) {
    ViewContainer& container = manager->GetViewContainer();
    for (ViewContainer::ViewItem& item : container.views) {
        // Without this reference the menu has only its left-to-right template. The page keeps
        // both, so after the change the menu must be the same object while the page is replaced.
        if (item.viewType == TypeId::Of<MenuView>()) item.rtlAssetReference = {};
    }
    manager->ShowView<MenuView>();
    manager->ShowView<PageView>(PageData{.number = 7});
    RunSeconds(0.5);
    const Ref<MenuView> menu = manager->GetView<MenuView>();
    const Ref<PageView> page = manager->GetView<PageView>();
    Localization::SetLanguage(Localization::Arabic);
    RunSeconds(0.5);
    EXPECT_EQ(manager->GetView<MenuView>(), menu);
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_FALSE(page);
    EXPECT_TRUE(log.Contains("MenuView no rtl view found."));

    // Destroying the menu while Arabic is set forces the next show to generate it anew, which must
    // fall back to the one template and log that the other is missing.
    menu->Object().Destroy();
    RunFrames(1);
    manager->ShowView<MenuView>();
    RunSeconds(0.5);
    EXPECT_TRUE(manager->IsShowing<MenuView>());
    EXPECT_TRUE(log.Contains("MenuView -> Null View's RTL Assets"));
    EXPECT_FALSE(container.HasRtlView(TypeId::Of<UnregisteredView>()));
    EXPECT_TRUE(log.Contains("Type didn't get in container."));
}

TEST_F(ViewManagerTest, NoOrderOfShowingHidingAndDestroyingLeavesInputBlocked) {
    const std::vector types = {TypeId::Of<PageView>(), TypeId::Of<MenuView>(), TypeId::Of<PassingView>(),
                               TypeId::Of<UnregisteredView>()};
    // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
    RandomGenerator random(3);
    int blockedSteps = 0;
    for (int round = 0; round < 40; ++round) {
        for (int step = 0; step < 12; ++step) {
            const TypeId type = random.Pick(types);
            const Ref<BaseView> view = manager->GetView(type);
            const int action = random.Range(0, 7);
            // Of the actions, 0 to 2 show, 3 and 4 hide, 5 destroys and 6 deactivates the object
            // behind the manager's back. The last two do nothing when the view doesn't exist.
            if (action < 3) manager->ShowView(type);
            if (action == 3 || action == 4) manager->HideView(type, random.Chance(0.5f), random.Chance(0.3f));
            if (action == 5 && view) view->Object().Destroy();
            if (action == 6 && view) view->Object().SetActive(false);
            // A few frames or none, so that the next action often lands in the middle of a
            // transition.
            RunFrames(random.Range(0, 6));
            blockedSteps += blocker->IsBlocking();
        }
        // Half a second lets running transitions end; a block that remains after it was never
        // released.
        RunSeconds(0.5);
        ASSERT_FALSE(blocker->IsBlocking()) << "round " << round;
    }
    // Guards the test itself: if input were never blocked, the checks above would pass without
    // proving anything.
    EXPECT_GT(blockedSteps, 0);
    EXPECT_TRUE(log.Contains("UnregisteredView not found"));
    EXPECT_THAT(log.Exceptions(), testing::IsEmpty());
}

TEST_F(ViewManagerTest, AViewShownAgainWhileItLeavesStays) {
    manager->ShowView<PassingView>();
    RunSeconds(0.5);
    manager->HideView<PassingView>();
    // Three frames leave the hide unfinished, so the new show must also call off the destruction
    // that would follow it.
    RunFrames(3);
    manager->ShowView<PassingView>();
    RunSeconds(0.5);
    EXPECT_TRUE(manager->IsShowing<PassingView>());
}

TEST_F(ViewManagerTest, AViewsHooksComeInTheOrderOfItsShowingAndHiding) {
    manager->ShowView<RecordingView>(PageData{.number = 4});
    RunFrames(1);
    const Ref<RecordingView> view = manager->GetView<RecordingView>();
    ASSERT_TRUE(view);
    RunSeconds(0.5);
    // A show without data on the open view runs the plain hooks, "showing" and "shown", where the
    // first show, with data, ran the data hooks in their place.
    view->Show();
    RunSeconds(0.5);
    manager->HideView<RecordingView>();
    RunSeconds(0.5);
    // A new view is made when it is first activated, so after the hook before its showing.
    EXPECT_THAT(view->calls, testing::ElementsAre("data showing 4", "create", "data shown 4", "show over", "showing",
                                                  "shown", "show over", "hiding", "hidden", "hide over"));

    // Refusals leave the view as it stood.
    view->calls.clear();
    view->refusesData = true;
    manager->ShowView<RecordingView>(PageData{.number = 5});
    // Refused data stops the show before the view opens, and the view keeps its earlier number 4.
    EXPECT_FALSE(view->IsOpen());
    EXPECT_EQ(view->ViewData()->number, 4);
    view->refusesData = false;
    view->reshows = false;
    view->Show();
    RunSeconds(0.5);
    // With reshowing off, a show on the open view still calls "showing" and "shown" but no second
    // "show over". The refused hide adds no entry at all.
    view->Show();
    view->refusesHide = true;
    manager->HideView<RecordingView>();
    RunSeconds(0.5);
    EXPECT_TRUE(view->IsOpen());
    EXPECT_THAT(view->calls,
                testing::ElementsAre("data showing 5", "showing", "shown", "show over", "showing", "shown"));
}

TEST_F(ViewManagerTest, ATabWithoutAViewCanBeLeftAgain) {
    const Kit::Box bar = NewBox();
    const Ref<TabGroupHandler> tabs = bar.Add<TabGroupHandler>();
    tabs->selectedView = {bar.Column().Hidden().Add<BaseView>(), bar.Column().Hidden().Add<BaseView>()};
    bar.Object().SetActive(true);
    EXPECT_TRUE(tabs->selectedView[0]->IsOpen());
    tabs->OnSelectTab(1);
    EXPECT_FALSE(tabs->selectedView[0]->IsOpen());
    // Only tabs 0 and 1 have views. Choosing 5 opens nothing, and both the hide and the next
    // choice must cope with a current tab that has no view to close.
    tabs->OnSelectTab(5);
    tabs->Hide();
    tabs->OnSelectTab(0);
    EXPECT_TRUE(tabs->selectedView[0]->IsOpen());
}

TEST_F(ViewManagerTest, AHeldStepperRepeatsUpToItsLimit) {
    const Kit::Box box = NewBox();
    const auto parts = box.Stepper();
    const Ref<UiStepper> stepper = AddStepperBehaviour(*parts);
    stepper->SetStepperRange(0, 5);
    box.Object().SetActive(true);
    // The pointer goes down and is never released. The press counts one step at once, and the
    // repeats start only after the first 0.3 seconds.
    parts->plus->OnPointerDown({});
    RunSeconds(0.3);
    EXPECT_EQ(stepper->Value(), 1);
    RunSeconds(2);
    EXPECT_EQ(parts->value->GetText(), "5.00");
    // At the limit the button switches itself off, which also shows that the repeats stopped at 5.
    EXPECT_FALSE(parts->plus->IsInteractable());
}

TEST_F(ViewManagerTest, AFittedRectangleDoesNotGrowWithEachEnable) {
    const Kit::Box box = NewBox().Sized(100, 40);
    const auto fitter = box.Add<TextRectSizeFitter>(Ref<Text>(box.Label().Literal("Drift")));
    fitter->targetRect = box;
    fitter->padding = Padding::All(10);
    fitter->resetOnEnable = true;
    // Enables the fitter twice. The expected 60 is the height 40 with 10 of padding above and
    // below; padding added again on the second enable would give 80.
    for (bool active : {true, false, true}) box.Object().SetActive(active);
    EXPECT_EQ(box.Rectangle().Height(), 60);
}

TEST_F(ViewManagerTest, TheSlowMotionChainCrossesTheScreenAndReportsItsEnd) {
    const Kit::Box banner = NewBox();
    const auto preset = banner.Add<UITweenPreset>();
    preset->inTween.uiTweeners = {UITweenerPreset::Position({0, 0}, 1)};
    preset->outTween.uiTweeners = {UITweenerPreset::Position({-1000, 0}, 1)};
    const auto chain = banner.Add<UITweenSlowMoSequence>();
    chain->tweenerList.resize(2);
    chain->endTweensList = {AddSlidingPanel(banner.Column().Object())};
    chain->endTweensList[0]->Object().SetActive(true);
    bool isComplete = false;
    chain->completed.Add(chain, [&] { isComplete = true; });

    banner.Object().SetActive(true);
    // Puts the banner at -1000 first, so that the way in starts off to the left.
    preset->SetStateOut();
    preset->PlayTweenIn();
    RunSeconds(2.05);
    EXPECT_NEAR(banner.Rectangle().AnchoredPosition().x, 0, 2);
    RunSeconds(2.2);
    // The banner leaves on the side opposite to its entry: from -1000 through about 0 to 1000.
    EXPECT_EQ(banner.Rectangle().AnchoredPosition().x, 1000);
    EXPECT_TRUE(isComplete);
}

}  // namespace
}  // namespace NORV::Velkor
