/*
 * Ties each view of play to the function that builds its layout, and puts the minimap controller
 * and the UI manager into a scene. Registering shows nothing by itself. After its own views it
 * calls the register functions of the multiplayer, players, chase and challenge groups, which keep
 * their own lists.
 */
#include "ui/screens/hud/hud_views.h"

#include "platform/scene/scene.h"
#include "ui/framework/views/view_registry.h"
#include "ui/screens/hud/challenge/challenge_views.h"
#include "ui/screens/hud/chase/chase_views.h"
#include "ui/screens/hud/game_play_ui_manager.h"
#include "ui/screens/hud/game_play_view.h"
#include "ui/screens/hud/hud_layouts.h"
#include "ui/screens/hud/menus/drone_control_view.h"
#include "ui/screens/hud/menus/game_play_result_view.h"
#include "ui/screens/hud/menus/pause_views.h"
#include "ui/screens/hud/minimap/mini_map_controller.h"
#include "ui/screens/hud/minimap/mini_map_view.h"
#include "ui/screens/hud/multiplayer/multiplayer_views.h"
#include "ui/screens/hud/players/players_views.h"

namespace NORV::Velkor {

void RegisterHudViews() {
    // ViewMotion::None, here and for the cinematic, brings the view in without a transition; the
    // others leave the motion to RegisterView's default.
    RegisterView<GamePlayView>({ViewLayer::Gameplay}, BuildGamePlayView, ViewMotion::None);
    RegisterView<PauseMenuView>({ViewLayer::Gameplay}, BuildPauseMenuView);
    RegisterView<CountDownTimerView>({ViewLayer::Gameplay}, BuildCountDownTimerView);
    RegisterView<CutSceneCinematicView>({ViewLayer::Gameplay}, BuildCutSceneCinematicView, ViewMotion::None);
    RegisterView<GamePlayResultView>({ViewLayer::Gameplay}, BuildGamePlayResultView);
    RegisterView<DroneControlView>({ViewLayer::Gameplay}, BuildDroneControlView);
    RegisterView<MiniMapView>({ViewLayer::Gameplay}, BuildMiniMapView);
    RegisterMiniMapIcons();
    RegisterMultiplayerViews();
    RegisterHudPlayersViews();
    RegisterChaseViews();
    RegisterChallengeHudViews();
}

void AddGameplayInterface(Scene& scene) {
    scene.Add<MiniMapController>();
    scene.Add<GamePlayUiManager>();
}

}  // namespace NORV::Velkor
