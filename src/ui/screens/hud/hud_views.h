#pragma once

// The screens of play, for those who only show or hide them. All belong to ViewLayer::Gameplay.

namespace NORV {
class Scene;
}

namespace NORV::Velkor {

class CountDownTimerView;
class CutSceneCinematicView;
class DroneControlView;
class GamePlayResultView;
class GamePlayView;
class MiniMapView;
class PauseMenuView;

void RegisterHudViews();
/// The layer of these screens, and the minimap's registry.
void AddGameplayInterface(Scene& scene);

}  // namespace NORV::Velkor
