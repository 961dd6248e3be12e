/*
 * Ties the tutorial's steps to the screens without either holding the other. Screens call the
 * highlight functions as they build their controls, which attaches an item naming the step classes
 * that the control serves. The global layer calls ListenForTutorialViews once for its owner: it
 * subscribes the overlay to the show and hide events and fills the shared TutorialScreensState
 * with functions that ask about the screens or open them. Managers are looked up afresh on each
 * call, so a missing one gives false or does nothing.
 */
#include "ui/screens/tutorial/tutorial_views.h"

#include "core/data/game_state.h"
#include "core/data/player_config.h"
#include "gameplay/tutorial/steps/engine_steps.h"
#include "gameplay/tutorial/velkor_tutorial_manager.h"
#include "ui/framework/views/view_registry.h"
#include "ui/screens/home/home_views.h"
#include "ui/screens/progression/progression_views.h"
#include "ui/screens/tutorial/tutorial_interactive_item.h"
#include "ui/screens/tutorial/tutorial_view.h"
#include "ui/shell/global_ui_manager.h"
#include "ui/shell/shell_views.h"

namespace NORV::Velkor {
namespace {

// Every state other than Gameplay falls to the main layer.
ViewLayer LayerOfGameState() {
    return Asset<GameStateScriptableData>()->Value().gameState == GameState::Gameplay ? ViewLayer::Gameplay
                                                                                      : ViewLayer::Main;
}

void ShowTutorialView(const TutorialViewData& data) {
    // A request that comes while the layer has no manager is dropped, not kept for later.
    if (const Ref<UIManager> manager = ViewManagerOf(LayerOfGameState())) manager->ShowView<TutorialView>(data);
}

// Looks at both layers rather than at the one of the present state, since the state may have
// changed after the overlay was shown; otherwise it would stay up on the layer left behind.
void HideTutorialView() {
    for (const ViewLayer layer : {ViewLayer::Main, ViewLayer::Gameplay}) {
        if (const Ref<UIManager> manager = ViewManagerOf(layer); manager && manager->IsShowing<TutorialView>())
            manager->HideView<TutorialView>();
    }
}

// Null when either the global manager or its loader view is absent. A view returned here may still
// be inactive, so isLoadingScreenShown asks about its object too.
Ref<BaseView> LoadingScreen() {
    const Ref<UIManager> global = ViewManagerOf(ViewLayer::Global);
    return global ? global->GetView(TypeId::Of<SceneLoaderView>()) : nullptr;
}

}  // namespace

Ref<TutorialInteractiveItem> AddTutorialHighlight(SceneObject& control, std::vector<std::string> stepClasses,
                                                  bool completeOnPress) {
    const Ref<TutorialInteractiveItem> item = control.AddComponent<TutorialInteractiveItem>();
    item->tutorialStepType = std::move(stepClasses);
    item->completeOnPress = completeOnPress;
    return item;
}

void AddCareerPathHighlight(SceneObject& claimButton, std::function<std::string()> actionTypeOfPath) {
    const Ref<CareerProgressPathInteractiveItem> item = claimButton.AddComponent<CareerProgressPathInteractiveItem>();
    item->tutorialStepType = {"PressClaimCareerProgressPathStep"};
    // Kept as a function, so the action type can be read when it is needed rather than fixed when
    // the button is built.
    item->actionTypeOfPath = std::move(actionTypeOfPath);
}

void AddEngineDetailHighlight(SceneObject& part, std::string stepClass, Ref<Toggle> toggle) {
    const Ref<UpgradeEngineDetailsItem> item = part.AddComponent<UpgradeEngineDetailsItem>();
    item->tutorialStepType = {std::move(stepClass)};
    item->completeOnPress = false;
    item->itemToggle = toggle;
}

void AddEngineUpgradeHighlight(SceneObject& button, Action<> setEngineSuccess, Action<> setEngineFailure,
                               Action<> resetToDefault) {
    const Ref<UpgradeEngineInteractiveItem> item = button.AddComponent<UpgradeEngineInteractiveItem>();
    item->tutorialStepType = {"UpgradeEngineStep"};
    item->completeOnPress = false;
    item->setEngineSuccess = std::move(setEngineSuccess);
    item->setEngineFailure = std::move(setEngineFailure);
    item->resetToDefault = std::move(resetToDefault);
}

void OnEngineScreenOpened() {
    if (!IsTutorialStepActive<WaitTimeToExecuteUpgradeEngine>()) return;
    // A fresh step object serves as the message: it carries the flag to the manager, and the
    // running step is not touched here.
    WaitTimeToExecuteUpgradeEngine opened;
    opened.isClickedByUser = true;
    if (const Ref<VelkorTutorialManager> manager = GetManager<VelkorTutorialManager>())
        manager->UpdateTutorialStep(opened);
}

bool IsTutorialStepActive(TypeId stepClass) {
    if (Asset<PlayerConfigScriptableData>()->Value().isTutorialCompleted) return false;
    const Ref<VelkorTutorialManager> manager = GetManager<VelkorTutorialManager>();
    const TutorialStep* step = manager ? manager->GetActiveTutorialStep() : nullptr;
    // Compares exact types, so a step of a class derived from stepClass does not count.
    return step && step->GetType() == stepClass;
}

void RegisterTutorialViews() {
    // Registered on both layers because LayerOfGameState may choose either.
    RegisterView({ViewLayer::Main, ViewLayer::Gameplay}, BuildTutorialView, ViewMotion::None);
}

void ListenForTutorialViews(const Owner& owner) {
    Asset<ShowTutorialViewEvent>()->AddListener(&owner, ShowTutorialView);
    Asset(Events::HideTutorialView)->AddListener(&owner, HideTutorialView);

    TutorialScreensState& screens = *Asset<TutorialScreensState>();
    screens.hasLoadingScreen = [] { return LoadingScreen() != nullptr; };
    screens.isLoadingScreenShown = [] {
        const Ref<BaseView> loader = LoadingScreen();
        return loader && loader->Object().IsActive();
    };
    screens.hasOverlay = [] {
        // Asks only the layer of the present state; an overlay left on the other one does not
        // count.
        const Ref<UIManager> manager = ViewManagerOf(LayerOfGameState());
        return manager && manager->GetView<TutorialView>();
    };
    screens.isProcessingShown = [] { return GlobalUI() && GlobalUI()->ProcessingCount() > 0; };
    screens.hasHomeView = [] {
        const Ref<UIManager> main = ViewManagerOf(ViewLayer::Main);
        return main && main->GetView(TypeId::Of<HomeView>());
    };
    screens.isHomeViewShown = [] {
        const Ref<UIManager> main = ViewManagerOf(ViewLayer::Main);
        return main && main->IsShowing<HomeView>();
    };
    // True only while the path is on show, whereas hasHomeView asks merely whether the home view
    // is there.
    screens.hasProgressPathView = [] {
        const Ref<UIManager> main = ViewManagerOf(ViewLayer::Main);
        return main && main->IsShowing<ProgressPathView>();
    };
    screens.openProgressPath = [] {
        const Ref<UIManager> main = ViewManagerOf(ViewLayer::Main);
        if (!main) return;
        // The home view goes first, so that the path does not open on top of it.
        main->HideView<HomeView>(false, false);
        main->ShowView<ProgressPathView>();
    };
    screens.showHomeView = [] {
        if (const Ref<UIManager> main = ViewManagerOf(ViewLayer::Main)) main->ShowView<HomeView>();
    };
}

}  // namespace NORV::Velkor
